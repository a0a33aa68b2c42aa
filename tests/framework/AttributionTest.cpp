// The attribution module and its adaptor of the attribution service, in the framework as the game
// starts it, against the service's local stand-in.
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/abtesting/IABTestingManager.h"
#include "framework/measurement/AdjustAttributionAdaptor.h"
#include "framework/measurement/AttributionManager.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;
using namespace Zelto::Common;
using namespace Zelto::Modules;
using Attribution::AdjustAttributionAdaptor;
using GameEvent::GameEventData;
using GameEvent::GameEventType;
using Sdk::Attribution::AdjustEvent;

namespace {

// The first test repeats the ID and several of these numbers, both to compare the started
// configuration and to search the log for leaks; change them together.
const char* kSecret =
    R"({"appSecretID": 7, "appSecretInfo1": 1827364510, "appSecretInfo2": 564738291, "appSecretInfo3": 1029384756,
        "appSecretInfo4": 918273645})";

// Builds an event to compare with those the service tracked. Milestone and ad impression events
// are expected without parameters, prompt results with a group and a response.
AdjustEvent event(std::string token, std::vector<std::pair<std::string, std::string>> parameters = {}) {
    AdjustEvent e(std::move(token));
    e.callbackParameters = std::move(parameters);
    return e;
}

// What one start of the framework can vary. The defaults switch attribution on and supply a secret
// and a milestone token, so a test sets only what it is about.
struct Options {
    bool attribution = true;
    bool consentFirst = false;  // the remote-config value "showZeltoConsentFirst"
    std::string level20Token = "lv20ps";
    // Without a value the secret is not applied at all, which differs from applying a malformed
    // one.
    std::optional<std::string> secret = kSecret;
    // Placed after the run's own adaptor, in this order.
    std::vector<std::shared_ptr<Attribution::AttributionAdaptor>> moreAdaptors;
    // Called once the modules are initialized, before any answer of the service has arrived.
    std::function<void(ZeltoGameManager*)> onModulesInitialized;
};

// One start of the framework with attribution configured as the game does: one adaptor of the
// service, its tokens, the ad settings' prompt tokens.
struct AttributionRun {
    // Declared first, so it exists before the other members and is destroyed after them.
    Runtime rt;
    // Set by the constructor and not deleted by this struct.
    ZeltoGameManager* root = nullptr;
    // The same object goes into the settings, so tests can read the state of the adaptor that the
    // framework really uses.
    std::shared_ptr<AdjustAttributionAdaptor> adaptor = std::make_shared<AdjustAttributionAdaptor>();

