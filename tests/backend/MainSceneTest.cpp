#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/AWS.h"
#include "backend/scenes/GameScenes.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/automation/Console.h"
#include "engine/ui/Canvas.h"
#include "shell/PopupsManager.h"
#include "tests/backend/BackendTestSupport.h"

using namespace Engine;
using BatchList = std::vector<std::vector<std::string>>;

namespace {
struct MainScene : BackendTest::GameFixture {};
}  // namespace

TEST_F(MainScene, StartsInTheOrderOfTheStartUp) {
    AWS::EventInfo left;
    left.eventDescription = "Lobby_Ready";   // a previous run's event that was never sent
    PlayerPrefs::SetString("BatchedEvents", Json::ToJson(std::vector<AWS::EventInfo>{left}));
    std::string previousIdentity = client->Identity().identityId;

    GameScenes::Register();
    SceneManager::LoadScene(GameScenes::Main);
    rt->Frame();   // the scene's objects are made and wake at the end of this frame
    ASSERT_NE(AWS::Instance, nullptr);
    ASSERT_NE(PopupsManager::instance, nullptr);
    // "App_Initialised" went out at once, under a fresh identity.
    EXPECT_EQ(BackendTest::Batches(*client), (BatchList{{"App_Initialised"}}));
    EXPECT_NE(client->Identity().identityId, previousIdentity);

    // Screens, then the start-up loading screen over them, then the popups; only the loading screen is up.
    std::vector<std::string> canvases;
    for (auto* c : Canvas::RootsBottomToTop()) canvases.push_back(c->gameObject()->name());
    EXPECT_EQ(canvases, (std::vector<std::string>{"MainCanvas", "StartupLoadingCanvas", "PopupsCanvas"}));
    std::string screen = Automation::Console::ScreenText();
    EXPECT_NE(screen.find("StartupLoadingCanvas/LoadingScreen/LoadingScreenText  Text \"LOADING TREVOLO...\""),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("PopupsCanvas/"), std::string::npos) << screen;

    rt->RunFor(4.8);
    EXPECT_EQ(BackendTest::Batches(*client).size(), 1u);
    rt->RunFor(0.3);   // the previous run's events, 5 s after the start, in a batch of their own
    EXPECT_EQ(BackendTest::Batches(*client), (BatchList{{"App_Initialised"}, {"Lobby_Ready"}}));
}
