// The analytics module in the running framework, with recording adaptors: what each bus, UI and ad
// event makes of the adaptors and the log, when adaptors become ready and get the platform user
// id, the switch, the settings that list the adaptors, and malformed data.
#include "framework/measurement/AnalyticsManager.h"

#include "tests/framework/AnalyticsTestSupport.h"
#include "tests/framework/RunningFramework.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"
#include "framework/ui/UIManager.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Zelto::Common;
using namespace Zelto::Modules;
using Analytics::AnalyticsManager;
using FrameworkTest::ManualStep;
using FrameworkTest::RecordingAdaptor;
using GameEvent::GameEventType;
using UI::UIEventType;
using Strings = std::vector<std::string>;
using Consent::ConsentApplicability;
using Consent::ConsentChangeReason;

namespace {

// Fixture for the tests that need the whole framework. A test sets adaptors, moduleStep or
// analyticsOn first and then calls start(); after that it drives the framework by events and
// compares what the recorder and the log hold.
struct AnalyticsRun : ::testing::Test, FrameworkTest::RunningFramework {
    Engine::LogCapture log;
    // A step that ends only when a test finishes it, so the recorder stays not ready until then.
    // It writes down the calls it gets all the same, which is why most tests never finish this
    // step.
    std::shared_ptr<ManualStep> recorderStep = std::make_shared<ManualStep>("RecorderStep");
    std::shared_ptr<RecordingAdaptor> recorder = std::make_shared<RecordingAdaptor>();
    // The settings' adaptors (default: the recorder) and the module's own step (default: the framework's).
    std::vector<std::shared_ptr<Analytics::AnalyticsAdaptor>> adaptors;
    std::shared_ptr<SDKInitializationStep> moduleStep;
    // Feeds analyticsEnabled in the global config. Like the two fields above, it counts only if it
    // is changed before start().
    bool analyticsOn = true;

    AnalyticsRun() : RunningFramework({}) {
        recorder->initStep = recorderStep;
        // The lambda holds this and reads the fields when it runs, not when the constructor stores
        // it. That is what lets a test body change them between construction and start().
        configure = [this](ZeltoFrameworkSetup& s) {
            s.globalConfig->analyticsEnabled = analyticsOn;
            s.globalConfig->advertisementEnabled = true;
            // The installers of other modules give a null pointer from the cast and are passed
            // over, so the position of the analytics installer in the list does not matter.
            for (auto& i : s.installers)
                if (auto a = std::dynamic_pointer_cast<Analytics::AnalyticsSettingsInstaller>(i)) {
                    // An empty field stands for "just the recorder", so a test cannot ask for a
                    // module without adaptors this way. The decltype gives both branches of the
                    // conditional the same vector type.
                    a->settings->SetAnalyticsAdaptors(adaptors.empty() ? decltype(adaptors){recorder} : adaptors);
                    if (moduleStep) a->settings->_moduleInitializationStep = moduleStep;
                }
        };
    }
    // The members of this struct are destroyed before its base classes. Stopping here, in the
    // destructor's body, ends the framework while the log, the adaptors and the fields that
    // configure reaches through this still exist.
    ~AnalyticsRun() override { stop(); }