    // Carries out the whole start, so everything a test wants to influence, such as the service
    // set as default, has to be in place before the run is constructed.
    explicit AttributionRun(const Options& o = {}) {
        auto config = std::make_shared<ZeltoGlobalConfig>();
        config->attributionEnabled = o.attribution;
        config->advertisementEnabled = true;
        auto setup = DefaultFrameworkSetup(config);
        for (auto& i : setup.installers) {
            if (auto a = std::dynamic_pointer_cast<Attribution::AttributionSettingsInstaller>(i)) {
                adaptor->appToken = "app-token";
                adaptor->environment = Sdk::Attribution::AdjustEnvironment::Production;
                adaptor->logLevel = Sdk::Attribution::AdjustLogLevel::Warn;
                // Replaces the list instead of adding to it, so the run's adaptor comes first and
                // those from the options follow.
                a->settings->attributionAdaptors = {adaptor};
                for (auto& more : o.moreAdaptors) a->settings->attributionAdaptors.push_back(more);
                a->settings->SetLevel20PassedToken(o.level20Token);
                a->settings->SetRewardedImpressionToken("rwimpr");
                a->settings->SetInterstitialImpressionToken("inimpr");
            }
            if (auto ad = std::dynamic_pointer_cast<Advertisement::AdSettingsInstaller>(i)) {
                ad->settings->_adjustPrePermissionPromptToken = "prepmt";
                ad->settings->_adjustApplePopupToken = "attpop";
            }
            if (auto ab = std::dynamic_pointer_cast<ABTesting::ABTestingSettingsInstaller>(i)) {
                ABTesting::ABVariantBool v;
                v.variantKey = "showZeltoConsentFirst";
                v.defaultValue = o.consentFirst;
                ab->settings->_defaultBoolVariants = {v};
            }
        }
        std::string why;
        // The secret ends up in the adaptor held by the setup. This therefore has to come after
        // the loop that puts the adaptor there and before the root is created from the setup.
        if (o.secret) {
            EXPECT_TRUE(ApplyAttributionAppSecret(*o.secret, setup, &why)) << why;
        }
        root = CreateZeltoGameManager(setup);
        rt.Frame();  // the modules start
        // Sits between the first frame and the wait on purpose: the managers exist by now, and a
        // listener added only after the wait could miss an answer that arrives during start-up.
        if (o.onModulesInitialized) o.onModulesInitialized(root);
        // Fatal assertions of GoogleTest cannot be used in a constructor, so a start that takes
        // too long is reported here and the test body still runs.
        EXPECT_TRUE(rt.RunUntil([this] { return root->Started(); }, 5));
    }
    std::shared_ptr<Attribution::AttributionManager> Manager() const {
        return std::dynamic_pointer_cast<Attribution::AttributionManager>(root->AttributionManager());
    }
    void Dispatch(GameEventType type, const GameEventData& data) {
        root->GameEventManager()->DispatchGameEvent(type, data);
    }
    // A level start on the bus: the ad module adds its id to the distinct level ids of the ad
    // statistics record.
    void StartLevel(int id) { Dispatch(GameEventType::OnLevelStarted, std::vector<std::string>{std::to_string(id)}); }
    // Counts different ids, so starting a level that was already started leaves the number as it
    // is.
    size_t DistinctLevels() const { return root->DataManager()->GetAdData()->Data()->uniqueLevelIds.size(); }
};

// A start whose ad module's provider listener writes what it hears into heard.
Options listeningForTheAttributionId(std::vector<std::vector<std::string>>& heard) {
    Options o;
    // The lambdas keep a reference to heard, so the caller's vector has to outlive the run;
    // declare it before the run.
    o.onModulesInitialized = [&heard](ZeltoGameManager* root) {
        root->AdManager()->SubscribeAdProviderEvent(
            Advertisement::AdProviderEventType::OnAdjustUserIDReadyToSet,
            [&heard](const std::vector<std::string>& data) { heard.push_back(data); });
    };
    return o;
}

// The local service that the tests know as adjust comes in through Services. A test that replaces
// it has to change both this pointer and the default service.
struct AttributionModule : ::testing::Test, FrameworkTest::Services {};

}  // namespace

