/*
 * Checks that the admin panel is a single instance: the first canvas made becomes Instance, a
 * later one destroys itself, and the first outlives a scene change until it is destroyed.
 * Destruction takes effect during a frame, so each outcome is checked after one has run.
 */
#include "framework/measurement/AdminPanelController.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

using namespace Engine;
using ZeltoAdminPanel::Scripts::AdminPanelController;

TEST(AdminPanel, TheFirstPanelStaysAcrossScenesAndALaterOneDestroysItself) {
    Runtime rt;
    const Prefab& resource = AdminPanelController::CanvasResource();
    EXPECT_EQ(Resources::Load(AdminPanelController::ResourceName), &resource);
    EXPECT_EQ(AdminPanelController::Instance, nullptr);

    GameObject* first = Instantiate(resource);
    AdminPanelController* panel = AdminPanelController::Instance;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject(), first);
    EXPECT_EQ(first->name(), "AdminPanelCanvas");
    EXPECT_EQ(panel->AdminPanelCanvas.get(), first->GetComponent<Canvas>());
    ASSERT_TRUE(panel->AdminPanelParent);
    EXPECT_FALSE(panel->AdminPanelParent->activeSelf());

    // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
    Ref<GameObject> second(Instantiate(resource));
    rt.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(AdminPanelController::Instance, panel);

    // The scene is empty, so a panel found after the load must be the one that was kept.
    SceneManager::RegisterScene("AfterAdminPanel", [] {});
    SceneManager::LoadScene("AfterAdminPanel");
    rt.Frame();
    EXPECT_EQ(AdminPanelController::Instance, panel);
    EXPECT_EQ(GameObject::Find("AdminPanelCanvas"), first);

    Destroy(first);
    rt.Frame();
    EXPECT_EQ(AdminPanelController::Instance, nullptr);
}
