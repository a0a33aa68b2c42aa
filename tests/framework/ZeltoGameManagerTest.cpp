#include "tests/framework/FrameworkTestSupport.h"

#include "ads/module/AdManager.h"
#include "framework/core/ZeltoFramework.h"
#include "framework/core/ZeltoGameInstaller.h"
#include "framework/core/modules/abtesting/ABTestingManager.h"
#include "framework/core/modules/consent/ConsentManager.h"
#include "framework/core/modules/data/DataManager.h"
#include "framework/core/modules/gameevent/GameEventManager.h"
#include "framework/core/modules/gamemod/GameModManager.h"
#include "framework/core/modules/gamestate/GameStateManager.h"
#include "framework/measurement/AdminPanelController.h"
#include "framework/measurement/AnalyticsManager.h"
#include "framework/measurement/AttributionManager.h"
#include "framework/measurement/MachineLearningManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/economy/GameEconomicsManager.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using namespace Zelto::Common;
using namespace Zelto::Modules;
using Strings = std::vector<std::string>;

namespace {
Strings calls;  // "<module key>.<call>"

// A module that records the root object's calls before doing what M does.
template <class M, const char* Key>
struct Recording : M {
    using Settings = typename decltype(std::declval<M&>().GetSettings())::element_type;
    void Initialize(std::shared_ptr<Settings> s) override {
        calls.push_back(std::string(Key) + ".Initialize");
        M::Initialize(std::move(s));
    }
    void Update(float dt) override {
        EXPECT_GT(dt, 0);
        calls.push_back(std::string(Key) + ".Update");
    }
    void OnPauseChanged(bool p) override { calls.push_back(std::string(Key) + (p ? ".Pause" : ".Resume")); }
    void OnQuitting() override { calls.push_back(std::string(Key) + ".Quit"); }
};

struct RecordingInstaller : IInstaller {
    void InstallBindings(Container& c) override {
        c.BindSingle<ABTesting::IABTestingManager, Recording<ABTesting::ABTestingManager, ModuleKeys::ABTesting>>();
        c.BindSingle<GameState::IGameStateManager, Recording<GameState::GameStateManager, ModuleKeys::GameState>>();
        c.BindSingle<Data::IDataManager, Recording<Data::DataManager, ModuleKeys::Data>>();
        c.BindSingle<Advertisement::IAdManager, Recording<Advertisement::AdManager, ModuleKeys::Advertisement>>();
        c.BindSingle<Analytics::IAnalyticsManager, Recording<Analytics::AnalyticsManager, ModuleKeys::Analytics>>();
        c.BindSingle<Attribution::IAttributionManager,
                     Recording<Attribution::AttributionManager, ModuleKeys::Attribution>>();
        c.BindSingle<UI::IUIManager, Recording<UI::UIManager, ModuleKeys::UI>>();
        c.BindSingle<GameEvent::IGameEventManager, Recording<GameEvent::GameEventManager, ModuleKeys::GameEvent>>();
        c.BindSingle<GameMod::IGameModManager, Recording<GameMod::GameModManager, ModuleKeys::GameMod>>();
        c.BindSingle<GameEconomics::IGameEconomicsManager,
                     Recording<GameEconomics::GameEconomicsManager, ModuleKeys::GameEconomics>>();
        c.BindSingle<ML::IMachineLearningManager, Recording<Classes::ML::MachineLearningManager, ModuleKeys::ML>>();
        c.BindSingle<Consent::IConsentManager, Recording<Consent::ConsentManager, ModuleKeys::Consent>>();
    }
};

// A root step finished by the test (or held back to look stuck).
struct ManualStep : SDKInitializationStep {
    using SDKInitializationStep::SDKInitializationStep;
    bool working = false;
    void InternalStep() override { working = true; }
    void Finish() { FinalizeStep(); }
};

Strings only(const std::string& suffix) {
    Strings out;
    for (auto& c : calls)
        if (c.size() > suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c.substr(0, c.size() - suffix.size()));
    return out;
}

const Strings kStartOrder{"ml-module",          "game-event-module", "data-module",           "game-mod-module",
                          "ab-testing-module",  "game-state-module", "advertisement-module",  "analytics-module",
                          "attribution-module", "ui-module",         "game-economics-module", "consent-module"};

struct Root : ::testing::Test {
    Runtime rt;
    std::shared_ptr<ManualStep> rootStep = std::make_shared<ManualStep>("RootStep");
    std::shared_ptr<ManualStep> analyticsStep = std::make_shared<ManualStep>("AnalyticsStep");

    void SetUp() override { calls.clear(); }

