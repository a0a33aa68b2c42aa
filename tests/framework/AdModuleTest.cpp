// The ad module's event hub, show operations, ads switch and level and session state, in a running
// framework with a scripted provider.
#include "tests/framework/AdModuleTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace AdTest;
using Zelto::Modules::GameEvent::GameEventType;
using AdType = Zelto::Modules::Data::AdvertisementData::AdType;

namespace {
// Two separate texts because the module's own events and the provider's events are refused by
// different operations; the table below checks which one is logged.
constexpr char kEventsOff[] = "[AD MANAGEMENT] Ad Management Disabled, ad manager events are disabled at the moment.";
constexpr char kProviderOff[] =
    "[AD MANAGEMENT] Ad Management Disabled, ad provider events are disabled at the moment.";

// The capture is a fixture member and so exists before any AdRun is built. Messages from start-up
// are in it, and a test that wants to see later ones only has to clear it.
struct AdModule : ::testing::Test, FrameworkTest::Services {
    Engine::LogCapture log;
};
}  // namespace

TEST_F(AdModule, StartsWithItsProviderBannerSettingsAndSubscriptions) {
    // The remote value is given to the constructor because it must be there during start-up: 12.5
    // reappears in the SetBannerProperties call below.
    AdRun run(*this, {{"bannerRefreshInterval", 12.5}});
    EXPECT_TRUE(run.ads->IsInitCompleted());
    EXPECT_NE(run.ads->AdConfiguration(), nullptr);
    EXPECT_EQ(run.adapter->Calls("Initialize"), Strings{"Initialize interstitial-unit"});
    EXPECT_EQ(run.adapter->Calls("SetBannerProperties"), Strings{"SetBannerProperties True 12.5"});
    EXPECT_EQ(run.ads->GetSettings(), run.adSettings);

    // The provider's banner visibility reaches the banner VisibilityChanged listeners.
    std::vector<bool> seen;
    run.ads->SubscribeBannerVisibilityChanged([&](bool v) { seen.push_back(v); });
    run.adapter->ReportBannerVisibility(true);
    run.adapter->ReportBannerVisibility(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    run.ads->ShowBannerAd(BannerPosition::BottomCenter, MaxAdSize::Width320Height50);
    run.ads->HideBannerAd();
    // The scripted adapter records the enumerators by number, 5 for BottomCenter and 2 for the
    // size, so renumbering either enum changes this text.
    EXPECT_EQ(run.adapter->Calls("ShowBannerAd"), Strings{"ShowBannerAd 5 2"});
    EXPECT_EQ(run.adapter->Calls("HideBannerAd").size(), 1u);
    EXPECT_EQ(run.ads->IsConsentApplicable(), ConsentApplicability::True);
}

TEST_F(AdModule, TheSwitchOffRefusesOperationByOperation) {
    AdRun run(*this);
    // Its listener is added while ads are on. It must stay at 0 because the events raised below
    // are stopped by the switch, not for want of a listener.
    int kept = 0;
    run.ads->SubscribeInterstitialAdRejected([&](auto&, auto&, auto&) { ++kept; });
    // Both kinds of ad are loaded, so a refusal below comes from the switch and not from an empty
    // provider.
    run.adapter->interstitialReady = run.adapter->rewardedReady = true;
    run.SetAdsEnabled(false);

    // adapterCalls is the complete list of what may reach the provider during the call; an empty
    // list means that nothing may.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string warning;  // "" when none
        Strings adapterCalls;
    };
    auto& ads = *run.ads;
    // A refused subscription returns the handle 0. Hiding a banner and asking for consent still go
    // through to the provider, and the rule state can still be read; the showing operations stop
    // before it.
    std::vector<Case> cases = {
        {"subscribe", [&] { EXPECT_EQ(ads.SubscribeRewardedAdTriggered([](auto&, auto&) {}), 0u); }, kEventsOff, {}},
        {"unsubscribe", [&] { ads.UnsubscribeBannerAdLoaded(1); }, kEventsOff, {}},
        {"raise", [&] { ads.CallbackInterstitialAdRejected("Default", kUnit, "x"); }, kEventsOff, {}},
        {"provider subscribe",
         [&] { ads.SubscribeAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet, [](auto&) {}); },
         kProviderOff,
         {}},
        {"provider unsubscribe",
         [&] { ads.UnsubscribeAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet, 1); },
         kProviderOff,
         {}},
        {"provider dispatch",
         [&] { ads.DispatchAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet, {"id"}); },
         kProviderOff,
         {}},
        {"rewarded show",
         [&] { ads.ShowRewardedAd("ExtraCoin", false); },
         "[AD MANAGEMENT] Ad Management Disabled, unable to show rewarded ad.",
         {}},
        {"rewarded ready", [&] { EXPECT_FALSE(ads.RewardedAdReadyToShow(false)); }, "", {}},
        {"banner show",
         [&] { ads.ShowBannerAd(BannerPosition::TopLeft, MaxAdSize::Width300Height50); },
         "[AD MANAGEMENT] Ad Management Disabled, unable to show banner ad.",
         {}},
        {"banner hide", [&] { ads.HideBannerAd(); }, "", {"HideBannerAd"}},
        // The rule check fails; the Rejected raise then warns and calls nobody.
        {"interstitial show",
         [&] { EXPECT_FALSE(ads.ShowInterstitialAd()); },
         "[AD MANAGEMENT] [ShowInterstitialAd] Ad Management Disabled, unable to show interstitial ad.",
         {}},
        {"interstitial ready",
         [&] { EXPECT_FALSE(ads.InterstitialAdReadyToShow()); },
         "[AD MANAGEMENT] [InterstitialAdReadyToShow] Ad Management Disabled, unable to show interstitial ad.",
         {}},
        {"consent",
         [&] { EXPECT_EQ(ads.IsConsentApplicable(), ConsentApplicability::True); },
         "",
         {"IsConsentApplicable"}},
        {"rule state",
         [&] {
             EXPECT_EQ(ads.GamesPlayedSinceLastInterstitial(), 0);
             EXPECT_NE(ads.AdConfiguration(), nullptr);
         },
         "",
         {}},
    };
    // Log and calls are cleared for each case, so its expectations cover that one operation.
    for (auto& c : cases) {
        log.Clear();
        run.adapter->calls.clear();
        c.call();
        // Only the first warning is compared, because one operation may log several: a refused
        // interstitial logs the rule's text first and then the one from raising Rejected.
        auto warnings = log.Messages("[AD MANAGEMENT]");
        if (c.warning.empty()) EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings.front();
        else EXPECT_EQ(warnings.front(), c.warning) << c.name;
        EXPECT_EQ(run.adapter->calls, c.adapterCalls) << c.name;
    }
    EXPECT_EQ(kept, 0);

    // A subscription made while the switch is off is not kept.
    int late = 0;
    // The switch is checked when subscribing as well as when raising. Turning ads on again
    // therefore does not bring this listener back.
    run.ads->SubscribeRewardedAdLoaded([&](auto&) { ++late; });
    run.SetAdsEnabled(true);
    run.ads->CallbackRewardedAdLoaded("unit");
    EXPECT_EQ(late, 0);
}