// Reads the start order from the positions of three log lines, once with a secret and once
// without.
TEST_F(AttributionModule, StartsTheServiceBeforeItsStepWithTheConfigurationAndCompletesAfterTheStep) {
    for (bool withSecret : {true, false}) {
        SCOPED_TRACE(withSecret);
        // A new service for each round, so the recorded configuration cannot stem from the
        // previous one. Setting only one of the two would make the test look at a service the
        // framework does not use.
        adjust = std::make_shared<Sdk::Attribution::LocalAdjust>();
        Sdk::Attribution::Default::Set(adjust);
        LogCapture log;
        Options o;
        if (!withSecret) o.secret.reset();
        AttributionRun run(o);
        int started = log.Count("[ADJUST] start: app token app-token");
        // -1 stands for a line that was not found.
        int initialize = -1, start = -1, core = -1;
        auto lines = log.Messages();
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            if (lines[i] == "[ATTRIBUTION] Attribution Manager Initialize") initialize = i;
            if (lines[i].starts_with("[ADJUST] start:")) start = i;
            if (lines[i].find("CoreModulesInitializationStep finalized") != std::string::npos) core = i;
        }
        EXPECT_EQ(started, 1);
        // The chain also catches missing lines: with initialize at 3 and start still at -1, 3 < -1
        // fails. Only initialize needs its own check against zero.
        EXPECT_TRUE(initialize >= 0 && initialize < start && start < core) << initialize << " " << start << " " << core;
        EXPECT_TRUE(run.Manager()->IsInitCompleted());
        EXPECT_TRUE(run.Manager()->IsAdaptersReady());

        auto config = adjust->StartedConfig();
        ASSERT_TRUE(config.has_value());
        EXPECT_EQ(config->appToken, "app-token");
        EXPECT_EQ(config->environment, Sdk::Attribution::AdjustEnvironment::Production);
        EXPECT_EQ(config->logLevel, Sdk::Attribution::AdjustLogLevel::Warn);
        EXPECT_FALSE(config->eventBufferingEnabled);
        EXPECT_FALSE(config->sendInBackground);
        EXPECT_TRUE(config->launchDeferredDeeplink);
        EXPECT_EQ(config->urlStrategy, "india");
        for (const std::string* object :
             {&config->sessionSuccess.sceneObjectName, &config->sessionFailure.sceneObjectName,
              &config->eventSuccess.sceneObjectName, &config->eventFailure.sceneObjectName,
              &config->attributionChanged.sceneObjectName})
            EXPECT_EQ(*object, "Adjust");
        // Has to be fatal, because the lines below read through the optional.
        ASSERT_EQ(config->appSecret.has_value(), withSecret);
        if (withSecret) {
            EXPECT_EQ(config->appSecret->secretId, 7);
            EXPECT_EQ(config->appSecret->info4, 918273645);
        }
        EXPECT_EQ(log.Contains("No app secret is configured"), !withSecret);
        // The secret's numbers appear in no log line.
        for (const char* number : {"1827364510", "564738291", "1029384756", "918273645"})
            EXPECT_FALSE(log.Contains(number));
    }
}

TEST_F(AttributionModule, SwitchedOffStartsNoAdaptorPassesNoConsentAndNeverCompletes) {
    LogCapture log;
    Options off;
    off.attribution = false;
    AttributionRun run(off);
    // Gives a start that comes late a chance to show before the calls are checked.
    run.rt.RunFrames(5);
    auto manager = run.Manager();
    EXPECT_TRUE(adjust->Calls().empty());
    EXPECT_FALSE(run.adaptor->IsAdapterReady());
    // True although the adaptor just above is not ready: with the module switched off, an adaptor
    // that was never started does not count against readiness.
    EXPECT_TRUE(manager->IsAdaptersReady());
    manager->SetConsent(false);
    // Consent is granted by default, and the refusal just given to the manager was not passed on,
    // so the adaptor still has the default.
    EXPECT_TRUE(run.adaptor->IsConsentGranted());
    EXPECT_FALSE(manager->IsInitCompleted());
    // The request is noted even for a disabled module; only the completion stays away.
    EXPECT_TRUE(manager->IsInitRequested());
    EXPECT_TRUE(log.Contains("[ATTRIBUTION] Attribution module is disabled, skipping adaptor initializations."));
    run.rt.SetPaused(true);
    run.rt.SetPaused(false);
    EXPECT_FALSE(log.Contains("Paused"));
    EXPECT_TRUE(adjust->Calls().empty());
}