    // Every module waits for the root step, analytics for its own step; recording modules.
    ZeltoFrameworkSetup setup() {
        ZeltoFrameworkSetup s = DefaultFrameworkSetup();
        s.globalConfig->analyticsEnabled = true;
        s.rootInitStep = rootStep;
        s.installers = {
            settings<ABTesting::ABTestingSettingsInstaller>(rootStep),
            settings<GameState::GameStateSettingsInstaller>(rootStep),
            settings<Data::DataSettingsInstaller>(rootStep),
            settings<Advertisement::AdSettingsInstaller>(rootStep),
            settings<Analytics::AnalyticsSettingsInstaller>(analyticsStep),
            settings<Attribution::AttributionSettingsInstaller>(rootStep),
            settings<UI::UISettingsInstaller>(rootStep, "AndroidDefault"),
            settings<GameEvent::GameEventSettingsInstaller>(rootStep),
            settings<GameMod::GameModSettingsInstaller>(rootStep),
            settings<GameEconomics::GameEconomicsSettingsInstaller>(rootStep),
            settings<ML::MachineLearningSettingsInstaller>(rootStep),
            settings<Consent::ConsentSettingsInstaller>(rootStep, "Android"),
            std::make_shared<ZeltoGameInstaller>(),
            std::make_shared<RecordingInstaller>(),  // the later binding wins
        };
        return s;
    }
    template <class I, class StepT>
    static std::shared_ptr<IInstaller> settings(std::shared_ptr<StepT> step, const char* context = "Base") {
        auto i = std::make_shared<I>();
        i->settings->_moduleInitializationStep = step;
        i->SetContextKeys({context});
        return i;
    }
    ZeltoGameManager* start() {
        auto* root = CreateZeltoGameManager(setup());
        rt.Frame();  // Start: modules, then the root step
        return root;
    }
    void finishRoot(ZeltoGameManager* root) {
        rootStep->Finish();
        ASSERT_TRUE(rt.RunUntil([&] { return root->Started(); }, 1));
    }
};
}  // namespace

TEST_F(Root, StartsModulesInOrderAndUpdatesThemOnlyOnceStarted) {
    auto* root = CreateZeltoGameManager(setup());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ZeltoGameManager::Instance(), root);
    EXPECT_TRUE(calls.empty());  // modules start with the root's Start
    rt.Frame();
    EXPECT_EQ(only(".Initialize"), kStartOrder);
    EXPECT_TRUE(rootStep->working);
    ASSERT_EQ(root->AppModules().size(), 12u);
    EXPECT_EQ(root->AppModules()[0].first, root->MLManager());
    EXPECT_EQ(root->AppModules()[11].first, root->ConsentManager());
    EXPECT_EQ(root->AppModules()[11].second, root->ConsentManager()->GetSettings());
    // The game-mod and economy modules complete in Initialize, before the root step.
    EXPECT_TRUE(root->GameModManager()->IsInitCompleted());
    EXPECT_TRUE(root->GameEconomicsManager()->IsInitCompleted());
    EXPECT_FALSE(root->DataManager()->IsInitCompleted());

    calls.clear();
    rt.RunFrames(5);
    rt.SetPaused(true);
    rt.SetPaused(false);
    EXPECT_TRUE(calls.empty());  // nothing before the framework has started
    EXPECT_FALSE(root->Started());

    finishRoot(root);
    calls.clear();
    rt.Frame();
    EXPECT_EQ(only(".Update"), kStartOrder);
    calls.clear();
    rt.SetPaused(true);
    EXPECT_EQ(only(".Pause"), kStartOrder);
    calls.clear();
    rt.Quit();
    EXPECT_EQ(only(".Quit"), kStartOrder);

    // Modules waiting for the root step have completed; analytics still waits for its own.
    EXPECT_TRUE(root->DataManager()->IsInitCompleted());
    EXPECT_TRUE(root->ConsentManager()->IsInitCompleted());
    EXPECT_FALSE(root->AnalyticsManager()->IsInitCompleted());
}

TEST_F(Root, StartedEventRunsListenersInOrderThenLateOnesAtOnce) {
    auto* root = start();
    Strings order;
    bool startedDuringRaise = true;
    root->SubscribeToZeltoSDKStartedEvent([&] {
        order.push_back("a");
        startedDuringRaise = root->Started();
        root->SubscribeToZeltoSDKStartedEvent([&] {  // added while raising: still runs, once
            order.push_back("nested");
            root->SubscribeToZeltoSDKStartedEvent([&] { order.push_back("nested2"); });
        });
    });
    root->SubscribeToZeltoSDKStartedEvent([] { throw std::runtime_error("listener failed"); });
    auto gone = root->SubscribeToZeltoSDKStartedEvent([&] { order.push_back("removed"); });
    root->SubscribeToZeltoSDKStartedEvent([&] { order.push_back("b"); });
    root->UnSubscribeToZeltoSDKStartedEvent(gone);
    root->UnSubscribeToZeltoSDKStartedEvent(12345);  // unknown: no effect

    LogCapture log;
    finishRoot(root);
    EXPECT_EQ(order, (Strings{"a", "b", "nested", "nested2"}));
    EXPECT_FALSE(startedDuringRaise);
    EXPECT_TRUE(log.Contains("listener failed"));

    // After the start: invoked at once, synchronously, not kept.
    int late = 0;
    EXPECT_EQ(root->SubscribeToZeltoSDKStartedEvent([&] { ++late; }), 0u);
    EXPECT_EQ(late, 1);
    rt.RunFrames(3);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(order.size(), 4u);  // never raised again
}