TEST_F(AdModule, StartedWithAdsOffNoSubscriptionToItIsKept) {
    // The last argument starts the run with ads off. The handlers that the modules register at
    // start-up are then refused like any other subscription, and turning the switch on later does
    // not register them again.
    AdRun run(*this, {}, false);
    EXPECT_TRUE(run.ads->IsInitCompleted());
    EXPECT_TRUE(log.Contains(kEventsOff));
    run.SetAdsEnabled(true);
    // Ads are on by now, so the event itself is raised. The watched flag stays false and the
    // session count 0 because nobody is listening.
    run.ads->CallbackRewardedAdRewarded("default", "unit", false);  // its own reward handler
    EXPECT_FALSE(run.ads->CurrentRewardedWatchStatus());
    run.ads->CallbackInterstitialAdDismissed("Default", kUnit);  // the data module's hook
    EXPECT_EQ(run.Tracking().InterstitialCountForCurrentSession(), 0);
}

TEST_F(AdModule, ListenersRunInSubscriptionOrderWithTheRaisedArguments) {
    AdRun run(*this);
    Strings order;
    auto& ads = *run.ads;
    // Joins all six arguments into one text, so two swapped ones would show. std::to_string prints
    // six decimals, which is why 0.25 appears as 0.250000.
    auto first = ads.SubscribeRewardedAdImpression(
        [&](auto& type, auto& net, auto& place, double revenue, auto& unit, int prio) {
            order.push_back("1 " + type + " " + net + " " + place + " " + std::to_string(revenue) + " " + unit + " " +
                            std::to_string(prio));
        });
    auto second =
        ads.SubscribeRewardedAdImpression([&](auto&, auto&, auto&, double, auto&, int) { order.push_back("2"); });
    ads.SubscribeRewardedAdImpression([&](auto&, auto&, auto&, double, auto&, int) { order.push_back("3"); });
    ads.CallbackRewardedAdImpression("ExtraCoin", "net", "group_p3", 0.25, "unit", 3);
    EXPECT_EQ(order, (Strings{"1 ExtraCoin net group_p3 0.250000 unit 3", "2", "3"}));

    order.clear();
    // The handles are released in a different order from the one they were given in. Each must
    // remove its own listener and still be valid after another has gone, which leaves "3" alone.
    ads.UnsubscribeRewardedAdImpression(second);
    ads.UnsubscribeRewardedAdImpression(first);
    ads.CallbackRewardedAdImpression("a", "b", "c", 0, "d", 0);
    EXPECT_EQ(order, Strings{"3"});

    // Each event has its own list.
    order.clear();
    ads.SubscribeBannerAdFailed([&](auto& unit, auto& reason, bool autoRefresh) {
        order.push_back("banner " + unit + " " + reason + " " + boolText(autoRefresh));
    });
    ads.CallbackBannerAdFailed("b", "no fill", true);
    ads.CallbackBannerAdLoaded("b", true);  // no listener: nothing runs
    EXPECT_EQ(order, Strings{"banner b no fill True"});

    // Provider events likewise.
    Strings ids;
    auto handle = ads.SubscribeAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet,
                                               [&](const Strings& data) { ids.push_back(data.at(0)); });
    ads.DispatchAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet, {"adid-1"});
    // A provider listener is removed by event type and handle together. The second dispatch then
    // finds no listener, so "adid-2" is not recorded.
    ads.UnsubscribeAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet, handle);
    ads.DispatchAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet, {"adid-2"});
    EXPECT_EQ(ids, Strings{"adid-1"});
}