    // Valid only once start() has built root. The cast to a reference throws std::bad_cast if the
    // root holds another implementation, so a test ends there rather than going on with a null
    // pointer.
    AnalyticsManager& manager() { return dynamic_cast<AnalyticsManager&>(*root->AnalyticsManager()); }
    // Hands out a reference to the record, not a copy, so a test that calls it again after a pause
    // or a return reads the current values.
    Data::TrackingData& tracking() { return *root->DataManager()->GetTracking()->Data(); }
    // The recorder's calls made by f.
    Strings during(const std::function<void()>& f) {
        // Drops what start() or earlier steps recorded, so the result holds just the calls made
        // before f returns. Calls that come in later frames are not in the result, but they still
        // gather in the recorder and can be read from Calls() until the next clear.
        recorder->Clear();
        f();
        return recorder->Calls();
    }
    // Whether a log line is exactly the text.
    bool logged(const std::string& line) const {
        for (const auto& m : log.Messages())
            if (m == line) return true;
        return false;
    }
    // Compares whole texts, arguments included. Tests use it with an expected count of 1 to catch
    // both a missing call and a repeated one.
    static int count(const Strings& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The calls whose text starts so.
    static Strings starting(const Strings& calls, const std::string& prefix) {
        Strings out;
        // rfind with position 0 can match only at the start of the text, so "SetConsent(False)" is
        // not picked for the prefix "Consent", and the rest of the string is not searched.
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // Ends a held step and then runs two frames, so that work which the framework does in its
    // update after the step has had its turn before the test looks at the results.
    void finish(ManualStep& step) {
        step.Finish();
        rt->RunFrames(2);
    }
};

}  // namespace

// Follows one normal start: the session events come first, then the remote configs, and the
// consent that was stored earlier causes no event. A consent given afterwards by the user is
// tracked and also switches the recorder's own consent.
TEST_F(AnalyticsRun, TheDataStepsSessionIsTrackedTheStoredConsentSkippedAndLaterConsentTracked) {
    start();
    EXPECT_TRUE(manager().IsReadyToTrack());
    EXPECT_TRUE(logged("[TRACK] AnalyticsManager Initialize"));
    auto& t = tracking();
    // The id and the start time differ from run to run, so the expected texts are put together
    // from the tracking record instead of being written out.
    const std::string id = std::to_string(t._sessionID);
    auto calls = recorder->Calls();
    // Registered before the data step: its session start is tracked, with its state update.
    ASSERT_GE(calls.size(), 3u);
    // Looks for the exact call and then reads its two neighbours through the iterator. This checks
    // that the three calls follow one another directly, while other calls may come before or after
    // them.
    auto start =
        std::find(calls.begin(), calls.end(),
                  "TrackSessionStart(1.12.0, " + id + ", " + std::to_string(t._sessionStartTime) + ", True, 1)");
    ASSERT_NE(start, calls.end()) << ::testing::PrintToString(calls);
    ASSERT_LT(start + 2, calls.end());
    // Just the beginning is compared: the list must open with the same session id. The elements
    // after it are times and durations, which depend on the run.
    EXPECT_EQ(start[1].rfind("TrackSessionStateUpdate([" + id + ", ", 0), 0u) << start[1];
    EXPECT_EQ(start[2], "TrackSignUp(1.0.0, Generic Device)");
    EXPECT_TRUE(logged("[TRACK] TrackSessionStart | SDK Version:1.12.0 | Session ID:" + id +
                       " | Session Start Time: " + std::to_string(t._sessionStartTime)));
    // The remote configs, once, as the module's keys JSON.
    EXPECT_EQ(count(calls, "TrackRemoteConfigValues([" + root->ABTestingManager()->GetRemoteConfigJSON() + "])"), 1);
    EXPECT_TRUE(logged("[REMOTE CONF] configs are fetched. Event will be fired."));
    // The stored acceptance is applied with Skip: a log line, nothing for the adaptors.
    EXPECT_TRUE(logged("[TRACK] Applying already collected consent, skipping analytics event."));
    for (const auto& c : calls) EXPECT_EQ(c.rfind("TrackConsentStatusChange", 0), std::string::npos) << c;

    // Read before the consent is applied and put into the expected texts, so the test holds
    // whichever applicability the ad manager reports.
    auto applicability = root->AdManager()->IsConsentApplicable();
    // The second argument is the analytics consent and the third the ad consent, as the log line
    // below shows: false and true come out as "Analytics Consent: False | Ad Consent: True".
    calls =
        during([&] { root->ConsentManager()->ApplyConsent(ConsentChangeReason::UserInitiated, false, true, false); });
    // Filtering by "Track" sets aside calls of other kinds, such as SetConsent, which may fall
    // into the same span. What is left must be this one event and nothing more.
    EXPECT_EQ(starting(calls, "Track"), Strings{"TrackConsentStatusChange(UserInitiated, " +
                                                RecordingAdaptor::Show(applicability) + ", False, True)"});
    EXPECT_TRUE(logged("[TRACK] TrackConsentStatusChange | Reason: UserInitiated | Applicability: " +
                       RecordingAdaptor::Show(applicability) + " | Analytics Consent: False | Ad Consent: True"));
    // Its analytics consent reaches the adaptors, the framework having started.
    rt->RunFrames(2);
    // Reads the recorder directly, because during() has returned by now. Its record still reaches
    // back to the clear in during(), so the count of 1 covers the consent call whether it came at
    // once or in the two frames.
    EXPECT_EQ(count(recorder->Calls(), "SetConsent(False)"), 1);
    EXPECT_FALSE(recorder->IsConsentGranted());
}

// With the module's own step held back, the consent change and the remote configs happen while the
// module cannot track yet. Neither may be lost, and neither may be sent twice: after the step
// ends, each is found exactly once.
TEST_F(AnalyticsRun, ConsentAndConfigsThatCameBeforeTheModuleLoadedAreTrackedWhenItLoads) {
    auto held = std::make_shared<ManualStep>("HeldAnalyticsStep");
    moduleStep = held;
    start();
    EXPECT_FALSE(manager().IsReadyToTrack());
    root->ConsentManager()->ApplyConsent(ConsentChangeReason::UserInitiated, false, true, false);
    rt->RunFrames(2);
    // Proves that the events were really held: without this check, the counts at the end would
    // also pass if the module had tracked them too early.
    EXPECT_TRUE(starting(recorder->Calls(), "Track").empty());
    finish(*held);
    auto calls = recorder->Calls();
    auto applicability = RecordingAdaptor::Show(root->AdManager()->IsConsentApplicable());
    EXPECT_EQ(count(calls, "TrackConsentStatusChange(UserInitiated, " + applicability + ", False, True)"), 1);
    EXPECT_EQ(count(calls, "TrackRemoteConfigValues([" + root->ABTestingManager()->GetRemoteConfigJSON() + "])"), 1);
    EXPECT_TRUE(manager().IsReadyToTrack());
}

// Runs a table of bus events through one started framework. A row passes only if the recorder got
// exactly the one call named, so an additional call fails it as well as a missing one.
TEST_F(AnalyticsRun, EachBusEventReachesItsOperationWithItsLogLine) {
    start();
    struct Case {
        GameEventType type;
        // An optional list of texts. std::nullopt means that the event carries no data at all,
        // which is not the same as an empty list; the ATT popup row uses it.
        GameEvent::GameEventData data;
        const char* call;  // "" when no adaptor is called
        const char* line;  // "" when no line is written
    };
    // Operations that take an array hand it on as received, while the log line shows the values as
    // parsed. For OnLevelPassed with "3" and "007", the adaptor gets [3, 007] and the line says
    // total coins=7.
    const Case cases[] = {
        {GameEventType::OnLevelStarted, Strings{"3", "40", "k", "v"}, "TrackLevelStart([3, 40, k, v])",
         "[TRACK] TrackLevelStart: level=3 segment=40"},
        {GameEventType::OnLevelPassed, Strings{"3", "007"}, "TrackLevelComplete([3, 007])",
         "[TRACK] TrackLevelComplete: level=3 total coins=7"},
        {GameEventType::OnLevelFailed, Strings{"3", "0.25"}, "TrackLevelFail([3, 0.25])",
         "[TRACK] TrackLevelFail: level=3 segment=0.25"},
        {GameEventType::OnCustomTrackingEvent, Strings{"Shop_Open", "tab", "gems"},
         "TrackCustomEvent([Shop_Open, tab, gems])", "[TRACK] TrackCustomEvent: eventID=Shop_Open"},
        {GameEventType::OnTriggerTrackLevelProgress, Strings{"4", "0.5"}, "TrackLevelProgress([4, 0.5])",
         "[TRACK] TrackLevelProgress: eventID=4"},
        {GameEventType::OnLevelResumed, Strings{"4", "0.5", "Free"}, "TrackLevelResumed([4, 0.5, Free])",
         "[TRACK] TrackLevelResumed: eventID=4"},
        {GameEventType::OnSessionStateUpdate, Strings{"77", "10", "-1", "4", "5", "6", "15", "2"},
         "TrackSessionStateUpdate([77, 10, -1, 4, 5, 6, 15, 2])",
         "[TRACK] TrackSessionStateUpdate:sessionId=77:sessionStartTime=10:sessionEndTime=-1:sessionOnlineDuration=4:"
         "sessionOfflineDuration=5:sessionInactiveDuration=6:sessionTotalDuration=15"},
        {GameEventType::OnLevelStateUpdate, Strings{"7", "2", "10", "20", "Success", "4", "5", "1", "10"},
         "TrackLevelStateUpdate([7, 2, 10, 20, Success, 4, 5, 1, 10])",
         "[TRACK] TrackLevelStateUpdate:levelId=7:attempNo=2:levelStartTime=10:levelEndTime=20:levelStatus=Success:"
         "levelOnlineDuration=4:levelOfflineDuration=5:levelInactiveDuration=1:levelTotalDuration=10"},
        {GameEventType::OnSessionStart, Strings{"1.12.0", "77", "1000", "True", "2"},
         "TrackSessionStart(1.12.0, 77, 1000, True, 2)",
         "[TRACK] TrackSessionStart | SDK Version:1.12.0 | Session ID:77 | Session Start Time: 1000"},
        {GameEventType::OnSessionEnd, Strings{"1.12.0", "77", "2000", "900", "2"},
         "TrackSessionEnd(1.12.0, 77, 2000, 900, 2)",
         "[TRACK] TrackSessionEnd | SDK Version:1.12.0 | Session ID:77 | Session End Time: 2000 | Session Duration: "
         "900"},
        {GameEventType::OnSessionContinue, Strings{"1.12.0", "77", "3000", "900", "False", "2"},
         "TrackSessionContinue(1.12.0, 77, 3000, 900, False, 2)",
         "[TRACK] TrackSessionContinue | SDK Version:1.12.0 | Session ID:77 | Session Continue Time: 3000 | Session "
         "Duration: 900"},
        {GameEventType::OnSessionPause, Strings{"1.12.0", "77", "4000", "1900", "2"},
         "TrackSessionPause(1.12.0, 77, 4000, 1900, 2)",
         "[TRACK] TrackSessionPause | SDK Version:1.12.0 | Session ID:77 | Session Pause Time: 4000 | Session "
         "Duration: 1900"},
        {GameEventType::SignUp, Strings{"2.0.1", "Pixel"}, "TrackSignUp(2.0.1, Pixel)",
         "[TRACK] TrackSignUp | App Version:2.0.1 | Device Model:Pixel"},
        {GameEventType::IDFAResponse, Strings{"ad-id", "True", ""}, "TrackIDFAResponse(ad-id, True, )",
         "[TRACK] IDFA_Response: advertisingId=ad-id trackingEnabled=True error:"},
        // Maps from the pairs: a later key replaces the value, an unpaired last element is left out.
        {GameEventType::OnHardcoreUserModelRan, Strings{"0.7", "a", "1", "b", "2", "a", "3", "x"},
         "TrackHardcoreUserModel(0.7, {a: 3, b: 2})", ""},
        {GameEventType::OnHighValueUserModelRan, Strings{"0.2"}, "TrackHighValueUserModel(0.2, {})", ""},
        {GameEventType::OnAdChurnFeaturesReadyToSend, Strings{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6"},
         "TrackAdChurnModel(0.1, 0.2, 0.3, 0.4, 0.5, 0.6)", ""},
        {GameEventType::OnAdChurnerSegmentAssignmentReady, Strings{"True", "False", "0.3", "0.4"},
         "TrackAdChurnSegments(True, False, 0.3, 0.4)", ""},
        // Only the complete pairs are logged; the adaptors get the whole array.
        {GameEventType::OnExternalEventCallback, Strings{"Purchase", "sku", "gold", "dangling"},
         "TrackExternalEvent([Purchase, sku, gold, dangling])",
         "[TRACK] Track External Event | eventId:Purchase | sku:gold"},
        {GameEventType::OnZeltoConsentPopupOpened, Strings{"2"}, "TrackZeltoConsentPopupOpened([2])",
         "[TRACK] Zelto_Consent_Popup_Opened: popupOpenCount=2"},
        {GameEventType::OnZeltoConsentPopupResult, Strings{"accepted"}, "TrackZeltoConsentPopupResult([accepted])",
         "[TRACK] Zelto_Consent_Popup_Result: zeltoConsentResult=accepted"},
        {GameEventType::OnATTPopupOpened, std::nullopt, "TrackATTPopupOpened()", "[TRACK] ATT_Popup_Opened"},
        {GameEventType::OnATTPopupResult, Strings{"authorized"}, "TrackATTPopupResult([authorized])",
         "[TRACK] ATT_Popup_Result: attResult=authorized "},
        {GameEventType::OnATTBypassed, Strings{"denied"}, "TrackATTBypassResult([denied])",
         "[TRACK] ATT_Bypass_Result: attResult=denied "},
        // Events the module does not handle.
        {GameEventType::OnLevelProgress, Strings{"4", "0.5"}, "", ""},
        {GameEventType::OnRewardCollected, Strings{"1"}, "", ""},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the number of the event type is what tells a failing row from
        // the others.
        SCOPED_TRACE(static_cast<int>(c.type));
        // The log and, inside during(), the recorder are emptied for each row, because the
        // framework runs on through the whole table and a line left from an earlier row could
        // satisfy a later one.
        log.Clear();
        auto calls = during([&] { root->GameEventManager()->DispatchGameEvent(c.type, c.data); });
        EXPECT_EQ(calls, *c.call ? Strings{c.call} : Strings{});
        auto lines = log.Messages("[TRACK]");
        // A row with a line needs that exact text among the messages. A row without one is
        // stricter: no message with the [TRACK] tag may have been written at all.
        EXPECT_EQ(*c.line ? logged(c.line) : lines.empty(), true) << ::testing::PrintToString(lines);
    }
}

// Sound and vibration carry a flag as text. The adaptor gets it untouched, while the log shows it
// trimmed and normalised: " False " is handed on with its blanks, but the line reads status=False.
// The GDPR row has no data and arrives as an empty list, and the shop button ends the table as an
// event that causes neither call nor line.
TEST_F(AnalyticsRun, TheFourUIEventsReachTheirOperations) {
    start();
    struct Case {
        UIEventType type;
        UI::UIEventData data;
        const char* call;
        const char* line;
    };
    const Case cases[] = {
        {UIEventType::OnSoundButtonClicked, Strings{"true"}, "TrackSettingsSoundClick([true])",
         "[TRACK] TrackSettingsSoundClick: status=True"},
        {UIEventType::OnVibrationButtonClicked, Strings{" False "}, "TrackSettingsVibrationClick([ False ])",
         "[TRACK] TrackSettingsVibrationClick: status=False"},
        {UIEventType::OnGDPRButtonClicked, std::nullopt, "TrackSettingsGDPRClick([])",
         "[TRACK] TrackSettingsGDPRClick"},
        {UIEventType::OnConsentPopupOpened, Strings{"UserInitiated"}, "TrackConsentPopupOpen(UserInitiated)",
         "[TRACK] TrackConsentPopupOpened | Open Reason: UserInitiated"},
        {UIEventType::OnShopButtonClicked, Strings{}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        log.Clear();
        EXPECT_EQ(during([&] { root->UIManager()->DispatchUIEvent(c.type, c.data); }),
                  *c.call ? Strings{c.call} : Strings{});
        EXPECT_TRUE(*c.line ? logged(c.line) : log.Messages("[TRACK]").empty());
    }
}

// Raises the ad manager's own callbacks and checks which of their arguments arrive. The rewarded
// impression is raised with "rw" and 3 at its end, and the adaptor's call stops at rw; the
// dismissal loses its flag in the same way.
TEST_F(AnalyticsRun, AdEventsReachTheirOperationsWithoutPriorityOrSecondaryAndWithTheirFixedLines) {
    start();
    using Advertisement::IAdManager;
    struct Case {
        // Each row holds its callback as a function, since the callbacks differ in number and type
        // of arguments and could not share one data field as the bus events do.
        std::function<void(IAdManager&)> raise;
        const char* call;
        const char* line;
    };
    // The log lines here carry no values, so the arguments are checked through the recorder's text
    // alone. Numbers appear there in short form: a revenue of 2.0 is expected as 2. Banner
    // requests, loads and failures keep their flag, but a banner click passes on just the id.
    const Case cases[] = {
        {[](IAdManager& a) { a.CallbackRewardedAdTriggered("ExtraCoin", "rw"); },
         "TrackRewardedAdTrigger(ExtraCoin, rw)", "[TRACK] TrackRewardedAdTrigger"},
        {[](IAdManager& a) { a.CallbackRewardedAdImpression("ExtraCoin", "net", "pl", 0.0015, "rw", 3); },
         "TrackRewardedAdImpression(ExtraCoin, net, pl, 0.0015, rw)", "[TRACK] TrackRewardedAdImpression"},
        {[](IAdManager& a) { a.CallbackRewardedAdClicked("ExtraCoin", "rw"); }, "TrackRewardedAdClick(ExtraCoin, rw)",
         "[TRACK] TrackRewardedAdClick"},
        {[](IAdManager& a) { a.CallbackRewardedAdDismissed("SkipLevel", "rw", true); },
         "TrackRewardedAdDismiss(SkipLevel, rw)", "[TRACK] TrackRewardedAdDismiss"},
        {[](IAdManager& a) { a.CallbackRewardedAdRewarded("SkipLevel", "rw", false); },
         "TrackRewardedAdReward(SkipLevel, rw)", "[TRACK] TrackRewardedAdReward"},
        {[](IAdManager& a) { a.CallbackRewardedAdRequested("rw", "k:v"); }, "TrackRewardedAdRequested(rw, k:v)",
         "[TRACK] TrackRewardedAdRequested"},
        {[](IAdManager& a) { a.CallbackRewardedAdLoaded("rw"); }, "TrackRewardedAdLoaded(rw)",
         "[TRACK] TrackRewardedAdLoaded"},
        {[](IAdManager& a) { a.CallbackRewardedAdFailed("rw", "no fill"); }, "TrackRewardedAdFailed(rw, no fill)",
         "[TRACK] TrackRewardedAdFailed"},
        {[](IAdManager& a) { a.CallbackInterstitialAdTriggered("Default", "in"); },
         "TrackInterstitialAdTrigger(Default, in)", "[TRACK] TrackInterstitialAdTriggered"},
        {[](IAdManager& a) { a.CallbackInterstitialAdRejected("Default", "in", "cooldown"); },
         "TrackInterstitialAdRejected(Default, in, cooldown)", "[TRACK] TrackInterstitialAdRejected"},
        {[](IAdManager& a) { a.CallbackInterstitialAdImpression("Default", "net", "pl", 2.0, "in", 1); },
         "TrackInterstitialAdImpression(Default, net, pl, 2, in)", "[TRACK] TrackInterstitialAdImpression"},
        {[](IAdManager& a) { a.CallbackInterstitialAdClicked("Default", "in"); },
         "TrackInterstitialAdClick(Default, in)", "[TRACK] TrackInterstitialAdClick"},
        {[](IAdManager& a) { a.CallbackInterstitialAdDismissed("Default", "in"); },
         "TrackInterstitialAdDismiss(Default, in)", "[TRACK] TrackInterstitialAdDismiss"},
        {[](IAdManager& a) { a.CallbackInterstitialAdRequested("Default", "in", "kw"); },
         "TrackInterstitialAdRequested(Default, in, kw)", "[TRACK] TrackInterstitialAdRequested"},
        {[](IAdManager& a) { a.CallbackInterstitialAdLoaded("Default", "in"); },
         "TrackInterstitialAdLoaded(Default, in)", "[TRACK] TrackInterstitialAdLoaded"},
        {[](IAdManager& a) { a.CallbackInterstitialAdFailed("Default", "in", "timeout"); },
         "TrackInterstitialAdFailed(Default, in, timeout)", "[TRACK] TrackInterstitialAdFailed"},
        {[](IAdManager& a) { a.CallbackBannerAdImpression("net", "pl", 0.5, "bn", 2); },
         "TrackBannerAdImpression(net, pl, 0.5, bn)", "[TRACK] TrackBannerImpression"},
        {[](IAdManager& a) { a.CallbackBannerAdRequested("bn", true, "kw"); }, "TrackBannerRequested(bn, True, kw)",
         "[TRACK] TrackBannerRequested"},
        {[](IAdManager& a) { a.CallbackBannerAdLoaded("bn", false); }, "TrackBannerLoaded(bn, False)",
         "[TRACK] TrackBannerLoaded"},
        {[](IAdManager& a) { a.CallbackBannerAdFailed("bn", "timeout", true); }, "TrackBannerFailed(bn, timeout, True)",
         "[TRACK] TrackBannerFailed"},
        {[](IAdManager& a) { a.CallbackBannerAdClicked(true, "bn"); }, "TrackBannerClick(bn)",
         "[TRACK] TrackBannerClick"},
        // Not subscribed.
        {[](IAdManager& a) { a.CallbackRewardedAdExpired("rw"); }, "", ""},
        {[](IAdManager& a) { a.CallbackInterstitialAdExpired("Default", "in"); }, "", ""},
    };
    for (const auto& c : cases) {
        // An empty trace would say nothing in a failure message, so the rows that expect no call
        // get a text of their own.
        SCOPED_TRACE(*c.call ? c.call : "not subscribed");
        log.Clear();
        EXPECT_EQ(during([&] { c.raise(*root->AdManager()); }), *c.call ? Strings{c.call} : Strings{});
        EXPECT_TRUE(*c.line ? logged(c.line) : log.Messages("[TRACK]").empty());
    }
}

// These operations are called on the manager itself, as no event leads to them. They must still
// reach the adaptors exactly once, with the same kind of log line where one is expected.
TEST_F(AnalyticsRun, OperationsNoEventReachesFanOutTheSameWay) {
    start();
    using Data = AnalyticsManager::EventData;
    struct Case {
        std::function<void(AnalyticsManager&)> call;
        const char* expected;
        const char* line;
    };
    // Every row expects a call, so there is no empty case for it as in the tables above. The ad
    // request timeout is the one row with no line, and for it the log must stay free of [TRACK]
    // messages.
    const Case cases[] = {
        {[](AnalyticsManager& m) { m.TrackResourceProgression(5); }, "TrackResourceProgression(5)",
         "[TRACK] TrackResourceProgression: amount=5"},
        {[](AnalyticsManager& m) { m.TrackResourceAd(-3); }, "TrackResourceAd(-3)",
         "[TRACK] TracResourceAd: amount=-3"},
        {[](AnalyticsManager& m) { m.TrackAdRequestTimeout(Data{Strings{"Rewarded"}}); },
         "TrackAdRequestTimeout(Rewarded)", ""},
        {[](AnalyticsManager& m) { m.TrackFakeNativeConsentPopupOpened(std::nullopt); },
         "TrackFakeNativeConsentPopupOpened()", "[TRACK] Fake_Popup_Opened"},
        {[](AnalyticsManager& m) { m.TrackFakeNativeConsentPopupResult(Data{Strings{"allow"}}); },
         "TrackFakeNativeConsentPopupResult([allow])", "[TRACK] Fake_Popup_Result: attResult=allow "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        log.Clear();
        EXPECT_EQ(during([&] { c.call(manager()); }), Strings{c.expected});
        EXPECT_TRUE(*c.line ? logged(c.line) : log.Messages("[TRACK]").empty());
    }
}

// Separates two kinds of operation. Those with typed parameters cannot be called when an element
// is missing, so the adaptors see nothing; those that take the array are called anyway, with the
// text unchanged. Both write a line that quotes the data and gives the reason.
TEST_F(AnalyticsRun, ShortOrUnreadableDataIsLoggedAsMalformedAndTypedOperationsAreNotCalled) {
    start();
    struct Case {
        GameEventType type;
        GameEvent::GameEventData data;
        const char* call;       // "" when no adaptor is called
        const char* line;       // the normal line, with the text as received; "" when none
        const char* malformed;  // the malformed line
    };
    // Too few elements leave no normal line, as there is nothing to fill it with. Enough elements
    // of which one cannot be read give both lines, the normal one with the raw text. "3000000000"
    // belongs to the second kind: it is a number, but larger than 2147483647, the greatest 32-bit
    // integer.
    const Case cases[] = {
        {GameEventType::OnSessionStart, Strings{"1.12.0", "77"}, "", "",
         "[TRACK] TrackSessionStart: malformed event data [\"1.12.0\", \"77\"] (5 elements expected)"},
        {GameEventType::SignUp, std::nullopt, "", "",
         "[TRACK] TrackSignUp: malformed event data [] (2 elements expected)"},
        {GameEventType::OnAdChurnFeaturesReadyToSend, Strings{"0.1"}, "", "",
         "[TRACK] TrackAdChurnModel: malformed event data [\"0.1\"] (6 elements expected)"},
        {GameEventType::OnHardcoreUserModelRan, Strings{}, "", "",
         "[TRACK] TrackHardcoreUserModel: malformed event data [] (1 elements expected)"},
        // Arrays go on unchanged; the adaptors check them.
        {GameEventType::OnLevelStarted, Strings{"3"}, "TrackLevelStart([3])", "",
         "[TRACK] TrackLevelStart: malformed event data [\"3\"] (2 elements expected)"},
        {GameEventType::OnLevelStarted, Strings{"x", "40"}, "TrackLevelStart([x, 40])",
         "[TRACK] TrackLevelStart: level=x segment=40",
         "[TRACK] TrackLevelStart: malformed event data [\"x\", \"40\"] (\"x\" is not a 32-bit integer)"},
        {GameEventType::OnLevelPassed, Strings{"3", "3000000000"}, "TrackLevelComplete([3, 3000000000])",
         "[TRACK] TrackLevelComplete: level=3 total coins=3000000000",
         "[TRACK] TrackLevelComplete: malformed event data [\"3\", \"3000000000\"] (\"3000000000\" is not a 32-bit "
         "integer)"},
        {GameEventType::OnLevelFailed, Strings{"3", "half"}, "TrackLevelFail([3, half])",
         "[TRACK] TrackLevelFail: level=3 segment=half",
         "[TRACK] TrackLevelFail: malformed event data [\"3\", \"half\"] (\"half\" is not a number)"},
        {GameEventType::OnSessionStateUpdate, Strings{"77"}, "TrackSessionStateUpdate([77])", "",
         "[TRACK] TrackSessionStateUpdate: malformed event data [\"77\"] (8 elements expected)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.malformed);
        log.Clear();
        EXPECT_EQ(during([&] { root->GameEventManager()->DispatchGameEvent(c.type, c.data); }),
                  *c.call ? Strings{c.call} : Strings{});
        EXPECT_TRUE(logged(c.malformed)) << ::testing::PrintToString(log.Messages("[TRACK]"));
        // When no normal line is expected, the malformed line must be the only [TRACK] message,
        // hence the size of 1 and not an empty log as in the other tables.
        EXPECT_TRUE(*c.line ? logged(c.line) : log.Messages("[TRACK]").size() == 1u);
    }
    // UI events follow the same rule: "maybe" is no flag, yet the array reaches the adaptor and
    // both lines are written.
    log.Clear();
    EXPECT_EQ(during([&] { root->UIManager()->DispatchUIEvent(UIEventType::OnSoundButtonClicked, Strings{"maybe"}); }),
              Strings{"TrackSettingsSoundClick([maybe])"});
    EXPECT_TRUE(logged("[TRACK] TrackSettingsSoundClick: status=maybe"));
    EXPECT_TRUE(logged("[TRACK] TrackSettingsSoundClick: malformed event data [\"maybe\"] (\"maybe\" is not a flag)"));
    // This operation turns its text into an ad type before it calls the adaptors. "Video" matches
    // none, so there is no value to pass and no call.
    EXPECT_TRUE(during([&] { manager().TrackAdRequestTimeout(Strings{"Video"}); }).empty());
    EXPECT_TRUE(
        logged("[TRACK] TrackAdRequestTimeout: malformed event data [\"Video\"] (\"Video\" is not an ad type)"));
}

TEST_F(AnalyticsRun, AThrowingAdaptorIsLoggedAndTheAdaptorsAfterItStillReceiveTheEvent) {
    // Overrides a single operation; the others still record as in the base. The name given to the
    // constructor is the one the log line must show.
    struct Thrower : RecordingAdaptor {
        Thrower() : RecordingAdaptor("Thrower") {}
        void TrackLevelStart(const Texts&) override { throw std::runtime_error("boom"); }
    };
    auto thrower = std::make_shared<Thrower>();
    // The order is the point of the test: the adaptor that throws comes first, so the recorder
    // gets the event only if the exception is caught for each adaptor and not around the whole
    // loop.
    adaptors = {thrower, recorder};
    start();
    EXPECT_EQ(during([&] {
                  root->GameEventManager()->DispatchGameEvent(GameEventType::OnLevelStarted, Strings{"1", "0"});
              }),
              Strings{"TrackLevelStart([1, 0])"});
    EXPECT_TRUE(log.Contains("[ANALYTICS] Thrower failed in TrackLevelStart: boom"));
}

// Shows two ways through the module. Tracked events go to a set of adaptors without duplicates,
// here of size 1, whereas consent and pause run over the list as it was configured, where the
// recorder stands twice.
TEST_F(AnalyticsRun, AnAdaptorListedTwiceGetsEachEventOnceButConsentAndPauseTwice) {
    adaptors = {recorder, recorder};
    start();
    EXPECT_EQ(manager().Adaptors().size(), 1u);
    EXPECT_EQ(during([&] {
                  root->GameEventManager()->DispatchGameEvent(GameEventType::OnLevelStarted, Strings{"1", "0"});
              }),
              Strings{"TrackLevelStart([1, 0])"});
    EXPECT_EQ(during([&] { manager().SetConsent(false); }), (Strings{"SetConsent(False)", "SetConsent(False)"}));
    // Going away and coming back makes one pause change of each kind, and each is delivered once
    // per entry in the list, so 2 and 2. The session pause in the same span is a tracked event and
    // therefore comes once.
    auto calls = during([&] { away(1); });
    EXPECT_EQ(count(calls, "OnPauseChanged(True)"), 2);
    EXPECT_EQ(count(calls, "OnPauseChanged(False)"), 2);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("TrackSessionPause(", 0) == 0; }),
              1);
}

// With the switch off, the adaptors must get no event, no consent and no pause change. The
// tracking record belongs to the data module and keeps following the pause, so its state is
// checked separately.
TEST_F(AnalyticsRun, SwitchedOffNothingReachesTheAdaptorsAndOnlyTheTrackingRecordFollowsThePause) {
    analyticsOn = false;
    start();
    EXPECT_TRUE(logged("[ANALYTICS] Analytics module is disabled, skipping on modules loaded callback."));
    EXPECT_FALSE(manager().IsReadyToTrack());
    EXPECT_TRUE(recorder->Calls().empty());
    EXPECT_TRUE(during([&] {
                    root->GameEventManager()->DispatchGameEvent(GameEventType::OnLevelStarted, Strings{"1", "0"});
                    manager().SetConsent(false);
                    away(1);
                }).empty());
    // SetConsent(false) was called on the manager above, but it did not get through: the recorder
    // still has the consent it began with.
    EXPECT_TRUE(recorder->IsConsentGranted());
    // The pause and return still drive the tracking record, saved.
    EXPECT_TRUE(tracking()._visible);
    // The return after the short absence goes on with the same session, so the count stays at 1.
    EXPECT_EQ(tracking()._sessionCountAllTime, 1);
    // Comparing the stored text with the record as it is now shows that the last change was saved
    // too, not just an earlier state.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("tracking_data"), Engine::Json::ToJson(tracking()));
    // Its adaptors still become ready.
    finish(*recorderStep);
    EXPECT_TRUE(recorder->IsAdaptorReady());
    EXPECT_FALSE(manager().IsReadyToTrack());
}

// Two adaptors on separate steps become ready at different times: the recorder before a platform
// user id exists, the other one after. The first has to learn the id from logins, the second gets
// it at the moment it becomes ready.
TEST_F(AnalyticsRun, AnAdaptorGetsTheUserIdWhenReadyOrAtEveryLaterLoginAlsoFromAnotherThread) {
    auto knownStep = std::make_shared<ManualStep>("KnownStep");
    auto known = std::make_shared<RecordingAdaptor>("Known");
    known->initStep = knownStep;
    adaptors = {recorder, known};
    start();
    EXPECT_FALSE(recorder->IsAdaptorReady());
    EXPECT_EQ(during([&] { finish(*recorderStep); }), Strings{"ClearQueue()"});  // no platform user id yet
    EXPECT_TRUE(recorder->IsAdaptorReady());
    EXPECT_TRUE(logged("[ANALYTICS] RecordingAdaptor has been initialized. Clearing the queue."));

    auto& platformFake = *platform.platform;
    platformFake.SetPlatformUserID("user-1");
    // The login is raised on another thread, and join() comes before during() reads the calls. So
    // the id must have been handed over by the time that thread ends, without a frame being run,
    // and the list is not read while it is being written.
    EXPECT_EQ(during([&] { std::thread([&] { platformFake.login.Raise(false); }).join(); }),
              Strings{"SetUserId(user-1)"});
    EXPECT_TRUE(logged("[ANALYTICS] UserID has been set to RecordingAdaptor."));
    platformFake.SetPlatformUserID("user-2");
    // The adaptor keeps listening after its first id: a second login with a changed id is passed
    // on as well, and the flag given to the login makes no difference.
    EXPECT_EQ(during([&] { platformFake.login.Raise(true); }), Strings{"SetUserId(user-2)"});

    // Known at once: set now, and not at later logins.
    finish(*knownStep);
    // during() clears the recorder only, so this adaptor's record goes back to start() and
    // contains the session events too. The filter leaves the id and queue calls, in their order.
    auto readiness = [](const RecordingAdaptor& a) {
        Strings out;
        for (const auto& c : a.Calls())
            if (c.rfind("SetUserId", 0) == 0 || c == "ClearQueue()") out.push_back(c);
        return out;
    };
    // The id has to come before the queue is cleared. In the other order, waiting events would be
    // released without a user id.
    EXPECT_EQ(readiness(*known), (Strings{"SetUserId(user-2)", "ClearQueue()"}));
    // One more login tells the two apart: the adaptor that had its id when it became ready still
    // has two entries, while the recorder is given the current id once more.
    platformFake.login.Raise(false);
    EXPECT_EQ(readiness(*known).size(), 2u);
    EXPECT_EQ(recorder->Calls().back(), "SetUserId(user-2)");
}

// Works without a running framework: the default setup is filled from JSON and the module is
// initialized by hand. The adaptor's step cannot run here, so the adaptor never becomes ready and
// an event sent to it must stay in its queue.
TEST(AnalyticsModule, AnAdaptorOnThePlatformStepWithoutAFacadeIsLoggedAndKeepsItsEvents) {
    Engine::LogCapture log;
    auto setup = DefaultFrameworkSetup();  // no platform facade
    ASSERT_EQ(setup.steps.count("ZeltoSDKInitializationStep"), 1u);
    std::string why;
    ASSERT_TRUE(ApplyFrameworkSettings(R"({"analytics-module": {"analyticsAdaptors": [
        {"adaptor": "ZeltoPlatformAnalyticsAdaptor", "initStep": "ZeltoSDKInitializationStep"}]}})",
                                       setup, &why))
        << why;
    std::shared_ptr<Analytics::AnalyticsSettings> settings;
    for (auto& i : setup.installers)
        if (auto a = std::dynamic_pointer_cast<Analytics::AnalyticsSettingsInstaller>(i)) settings = a->settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->HasAnalyticsAdapter<Analytics::ZeltoPlatformAnalyticsAdaptor>());
    // A settings object made on the spot has no adaptors, which shows that the positive answer
    // above comes from the JSON and is not given for every settings object.
    EXPECT_FALSE(Analytics::AnalyticsSettings{}.HasAnalyticsAdapter<Analytics::ZeltoPlatformAnalyticsAdaptor>());
    auto adaptor =
        std::dynamic_pointer_cast<Analytics::ZeltoPlatformAnalyticsAdaptor>(settings->GetAnalyticsAdapters().at(0));
    EXPECT_EQ(adaptor->name, "ZeltoPlatformAnalyticsAdaptor");
    // Compares pointers: the adaptor must share the very step object held by the setup, since
    // finishing a copy would not make the adaptor ready.
    EXPECT_EQ(adaptor->InitStep(), setup.steps.at("ZeltoSDKInitializationStep"));

    AnalyticsManager module;
    module.Initialize(settings);
    EXPECT_TRUE(log.Contains("[ANALYTICS] ZeltoPlatformAnalyticsAdaptor waits for ZeltoSDKInitializationStep, which "
                             "does not run without a platform facade: it keeps its events."));
    module.TrackResourceAd(2);
    EXPECT_FALSE(adaptor->IsAdaptorReady());
    EXPECT_EQ(adaptor->QueuedEvents().size(), 1u);
    // Implements the interface but is not an AnalyticsSettings, so the module's cast fails with
    // std::bad_cast. The empty vector is a member because the getter returns a reference, which
    // needs an object that outlives the call.
    struct OtherSettings : Analytics::IAnalyticsSettings {
        std::vector<std::shared_ptr<Analytics::AnalyticsAdaptor>> none;
        const std::vector<std::shared_ptr<Analytics::AnalyticsAdaptor>>& GetAnalyticsAdapters() const override {
            return none;
        }
    };
    EXPECT_THROW(AnalyticsManager{}.Initialize(std::make_shared<OtherSettings>()), std::bad_cast);
}

