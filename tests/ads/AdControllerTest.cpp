/*
 * Checks the ad controller without a provider, then with a scripted one on the same object, and
 * finally the parser for ad settings. The controller tests run on the lobby fixture: they make a
 * request, advance the runtime by frames or seconds, and compare callback counters, sent events
 * and the loading popup. The parser tests need no fixture and read JSON held in the test itself.
 */
#include "ads/AdController.h"

#include "tests/draws/LobbyTestSupport.h"

#include "ads/ScriptedAdvert.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>

using namespace LobbyTest;
using Engine::GameObject;

namespace {

// Gives each test a fresh controller with no provider beside it, the state in which no ad can be
// shown.
class AdControllerTest : public LobbyFixture {
protected:
    AdController* ads = nullptr;
    void SetUp() override {
        LobbyFixture::SetUp();
        ads = GameObject::Create("AdController")->AddComponent<AdController>();
    }
};

TEST_F(AdControllerTest, NoAdIsEverReadyAndARewardedRequestFailsAtOnce) {
    ads->LoadAds(true, true, true);
    rt->RunFor(5);
    EXPECT_FALSE(ads->IsInterstitialAdReady());
    EXPECT_FALSE(ads->IsRewardedAdReady());
    Engine::LogCapture log;
    int success = 0, fail = 0;
    // No frame runs between this call and the checks, so the fail action has to be called within
    // the request itself.
    ads->ShowRewardedAd([&] { success++; }, [&] { fail++; });
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(log.Contains("No Video Loaded"));
    ads->ShowRewardedAd([&] { success++; }, {});  // no fail action given: nothing runs
    ads->WaitForAdAndShow(
        false, [&] { success++; }, [&] { fail++; });
    // The count is two: one from the first rewarded request and one from the wait. The request in
    // between had no fail action to call.
    EXPECT_EQ(fail, 2);
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(LoadingShown());  // no wait behind the loading popup
}

TEST_F(AdControllerTest, AnInterstitialThatCannotShowRecordsItsFailureAndSkipsItsAction) {
    Engine::LogCapture log;
    int completed = 0;
    // Called without a fail action, so the failure shows up only in the log and in the recorded
    // event.
    ads->ShowInterstitialAd([&] { completed++; });
    rt->RunFrames(2);
    EXPECT_TRUE(log.Contains("Attempting Display of interstitial"));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(CountEvents("Inter_Request_Failed"), 1);
    int failed = 0;
    // The first argument picks the kind of ad, true for an interstitial. Unlike the rewarded case
    // above, two frames pass before the result is checked.
    ads->WaitForAdAndShow(
        true, [&] { completed++; }, [&] { failed++; });
    rt->RunFrames(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(LoadingShown());
}

// The facade over the scriptable provider.
class ProvidedAds : public AdControllerTest {
protected:
    ScriptedAdvert* provider = nullptr;
    void SetUp() override {
        AdControllerTest::SetUp();
        // The provider sits on the controller's own object and is added after it, so the
        // controller has to pick it up although it was there first.
        provider = ads->gameObject()->AddComponent<ScriptedAdvert>();
    }
};

TEST_F(ProvidedAds, LoadsOnlyWhatIsNotReady) {
    EXPECT_TRUE(ads->CanAdCome());
    // Marked as loaded by hand, so the load request below must skip the interstitial and start
    // just the rewarded ad.
    provider->interstitial.loaded = true;
    ads->LoadAds(true, true, true);
    EXPECT_EQ(provider->interstitial.loads, 0);
    EXPECT_EQ(provider->rewarded.loads, 1);
    // Loading is not immediate: the ad is still not ready right after the request and becomes so
    // within two frames.
    EXPECT_FALSE(ads->IsRewardedAdReady());
    rt->RunFrames(2);
    EXPECT_TRUE(ads->IsRewardedAdReady());
    // A second request for an ad that is ready must not start another load, so the count stays at
    // one.
    ads->LoadAds(false, false, true);
    EXPECT_EQ(provider->rewarded.loads, 1);
}

TEST_F(ProvidedAds, AnInterstitialCompletesOnItsDismissalOrReportsItsFailure) {
    using Outcome = ScriptedAdvert::Outcome;
    // One row of the table: what the provider is told to do, the expected callback counts, and the
    // reason expected in the failure event, null when none is sent.
    struct Case {
        Outcome outcome;
        bool loaded;
        int completed, failed;
        const char* reason;
    };
    for (const auto& c : {Case{Outcome::Dismiss, true, 1, 0, nullptr}, Case{Outcome::Fail, true, 0, 1, "no fill"},
                          Case{Outcome::Dismiss, false, 0, 1, "no interstitial loaded"}}) {
        provider->interstitial.loaded = c.loaded;
        provider->interstitial.outcome = c.outcome;
        // Set for all three cases, yet the third expects "no interstitial loaded": when nothing is
        // loaded, the scripted reason is not the one reported.
        provider->interstitial.failReason = "no fill";
        // Events pile up over the loop, so each case compares against the count taken before its
        // own request.
        const size_t failures = SentEvents("Inter_Request_Failed").size();
        int completed = 0, failed = 0;
        ads->ShowInterstitialAd([&] { completed++; }, [&] { failed++; });
        // The action must wait for the dismissal, so it has not run when the call returns.
        EXPECT_EQ(completed, 0);
        rt->RunFor(2);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(failed, c.failed);
        auto events = SentEvents("Inter_Request_Failed");
        // An assertion and not an expectation, because back() below needs at least one event in
        // the list.
        ASSERT_EQ(events.size(), failures + c.failed);
        if (c.reason) {
            EXPECT_EQ(events.back().eventDescription2, c.reason);
        }
    }
}

TEST_F(ProvidedAds, ARewardedAdRewardsDismissesOrFails) {
    using Outcome = ScriptedAdvert::Outcome;
    // The failure event is a column of its own because it does not follow the fail count: a viewer
    // who earns no reward and an ad that was not loaded both call fail without an event, and only
    // a failed display sends one.
    struct Case {
        Outcome outcome;
        bool loaded;
        int success, fail;
        bool failureEvent;
    };
    for (const auto& c : {Case{Outcome::Reward, true, 1, 0, false}, Case{Outcome::NoReward, true, 0, 1, false},
                          Case{Outcome::Fail, true, 0, 1, true}, Case{Outcome::Reward, false, 0, 1, false}}) {
        provider->rewarded.loaded = c.loaded;
        provider->rewarded.outcome = c.outcome;
        const size_t failures = SentEvents("Rewarded_Request_Failed").size();
        int success = 0, fail = 0;
        ads->ShowRewardedAd([&] { success++; }, [&] { fail++; });
        rt->RunFor(2);
        // The outcome is cast to int since a scoped enum cannot be streamed; the number and the
        // loaded flag tell which row failed.
        EXPECT_EQ(success, c.success) << static_cast<int>(c.outcome) << c.loaded;
        EXPECT_EQ(fail, c.fail) << static_cast<int>(c.outcome) << c.loaded;
        EXPECT_EQ(SentEvents("Rewarded_Request_Failed").size(), failures + (c.failureEvent ? 1 : 0));
    }
}

TEST_F(ProvidedAds, WaitAndShowBehindTheLoadingPopupUntilReadyOrTheTimeOut) {
    // The ad becomes ready after one second. The popup covers the wait, and at 1.2 seconds it is
    // gone and the ad has been shown once; the further second lets the ad finish and pay its
    // reward.
    provider->rewarded.readyAfter = 1;
    int success = 0, fail = 0;
    ads->WaitForAdAndShow(
        false, [&] { success++; }, [&] { fail++; });
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(provider->rewarded.loads, 1);
    rt->RunFor(1.2);
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(provider->rewarded.shows, 1);
    rt->RunFor(1);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);

    // A negative time means the ad never becomes ready, which leaves the timeout as the one way
    // out.
    provider->interstitial.readyAfter = -1;
    ads->WaitForAdAndShow(
        true, [&] { success++; }, [&] { fail++; });
    // One second before the limit the popup is still up; the next 1.5 seconds go half a second
    // past it. The counters carry over from the first half, so success stays at one while fail
    // rises to one.
    rt->RunFor(ads->adWaitSeconds - 1);
    EXPECT_TRUE(LoadingShown());
    rt->RunFor(1.5);
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(success, 1);
}

TEST_F(AdControllerTest, ARandomInterstitialWithNoAdReadyAttemptsNothing) {
    Engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        ads->showRandomInterstitial();
        rt->RunFor(100);  // past the 90-s spacing each time
    }
    EXPECT_FALSE(log.Contains("Attempting Display of interstitial"));
    EXPECT_EQ(CountEvents("Inter_Request_Failed"), 0) << "no failed display is recorded for an ad never shown";
    EXPECT_FALSE(LoadingShown());
}