TEST_F(AdModule, ListenersAddedFromSeveralThreadsAreAllKept) {
    AdRun run(*this);
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Four threads add 250 listeners each, 1000 in all. If two insertions overwrote each
            // other, the count after the single raise below would be lower.
            for (int i = 0; i < 250; ++i) run.ads->SubscribeInterstitialAdClicked([&](auto&, auto&) { ++calls; });
        });
    // All threads must be done before the event is raised, since a listener added later would not
    // be counted.
    for (auto& t : threads) t.join();
    run.ads->CallbackInterstitialAdClicked("Default", kUnit);
    EXPECT_EQ(calls.load(), 1000);
}

TEST_F(AdModule, AnInterstitialIsTriggeredOrRejectedWithItsReason) {
    AdRun run(*this);
    Strings events;
    run.ads->SubscribeInterstitialAdRejected(
        [&](auto& c, auto& u, auto& r) { events.push_back("Rejected " + c + " " + u + " " + r); });
    run.ads->SubscribeInterstitialAdTriggered([&](auto& c, auto& u) { events.push_back("Triggered " + c + " " + u); });
    // A level start raises the games count to 1. The rest of the test uses that count to tell a
    // real show, which resets it, from a rejected one, which does not.
    run.Bus(GameEventType::OnLevelStarted, {"1"});
    ASSERT_EQ(run.ads->GamesPlayedSinceLastInterstitial(), 1);

    // The rules pass, nothing loaded.
    EXPECT_FALSE(run.ads->ShowInterstitialAd());
    EXPECT_TRUE(log.Contains("[AD MANAGEMENT] Interstitial Ad is not ready."));
    // A rule fails.
    run.Remote({{"maxInterstitialsPerDay", int64_t{0}}});
    EXPECT_FALSE(run.ads->ShowInterstitialAd());
    EXPECT_TRUE(log.Contains("[AD MANAGEMENT] [ShowInterstitialAd] Max interstitial count for this day is reached. Ads "
                             "played: 0 / MaxInterstitials: 0"));
    EXPECT_EQ(run.ads->GamesPlayedSinceLastInterstitial(), 1);
    EXPECT_TRUE(run.adapter->Calls("ShowInterstitialAd").empty());

    // The rules pass and an interstitial is loaded.
    run.Remote({});
    run.adapter->interstitialReady = true;
    EXPECT_TRUE(run.ads->InterstitialAdReadyToShow());
    EXPECT_TRUE(run.ads->ShowInterstitialAd());
    EXPECT_EQ(run.ads->GamesPlayedSinceLastInterstitial(), 0);
    EXPECT_EQ(run.adapter->Calls("ShowInterstitialAd"), Strings{"ShowInterstitialAd Default"});
    // Each attempt to show leaves exactly one event. InterstitialAdReadyToShow was called in
    // between and raises none.
    EXPECT_EQ(events,
              (Strings{"Rejected Default interstitial-unit adProviderNotReady",
                       "Rejected Default interstitial-unit dailyMaxInterstitialCount reached. interstitialCount: 0",
                       "Triggered Default interstitial-unit"}));
}

