// The platform analytics adaptor: the events it builds (names, parameters in order, value texts),
// its queue before activation, and the data it refuses; sent through the real platform facade.
#include "tests/engine/TestSupport.h"

#include "framework/core/platform/ZeltoPlatform.h"
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Zelto::Modules::Analytics;
using Zelto::Modules::Consent::ConsentApplicability;
using Zelto::Modules::Consent::ConsentChangeReason;
using ZeltoExternals::ZeltoPlatform;
using Adaptor = ZeltoPlatformAnalyticsAdaptor;
using Event = Adaptor::EventArgs;

namespace {

// Surrounds an adaptor that starts inactive with the store, runtime and facade it sends through.
// Tests call the Track methods, look at the queue, then call Activate and ClearQueue and compare
// what arrived in sent. As googletest builds a new fixture for each test, the queue and the
// activation do not carry over.
struct PlatformAdaptor : ::testing::Test {
    // Declared first and therefore destroyed last, so the folder outlives the other members.
    TestSupport::TempDir dir;
    std::unique_ptr<Engine::Runtime> rt;
    // Captures from the construction of the fixture on. Tests that count lines per call have to
    // clear it in between.
    Engine::LogCapture log;
    Adaptor adaptor;
    std::vector<ZeltoExternals::Oskel::AnalyticsEvent> sent;  // what the facade was given, in order
    // Returned by Add and needed by Remove to take the handler off again.
    uint64_t handle = 0;

    // The data path and the preference store come before the facade and the runtime, because the
    // facade keeps unconfirmed events in that store. The facade is shared by the whole process, so
    // it is reset before the handler is added.
    void SetUp() override {
        Engine::Device::SetPersistentDataPath(dir.path());
        Engine::PlayerPrefs::Open(dir / "prefs.db");
        ZeltoPlatform::Reset();
        rt = std::make_unique<Engine::Runtime>();
        // The handler writes through this, so it must not stay registered longer than the fixture
        // lives; TearDown removes it.
        handle = ZeltoPlatform::AnalyticsEventRequested().Add(
            [this](const ZeltoExternals::Oskel::AnalyticsEvent& e) { sent.push_back(e); });
    }
    // Undoes SetUp from the inside out. The handler goes first, so nothing more is added to sent.
    // The two frames run while the runtime and the store still exist, and the store is closed only
    // after the runtime is gone.
    void TearDown() override {
        ZeltoPlatform::AnalyticsEventRequested().Remove(handle);
        rt->RunFrames(2);
        ZeltoPlatform::Reset();
        rt.reset();
        Engine::PlayerPrefs::Close();
        Engine::Device::ResetForTests();
    }

    // Whether the event reached the facade with the same name and parameters.
    static bool same(const ZeltoExternals::Oskel::AnalyticsEvent& got, const Event& expected) {
        // The facade's event holds its data as a map, so the expected pairs are brought into the
        // same form. This loses their order, which is why the order is checked on the queued
        // events instead.
        std::map<std::string, std::string> data;
        if (expected.parameters) data.insert(expected.parameters->begin(), expected.parameters->end());
        // The __isset flag is Thrift's mark for an optional field that was given. Comparing it
        // tells an event without parameters from one with an empty set, which the maps alone would
        // not.
        return got.name == expected.eventId && got.__isset.data == expected.parameters.has_value() && got.data == data;
    }
};

// Leaving out the parameters means the event has none at all, which differs from passing an empty
// list.
Event E(std::string name, std::optional<TextPairs> parameters = std::nullopt) {
    return Event{std::move(name), std::move(parameters)};
}

}  // namespace

