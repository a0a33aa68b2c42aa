#include "framework/measurement/AdminPanelController.h"

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;

const Prefab& AdminPanelController::CanvasResource() {
    if (const Prefab* registered = Resources::Load(ResourceName)) return *registered;
    Resources::RegisterPrefab(ResourceName, &AdminPanelController::Build);
    return *Resources::Load(ResourceName);
}

GameObject* AdminPanelController::Build(GameObject* parent) {
    GameObject* root = CreateCanvas(ResourceName, SortingOrder, parent);
    GameObject* panel = GameObject::Create<RectTransform>("AdminPanelParent", root);
    RectOf(panel)->SetAnchors({0, 0}, {1, 1});
    RectOf(panel)->SetSizeDelta({0, 0});
    panel->SetActive(false);
    auto* controller = root->AddComponent<AdminPanelController>();
    controller->AdminPanelParent = panel;
    controller->AdminPanelCanvas = root->GetComponent<Canvas>();
    return root;
}

void AdminPanelController::Awake() {
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!gameObject()->parent()) DontDestroyOnLoad(gameObject());
}

void AdminPanelController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace ZeltoAdminPanel::Scripts