// Uses two recording adaptors beside the real one, the second of which stays unready after its
// initialization.
TEST_F(AttributionModule, EveryAdaptorIsCalledInArrayOrderAndReadinessNeedsEveryOne) {
    std::vector<std::string> calls;
    // An adaptor that records what the module asks of it; ready once initialized unless told not to be.
    struct Recording : Attribution::AttributionAdaptor {
        Recording(std::string name, std::vector<std::string>& calls, bool becomesReady)
            : name(std::move(name)), calls(calls), becomesReady(becomesReady) {}
        bool IsAdapterReady() override { return ready; }
        void Initialize() override {
            calls.push_back(name + ".Initialize");
            ready = becomesReady;
        }
        void OnModulesLoaded() override { calls.push_back(name + ".OnModulesLoaded"); }
        void OnPauseChanged(bool pause) override { calls.push_back(name + (pause ? ".Pause" : ".Resume")); }
        // Runs the base version first, so its handling of consent is kept and the record is an
        // addition.
        void SetConsent(bool on) override {
            AttributionAdaptor::SetConsent(on);
            calls.push_back(name + ".SetConsent " + (on ? "true" : "false"));
        }
        std::string name;
        // A reference to one list shared by both adaptors, which is what makes the order between
        // them visible. The list has to outlive them.
        std::vector<std::string>& calls;
        bool becomesReady, ready = false;
    };
    auto first = std::make_shared<Recording>("first", calls, true);
    auto second = std::make_shared<Recording>("second", calls, false);
    Options o;
    o.moreAdaptors = {first, second};
    AttributionRun run(o);
    run.rt.RunFrames(3);
    // Both initialized before the module's step has finished, then told in order; the consent
    // module's call after the start.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first.Initialize", "second.Initialize", "first.OnModulesLoaded",
                                        "second.OnModulesLoaded", "first.SetConsent true", "second.SetConsent true"}));
    EXPECT_FALSE(run.Manager()->IsAdaptersReady());
    // Changed behind the manager's back. The next check turns true without any other call, so the
    // manager has to ask its adaptors each time and not remember an earlier answer. The start
    // itself completed while this was still false.
    second->ready = true;
    EXPECT_TRUE(run.Manager()->IsAdaptersReady());
    // Drops the start-up calls, so the comparison below holds only consent and pause.
    calls.clear();
    run.Manager()->SetConsent(false);
    run.rt.SetPaused(true);
    run.rt.Frame();
    // This adaptor writes nothing into calls, so its share of the consent change is read from its
    // own state.
    EXPECT_FALSE(run.adaptor->IsConsentGranted());
    EXPECT_EQ(calls, (std::vector<std::string>{"first.SetConsent false", "second.SetConsent false", "first.Pause",
                                               "second.Pause"}));
}

TEST_F(AttributionModule, PauseAndResumeReachTheService) {
    LogCapture log;
    AttributionRun run;
    run.rt.SetPaused(true);
    run.rt.Frame();
    run.rt.SetPaused(false);
    run.rt.Frame();
    // The service records other calls too, so the two lifecycle calls are picked out before their
    // order is compared.
    std::vector<std::string> lifecycle;
    for (auto& call : adjust->Calls())
        if (call == "onPause" || call == "onResume") lifecycle.push_back(call);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"onPause", "onResume"}));
    // Pausing and resuming write the same text, so one of each makes two lines.
    EXPECT_EQ(log.Count("[ATTRIBUTION] Attribution Manager Paused"), 2);
    EXPECT_EQ(log.Count("[ATTRIBUTION] Adjust Paused"), 2);
}