TEST_F(PlatformAdaptor, EventsBeforeActivationGoOutFirstInArrivalOrderAndAreKeptByTheFacade) {
    // The values are given without names: the first becomes "level" and the second "score", as the
    // check of sent[0] shows.
    adaptor.TrackLevelStart({"3", "120"});
    adaptor.TrackCustomEvent({"Shop_Open"});
    // Before activation events stay in the adaptor's queue and the facade sees nothing.
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(adaptor.QueuedEvents().size(), 2u);

    adaptor.Activate();
    // The queue is emptied into the facade, not thrown away: both earlier events appear in sent
    // below.
    adaptor.ClearQueue();
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
    // Once active, the adaptor passes an event straight on. It arrives third, behind the two that
    // had waited, and the queue stays empty.
    adaptor.TrackSignUp("1.0.0", "Pixel");
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
    // An ASSERT, because the next lines index into sent.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(same(sent[0], E("Level_Start", TextPairs{{"level", "3"}, {"score", "120"}})));
    EXPECT_TRUE(same(sent[1], E("Shop_Open")));
    EXPECT_TRUE(same(sent[2], E("Sign_Up", TextPairs{{"app_version", "1.0.0"}, {"device_model", "Pixel"}})));
    // The facade keeps each until the service confirms it, also in the store.
    EXPECT_EQ(ZeltoPlatform::PendingAnalyticsEvents().size(), 3u);
    // The store is checked only after these frames, which give the facade time to write.
    rt->RunFrames(2);
    // The replay ID is part of the key, so each event has an entry of its own, even when two share
    // a name.
    for (const auto& e : sent) EXPECT_TRUE(Engine::PlayerPrefs::HasKey("zelto_event_" + e.replay_id)) << e.name;
}