TEST_F(AdModule, AfterResumeAndInsteadOfRewardedPassTheRulesAndDependOnlyOnTheProvider) {
    // Both values would block an ordinary interstitial: no ads are allowed per day, and progress
    // is still below 1. The Default check further down confirms that they apply.
    AdRun run(*this, {{"maxInterstitialsPerDay", int64_t{0}}, {"skipInterstitialBelowProgress", 1.0}});
    Strings events;
    run.ads->SubscribeInterstitialAdRejected([&](auto& c, auto&, auto& r) { events.push_back(c + " " + r); });
    run.ads->SubscribeInterstitialAdTriggered([&](auto& c, auto&) { events.push_back(c + " Triggered"); });
    EXPECT_FALSE(run.ads->InterstitialAdReadyToShow(InterstitialAdContext::Default));
    for (auto context : {InterstitialAdContext::AfterResume, InterstitialAdContext::InsteadOfRewarded}) {
        // Reset for each context because the previous round leaves it true, and the first half of
        // the round needs an empty provider.
        run.adapter->interstitialReady = false;
        EXPECT_EQ(run.Check(context), "pass");
        EXPECT_FALSE(run.ads->InterstitialAdReadyToShow(context));
        EXPECT_FALSE(run.ads->ShowInterstitialAd(context));
        run.adapter->interstitialReady = true;
        EXPECT_TRUE(run.ads->InterstitialAdReadyToShow(context));
        EXPECT_TRUE(run.ads->ShowInterstitialAd(context));
    }
    // One rejection and one trigger for each context. The failed readiness check for Default is
    // not listed, as asking alone raises no event.
    EXPECT_EQ(events, (Strings{"AfterResume adProviderNotReady", "AfterResume Triggered",
                               "InsteadOfRewarded adProviderNotReady", "InsteadOfRewarded Triggered"}));
    EXPECT_EQ(run.adapter->Calls("ShowInterstitialAd"),
              (Strings{"ShowInterstitialAd AfterResume", "ShowInterstitialAd InsteadOfRewarded"}));
}

TEST_F(AdModule, TheRewardedContextIsCleanedOrFallsBackToDefault) {
    AdRun run(*this);
    run.adapter->rewardedReady = run.adapter->secondaryReady = true;
    struct Case {
        std::string given, shown;
        bool secondary, invalid;
    };
    // Hyphen, exclamation mark and space are removed and the underscore stays, so "Skip_Level 2"
    // becomes "Skip_Level2". The fallback and its message come only when nothing is left, as with
    // "---" or an empty text.
    for (auto c : {Case{"Extra-Coin!", "ExtraCoin", false, false}, Case{"Skip_Level 2", "Skip_Level2", true, false},
                   Case{"---", "default", false, true}, Case{"", "default", false, true}}) {
        run.adapter->calls.clear();
        log.Clear();
        run.ads->ShowRewardedAd(c.given, c.secondary);
        EXPECT_EQ(run.adapter->Calls("ShowRewardedAd"),
                  Strings{"ShowRewardedAd " + c.shown + " " + boolText(c.secondary)})
            << c.given;
        EXPECT_EQ(log.Contains("[AD MANAGEMENT] [ShowRewardedAd] Given context string is invalid. Should only have "
                               "alphanumeric characters, '-' or '_' in it. Fallback to \"default\"."),
                  c.invalid)
            << c.given;
    }
}