// The number of distinct started levels decides, not the id of the level passed. Level 5 is
// tracked because the count stands at 20 when it is passed, and level 21 is not because its own
// start raises the count to 21.
TEST_F(AttributionModule, TheLevelMilestoneIsTrackedOnEveryPassWhileTheDistinctCountIsExactlyTwenty) {
    struct Case {
        int level;              // started, then passed
        size_t distinctLevels;  // after its start
        bool tracked;
    };
    LogCapture log;
    AttributionRun run;
    // Brings the count to 18 by starts alone, so the first case continues with 19.
    for (int id = 1; id <= 18; ++id) run.StartLevel(id);
    // 20: the level whose start made the count 20; 5 and 20 again: counted levels played again.
    for (const Case& c :
         std::vector<Case>{{19, 19, false}, {20, 20, true}, {5, 20, true}, {20, 20, true}, {21, 21, false}}) {
        SCOPED_TRACE(c.level);
        // The start has to come before the pass, since the start is what raises the count.
        run.StartLevel(c.level);
        ASSERT_EQ(run.DistinctLevels(), c.distinctLevels);
        // Tracked events pile up over the cases, so each case compares with the number before its
        // own pass.
        auto before = adjust->TrackedEvents().size();
        run.Dispatch(GameEventType::OnLevelPassed, std::vector<std::string>{std::to_string(c.level)});
        auto events = adjust->TrackedEvents();
        // Fatal, because back() below needs at least one event.
        ASSERT_EQ(events.size(), before + (c.tracked ? 1 : 0));
        if (c.tracked) {
            EXPECT_EQ(events.back(), event("lv20ps"));
        }
        // The pass is logged with the current count whether or not an event is tracked.
        EXPECT_TRUE(log.Contains("[ADJ] Level Passed: " + std::to_string(c.distinctLevels) + ", token: lv20ps"));
    }
}

TEST_F(AttributionModule, AnEmptyMilestoneTokenStillLogsThePassAndTracksNothing) {
    LogCapture log;
    Options o;
    o.level20Token = "";
    AttributionRun run(o);
    // Reaches exactly 20 distinct levels, the count at which a token that is set would be tracked.
    // The empty token is then the only reason for the silence.
    for (int id = 1; id <= 20; ++id) run.StartLevel(id);
    // Sent without data: the pass is still handled, because the count and not the passed id is
    // used.
    run.Dispatch(GameEventType::OnLevelPassed, std::nullopt);
    EXPECT_TRUE(log.Contains("[ADJ] Level Passed: 20, token: "));
    EXPECT_TRUE(adjust->TrackedEvents().empty());
}

TEST_F(AttributionModule, PromptResultsTrackTheirEventWithGroupAndResponseOrNothing) {
    struct Case {
        GameEventType type;
        GameEventData data;
        bool consentFirst;
        // No value means that nothing may be tracked.
        std::optional<AdjustEvent> tracked;
    };
    using Strings = std::vector<std::string>;
    const auto consent = GameEventType::OnZeltoConsentPopupResult;
    const auto att = GameEventType::OnATTPopupResult;
    // Consent answers are read as a flag, with surrounding blanks and letter case ignored; "yes"
    // is no flag. ATT answers have to be whole numbers: 3 gives authorized, 2 and 0 give denied,
    // "3.0" is refused. 4294967299 is 2^32 + 3 and would turn into 3 if it were cut to 32 bits.
    // Consent events carry group b in either order of the prompts, while ATT events carry a, or b
    // when the consent prompt comes first.
    const std::vector<Case> cases{
        {consent, Strings{"True"}, false, event("prepmt", {{"group", "b"}, {"response", "authorized"}})},
        {consent, Strings{" false "}, true, event("prepmt", {{"group", "b"}, {"response", "denied"}})},
        {consent, Strings{"yes"}, false, std::nullopt},
        {consent, Strings{}, false, std::nullopt},
        {consent, std::nullopt, false, std::nullopt},
        {att, Strings{"3"}, false, event("attpop", {{"group", "a"}, {"response", "authorized"}})},
        {att, Strings{"2"}, false, event("attpop", {{"group", "a"}, {"response", "denied"}})},
        {att, Strings{"3"}, true, event("attpop", {{"group", "b"}, {"response", "authorized"}})},
        {att, Strings{"0"}, true, event("attpop", {{"group", "b"}, {"response", "denied"}})},
        {att, Strings{"3.0"}, false, std::nullopt},
        {att, Strings{"4294967299"}, false, std::nullopt},  // beyond 32 bits, not status 3
        {att, Strings{}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " "
                                        << (c.data ? testing::PrintToString(*c.data) : "none") << " consentFirst "
                                        << c.consentFirst);
        // Each case starts the framework anew against an empty service, so the complete list of
        // events can be compared.
        adjust = std::make_shared<Sdk::Attribution::LocalAdjust>();
        Sdk::Attribution::Default::Set(adjust);
        LogCapture log;
        Options o;
        o.consentFirst = c.consentFirst;
        AttributionRun run(o);
        run.Dispatch(c.type, c.data);
        auto events = adjust->TrackedEvents();
        if (c.tracked) {
            // Comparing the whole list also rules out a second event.
            EXPECT_EQ(events, std::vector<AdjustEvent>{*c.tracked});
        } else {
            EXPECT_TRUE(events.empty());
        }
        // Absent data and an empty list are treated alike. The null check has to come first,
        // because the second test reads through the optional.
        if (!c.data || c.data->empty()) {
            EXPECT_TRUE(log.Contains("without a result ignored"));
        }
    }
}

