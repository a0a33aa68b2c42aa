// The Firebase analytics adaptor with the recording local service: the events that differ from the
// platform's (predefined names, typed numbers), the shared ones with text values, the data its
// guard refuses, the calls that send nothing, its queue, and the user id from another thread.
#include "framework/measurement/FirebaseAnalyticsAdaptor.h"

#include "tests/framework/AnalyticsTestSupport.h"

#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseCrashlytics.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Zelto::Modules::Analytics;
using Sdk::Firebase::Parameter;
using Adaptor = FirebaseAnalyticsAdaptor;
using Logged = Sdk::Firebase::LocalFirebaseAnalytics::LoggedEvent;
using Params = std::vector<Parameter>;

namespace {

// gtest builds a new fixture object for each test, so the recorded events, the captured log and
// the adaptor's queue start empty. The adaptor is a member and is constructed before SetUp runs,
// which means the defaults are registered only after its constructor has finished.
struct FirebaseAdaptor : ::testing::Test {
    Engine::Runtime rt;
    Engine::LogCapture log;
    // The fixture keeps its own reference, so a test can read what was recorded through the very
    // object that SetUp registers.
    std::shared_ptr<Sdk::Firebase::LocalFirebaseAnalytics> analytics =
        std::make_shared<Sdk::Firebase::LocalFirebaseAnalytics>();
    std::shared_ptr<Sdk::Firebase::LocalFirebaseCrashlytics> crashes =
        std::make_shared<Sdk::Firebase::LocalFirebaseCrashlytics>();
    Adaptor adaptor;

    void SetUp() override {
        Sdk::Firebase::DefaultAnalytics::Set(analytics);
        Sdk::Firebase::DefaultCrashlytics::Set(crashes);
    }
    // Clearing both defaults keeps a later test from reaching the services of this one.
    void TearDown() override {
        Sdk::Firebase::DefaultAnalytics::Set(nullptr);
        Sdk::Firebase::DefaultCrashlytics::Set(nullptr);
    }
};

// The explicit std::string keeps the value text whatever else a Parameter can hold. In overload
// resolution a bare const char* converts to bool more readily than to a class type.
Parameter T(const char* name, const char* text) { return {name, std::string(text)}; }
// Literals such as 7 are int; passing them through int64_t gives the integer parameters one type.
Parameter I(const char* name, int64_t n) { return {name, n}; }
// The double argument matters for whole numbers: F("revenue", 2) and F("Progression", 0) expect a
// floating value, where a plain 2 or 0 would build an integer parameter.
Parameter F(const char* name, double d) { return {name, d}; }

}  // namespace