TEST_F(AdControllerTest, OneControllerPerRunAndTheTargetedAdsSetting) {
    // The Ref reads as null once its object is destroyed, so it shows whether the duplicate
    // removed itself within the next frame while the first controller stayed the instance.
    Engine::Ref<GameObject> second(GameObject::Create("AdController2"));
    second->AddComponent<AdController>();
    rt->Frame();
    EXPECT_EQ(AdController::Instance, ads);
    EXPECT_FALSE(second);
    EXPECT_FALSE(AdController::TargettedAdsEnabled());
    // The setting is read from the preferences at each call, so the change counts without a new
    // controller.
    Engine::PlayerPrefs::SetInt("targetedAdsEnabled", 1);
    EXPECT_TRUE(AdController::TargettedAdsEnabled());
}

}  // namespace

namespace {

TEST(AdsSettings, ReadyTimesAndOutcomesFromAFile) {
    AdsSettings settings;
    std::string why;
    // Stops the test here if parsing fails, since the checks below would read settings that were
    // not filled in.
    ASSERT_TRUE(ParseAdsSettings(R"({"rewarded": {"readyAfter": 2, "outcome": "noReward", "showSeconds": 4},
                                     "interstitial": {"outcome": "fail", "failReason": "no fill"}})",
                                 settings, &why))
        << why;
    ScriptedAdvert& ads = *GameObject::Create("Ads")->AddComponent<ScriptedAdvert>();
    ads.Apply(settings);
    EXPECT_EQ(ads.rewarded.readyAfter, 2);
    EXPECT_EQ(ads.rewarded.outcome, ScriptedAdvert::Outcome::NoReward);
    EXPECT_EQ(ads.rewarded.showSeconds, 4);
    EXPECT_LT(ads.interstitial.readyAfter, 0) << "no time given: never ready";
    EXPECT_EQ(ads.interstitial.outcome, ScriptedAdvert::Outcome::Fail);
    EXPECT_EQ(ads.interstitial.failReason, "no fill");

    // A rejected text and a fragment of the message it must produce. The check searches for the
    // fragment, so the wording around it may change.
    struct Bad {
        const char* json;
        const char* why;
    };
    // Each kind of ad has its own outcome names: "dismiss" is refused for rewarded ads and
    // "reward" for interstitials. The nested rows check that the message gives the full path to
    // the bad value, down to a list index such as outcomes[0].
    for (const Bad& b :
         {Bad{R"({"rewarded": {"outcome": "dismiss"}})", "unknown rewarded outcome 'dismiss'"},
          Bad{R"({"interstitial": {"outcome": "reward"}})", "unknown interstitial outcome 'reward'"},
          Bad{R"({"rewarded": {"readyAfter": -1}})", "rewarded times"},
          Bad{R"({"rewarded": {"readyAfter": "soon"}})", "readyAfter"}, Bad{"[", "ad settings"},
          Bad{R"({"rewarded": {"outcomme": "reward"}})", "rewarded.outcomme: unknown setting"},
          Bad{R"({"network": {}})", "network: unknown setting"},
          Bad{R"({"networks": {"u": {"latency": 1}}})", "networks.u.latency: unknown setting"},
          Bad{R"({"networks": {"u": {"impression": {"priority": 1}}}})", "networks.u.impression.priority: unknown"},
          Bad{R"({"networks": {"u": {"expirySeconds": -1}}})", "networks.u.expirySeconds: expected seconds"},
          Bad{R"({"networks": {"u": {"outcomes": [{"fill": "no"}]}}})", "networks.u.outcomes[0].fill"},
          Bad{R"({"bids": {"s": {"win": true}}})", "bids.s: expected a list"}}) {
        EXPECT_FALSE(ParseAdsSettings(b.json, settings, &why)) << b.json;
        EXPECT_NE(why.find(b.why), std::string::npos) << why;
    }
}