// Unlike the milestone and the ad impressions, which skip an empty token, a prompt result is sent
// even then.
TEST_F(AttributionModule, PromptEventsAreSentWithAnEmptyToken) {
    AttributionRun run;
    auto ad = std::dynamic_pointer_cast<Advertisement::AdSettings>(run.root->AdManager()->GetSettings());
    ASSERT_NE(ad, nullptr);
    // Changed after the start, on the settings object in use, so the token has to be read when the
    // event arrives.
    ad->_adjustPrePermissionPromptToken.clear();
    run.Dispatch(GameEventType::OnZeltoConsentPopupResult, std::vector<std::string>{"True"});
    EXPECT_EQ(adjust->TrackedEvents(),
              (std::vector<AdjustEvent>{event("", {{"group", "b"}, {"response", "authorized"}})}));
}

TEST_F(AttributionModule, ImpressionDataReachesEveryListenerAndRevenueIsReportedOnlyWithItsJson) {
    LogCapture log;
    AttributionRun run;
    std::vector<std::string> heard;
    auto manager = run.Manager();
    // Only the test's own listener belongs to this handle; the adaptor has its own subscription.
    auto handle =
        manager->SubscribeImpressionDataEvent([&](const std::string& unit, const Sdk::Mediation::ImpressionData& data) {
            heard.push_back(unit + " " + data.NetworkName);
        });
    Sdk::Mediation::ImpressionData data;
    data.NetworkName = "net";
    data.JsonRepresentation = R"({"adunit_id":"unit-1","publisher_revenue":0.002})";
    manager->DispatchImpressionDataEvent("unit-1", data);
    // With the JSON gone, the second dispatch still reaches the listener and the log but must not
    // report revenue.
    data.JsonRepresentation.clear();
    manager->DispatchImpressionDataEvent("unit-2", data);
    manager->UnsubscribeImpressionDataEvent(handle);
    // No longer heard by the test's listener, yet still logged by the adaptor, which is why two
    // units are heard and three lines counted.
    manager->DispatchImpressionDataEvent("unit-3", data);

    EXPECT_EQ(heard, (std::vector<std::string>{"unit-1 net", "unit-2 net"}));
    using Revenue = std::pair<std::string, std::string>;
    // The JSON text is handed on unchanged, next to the source name.
    EXPECT_EQ(adjust->AdRevenues(),
              (std::vector<Revenue>{{"mopub", R"({"adunit_id":"unit-1","publisher_revenue":0.002})"}}));
    EXPECT_TRUE(log.Contains("[Adjust Adaptor] Impression data for adunit: unit-2 \n"));
    EXPECT_EQ(log.Count("[Adjust Adaptor] Impression data for adunit: "), 3);  // the adaptor stays subscribed
}