TEST_F(Root, StartedListenerAddedFromAnotherThreadDuringTheStartRunsOnce) {
    auto* root = start();
    std::atomic<int> runs{0};
    std::thread adder;
    root->SubscribeToZeltoSDKStartedEvent([&] {
        adder = std::thread([&] { root->SubscribeToZeltoSDKStartedEvent([&] { ++runs; }); });
        adder.join();
    });
    finishRoot(root);
    EXPECT_EQ(runs, 1);
}

TEST_F(Root, SecondRootDestroysItselfAndOnlyTheFirstListensToThePlatform) {
    FrameworkTest::PlatformScope scope;
    auto* root = start();
    EXPECT_EQ(scope.platform->LoginSuccessful().Count(), 1);
    EXPECT_EQ(scope.platform->IDFAResponseReceived().Count(), 1);
    EXPECT_EQ(CreateZeltoGameManager(setup()), root);  // nothing new is built

    Ref<ZeltoGameManager> second;
    rt.Build([&] { second = GameObject::Create("another")->AddComponent<ZeltoGameManager>(); });
    rt.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(ZeltoGameManager::Instance(), root);
    EXPECT_EQ(scope.platform->LoginSuccessful().Count(), 1);

    // The root survives a scene load.
    SceneManager::RegisterScene("Next", [] {});
    SceneManager::LoadScene("Next");
    rt.Frame();
    EXPECT_EQ(ZeltoGameManager::Instance(), root);
}

TEST_F(Root, RunFromMainThreadAndDoAfter) {
    auto* root = start();
    auto mainId = std::this_thread::get_id();
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    std::thread([&] {
        root->RunFromMainThread([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    }).join();
    rt.RunFrames(2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, mainId);

    bool open = false;
    int runs = 0;
    root->DoAfter([&] { return open; }, [&] { ++runs; });
    rt.RunFrames(3);
    open = true;
    rt.RunFrames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(Root, AdvertisingIdIsDispatchedOnceAnalyticsIsReady) {
    auto* root = start();
    std::vector<Strings> dispatched;
    root->GameEventManager()->SubscribeGameEvent(GameEvent::GameEventType::IDFAResponse,
                                                 [&](const GameEvent::GameEventData& d) { dispatched.push_back(*d); });
    LogCapture log;
    root->OnIDFAResponseReceived("0000-0000-0000", true, "");
    EXPECT_FALSE(root->IdfaReceived());
    EXPECT_TRUE(log.Contains("[IDFA] null:False:empty_string:False:character_condition:False"));
    rt.RunFrames(5);
    EXPECT_TRUE(dispatched.empty());  // analytics not ready yet
    analyticsStep->Run();
    analyticsStep->Finish();
    rt.RunFrames(3);
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0], (Strings{"0000-0000-0000", "True", ""}));

    root->OnIDFAResponseReceived("a1b2-0000", false, "none");
    EXPECT_TRUE(root->IdfaReceived());
    ASSERT_EQ(dispatched.size(), 2u);  // ready already: dispatched in the same frame
    EXPECT_EQ(dispatched[1], (Strings{"a1b2-0000", "False", "none"}));
    root->OnIDFAResponseReceived("", false, "");
    EXPECT_FALSE(root->IdfaReceived());
}

TEST_F(Root, StuckStartupLogsTheWaitingStepEveryTenSecondsOfRealTime) {
    LogCapture log;
    auto* root = start();
    rt.RunFor(9.5);
    EXPECT_EQ(log.Count("Start-up still waiting"), 0);
    rt.RunFor(1);
    EXPECT_EQ(log.Count("[INITIALIZER] Start-up still waiting after 10 s on: RootStep"), 1);
    rt.RunFor(10);
    EXPECT_EQ(log.Count("Start-up still waiting"), 2);
    finishRoot(root);
    rt.RunFor(20);
    EXPECT_EQ(log.Count("Start-up still waiting"), 2);
}

TEST_F(Root, PlatformLoginWithTheDebugFlagCreatesTheAdminPanel) {
    using ZeltoAdminPanel::Scripts::AdminPanelController;
    FrameworkTest::PlatformScope scope;
    start();
    LogCapture log;
    scope.platform->LoginSuccessful().Raise(false);
    EXPECT_TRUE(log.Contains("[[AdminPanel]]False"));
    EXPECT_TRUE(log.Contains("[AdminPanel] Debug Mode false"));
    std::thread([&] { scope.platform->LoginSuccessful().Raise(true); }).join();
    EXPECT_EQ(AdminPanelController::Instance, nullptr);  // created on the main thread
    rt.RunFrames(2);
    ASSERT_NE(AdminPanelController::Instance, nullptr);
    EXPECT_EQ(AdminPanelController::Instance->gameObject(), GameObject::Find("AdminPanelCanvas"));
    EXPECT_TRUE(log.Contains("[AdminPanel] Initialized"));
    EXPECT_TRUE(log.Messages("missing").empty());
}