TEST_F(FirebaseAdaptor, EachOperationLogsItsEventWithTypedOrTextParameters) {
    using A = Adaptor;
    namespace FB = Sdk::Firebase;
    // One row is one call on the adaptor and the single event it must log. In expected,
    // std::nullopt stands for an event logged without parameters, as for Shop_Open.
    struct Case {
        std::function<void(A&)> call;
        Logged expected;
    };
    const Case cases[] = {
        // Levels: predefined names, integers and fractions typed, the pairs after them as text.
        {[](A& a) {
             // The first two elements are read by position as level and score. What follows is
             // taken in twos, so "mode" and "hard" become one parameter.
             a.TrackLevelStart({"7", "120", "mode", "hard"});
         },
         {FB::EventLevelStart, Params{I(FB::ParameterLevel, 7), I(FB::ParameterScore, 120), T("mode", "hard")}}},
        {[](A& a) {
             // Covers the edges of the integer reading: a negative level is accepted, and
             // 2147483647 is the largest 32-bit score. The malformed cases further down refuse
             // 3000000000.
             a.TrackLevelComplete({"-3", "2147483647"});
         },
         {FB::EventLevelUp, Params{I(FB::ParameterLevel, -3), I(FB::ParameterScore, 2147483647)}}},
        {[](A& a) {
             // For a failed level the second element is a fraction and not a score, so "0.5" must
             // arrive as a floating Progression and no score parameter appears.
             a.TrackLevelFail({"7", "0.5"});
         },
         {FB::EventLevelEnd, Params{I(FB::ParameterLevel, 7), F("Progression", 0.5)}}},
        {[](A& a) {
             a.TrackLevelFail({"7", "half"});
         },  // a progress that does not read counts 0
         {FB::EventLevelEnd, Params{I(FB::ParameterLevel, 7), F("Progression", 0)}}},
        {[](A& a) {
             // Progress uses the keys level_id and a lower-case progression, while a failed level
             // uses the predefined level key and Progression with a capital. Treating the two
             // spellings as one would break one of these rows.
             a.TrackLevelProgress({"4", "0.25", "k", "v"});
         },
         {"Level_Progression", Params{I("level_id", 4), F("progression", 0.25), T("k", "v")}}},
        {[](A& a) {
             // The third element is a bare value with no key in front of it; the adaptor supplies
             // the key resume_source itself.
             a.TrackLevelResumed({"4", "0.75", "RewardedVideo"});
         },
         {"Level_Resumed", Params{I("level_id", 4), F("progression", 0.75), T("resume_source", "RewardedVideo")}}},
        {[](A& a) { a.TrackResourceProgression(25); },
         {FB::EventEarnVirtualCurrency, Params{T(FB::ParameterVirtualCurrencyName, "Cash"),
                                               I(FB::ParameterQuantity, 25), T(FB::ParameterSource, "Progression")}}},
        {[](A& a) { a.TrackResourceAd(3); },
         {FB::EventEarnVirtualCurrency, Params{T(FB::ParameterVirtualCurrencyName, "Cash"), I(FB::ParameterQuantity, 3),
                                               T(FB::ParameterSource, "Advertising")}}},
        // Impressions: the platform's keys, the revenue a float.
        {[](A& a) { a.TrackRewardedAdImpression("ExtraCoin", "net", "pl", 0.0015, "rw"); },
         {"Ad_Rewarded_Impression", Params{T("reward_type", "ExtraCoin"), T("ad_network", "net"),
                                           T("placement_id", "pl"), F("revenue", 0.0015), T("ad_unit_id", "rw")}}},
        {[](A& a) { a.TrackInterstitialAdImpression("Default", "net", "pl", 2, "in"); },
         {"Ad_Interstitial_Impression", Params{T("ad_network", "net"), T("placement_id", "pl"), F("revenue", 2),
                                               T("ad_unit_id", "in"), T("context", "Default")}}},
        {[](A& a) { a.TrackBannerAdImpression("net", "pl", 0.5, "bn"); },
         {"Ad_Banner_Impression",
          Params{T("ad_network", "net"), T("placement_id", "pl"), F("revenue", 0.5), T("ad_unit_id", "bn")}}},
        {[](A& a) {
             // The feature map is left out of the event. It even carries its own probability of
             // 0.9, yet the only parameter expected is the 0.7 from the first argument.
             a.TrackHardcoreUserModel("0.7", {{"f1", "1"}, {"probability", "0.9"}});
         },
         {"Hardcore_User_Model_Result", Params{T("probability", "0.7")}}},
        {[](A& a) { a.TrackFakeNativeConsentPopupResult({"ok"}); },
         {"Fake_Native_Popup_Result", Params{T("fake_native_popup_result", "ok")}}},
        // The platform's events with text values, in the same order.
        {[](A& a) { a.TrackCustomEvent({"Shop_Open"}); }, {"Shop_Open", std::nullopt}},
        {[](A& a) {
             // The first element names the event and the rest are key and value pairs, so three
             // elements give one parameter.
             a.TrackExternalEvent({"Purchase", "sku", "gold"});
         },
         {"Purchase", Params{T("sku", "gold")}}},
        {[](A& a) { a.TrackSessionStart("1.12.0", "77", "1000", "True", "2"); },
         {"SDKSession_Start", Params{T("sdk_version", "1.12.0"), T("session_id", "77"), T("session_no", "2"),
                                     T("start_time", "1000"), T("fresh_memory", "True")}}},
        {[](A& a) { a.TrackBannerLoaded("bn", false); },
         {"Ad_Banner_Loaded", Params{T("ad_unit_id", "bn"), T("auto_refresh", "False")}}},
        {[](A& a) { a.TrackInterstitialAdLoaded("Default", "in"); },
         {"Ad_Interstitial_Loaded", Params{T("ad_context", "Default"), T("ad_unit_id", "in")}}},
        {[](A& a) {
             // Enumerators go out as their names and booleans as "True" or "False" with a capital,
             // all of them text parameters.
             a.TrackConsentStatusChange(Zelto::Modules::Consent::ConsentChangeReason::Forced,
                                        Zelto::Modules::Consent::ConsentApplicability::Unknown, true, false);
         },
         {"Consent_Status_Change", Params{T("reason", "Forced"), T("applicability", "Unknown"),
                                          T("analytics_consent", "True"), T("ad_consent", "False")}}},
        {[](A& a) { a.TrackAdChurnSegments("True", "False", "0.3", "0.4"); },
         {"Ad_Churner_Segment_Assignment", Params{T("p_serial_churner", "True"), T("p_ad_tolerator", "False"),
                                                  T("p_int_ad_churn", "0.3"), T("p_int_ad_churn_no_return", "0.4")}}},
        {[](A& a) { a.TrackRemoteConfigValues({"{}"}); }, {"Remote_Configs_Fetched", Params{T("config_json", "{}")}}},
        {[](A& a) { a.TrackSettingsSoundClick({"true"}); }, {"Settings_Sound_On_Click", std::nullopt}},
    };
    // Without activation the calls would be queued, and the size check after the first row would
    // already fail.
    adaptor.Activate();
    std::vector<Logged> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.name);
        c.call(adaptor);
        expected.push_back(c.expected);
        // Checked after each row, so a call that logs nothing or logs twice is caught at its own
        // row: after the third one the service must hold exactly three events. It is an ASSERT
        // because back() on an empty list is undefined.
        ASSERT_EQ(analytics->Events().size(), expected.size());
        EXPECT_EQ(analytics->Events().back(), c.expected);
    }
    // No row may trip the guard, including the one whose progress is "half": that value falls back
    // to 0 and is not refused.
    EXPECT_FALSE(log.Contains(Adaptor::MalformedLine));
    EXPECT_FALSE(log.Contains("sound event sent"));  // the platform's line, not this adaptor's
}