// Calls each operation while the adaptor is still inactive, so the event can be taken from the
// queue and compared exactly, including the order of its parameters. Only afterwards is everything
// sent.
TEST_F(PlatformAdaptor, EachOperationBuildsItsEventWithItsKeysInOrder) {
    using A = Adaptor;
    struct Case {
        // Takes the adaptor as an argument, so the lambdas in the table need no captures.
        std::function<void(A&)> call;
        Event expected;
    };
    // The rows also fix how values turn into text. Numbers carry no needless zeros: a revenue of
    // 2.0 becomes "2" and 0.0015 stays "0.0015". Booleans become "True" and "False". An operation
    // without data expects no parameters, not an empty list.
    const Case cases[] = {
        {[](A& a) {
             // The first two values take the fixed keys and the rest are read as key and value in
             // turn, so "mode" and "hard" add one parameter at the end.
             a.TrackLevelStart({"3", "120", "mode", "hard"});
         },
         E("Level_Start", TextPairs{{"level", "3"}, {"score", "120"}, {"mode", "hard"}})},
        {[](A& a) {
             a.TrackLevelComplete({"3", "200"});
         },
         E("Level_Completed", TextPairs{{"level", "3"}, {"score", "200"}})},
        {[](A& a) {
             // The second value is called "progression" here, while start and complete call it
             // "score".
             a.TrackLevelFail({"3", "0.5"});
         },
         E("Level_Failed", TextPairs{{"level", "3"}, {"progression", "0.5"}})},
        {[](A& a) {
             // The level goes under "level_id" here and in the resumed event, but under "level"
             // for start, complete and fail.
             a.TrackLevelProgress({"4", "0.25"});
         },
         E("Level_Progression", TextPairs{{"level_id", "4"}, {"progression", "0.25"}})},
        {[](A& a) {
             // Three values have fixed keys here, so the free pairs begin with the fourth.
             a.TrackLevelResumed({"4", "0.25", "RewardedVideo", "k", "v"});
         },
         E("Level_Resumed",
           TextPairs{{"level_id", "4"}, {"progression", "0.25"}, {"resume_source", "RewardedVideo"}, {"k", "v"}})},
        {[](A& a) { a.TrackCustomEvent({"Shop_Open"}); }, E("Shop_Open")},
        {[](A& a) {
             // The first value is the event's name and the rest are pairs. With the name alone, as
             // in the row above, the event has no parameters.
             a.TrackCustomEvent({"Shop_Open", "tab", "gems"});
         },
         E("Shop_Open", TextPairs{{"tab", "gems"}})},
        {[](A& a) { a.TrackExternalEvent({"Purchase"}); }, E("Purchase")},
        {[](A& a) {
             // Follows the same layout as a custom event: five values give the name and two pairs.
             a.TrackExternalEvent({"Purchase", "sku", "gold", "price", "2"});
         },
         E("Purchase", TextPairs{{"sku", "gold"}, {"price", "2"}})},
        {[](A& a) {
             // The session number is passed last but reported second: the closing "2" becomes
             // "session_no", right after "session_id". The session start, end, pause and continue
             // rows below also take it last and report it after the ID, there in third place
             // behind the SDK version.
             a.TrackSessionStateUpdate({"77", "10", "-1", "4", "5", "6", "15", "2"});
         },
         E("Session_State_Card_Update", TextPairs{{"session_id", "77"},
                                                  {"session_no", "2"},
                                                  {"start_time", "10"},
                                                  {"end_time", "-1"},
                                                  {"online_duration", "4"},
                                                  {"offline_duration", "5"},
                                                  {"inactive_duration", "6"},
                                                  {"total_duration", "15"}})},
        {[](A& a) {
             // Nine values are matched to nine keys purely by position, in the order given. The
             // keys are compared letter by letter, so "attemp_no" has to be spelled as it stands.
             a.TrackLevelStateUpdate({"7", "3", "10", "20", "Failed", "4", "5", "1", "10"});
         },
         E("Level_State_Card_Update", TextPairs{{"level_id", "7"},
                                                {"attemp_no", "3"},
                                                {"start_time", "10"},
                                                {"end_time", "20"},
                                                {"status", "Failed"},
                                                {"online_duration", "4"},
                                                {"offline_duration", "5"},
                                                {"inactive_duration", "1"},
                                                {"total_duration", "10"}})},
        {[](A& a) { a.TrackSessionStart("1.12.0", "77", "1000", "True", "2"); },
         E("SDKSession_Start", TextPairs{{"sdk_version", "1.12.0"},
                                         {"session_id", "77"},
                                         {"session_no", "2"},
                                         {"start_time", "1000"},
                                         {"fresh_memory", "True"}})},
        {[](A& a) { a.TrackSessionEnd("1.12.0", "77", "2000", "900", "2"); },
         E("SDKSession_End", TextPairs{{"sdk_version", "1.12.0"},
                                       {"session_id", "77"},
                                       {"session_no", "2"},
                                       {"end_time", "2000"},
                                       {"duration", "900"}})},
        {[](A& a) { a.TrackSessionPause("1.12.0", "77", "4000", "1900", "2"); },
         E("SDKSession_Pause", TextPairs{{"sdk_version", "1.12.0"},
                                         {"session_id", "77"},
                                         {"session_no", "2"},
                                         {"pause_time", "4000"},
                                         {"duration", "1900"}})},
        {[](A& a) { a.TrackSessionContinue("1.12.0", "77", "3000", "900", "False", "2"); },
         E("SDKSession_Continue", TextPairs{{"sdk_version", "1.12.0"},
                                            {"session_id", "77"},
                                            {"session_no", "2"},
                                            {"continue_time", "3000"},
                                            {"duration", "900"},
                                            {"fresh_memory", "False"}})},
        {[](A& a) { a.TrackSignUp("2.0.1", "Pixel"); },
         E("Sign_Up", TextPairs{{"app_version", "2.0.1"}, {"device_model", "Pixel"}})},
        {[](A& a) { a.TrackResourceProgression(25); }, E("Resource_Progression", TextPairs{{"Cash", "25"}})},
        {[](A& a) { a.TrackResourceAd(-5); }, E("Resource_Ad", TextPairs{{"Cash", "-5"}})},
        // Ads: "context" for trigger, reject, impression, click and dismiss; "ad_context" for the others.
        {[](A& a) { a.TrackRewardedAdTrigger("ExtraCoin", "rw"); },
         E("Ad_Rewarded_Trigger", TextPairs{{"reward_type", "ExtraCoin"}, {"ad_unit_id", "rw"}})},
        {[](A& a) { a.TrackRewardedAdImpression("ExtraCoin", "net", "pl", 0.0015, "rw"); },
         E("Ad_Rewarded_Impression", TextPairs{{"reward_type", "ExtraCoin"},
                                               {"ad_network", "net"},
                                               {"placement_id", "pl"},
                                               {"revenue", "0.0015"},
                                               {"ad_unit_id", "rw"}})},
        {[](A& a) { a.TrackRewardedAdClick("ExtraCoin", "rw"); },
         E("Ad_Rewarded_Click", TextPairs{{"reward_type", "ExtraCoin"}, {"ad_unit_id", "rw"}})},
        {[](A& a) { a.TrackRewardedAdDismiss("SkipLevel", "rw"); },
         E("Ad_Rewarded_Dismiss", TextPairs{{"reward_type", "SkipLevel"}, {"ad_unit_id", "rw"}})},
        {[](A& a) { a.TrackRewardedAdReward("SkipLevel", "rw"); },
         E("Ad_Rewarded_Reward", TextPairs{{"reward_type", "SkipLevel"}, {"ad_unit_id", "rw"}})},
        {[](A& a) { a.TrackRewardedAdRequested("rw", "k:v"); },
         E("Ad_Rewarded_Requested", TextPairs{{"ad_unit_id", "rw"}, {"keywords", "k:v"}})},
        {[](A& a) { a.TrackRewardedAdLoaded("rw"); }, E("Ad_Rewarded_Loaded", TextPairs{{"ad_unit_id", "rw"}})},
        {[](A& a) { a.TrackRewardedAdFailed("rw", "no fill"); },
         E("Ad_Rewarded_Failed", TextPairs{{"ad_unit_id", "rw"}, {"reason", "no fill"}})},
        {[](A& a) { a.TrackInterstitialAdTrigger("Default", "in"); },
         E("Ad_Interstitial_Trigger", TextPairs{{"ad_unit_id", "in"}, {"context", "Default"}})},
        {[](A& a) { a.TrackInterstitialAdRejected("Default", "in", "cooldown"); },
         E("Ad_Interstitial_Reject", TextPairs{{"ad_unit_id", "in"}, {"reason", "cooldown"}, {"context", "Default"}})},
        {[](A& a) { a.TrackInterstitialAdImpression("Default", "net", "pl", 2.0, "in"); },
         E("Ad_Interstitial_Impression", TextPairs{{"ad_network", "net"},
                                                   {"placement_id", "pl"},
                                                   {"revenue", "2"},
                                                   {"ad_unit_id", "in"},
                                                   {"context", "Default"}})},
        {[](A& a) { a.TrackInterstitialAdClick("Default", "in"); },
         E("Ad_Interstitial_Click", TextPairs{{"ad_unit_id", "in"}, {"context", "Default"}})},
        {[](A& a) { a.TrackInterstitialAdDismiss("Default", "in"); },
         E("Ad_Interstitial_Dismiss", TextPairs{{"ad_unit_id", "in"}, {"context", "Default"}})},
        {[](A& a) { a.TrackInterstitialAdRequested("Default", "in", "kw"); },
         E("Ad_Interstitial_Requested",
           TextPairs{{"ad_context", "Default"}, {"ad_unit_id", "in"}, {"keywords", "kw"}})},
        {[](A& a) { a.TrackInterstitialAdLoaded("Default", "in"); },
         E("Ad_Interstitial_Loaded", TextPairs{{"ad_context", "Default"}, {"ad_unit_id", "in"}})},
        {[](A& a) { a.TrackInterstitialAdFailed("Default", "in", "timeout"); },
         E("Ad_Interstitial_Failed",
           TextPairs{{"ad_context", "Default"}, {"ad_unit_id", "in"}, {"reason", "timeout"}})},
        {[](A& a) { a.TrackBannerAdImpression("net", "pl", 0.5, "bn"); },
         E("Ad_Banner_Impression",
           TextPairs{{"ad_network", "net"}, {"placement_id", "pl"}, {"revenue", "0.5"}, {"ad_unit_id", "bn"}})},
        {[](A& a) { a.TrackBannerRequested("bn", true, "kw"); },
         E("Ad_Banner_Requested", TextPairs{{"ad_unit_id", "bn"}, {"auto_refresh", "True"}, {"keywords", "kw"}})},
        {[](A& a) { a.TrackBannerLoaded("bn", false); },
         E("Ad_Banner_Loaded", TextPairs{{"ad_unit_id", "bn"}, {"auto_refresh", "False"}})},
        {[](A& a) { a.TrackBannerFailed("bn", "timeout", true); },
         E("Ad_Banner_Failed", TextPairs{{"ad_unit_id", "bn"}, {"reason", "timeout"}, {"auto_refresh", "True"}})},
        {[](A& a) { a.TrackBannerClick("bn"); }, E("Ad_Banner_Click", TextPairs{{"ad_unit_id", "bn"}})},
        {[](A& a) { a.TrackAdRequestTimeout(AdType::Banner); }, E("Ad_Banner_Request_Timeout")},
        {[](A& a) { a.TrackAdRequestTimeout(AdType::Rewarded); }, E("Ad_Rewarded_Request_Timeout")},
        {[](A& a) { a.TrackAdRequestTimeout(AdType::Interstitial); }, E("Ad_Interstitial_Request_Timeout")},
        // Settings clicks.
        {[](A& a) { a.TrackSettingsVibrationClick({"True"}); }, E("Settings_Vibration_On_Click")},
        {[](A& a) { a.TrackSettingsVibrationClick({"false"}); }, E("Settings_Vibration_Off_Click")},
        {[](A& a) { a.TrackSettingsSoundClick({"true"}); }, E("Settings_Sound_On_Click")},
        {[](A& a) { a.TrackSettingsSoundClick({"False"}); }, E("Settings_Sound_Off_Click")},
        {[](A& a) { a.TrackSettingsGDPRClick({}); }, E("Settings_GDPR_View_Click")},
        // Consent, prompts, models, remote config.
        {[](A& a) {
             // The enum values are sent as their names. ConsentApplicability::True thus gives the
             // same text as a boolean true, though it comes from a different type.
             a.TrackConsentStatusChange(ConsentChangeReason::UserInitiated, ConsentApplicability::True, true, false);
         },
         E("Consent_Status_Change", TextPairs{{"reason", "UserInitiated"},
                                              {"applicability", "True"},
                                              {"analytics_consent", "True"},
                                              {"ad_consent", "False"}})},
        {[](A& a) { a.TrackConsentPopupOpen("Auto"); }, E("Consent_Popup_Open", TextPairs{{"reason", "Auto"}})},
        {[](A& a) { a.TrackZeltoConsentPopupOpened({"2"}); },
         E("Zelto_Consent_Popup_Opened", TextPairs{{"popup_open_count", "2"}})},
        {[](A& a) { a.TrackZeltoConsentPopupResult({"accepted"}); },
         E("Zelto_Consent_Popup_Result", TextPairs{{"zelto_consent_result", "accepted"}})},
        {[](A& a) { a.TrackATTPopupOpened(); }, E("ATT_Popup_Opened")},
        {[](A& a) { a.TrackATTPopupResult({"authorized"}); },
         E("ATT_Popup_Result", TextPairs{{"att_result", "authorized"}})},
        {[](A& a) { a.TrackATTBypassResult({"denied"}); }, E("ATT_Bypass_Result", TextPairs{{"att_result", "denied"}})},
        {[](A& a) { a.TrackFakeNativeConsentPopupOpened(); }, E("Fake_Native_Popup_Opened")},
        {[](A& a) { a.TrackFakeNativeConsentPopupResult({"ok"}); },
         E("Fake_Native_Popup_Result", TextPairs{{"fake_native_result", "ok"}})},
        {[](A& a) { a.TrackIDFAResponse("ad-id", "True", ""); },
         E("IDFA_Response", TextPairs{{"advertising_id", "ad-id"}, {"tracking_enabled", "True"}, {"error", ""}})},
        // A feature named "probability" replaces it in place.
        {[](A& a) {
             // The argument is 0.7, but the feature's 0.9 wins and the event holds a single
             // "probability", still ahead of "f1". This differs from TrackLevelStart, which
             // refuses a pair that repeats a fixed key.
             a.TrackHardcoreUserModel("0.7", {{"f1", "1"}, {"probability", "0.9"}});
         },
         E("Hardcore_User_Model_Result", TextPairs{{"probability", "0.9"}, {"f1", "1"}})},
        {[](A& a) {
             // No feature bears the name "probability" here, so the argument's 0.2 stays and "f2"
             // follows it.
             a.TrackHighValueUserModel("0.2", {{"f2", "3"}});
         },
         E("High_Value_User_Model_Result", TextPairs{{"probability", "0.2"}, {"f2", "3"}})},
        {[](A& a) { a.TrackAdChurnModel("0.1", "0.2", "0.3", "0.4", "0.5", "0.6"); },
         E("Ad_Churn_Probabilities", TextPairs{{"p_ad_churn", "0.1"},
                                               {"p_int_ad_churn", "0.2"},
                                               {"p_rew_ad_churn", "0.3"},
                                               {"p_ad_churn_no_return", "0.4"},
                                               {"p_int_ad_churn_no_return", "0.5"},
                                               {"p_rew_ad_churn_no_return", "0.6"}})},
        {[](A& a) { a.TrackAdChurnSegments("True", "False", "0.3", "0.4"); },
         E("Ad_Churner_Segment_Assignment", TextPairs{{"p_serial_churner", "True"},
                                                      {"p_ad_tolerator", "False"},
                                                      {"p_int_ad_churn", "0.3"},
                                                      {"p_int_ad_churn_no_return", "0.4"}})},
        {[](A& a) { a.TrackRemoteConfigValues({R"({"a": "1"})"}); },
         E("Remote_Configs_Fetched", TextPairs{{"config_json", R"({"a": "1"})"}})},
    };
    // Grows in step with the queue, so its size is also the queue length expected after each call.
    std::vector<Event> expected;
    for (const auto& c : cases) {
        // All rows share the same checks, so the trace tells which event a failure belongs to.
        SCOPED_TRACE(c.expected.eventId);
        c.call(adaptor);
        expected.push_back(c.expected);
        // Each call must add exactly one event. This has to be an ASSERT: with nothing added,
        // back() would show the previous row's event, or be undefined on an empty queue.
        ASSERT_EQ(adaptor.QueuedEvents().size(), expected.size());
        // Compares name and parameters as queued, so a changed order of keys fails here.
        EXPECT_EQ(adaptor.QueuedEvents().back(), c.expected);
    }
    // Checked once for the whole table: not one of the rows may count as malformed.
    EXPECT_FALSE(log.Contains(Adaptor::MalformedLine));
    // The same events reach the facade, in order, once the adaptor is ready.
    adaptor.Activate();
    // From here on the comparison is with what the facade received.
    adaptor.ClearQueue();
    // Guards the loop below, which uses one index for both lists.
    ASSERT_EQ(sent.size(), expected.size());
    // This comparison ignores the order of the parameters, which the queue check has already
    // covered.
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_TRUE(same(sent[i], expected[i])) << expected[i].eventId;
}