// A refused text must be reported with the path to the wrong member, so that someone editing the
// JSON can find it. Indexes count from 0: in the second row the first entry is fine and the error
// names analyticsAdaptors[1].
TEST(AnalyticsModule, TheSettingsReaderRefusesWhatTheSetupDoesNotHaveNamingIt) {
    struct Case {
        const char* json;
        // Doubles as the expected result: the reader must return true exactly when this is null.
        // An empty list of adaptors is such a case, as it is valid to configure none.
        const char* error;  // nullptr: read
    };
    const Case cases[] = {
        {R"({"analytics-module": {"analyticsAdaptors": [{"adaptor": "ZeltoPlatformAnalyticsAdaptor", "initStep": "X"}]}})",
         R"(member 'analytics-module': analyticsAdaptors[0].initStep: no step "X")"},
        {R"({"analytics-module": {"analyticsAdaptors": [
            {"adaptor": "ZeltoPlatformAnalyticsAdaptor", "initStep": "AnalyticsInitializationStep"},
            {"adaptor": "OtherAnalyticsAdaptor", "initStep": "FirebaseAnalyticsInitializationStep"}]}})",
         R"(member 'analytics-module': analyticsAdaptors[1].adaptor: no adaptor "OtherAnalyticsAdaptor" (ZeltoPlatformAnalyticsAdaptor, FirebaseAnalyticsAdaptor, GameAnalyticsAdaptor, FacebookAnalyticsAdaptor))"},
        {R"({"analytics-module": {"analyticsAdaptors": [{"initStep": "ZeltoSDKInitializationStep"}]}})",
         "member 'analytics-module': analyticsAdaptors[0].adaptor: missing"},
        {R"({"analytics-module": {"analyticsAdaptors": [{"adaptor": "ZeltoPlatformAnalyticsAdaptor"}]}})",
         "member 'analytics-module': analyticsAdaptors[0].initStep: missing"},
        {R"({"analytics-module": {"analyticsAdaptors": [{"adaptor": "ZeltoPlatformAnalyticsAdaptor",
            "initStep": "ZeltoSDKInitializationStep", "name": "x"}]}})",
         "member 'analytics-module': analyticsAdaptors[0]: unknown member 'name'"},
        {R"({"analytics-module": {"analyticsAdaptors": ["ZeltoPlatformAnalyticsAdaptor"]}})",
         "member 'analytics-module': analyticsAdaptors[0]: expected an object"},
        {R"({"analytics-module": {"analyticsAdaptors": {}}})",
         "member 'analytics-module': analyticsAdaptors: expected an array"},
        {R"({"analytics-module": {"adaptors": []}})", "member 'analytics-module': unknown member 'adaptors'"},
        {R"({"analytics-module": {"analyticsAdaptors": []}})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Every row starts from a fresh setup, so whatever one text put into it cannot change how
        // the next one is read.
        auto setup = DefaultFrameworkSetup();
        std::string why;
        EXPECT_EQ(ApplyFrameworkSettings(c.json, setup, &why), c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(why, c.error);
        }
    }
}