TEST_F(AttributionModule, TheAttributionIdReachesTheAdModulesProviderListenersOnceAlsoWhenItComesLate) {
    for (double delay : {0.0, 30.0}) {
        SCOPED_TRACE(delay);
        adjust = std::make_shared<Sdk::Attribution::LocalAdjust>();
        // The delay has to be set before the run is constructed, since the service is asked during
        // the start.
        adjust->attributionScript.delaySeconds = delay;
        Sdk::Attribution::Default::Set(adjust);
        std::vector<std::vector<std::string>> heard;
        LogCapture log;
        AttributionRun run(listeningForTheAttributionId(heard));
        if (delay > 0) {
            // The condition never holds, so this simply lets time pass: 30 - 10 = 20 seconds,
            // which with at most about 5 seconds of start-up stays below the delay of 30.
            run.rt.RunUntil([] { return false; }, delay - 10);
            EXPECT_FALSE(run.adaptor->Attribution().has_value());
            EXPECT_TRUE(heard.empty());
            EXPECT_FALSE(log.Contains("AttributionChangedCallback"));
        }
        // Another 15 seconds bring the late case to at least 35, past its delay of 30; the
        // immediate case has long been answered.
        run.rt.RunUntil([] { return false; }, 15);
        ASSERT_TRUE(run.adaptor->Attribution().has_value());
        EXPECT_EQ(run.adaptor->Attribution()->adid, adjust->Adid());
        EXPECT_EQ(adjust->Adid().size(), 32u);
        // The outer list has a single entry, so handing the id on twice would fail here.
        EXPECT_EQ(heard, std::vector<std::vector<std::string>>{{adjust->Adid()}});
        EXPECT_EQ(log.Count("[ADJUST] AttributionChangedCallback: " + adjust->Adid()), 1);
    }
}

// The failure is set before the start, and the 30 seconds afterwards give a wrong callback time to
// appear.
TEST_F(AttributionModule, WithoutAnAttributionTheIdIsNeverHandedOn) {
    adjust->attributionScript.fail = true;
    std::vector<std::vector<std::string>> heard;
    LogCapture log;
    AttributionRun run(listeningForTheAttributionId(heard));
    run.rt.RunUntil([] { return false; }, 30);
    EXPECT_FALSE(run.adaptor->Attribution().has_value());
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(log.Contains("AttributionChangedCallback"));
}

TEST_F(AttributionModule, AdImpressionsTrackTheirTokenOnlyWhenItIsSet) {
    struct Case {
        bool rewarded;
        std::string token;
    };
    LogCapture log;
    AttributionRun run;
    // The settings object in use. The cases change its tokens without a new start, so they have to
    // be read at each impression.
    auto settings = std::dynamic_pointer_cast<Attribution::AttributionSettings>(run.Manager()->GetSettings());
    ASSERT_NE(settings, nullptr);
    auto ads = run.root->AdManager();
    for (const Case& c : std::vector<Case>{{true, "rw-token"}, {true, ""}, {false, "in-token"}, {false, ""}}) {
        SCOPED_TRACE(testing::Message() << (c.rewarded ? "rewarded " : "interstitial ") << c.token);
        // The other kind gets the token "unused", so an impression reported under the wrong kind
        // would show up as an event with that token, even where the case expects none.
        settings->SetRewardedImpressionToken(c.rewarded ? c.token : "unused");
        settings->SetInterstitialImpressionToken(c.rewarded ? "unused" : c.token);
        auto before = adjust->TrackedEvents().size();
        if (c.rewarded) ads->CallbackRewardedAdImpression("reward", "network", "placement", 0.01, "rewarded-unit", 2);
        else ads->CallbackInterstitialAdImpression("Default", "network", "placement", 0.01, "interstitial-unit", 2);
        auto events = adjust->TrackedEvents();
        if (c.token.empty()) {
            EXPECT_EQ(events.size(), before);
        } else {
            ASSERT_EQ(events.size(), before + 1);
            EXPECT_EQ(events.back(), event(c.token));
        }
        if (!c.rewarded) {
            EXPECT_TRUE(log.Contains("[ADJ] Interstitial impression, token: " + c.token));
        }
    }
    // Two of the four cases are interstitial, and the one with an empty token is logged as well.
    EXPECT_EQ(log.Count("[ADJ] Interstitial impression, token: "), 2);
}