TEST_F(AdModule, WithoutARewardedAdTheInterstitialStandsInOnlyWhenAskedAndLoaded) {
    AdRun run(*this);
    int triggered = 0;
    run.ads->SubscribeInterstitialAdTriggered([&](auto&, auto&) { ++triggered; });
    run.Bus(GameEventType::OnLevelStarted, {"4"});
    run.adapter->interstitialReady = true;

    // Not asked for: nothing happens.
    EXPECT_FALSE(run.ads->RewardedAdReadyToShow(false));
    run.ads->ShowRewardedAd("ExtraCoin", false);
    EXPECT_TRUE(run.adapter->Calls("Show").empty());

    // From here on a loaded interstitial makes RewardedAdReadyToShow true, although the provider
    // still has no rewarded ad.
    run.Remote({{"showInterstitialInsteadOfRewarded", true}});
    EXPECT_TRUE(run.ads->RewardedAdReadyToShow(false));
    run.ads->ShowRewardedAd("ExtraCoin", false);
    EXPECT_EQ(run.adapter->Calls("Show"), Strings{"ShowInterstitialAd InsteadOfRewarded"});
    EXPECT_TRUE(log.Contains("[MOPUB AD PROVIDER] Showing Interstitial instead of Rewarded Ad"));
    EXPECT_EQ(triggered, 0);  // no rules, no event, the games count kept
    EXPECT_EQ(run.ads->GamesPlayedSinceLastInterstitial(), 1);

    run.adapter->calls.clear();
    run.adapter->interstitialReady = false;
    // The setting alone is not enough: without a loaded interstitial the answer is false again,
    // and showing reaches no ad at all.
    EXPECT_FALSE(run.ads->RewardedAdReadyToShow(false));
    run.ads->ShowRewardedAd("ExtraCoin", false);
    EXPECT_TRUE(run.adapter->Calls("Show").empty());
    EXPECT_TRUE(log.Contains("[MOPUB AD PROVIDER] Interstitial not ready to show instead of Rewarded Ad"));
}

TEST_F(AdModule, LevelHandlersParseTheirDataWithFallbacks) {
    AdRun run(*this);
    struct Case {
        GameEventType type;
        Strings data;
        int games;
        float progress;
    };
    // Start: a level id that does not parse counts as 2147483647; failure: a progress that does
    // not parse counts as 1; a pass always sets 1.
    for (auto c :
         {Case{GameEventType::OnLevelStarted, {"7"}, 1, 0}, Case{GameEventType::OnLevelStarted, {"seven"}, 2, 0},
          Case{GameEventType::OnLevelStarted, {}, 3, 0}, Case{GameEventType::OnLevelFailed, {"7", "0.25"}, 3, 0.25f},
          Case{GameEventType::OnLevelFailed, {"7", "a quarter"}, 3, 1},
          Case{GameEventType::OnLevelFailed, {"7", "0.5"}, 3, 0.5f},
          Case{GameEventType::OnLevelPassed, {"7", "0.1"}, 3, 1}}) {
        run.Bus(c.type, c.data);
        EXPECT_EQ(run.ads->GamesPlayedSinceLastInterstitial(), c.games);
        EXPECT_FLOAT_EQ(run.ads->CurrentProgressLevel(), c.progress);
    }
    // Three starts leave two entries: "seven" and the missing ID both count as 2147483647, which
    // is stored once.
    EXPECT_EQ(run.Statistics().uniqueLevelIds, (std::vector<int32_t>{7, std::numeric_limits<int32_t>::max()}));
    // An exact comparison of times, which needs the engine's clock to stand still between the last
    // failure and this line.
    EXPECT_EQ(run.ads->LastFailTime(), Engine::DateTime::Now());

    // A paid-out rewarded ad sets the watched flag until the next level start.
    run.ads->CallbackRewardedAdRewarded("InsteadOfRewarded", kUnit, false);
    EXPECT_TRUE(run.ads->CurrentRewardedWatchStatus());
    EXPECT_TRUE(log.Contains("[AD MANAGEMENT] Rewarded status setted by Interstitial Ad"));
    run.Bus(GameEventType::OnLevelStarted, {"8"});
    EXPECT_FALSE(run.ads->CurrentRewardedWatchStatus());
    log.Clear();
    run.ads->CallbackRewardedAdRewarded("ExtraCoin", "rewarded-unit", false);
    EXPECT_TRUE(run.ads->CurrentRewardedWatchStatus());
    EXPECT_FALSE(log.Contains("Rewarded status setted"));
}