TEST_F(PlatformAdaptor, MalformedDataIsLoggedAndSendsNothing) {
    using A = Adaptor;
    // Each call breaks one rule of its operation's input. Among the last rows, a sound click
    // without a value and a vibration click with "maybe" are refused, because a click needs a text
    // that reads as true or false.
    const std::function<void(A&)> cases[] = {
        [](A& a) {
            // After the name one value is left, which cannot form a pair. The whole event is
            // dropped, not just the odd value.
            a.TrackCustomEvent({"Shop_Open", "tab"});
        },  // a dangling key
        [](A& a) { a.TrackCustomEvent({}); },
        [](A& a) {
            // The second "sku" does not overwrite the first; the event is refused.
            a.TrackExternalEvent({"Purchase", "sku", "gold", "sku", "silver"});
        },  // a key twice
        [](A& a) {
            // The second value, "120", already fills "score", so the pair "score" and "9" repeats
            // a key and the event is refused.
            a.TrackLevelStart({"3", "120", "score", "9"});
        },  // a fixed key again
        [](A& a) { a.TrackLevelStart({"3"}); },
        [](A& a) {
            // Two values where three are fixed: the resume source is absent.
            a.TrackLevelResumed({"4", "0.5"});
        },
        // Operations without the guard: an array shorter than their layout.
        [](A& a) {
            // Seven values where the layout reads eight. The one left out is the session number,
            // which comes last.
            a.TrackSessionStateUpdate({"77", "10", "-1", "4", "5", "6", "15"});
        },
        [](A& a) {
            // Eight values of nine; the total duration is absent.
            a.TrackLevelStateUpdate({"7", "3", "10", "20", "Failed", "4", "5", "1"});
        },
        [](A& a) { a.TrackZeltoConsentPopupOpened({}); },
        [](A& a) { a.TrackRemoteConfigValues({}); },
        [](A& a) { a.TrackSettingsSoundClick({}); },
        [](A& a) { a.TrackSettingsVibrationClick({"maybe"}); },
    };
    // Activated first, so that an event wrongly accepted would go straight to the facade and show
    // up in sent.
    adaptor.Activate();
    int index = 0;
    for (const auto& call : cases) {
        // The rows have no names, so the trace gives their position, counted from 0.
        SCOPED_TRACE(index++);
        // Cleared for each row, so that the count below belongs to this call alone.
        log.Clear();
        call(adaptor);
        // Exactly one line: a refused call must neither stay silent nor report twice.
        EXPECT_EQ(log.Count(Adaptor::MalformedLine), 1);
        // Matters for the sound click without a value: its own log line belongs to accepted clicks
        // only.
        EXPECT_FALSE(log.Contains("sound event sent"));
    }
    // An ad type outside the three sends nothing, and is no error.
    log.Clear();
    adaptor.TrackAdRequestTimeout(static_cast<AdType>(3));
    // Stricter than looking for the malformed line: since the clearing just above, nothing at all
    // may have been logged.
    EXPECT_TRUE(log.Entries().empty());
    // Covers the whole test, as sent is not cleared between rows. Together with the empty queue
    // below it shows that the refused events were neither sent nor held back for later.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
}

TEST_F(PlatformAdaptor, TheSoundClickIsLoggedAlsoWhileQueuingAndConsentChangesNothing) {
    // Consent is refused before the first event, so any effect on queuing or sending would show in
    // the counts below.
    adaptor.SetConsent(false);
    adaptor.TrackSettingsSoundClick({"true"});
    // The line is written when the click is tracked, although the adaptor is not yet active and
    // the event is still waiting in the queue.
    EXPECT_TRUE(log.Contains("[Zelto Platform Analytics Adaptor] sound event sent"));
    EXPECT_EQ(adaptor.QueuedEvents().size(), 1u);
    adaptor.Activate();
    adaptor.ClearQueue();
    // The second click takes the direct way, so both paths are covered with consent still refused.
    adaptor.TrackSettingsSoundClick({"false"});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].name, "Settings_Sound_Off_Click");
    // The state of the switch is in the event's name, so the event carries no data.
    EXPECT_FALSE(sent[1].__isset.data);
    // Two clicks give two lines. Sending the queued one later adds none.
    EXPECT_EQ(log.Count("sound event sent"), 2);
}
