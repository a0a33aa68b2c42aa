// The GameAnalytics adaptor with the recording local service: each call's event kind, path, value
// or score, the data it refuses, its queue, and the custom id from the platform's login thread.
#include "framework/measurement/GameAnalyticsAdaptor.h"

#include "tests/framework/AnalyticsTestSupport.h"

#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Zelto::Modules::Analytics;
using Zelto::Modules::Consent::ConsentApplicability;
using Zelto::Modules::Consent::ConsentChangeReason;
using Adaptor = GameAnalyticsAdaptor;
using Strings = std::vector<std::string>;

namespace {

// Every test gets its own service, log and adaptor. The adaptor exists before SetUp registers the
// service, so it cannot depend on the default during construction.
struct GameAnalytics : ::testing::Test {
    Engine::Runtime rt;
    Engine::LogCapture log;
    std::shared_ptr<Sdk::GameAnalytics::LocalGameAnalyticsSdk> service =
        std::make_shared<Sdk::GameAnalytics::LocalGameAnalyticsSdk>();
    Adaptor adaptor;

    void SetUp() override {
        Sdk::GameAnalytics::Default::Set(service);
        // Initializing here makes the initialization the first recorded call in each test, and
        // events() relies on that.
        service->Initialize();
    }
    void TearDown() override { Sdk::GameAnalytics::Default::Set(nullptr); }

    // The service's event calls (without its initialization).
    Strings events() const {
        // Works on a copy, so the service's own record stays complete. Erasing the first element
        // needs a non-empty list, which the Initialize call in SetUp guarantees.
        auto calls = service->Calls();
        calls.erase(calls.begin());
        return calls;
    }
};

}  // namespace