// Works on the setup alone, without starting the framework, which is why it does not need the
// fixture.
TEST(AttributionSettingsFiles, TheGameFileAndTheSecretFileAreReadStrictly) {
    struct Case {
        const char* json;
        const char* error;  // a part of the message; null: read
    };
    // The accepted row comes first and is used again below as the base for the secrets, so it has
    // to stay at index 0. Each of the others breaks a single rule: an unknown adaptor, an unknown
    // member, a number outside the accepted values, or an object where an array belongs.
    const std::vector<Case> game{
        {R"({"attribution-module": {"attributionAdaptors": [{"adaptor": "AdjustAttributionAdaptor", "appToken": "t",
             "environment": 1, "logLevel": 2}], "level20PassedToken": "l"}})",
         nullptr},
        {R"({"attribution-module": {"attributionAdaptors": [{"adaptor": "Other"}]}})",
         "attributionAdaptors[0]: adaptor"},
        {R"({"attribution-module": {"attributionAdaptors": [{"adaptor": "AdjustAttributionAdaptor", "appSecretID": 1}]}})",
         "unknown member 'appSecretID'"},  // the secret is never part of the game's file
        {R"({"attribution-module": {"attributionAdaptors": [{"adaptor": "AdjustAttributionAdaptor", "environment": 2}]}})",
         "environment"},
        {R"({"attribution-module": {"attributionAdaptors": [{"adaptor": "AdjustAttributionAdaptor", "logLevel": 0}]}})",
         "logLevel"},
        {R"({"attribution-module": {"attributionAdaptors": {}}})", "expected an array"},
    };
    for (const Case& c : game) {
        SCOPED_TRACE(c.json);
        auto setup = DefaultFrameworkSetup();
        std::string why;
        EXPECT_EQ(ApplyFrameworkSettings(c.json, setup, &why), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(why.find(c.error), std::string::npos) << why;
        }
    }
    // All five members are required and have to be numbers. One that is missing, quoted or unknown
    // refuses the whole file, and the message names it.
    const std::vector<Case> secrets{
        {kSecret, nullptr},
        {R"({"appSecretID": 1, "appSecretInfo1": 2, "appSecretInfo2": 3, "appSecretInfo3": 4})", "appSecretInfo4"},
        {R"({"appSecretID": "1", "appSecretInfo1": 2, "appSecretInfo2": 3, "appSecretInfo3": 4, "appSecretInfo4": 5})",
         "appSecretID"},
        {R"({"appSecretID": 1, "appSecretInfo1": 2, "appSecretInfo2": 3, "appSecretInfo3": 4, "appSecretInfo4": 5, "x": 0})",
         "unknown member 'x'"},
        {"[1, 2, 3, 4, 5]", "expected an object"},
    };
    for (const Case& c : secrets) {
        SCOPED_TRACE(c.json);
        auto setup = DefaultFrameworkSetup();
        // The secret needs an adaptor to go to, so the valid game file is applied first, to a new
        // setup in each case.
        ASSERT_TRUE(ApplyFrameworkSettings(game[0].json, setup));
        std::string why;
        EXPECT_EQ(ApplyAttributionAppSecret(c.json, setup, &why), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(why.find(c.error), std::string::npos) << why;
        }
        std::shared_ptr<AdjustAttributionAdaptor> adaptor;
        for (auto& i : setup.installers)
            if (auto a = std::dynamic_pointer_cast<Attribution::AttributionSettingsInstaller>(i))
                adaptor = std::dynamic_pointer_cast<AdjustAttributionAdaptor>(a->settings->attributionAdaptors.at(0));
        ASSERT_NE(adaptor, nullptr);
        EXPECT_EQ(adaptor->appSecret.has_value(), c.error == nullptr);  // a bad file changes nothing
        // The token from the game file has to survive the secret file, whether that was accepted
        // or refused.
        EXPECT_EQ(adaptor->appToken, "t");
    }
}