TEST_F(FirebaseAdaptor, MalformedLevelCustomAndExternalDataIsLoggedAndSendsNothing) {
    using A = Adaptor;
    // Each row breaks one rule of its call's argument list. A level or score that cannot be read
    // refuses the whole event, unlike an unreadable progress, which counts as 0.
    const std::vector<std::function<void(A&)>> cases = {
        [](A& a) { a.TrackLevelStart({"7"}); },  // a missing element
        [](A& a) {
            a.TrackLevelStart({"seven", "120"});
        },  // a level that is no integer
        [](A& a) {
            a.TrackLevelComplete({"7", "1.5"});
        },  // a score that is no integer
        [](A& a) {
            a.TrackLevelComplete({"7", "3000000000"});
        },  // beyond 32 bits
        [](A& a) {
            a.TrackLevelFail({"7", "0.5", "mode"});
        },  // an unpaired key
        [](A& a) {
            // The fraction is fine here; the level alone is enough to refuse the call.
            a.TrackLevelProgress({"x", "0.5"});
        },
        [](A& a) {
            // Two elements are enough for a failed level, but a resumed one also needs its source
            // as the third.
            a.TrackLevelResumed({"4", "0.5"});
        },
        [](A& a) {
            // The second element, "1", already fills the score parameter, so the pair score and 9
            // would give that key a second value.
            a.TrackLevelStart({"7", "1", "score", "9"});
        },  // a key given twice
        [](A& a) {
            // After the event name only whole pairs may follow, and "tab" has no value.
            a.TrackCustomEvent({"Shop_Open", "tab"});
        },
        [](A& a) { a.TrackCustomEvent({}); },
        [](A& a) {
            // Both pairs are complete, but sku appears in each of them, and the event is refused
            // instead of one value winning.
            a.TrackExternalEvent({"Purchase", "sku", "gold", "sku", "silver"});
        },
    };
    adaptor.Activate();
    FrameworkTest::ExpectEachLogsOnce(adaptor, cases, log, Adaptor::MalformedLine);
    // An accepted event could end up with the service or in the queue, so both are checked.
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
}

TEST_F(FirebaseAdaptor, StateReportsHighValueAndAdChurnModelsSendNothing) {
    adaptor.Activate();
    adaptor.TrackSessionStateUpdate({"77", "10", "-1", "4", "5", "6", "15", "2"});
    adaptor.TrackLevelStateUpdate({"7", "3", "10", "20", "Failed", "4", "5", "1", "10"});
    adaptor.TrackHighValueUserModel("0.2", {{"f2", "3"}});
    adaptor.TrackAdChurnModel("0.1", "0.2", "0.3", "0.4", "0.5", "0.6");
    EXPECT_TRUE(analytics->Calls().empty());
    // The whole log must be empty, not merely free of the malformed line. These reports are well
    // formed, so they are neither sent nor refused, and activation adds no entry either.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(FirebaseAdaptor, EventsQueuedBeforeActivationGoOutFirstWithExactlyTheirParameters) {
    adaptor.TrackLevelFail({"7", "0.5", "mode", "hard"});
    adaptor.TrackATTPopupOpened();
    EXPECT_TRUE(analytics->Events().empty());
    ASSERT_EQ(adaptor.QueuedEvents().size(), 2u);

    // Both steps run before the next call. The event tracked after them can therefore be third
    // only if the two queued ones have already been delivered.
    adaptor.Activate();
    adaptor.ClearQueue();
    adaptor.TrackResourceAd(5);
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
    const auto events = analytics->Events();
    ASSERT_EQ(events.size(), 3u);
    // Passing through the queue must not change types: the level is still an integer, the progress
    // still floating and the trailing pair still text.
    EXPECT_EQ(events[0], (Logged{Sdk::Firebase::EventLevelEnd, Params{I(Sdk::Firebase::ParameterLevel, 7),
                                                                      F("Progression", 0.5), T("mode", "hard")}}));
    EXPECT_EQ(events[1], (Logged{"ATT_Popup_Opened", std::nullopt}));  // logged without parameters
    EXPECT_EQ(events[2].name, Sdk::Firebase::EventEarnVirtualCurrency);
}

TEST_F(FirebaseAdaptor, AUserIdFromAnotherThreadSetsTheAnalyticsIdThereAndTheCrashReporterIdOnTheMainThread) {
    // The join ends the other thread before anything is checked, so the assertions do not race
    // with SetUserId. No frame has run on the main thread by then.
    std::thread([&] { adaptor.SetUserId("platform-7"); }).join();
    EXPECT_TRUE(log.Contains("[TRACK] Firebase User Id is set to: platform-7"));
    EXPECT_EQ(analytics->UserId(), "platform-7");
    EXPECT_EQ(crashes->UserId(), "");  // waits for the main thread
    rt.RunFrames(2);
    EXPECT_EQ(crashes->UserId(), "platform-7");
}