TEST_F(GameAnalytics, EachOperationSendsItsEventKindPathAndValueOrScore) {
    using A = Adaptor;
    // expected lists everything that one call adds, in order: usually one line, two for an
    // impression, and none for calls that this service does not receive.
    struct Case {
        std::function<void(A&)> call;
        Strings expected;  // the service's calls
    };
    // Paths are built from segments separated by colons, and a number goes into the event's value
    // or score. The cast of 3 to AdType lies outside the banner, rewarded and interstitial kinds,
    // and such a timeout sends nothing.
    const Case cases[] = {
        {[](A& a) {
             // The level becomes part of the path, as Level_7, and the second element becomes the
             // score.
             a.TrackLevelStart({"7", "120"});
         },
         {"NewProgressionEvent Start Level_7 score 120"}},
        {[](A& a) {
             // The level is parsed and printed again, so " 007" gives Level_7 and not a second
             // path for the same level. The pair after the score is accepted but does not appear
             // in the event.
             a.TrackLevelComplete({" 007", "-5", "mode", "hard"});
         },
         {"NewProgressionEvent Complete Level_7 score -5"}},
        {[](A& a) {
             // A failed level goes out without a score, and its progress of 0.5 is not sent at
             // all.
             a.TrackLevelFail({"7", "0.5"});
         },
         {"NewProgressionEvent Fail Level_7"}},
        {[](A& a) {
             a.TrackLevelProgress({"4", "0.25"});
         },
         {"NewDesignEvent Level_Progression:Level_4 value 0.25"}},
        {[](A& a) {
             // A progress that cannot be read becomes 0 and the event is still sent, while an
             // unreadable level would refuse it.
             a.TrackLevelProgress({"4", "most"});
         },
         {"NewDesignEvent Level_Progression:Level_4 value 0"}},
        {[](A& a) {
             // The source ends up as the last path segment and the progress as the value, although
             // the source comes after the progress in the arguments.
             a.TrackLevelResumed({"4", "0.5", "RewardedVideo"});
         },
         {"NewDesignEvent Level_Resumed:Level_4:RewardedVideo value 0.5"}},
        {[](A& a) { a.TrackResourceProgression(25); }, {"NewResourceEvent Source Cash 25 GamePlay Progression"}},
        {[](A& a) { a.TrackResourceAd(40); }, {"NewResourceEvent Source Cash 40 Advertising RewardedAd"}},
        {[](A& a) { a.TrackSessionStart("1.12.0", "77", "1000", "True", "2"); },
         {"NewDesignEvent SDKSession:Start:1.12.0:True value 77"}},
        {[](A& a) { a.TrackSessionEnd("1.12.0", "77", "2000", "900", "2"); },
         {"NewDesignEvent SDKSession:End:1.12.0 value 77"}},
        {[](A& a) { a.TrackSessionContinue("1.12.0", "78", "3000", "900", "False", "2"); },
         {"NewDesignEvent SDKSession:Continue:1.12.0:False value 78"}},
        {[](A& a) { a.TrackSessionPause("1.12.0", "78", "4000", "900", "2"); },
         {"NewDesignEvent SDKSession:Pause:1.12.0 value 78"}},
        {[](A& a) { a.TrackSignUp("2.0.1", "Pixel"); }, {"NewDesignEvent SignUp:2.0.1:Pixel"}},
        {[](A& a) { a.TrackRewardedAdTrigger("ExtraCoin", "rw"); },
         {"NewDesignEvent Ad:Rewarded:Trigger:rw:ExtraCoin"}},
        // An impression is two events: the impression with the revenue, then the ad unit.
        {[](A& a) { a.TrackRewardedAdImpression("ExtraCoin", "net", "pl", 0.0015, "rw"); },
         {"NewDesignEvent Ad:Rewarded:Impression:ExtraCoin:net?pl value 0.0015",
          "NewDesignEvent Ad:Rewarded:AdUnit:rw"}},
        {[](A& a) { a.TrackRewardedAdClick("ExtraCoin", "rw"); }, {"NewDesignEvent Ad:Rewarded:Click:rw:ExtraCoin"}},
        {[](A& a) { a.TrackRewardedAdDismiss("SkipLevel", "rw"); },
         {"NewDesignEvent Ad:Rewarded:Dismiss:rw:SkipLevel"}},
        {[](A& a) { a.TrackRewardedAdReward("SkipLevel", "rw"); }, {"NewDesignEvent Ad:Rewarded:Reward:rw:SkipLevel"}},
        {[](A& a) { a.TrackRewardedAdRequested("rw", "k:v"); }, {"NewDesignEvent Ad:Rewarded:Requested:rw"}},
        {[](A& a) { a.TrackRewardedAdLoaded("rw"); }, {"NewDesignEvent Ad:Rewarded:Loaded:rw"}},
        {[](A& a) { a.TrackRewardedAdFailed("rw", "no fill"); }, {"NewDesignEvent Ad:Rewarded:Failed:rw"}},
        {[](A& a) { a.TrackInterstitialAdTrigger("Default", "in"); }, {"NewDesignEvent Ad:Interstitial:Trigger:in"}},
        {[](A& a) { a.TrackInterstitialAdRejected("Default", "in", "cooldown"); },
         {"NewDesignEvent Ad:Interstitial:Reject:in:cooldown"}},
        {[](A& a) { a.TrackInterstitialAdImpression("Default", "net", "pl", 2, "in"); },
         {"NewDesignEvent Ad:Interstitial:Impression:net?pl value 2", "NewDesignEvent Ad:Interstitial:AdUnit:in"}},
        {[](A& a) { a.TrackInterstitialAdClick("Default", "in"); }, {"NewDesignEvent Ad:Interstitial:Click:in"}},
        {[](A& a) { a.TrackInterstitialAdDismiss("Default", "in"); }, {"NewDesignEvent Ad:Interstitial:Dismiss:in"}},
        {[](A& a) { a.TrackInterstitialAdRequested("Default", "in", "kw"); },
         {"NewDesignEvent Ad:Interstitial:Requested:in"}},
        {[](A& a) { a.TrackInterstitialAdLoaded("Default", "in"); }, {"NewDesignEvent Ad:Interstitial:Loaded:in"}},
        {[](A& a) { a.TrackInterstitialAdFailed("Default", "in", "timeout"); },
         {"NewDesignEvent Ad:Interstitial:Failed:in"}},
        {[](A& a) { a.TrackBannerAdImpression("net", "pl", 0.5, "bn"); },
         {"NewDesignEvent Ad:Banner:Impression:net?pl value 0.5", "NewDesignEvent Ad:Banner:AdUnit:bn"}},
        {[](A& a) { a.TrackBannerRequested("bn", true, "kw"); }, {"NewDesignEvent Ad:Banner:Requested:bn:True"}},
        {[](A& a) { a.TrackBannerLoaded("bn", false); }, {"NewDesignEvent Ad:Banner:Loaded:bn:False"}},
        {[](A& a) { a.TrackBannerFailed("bn", "timeout", true); }, {"NewDesignEvent Ad:Banner:Failed:bn:True"}},
        {[](A& a) { a.TrackBannerClick("bn"); }, {"NewDesignEvent Ad:Banner:Click:bn"}},
        {[](A& a) { a.TrackAdRequestTimeout(AdType::Banner); }, {"NewDesignEvent Ad:Banner:RequestTimeout"}},
        {[](A& a) { a.TrackAdRequestTimeout(AdType::Rewarded); }, {"NewDesignEvent Ad:Rewarded:RequestTimeout"}},
        {[](A& a) { a.TrackAdRequestTimeout(AdType::Interstitial); },
         {"NewDesignEvent Ad:Interstitial:RequestTimeout"}},
        {[](A& a) { a.TrackAdRequestTimeout(static_cast<AdType>(3)); }, {}},
        {[](A& a) { a.TrackSettingsVibrationClick({"True"}); }, {"NewDesignEvent Settings:Vibration:Click:On"}},
        {[](A& a) { a.TrackSettingsVibrationClick({"false"}); }, {"NewDesignEvent Settings:Vibration:Click:Off"}},
        {[](A& a) { a.TrackSettingsSoundClick({"true"}); }, {"NewDesignEvent Settings:Sound:Click:On"}},
        {[](A& a) { a.TrackSettingsSoundClick({"False"}); }, {"NewDesignEvent Settings:Sound:Click:Off"}},
        {[](A& a) { a.TrackSettingsGDPRClick({}); }, {"NewDesignEvent Settings:GDPR:View:Click"}},
        {[](A& a) {
             // The reason, the applicability and the two consents share one segment, joined by
             // question marks. Reading them back relies on the order: reason, applicability,
             // analytics, ads.
             a.TrackConsentStatusChange(ConsentChangeReason::UserInitiated, ConsentApplicability::True, true, false);
         },
         {"NewDesignEvent Consent:StatusChange:UserInitiated?True?True?False"}},
        {[](A& a) { a.TrackConsentPopupOpen("Auto"); }, {"NewDesignEvent Consent:PopupOpen:Auto"}},
        // The advertising id is not sent; the error only as whether there was one.
        {[](A& a) { a.TrackIDFAResponse("ad-id", "True", ""); }, {"NewDesignEvent IDFAResponse:True:False"}},
        {[](A& a) { a.TrackIDFAResponse("ad-id", "False", "denied"); }, {"NewDesignEvent IDFAResponse:False:True"}},
        {[](A& a) { a.TrackZeltoConsentPopupOpened({"2"}); }, {"NewDesignEvent Zelto:Consent:Popup:Opened:2"}},
        {[](A& a) { a.TrackZeltoConsentPopupResult({"accepted"}); },
         {"NewDesignEvent Zelto:Consent:Popup:Result:accepted"}},
        {[](A& a) { a.TrackATTPopupOpened(); }, {"NewDesignEvent ATT:Popup:Opened"}},
        {[](A& a) { a.TrackATTPopupResult({"authorized"}); }, {"NewDesignEvent ATT:Popup:Result:authorized"}},
        {[](A& a) { a.TrackATTBypassResult({"denied"}); }, {"NewDesignEvent ATT:Bypass:Result:denied"}},
        {[](A& a) { a.TrackFakeNativeConsentPopupOpened(); }, {"NewDesignEvent Fake:Native:Popup:Opened"}},
        {[](A& a) { a.TrackFakeNativeConsentPopupResult({"ok"}); }, {"NewDesignEvent Fake:Native:Popup:Result:ok"}},
        // Calls this service is not told of.
        {[](A& a) {
             // Even well-formed data with a complete pair sends nothing, and the check after the
             // loop shows that it is not reported as malformed either.
             a.TrackCustomEvent({"Shop_Open", "tab", "gems"});
         },
         {}},
        {[](A& a) { a.TrackExternalEvent({"Purchase"}); }, {}},
        {[](A& a) { a.TrackRemoteConfigValues({"{}"}); }, {}},
        {[](A& a) { a.TrackHardcoreUserModel("0.7", {}); }, {}},
        {[](A& a) { a.TrackHighValueUserModel("0.7", {}); }, {}},
        {[](A& a) { a.TrackAdChurnModel("0.1", "0.2", "0.3", "0.4", "0.5", "0.6"); }, {}},
        {[](A& a) { a.TrackAdChurnSegments("True", "False", "0.3", "0.4"); }, {}},
        {[](A& a) {
             a.TrackSessionStateUpdate({"77", "10", "-1", "4", "5", "6", "15", "2"});
         },
         {}},
        {[](A& a) {
             a.TrackLevelStateUpdate({"7", "3", "10", "20", "Failed", "4", "5", "1", "10"});
         },
         {}},
    };
    // Has to come before the loop, as calls made earlier would go to the queue and the service
    // would show no new events.
    adaptor.Activate();
    int index = 0;
    for (const auto& c : cases) {
        // The trace is a running number because several rows expect an empty list, which would not
        // tell them apart.
        SCOPED_TRACE(index++);
        // The service keeps the events of all earlier rows, so the count before the call marks
        // where this row's own events begin.
        size_t before = events().size();
        c.call(adaptor);
        Strings got = events();
        // Drops the earlier events. With 10 recorded before an impression and 12 after it, the
        // first 10 go and the impression's two lines remain. The cast is there because iterator
        // offsets are signed while size() is not.
        got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_FALSE(log.Contains(Adaptor::MalformedLine));
}

TEST_F(GameAnalytics, LevelScoreAndSessionTextsThatDoNotReadAreLoggedAndNotSent) {
    using A = Adaptor;
    // Session ids have to be numbers because they are sent as the event's value, so "id-77" and an
    // empty id are refused. The sound setting must read as true or false, which "maybe" does not,
    // and a popup result needs its one element.
    const std::vector<std::function<void(A&)>> cases = {
        [](A& a) {
            a.TrackLevelStart({"seven", "120"});
        },
        [](A& a) {
            // The level reads here, but the score does not, and one unreadable number is enough to
            // refuse the event.
            a.TrackLevelStart({"7", "many"});
        },
        [](A& a) {
            // A score must be a whole number; "1.5" is refused and not rounded or cut to 1.
            a.TrackLevelComplete({"7", "1.5"});
        },
        [](A& a) { a.TrackLevelComplete({"7"}); },
        [](A& a) {
            // 3000000000 is above 2147483647, the largest 32-bit integer, so the level is refused
            // and does not wrap to another number.
            a.TrackLevelFail({"3000000000", "0.5"});
        },
        [](A& a) { a.TrackLevelFail({}); },
        [](A& a) {
            a.TrackLevelProgress({"x", "0.5"});
        },
        [](A& a) {
            // The source is missing, and without it the last segment of the path could not be
            // filled.
            a.TrackLevelResumed({"4", "0.5"});
        },
        [](A& a) { a.TrackSessionStart("1.12.0", "id-77", "1000", "True", "2"); },
        [](A& a) { a.TrackSessionPause("1.12.0", "", "1000", "3", "2"); },
        [](A& a) { a.TrackSettingsSoundClick({"maybe"}); },
        [](A& a) { a.TrackZeltoConsentPopupResult({}); },
    };
    // With the adaptor active, an event that got past the checks would show up at the service. The
    // queue is looked at as well, so it cannot hide there.
    adaptor.Activate();
    FrameworkTest::ExpectEachLogsOnce(adaptor, cases, log, Adaptor::MalformedLine);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
}

TEST_F(GameAnalytics, EventsQueuedBeforeActivationAreSentByTypeOldestFirst) {
    using Args = Adaptor::EventArgs;
    // The four calls cover the progression, resource and design kinds. They make five queue
    // entries, because the banner impression is split into its two events when it is queued and
    // not when it is sent.
    adaptor.TrackLevelStart({"7", "120"});
    adaptor.TrackLevelFail({"7", "0.5"});
    adaptor.TrackResourceAd(40);
    adaptor.TrackBannerAdImpression("net", "pl", 0.5, "bn");
    EXPECT_TRUE(events().empty());
    using Status = Sdk::GameAnalytics::GAProgressionStatus;
    // Compares whole entries, so the kind, path, amount and order must all match. The revenue is
    // stored as a float; 0.5 has an exact binary form, so comparing it with 0.5f is reliable.
    EXPECT_EQ(adaptor.QueuedEvents(),
              (std::vector<Args>{Args::NewProgressionEvent(Status::Start, "Level_7", 120),
                                 Args::NewProgressionEvent(Status::Fail, "Level_7"),
                                 Args::NewResourceEvent(Sdk::GameAnalytics::GAResourceFlowType::Source, "Cash", 40,
                                                        "Advertising", "RewardedAd"),
                                 Args::NewDesignEvent("Ad:Banner:Impression:net?pl", 0.5f),
                                 Args::NewDesignEvent("Ad:Banner:AdUnit:bn")}));
    // Entry 1 is the failed level. Its score must be absent and not 0, since a score of 0 would be
    // sent as a real result.
    EXPECT_EQ(adaptor.QueuedEvents()[1].Score, std::nullopt);
    // Entry 4 is the ad unit event, which has no value of its own; the revenue belongs to entry 3
    // alone.
    EXPECT_EQ(adaptor.QueuedEvents()[4].Value, std::nullopt);

    adaptor.Activate();
    adaptor.ClearQueue();
    // Tracked after activation, this event should go straight to the service. It must come last in
    // the record and leave the queue empty.
    adaptor.TrackSignUp("2.0.1", "Pixel");
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
    // Each queued entry has to reach the service through the call for its own kind. The lines for
    // the failed level and the ad unit carry no number, so an absent score or value stays absent
    // all the way.
    EXPECT_EQ(events(), (Strings{"NewProgressionEvent Start Level_7 score 120", "NewProgressionEvent Fail Level_7",
                                 "NewResourceEvent Source Cash 40 Advertising RewardedAd",
                                 "NewDesignEvent Ad:Banner:Impression:net?pl value 0.5",
                                 "NewDesignEvent Ad:Banner:AdUnit:bn", "NewDesignEvent SignUp:2.0.1:Pixel"}));
}

TEST_F(GameAnalytics, TheUserIdFromTheLoginThreadIsTheCustomIdAppliedOnTheMainThread) {
    // Joined at once, so the id has been handed over before the checks below, and no frame can
    // have run in between.
    std::thread([&] { adaptor.SetUserId("platform-7"); }).join();
    EXPECT_TRUE(log.Contains("[GA] Initializing with custom id: platform-7"));
    // The log line appears during the call itself, but the service must not have the id yet:
    // setting it is left to the main thread.
    EXPECT_EQ(service->CustomId(), "");
    // Running frames gives the main thread the chance to carry out the work handed to it, after
    // which the id must be in place.
    rt.RunFrames(2);
    EXPECT_EQ(service->CustomId(), "platform-7");
}
