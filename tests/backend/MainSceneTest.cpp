#include "tests/backend/BackendTestSupport.h"

#include "backend/scenes/GameScenes.h"

#include "backend/AWS.h"
#include "shell/PopupsManager.h"

#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/automation/Console.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using BatchList = std::vector<std::vector<std::string>>;

namespace {
// The static files answered by a script: a live status file and the server time.
struct MainScene : BackendTest::GameFixture {
    std::shared_ptr<Engine::ScriptedTransport> files = std::make_shared<Engine::ScriptedTransport>();
    void SetUp() override {
        GameFixture::SetUp();
        files->SetFallback(Engine::ScriptedTransport::Reply::Ok(R"({"isLive":"1","mustUpdate":"0"})"));
        files->When([](const Engine::HttpRequest& r) { return r.url.ends_with("/live/time"); },
                    Engine::ScriptedTransport::Reply::Ok(R"({"time":1767225600000})"));
        for (const auto& base : BackendAddresses().All()) Engine::Http::Route(base, files);
    }
    void TearDown() override {
        rt.reset();
        Engine::Http::ClearRoutes();
        GameFixture::TearDown();
    }
};
}  // namespace

TEST_F(MainScene, StartsInTheOrderOfTheStartUp) {
    AWS::EventInfo left;
    left.eventDescription = "Lobby_Ready";  // a previous run's event that was never sent
    PlayerPrefs::SetString("BatchedEvents", Json::ToJson(std::vector<AWS::EventInfo>{left}));
    ASSERT_EQ(client->IdentityId(), "");

    GameScenes::Register();
    SceneManager::LoadScene(GameScenes::Main);
    rt->Frame();  // the scene's objects are made and wake at the end of this frame
    ASSERT_NE(AWS::Instance, nullptr);
    ASSERT_NE(PopupsManager::instance, nullptr);
    // "App_Initialised" went out at once, under the identity obtained on first use, then the loading
    // screen's transition.
    EXPECT_EQ(BackendTest::Batches(*client), (BatchList{{"App_Initialised"}, {"Transition"}}));
    EXPECT_NE(client->IdentityId(), "");

    // Screens, then the start-up loading screen over them, then the popups and the login's popups,
    // then the status notices over everything; only the loading screen is up.
    std::vector<std::string> canvases;
    for (auto* c : Canvas::RootsBottomToTop()) canvases.push_back(c->gameObject()->name());
    EXPECT_EQ(canvases, (std::vector<std::string>{"MainCanvas", "StartupLoadingCanvas", "OnboardingCanvas",
                                                  "PopupsCanvas", "AccountCanvas", "CoverCanvas", "StatusCanvas"}));
    size_t statusFetches = 0;
    for (const auto& r : files->Requests())
        statusFetches += r.url.find("/live/") == std::string::npos && !r.url.ends_with("/ZOZInfo.csv");
    EXPECT_EQ(statusFetches, 1u) << "the status file is fetched at once";
    EXPECT_EQ(files->RequestsTo(BackendAddresses().liveHost + "/live/time").size(), 1u) << "so is the server time";
    std::string screen = Automation::Console::ScreenText();
    EXPECT_NE(screen.find("StartupLoadingCanvas/LoadingScreen/LoadingScreenText  Text \"LOADING TREVOLO...\""),
              std::string::npos)
        << screen;
    for (const char* hidden : {"PopupsCanvas/", "StatusCanvas/ServersDown", "StatusCanvas/UpdateVersion",
                               "StatusCanvas/OfflineScreen", "AccountCanvas/"})
        EXPECT_EQ(screen.find(hidden), std::string::npos) << screen;
    EXPECT_NE(screen.find("StatusCanvas/ConnectionIndicator  Image sprite=PlatformDisconnected"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("CoverCanvas/BlackCover"), std::string::npos) << "the login manager's cover, for 0.1 s";
    rt->RunFor(0.1);
    EXPECT_EQ(Automation::Console::ScreenText().find("CoverCanvas/"), std::string::npos);

    rt->RunFor(
        4.8);  // the lobby's first screen, then the guest login at the loading bar's 0.95 (3.2 s), recorded 1 s later
    EXPECT_EQ(BackendTest::Batches(*client),
              (BatchList{{"App_Initialised"}, {"Transition"}, {"Transition"}, {"Login_Guest"}}));
    rt->RunFor(0.3);  // the previous run's events, 5 s after the start, in a batch of their own
    EXPECT_EQ(BackendTest::Batches(*client).back(), (std::vector<std::string>{"Lobby_Ready"}));
}