TEST_F(AdModule, ASessionStartResetsStartPrioritiesThenImpressionCounts) {
    AdRun run(*this);
    auto& stats = run.Statistics();
    // Values other than -1 and 0, so that the reset is a visible change for each of the three ad
    // types.
    for (auto type : {AdType::BannerAd, AdType::RewardedAd, AdType::InterstitialAd}) {
        stats.SetPriority(type, 4);
        stats.SetAdImpressionCount(type, 9);
    }
    log.Clear();
    run.Bus(GameEventType::OnSessionStart, {"1.12.0", "1", "0", "True", "2"});
    // The whole list is compared, so the order counts: the three start priorities come before the
    // three impression counts, each in the order banner, rewarded, interstitial.
    EXPECT_EQ(
        log.Messages("[MOPUB_AD_DATA]"),
        (Strings{"[MOPUB_AD_DATA] Start Prio SET:BannerAd:-1", "[MOPUB_AD_DATA] Start Prio SET:RewardedAd:-1",
                 "[MOPUB_AD_DATA] Start Prio SET:InterstitialAd:-1", "[MOPUB_AD_DATA] Impression Count SET:BannerAd:0",
                 "[MOPUB_AD_DATA] Impression Count SET:RewardedAd:0",
                 "[MOPUB_AD_DATA] Impression Count SET:InterstitialAd:0"}));
    // Each change is saved.
    auto stored = Engine::PlayerPrefs::GetString("advertisement_data");
    EXPECT_NE(stored.find("\"rewardedPriority\":-1,\"interstitialPriority\":-1,\"bannerPriority\":-1"),
              std::string::npos);
    EXPECT_NE(
        stored.find("\"rewardedImpressionCount\":0,\"interstitialImpressionCount\":0,\"bannerImpressionCount\":0"),
        std::string::npos);
}

TEST_F(AdModule, TheDataModuleSavesOnTriggeredAndCountsOnDismissed) {
    AdRun run(*this);
    run.adapter->interstitialReady = true;
    // Showing raises Triggered but must not count the ad yet. The scripted provider does not
    // report a dismissal by itself, so the test raises it next, and only then do the session and
    // day counts become 1.
    ASSERT_TRUE(run.ads->ShowInterstitialAd());
    EXPECT_EQ(run.Tracking().InterstitialCountForCurrentSession(), 0);
    run.ads->CallbackInterstitialAdDismissed("Default", kUnit);
    EXPECT_EQ(run.Tracking().InterstitialCountForCurrentSession(), 1);
    EXPECT_EQ(run.Tracking().InterstitialCountForCurrentDay(), 1);
}