TEST(AdsSettings, ScriptsTheLocalAdNetworksPerUnitBesideTheProvider) {
    AdsSettings settings;
    std::string why;
    ASSERT_TRUE(
        ParseAdsSettings(R"({"networks": {"int-1": {"outcomes": [{"fill": false, "error": "timeout"}, {"fill": true}],
                                                            "otherwise": {"fill": false}, "latencySeconds": 2,
                                                            "impression": {"networkName": "NetB", "adGroupPriority": null}}},
                                     "bids": {"slot-1": [{"win": false, "text": "no bid"}]}})",
                         settings, &why))
        << why;
    EXPECT_FALSE(settings.scriptsAdvert);  // no provider kind named: the game's provider stays as it is
    // Looked up with at(), which throws if the unit was not parsed, so a missing entry fails the
    // test and does not create an empty one.
    auto& unit = settings.networks.units.at("int-1");
    // The size is asserted before the two elements are indexed.
    ASSERT_EQ(unit.outcomes.size(), 2u);
    EXPECT_FALSE(unit.outcomes[0].fill);
    EXPECT_EQ(unit.outcomes[0].error, "timeout");
    EXPECT_TRUE(unit.outcomes[1].fill);
    EXPECT_FALSE(unit.otherwise.fill);
    EXPECT_EQ(unit.latencySeconds, 2);
    EXPECT_EQ(unit.impression.NetworkName, "NetB");
    // An explicit null leaves the priority without a value, whereas the revenue, which the text
    // does not mention, keeps its default.
    EXPECT_FALSE(unit.impression.AdGroupPriority.has_value());
    EXPECT_EQ(unit.impression.PublisherRevenue, 0.01);  // the default kept
    ASSERT_EQ(settings.networks.bids.at("slot-1").size(), 1u);
    EXPECT_FALSE(settings.networks.bids.at("slot-1")[0].win);
    // The same settings object is parsed into again: naming a provider kind, here "rewarded", is
    // what turns the flag on.
    ASSERT_TRUE(ParseAdsSettings(R"({"rewarded": {"outcome": "reward"}})", settings, &why)) << why;
    EXPECT_TRUE(settings.scriptsAdvert);
}

}  // namespace