// Uses a UI manager on its own. A subscription returns a handle, with 0 meaning that nothing was
// subscribed, and a listener is removed by its event type together with that handle.
TEST(AnalyticsModule, UIEventsCallTheirListenersInOrderOncePerSubscription) {
    Engine::LogCapture quiet;
    UI::UIManager ui;
    int before = 0;
    EXPECT_EQ(ui.SubscribeUIEvent(UIEventType::OnGDPRButtonClicked, [&](const UI::UIEventData&) { ++before; }), 0u);
    ui.Initialize(std::make_shared<UI::UISettings>());
    ui.DispatchUIEvent(UIEventType::OnGDPRButtonClicked, std::nullopt);
    EXPECT_EQ(before, 0);  // subscribed before Initialize: not kept

    Strings heard;
    // The first and third listeners do the same work but are separate subscriptions with their own
    // handles. One dispatch of "1" therefore gives a1, b1, a1, in the order of subscribing. The
    // listeners read the first element without a check, so these dispatches must carry data.
    auto first = ui.SubscribeUIEvent(UIEventType::OnSoundButtonClicked,
                                     [&](const UI::UIEventData& d) { heard.push_back("a" + d->at(0)); });
    ui.SubscribeUIEvent(UIEventType::OnSoundButtonClicked,
                        [&](const UI::UIEventData& d) { heard.push_back("b" + d->at(0)); });
    auto twice = ui.SubscribeUIEvent(UIEventType::OnSoundButtonClicked,
                                     [&](const UI::UIEventData& d) { heard.push_back("a" + d->at(0)); });
    ui.DispatchUIEvent(UIEventType::OnSoundButtonClicked, Strings{"1"});
    EXPECT_EQ(heard, (Strings{"a1", "b1", "a1"}));
    // Both handles have to be given back to silence the two equal listeners. The one between them
    // is untouched, so the next dispatch adds b2 alone.
    ui.UnsubscribeUIEvent(UIEventType::OnSoundButtonClicked, first);
    ui.UnsubscribeUIEvent(UIEventType::OnSoundButtonClicked, twice);
    ui.DispatchUIEvent(UIEventType::OnSoundButtonClicked, Strings{"2"});
    EXPECT_EQ(heard, (Strings{"a1", "b1", "a1", "b2"}));
    ui.DispatchUIEvent(UIEventType::OnVibrationButtonClicked, Strings{"3"});  // no listener
    // The cast makes a value that the manager does not accept as an event type. It answers with
    // handle 0, as it did before Initialize, instead of throwing.
    EXPECT_EQ(ui.SubscribeUIEvent(static_cast<UIEventType>(16), [](const UI::UIEventData&) {}), 0u);
    // The vibration event above had no listener, so the list still has the three entries of the
    // first dispatch and the one of the second.
    EXPECT_EQ(heard.size(), 4u);
}