TEST_F(AdModule, ThePlayerModelsHearTheAdEvents) {
    using Zelto::Modules::Data::AdvertisementData;
    AdRun run(*this);
    auto& ads = *run.ads;
    // Each event is raised directly on the hub, without a show and without the provider, so the
    // counts below depend on the listeners alone. No click is raised for the rewarded ad, so its
    // count must stay 0; the banner counts as seen without any Triggered event.
    ads.CallbackInterstitialAdRequested("Default", kUnit, "keywords");
    ads.CallbackInterstitialAdLoaded("Default", kUnit);
    ads.CallbackInterstitialAdTriggered("Default", kUnit);
    ads.CallbackInterstitialAdClicked("Default", kUnit);
    ads.CallbackRewardedAdRequested("rewarded-unit", "keywords");
    ads.CallbackRewardedAdLoaded("rewarded-unit");
    ads.CallbackRewardedAdTriggered("ExtraCoin", "rewarded-unit");
    ads.CallbackBannerAdRequested("banner-unit", true, "keywords");
    ads.CallbackBannerAdLoaded("banner-unit", true);
    ads.CallbackBannerAdClicked(true, "banner-unit");
    EXPECT_EQ(AdvertisementData::InterstitialSeen(), 1);
    EXPECT_EQ(AdvertisementData::InterstitialClicked(), 1);
    EXPECT_EQ(AdvertisementData::RewardedSeen(), 1);
    EXPECT_EQ(AdvertisementData::RewardedClicked(), 0);
    EXPECT_EQ(AdvertisementData::BannerSeen(), 1);
    EXPECT_EQ(AdvertisementData::BannerClicked(), 1);
}

TEST_F(AdModule, OperationsBeforeInitializeOrCompletionRefuseWithoutCrashing) {
    AdRun run(*this);
    // A second manager beside the one of the running framework. It has no settings and no
    // provider, so each call below has to stop before using either.
    AdManager fresh;  // never initialized
    EXPECT_FALSE(fresh.ShowInterstitialAd());
    EXPECT_FALSE(fresh.InterstitialAdReadyToShow());
    EXPECT_FALSE(fresh.RewardedAdReadyToShow(false));
    fresh.ShowRewardedAd("ExtraCoin", false);
    fresh.ShowBannerAd(BannerPosition::TopLeft, MaxAdSize::Width300Height50);
    fresh.HideBannerAd();
    fresh.DispatchAdProviderEvent(AdProviderEventType::OnAdjustUserIDReadyToSet, {"id"});
    // Without a provider to ask, the answer is Unknown, neither yes nor no.
    EXPECT_EQ(fresh.IsConsentApplicable(), ConsentApplicability::Unknown);
    EXPECT_EQ(fresh.AdConfiguration(), nullptr);
    EXPECT_TRUE(
        log.Contains("[AD MANAGEMENT] [ShowInterstitialAd] The ad module has not completed its initialization"));
    EXPECT_TRUE(log.Contains("[AD MANAGEMENT] The ad module is not initialized yet: unable to show rewarded ad."));
    EXPECT_TRUE(log.Contains("[AD MANAGEMENT] The ad module is not initialized yet: unable to show banner ad."));
    // Its events work from construction.
    int called = 0;
    // Subscribing needs no initialization, so other modules may register with the manager before
    // it is started.
    fresh.SubscribeInterstitialAdLoaded([&](auto&, auto&) { ++called; });
    fresh.CallbackInterstitialAdLoaded("Default", kUnit);
    EXPECT_EQ(called, 1);
}

TEST_F(AdModule, TheSettingsFileFillsTheAdSettings) {
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    std::string why;
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(
        R"({"advertisement-module": {"interstitialAdID": "i", "secondaryRewardedAdID": "r2", "_amazonApiKey": "k"}})",
        setup, &why))
        << why;
    std::shared_ptr<AdSettings> settings;
    // The installers are held through a base type, so the one for ads is found by a cast that
    // gives null for the others.
    for (auto& i : setup.installers)
        if (auto ad = std::dynamic_pointer_cast<AdSettingsInstaller>(i)) settings = ad->settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetInterstitialAdID(), "i");
    EXPECT_EQ(settings->GetSecondaryRewardedAdID(), "r2");
    EXPECT_EQ(settings->GetAmazonApiKey(), "k");
    // Member names are matched exactly: "interstitialAdId" differs from the accepted name only in
    // its last letter and is refused as unknown instead of being ignored.
    EXPECT_FALSE(
        Zelto::Common::ApplyFrameworkSettings(R"({"advertisement-module": {"interstitialAdId": "i"}})", setup, &why));
    EXPECT_EQ(why, "member 'advertisement-module': unknown member 'interstitialAdId'");
}
