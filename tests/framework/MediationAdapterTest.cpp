// The mediation adapter in a running framework, against the local mediation and header-bidding
// services: loading with its delays and back-off, the shows and their events, impressions, the
// keywords and the banner.
#include "tests/framework/FrameworkTestSupport.h"

#include "ads/module/AdManager.h"
#include "ads/module/MopubAdProviderAdapter.h"
#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/attribution/IAttributionManager.h"
#include "framework/core/modules/consent/IConsentManager.h"
#include "framework/core/modules/data/DataManager.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

using namespace Zelto::Modules::Advertisement;
using AdType = Zelto::Modules::Data::AdvertisementData::AdType;
using Strings = std::vector<std::string>;
using Sdk::Mediation::AdUnitScript;

namespace {

// The scripts, the recorded calls and the event texts are all keyed by these unit ids. The two
// rewarded units stay separate: a show or readiness check with `true` concerns `unit-rw2`, with
// `false` `unit-rw`.
constexpr char kInterstitial[] = "unit-int", kRewarded[] = "unit-rw", kSecondary[] = "unit-rw2", kBanner[] = "unit-bn";

// The four loading delays are 0 so that the first requests leave at once and the waits measured
// below are the back-off alone. The interstitial threshold of 1 is what the tests on too many ads
// count against.
constexpr char kDeclared[] = R"({"ab-testing-module": {
  "abtestingAdapter": "FirebaseABTestingAdapter",
  "_defaultBoolVariants": [{"variantKey": "useBannerAutorefresh", "defaultValue": false}],
  "_defaultFloatVariants": [{"variantKey": "bannerRefreshInterval", "defaultValue": 10}],
  "_defaultStringVariants": [
    {"variantKey": "mlAdToleratorTrue", "defaultValue": "{}"},
    {"variantKey": "mlAdToleratorFalse", "defaultValue": "{}"}],
  "_defaultIntVariants": [
    {"variantKey": "secondsBeforeLoadingFirstInterstitial", "defaultValue": 0},
    {"variantKey": "secondsBeforeLoadingFirstRewarded", "defaultValue": 0},
    {"variantKey": "secondsBeforeLoadingNextInterstitial", "defaultValue": 0},
    {"variantKey": "secondsBeforeLoadingNextRewarded", "defaultValue": 0},
    {"variantKey": "tooManyAdCountInterstitialAd", "defaultValue": 1}]
}})";

// Ad settings that keep the adapter they make.
struct KeptAdapterSettings : AdSettings {
    // Mutable because GetAdapter is const. It is null until the framework asks for its adapter,
    // and each further call replaces it, so after a second Start it is the new run's adapter.
    mutable std::shared_ptr<MopubAdProviderAdapter> made;
    std::shared_ptr<IAdProviderAdapter> GetAdapter() const override {
        made = std::make_shared<MopubAdProviderAdapter>();
        return made;
    }
};

// Fixture that runs the whole framework on a simulated runtime. A test scripts the services first,
// then calls Start, lets time pass with RunFor, and compares the recorded calls, the log and the
// ad events. Scripts for the first load must be set before Start, since that load can be requested
// during the start itself.
struct Mediation : ::testing::Test, FrameworkTest::Services {
    Engine::LogCapture log;
    std::shared_ptr<KeptAdapterSettings> settings = std::make_shared<KeptAdapterSettings>();
    std::unique_ptr<Engine::Runtime> rt;
    Zelto::Common::ZeltoGameManager* root = nullptr;
    TestSupport::EventLog seen;  // the ad events, one text each, in order

    Mediation() {
        settings->interstitialAdID = kInterstitial;
        settings->rewardedAdID = kRewarded;
        settings->secondaryRewardedAdID = kSecondary;
        settings->bannerAdID = kBanner;
        settings->_amazonBannerId = "slot-bn";
        settings->_amazonInterstitialId = "slot-int";
    }
    // The handlers made in subscribe write to `seen` through this fixture, so the runtime quits
    // and the workers are joined here, while every member still exists. `rt` is null when a test
    // has already reset it, as the looping tests do.
    ~Mediation() override {
        if (rt) rt->Quit();
        mediation->JoinWorkers();
        headerBidding->JoinWorkers();
    }

    // Starts the framework; bidding: with the header-bidding key; started: waits for the start.
    void Start(bool bidding = false, bool abTesting = true, bool waitStarted = true) {
        // The new runtime is built before the assignment destroys an old one. Tests that start
        // twice therefore quit and reset `rt` first, so that two runtimes do not exist together.
        rt = std::make_unique<Engine::Runtime>();
        auto config = std::make_shared<Zelto::Common::ZeltoGlobalConfig>();
        config->advertisementEnabled = true;
        config->abTestingEnabled = abTesting;
        auto setup = Zelto::Common::DefaultFrameworkSetup(config);
        std::string why;
        EXPECT_TRUE(Zelto::Common::ApplyFrameworkSettings(kDeclared, setup, &why)) << why;
        // The key stays in `settings`, so later starts in the same test have it too.
        if (bidding) settings->_amazonApiKey = "bidding-key";
        // The ad installer gets the fixture's settings, which give access to the adapter. Its
        // initialization step is copied over first, so the ad module keeps its place in the start
        // order. This has to happen before the game manager is created from the setup.
        for (auto& i : setup.installers)
            if (auto ad = std::dynamic_pointer_cast<AdSettingsInstaller>(i)) {
                settings->_moduleInitializationStep = ad->settings->_moduleInitializationStep;
                ad->settings = settings;
            }
        root = Zelto::Common::CreateZeltoGameManager(setup);
        // Tests that hold back the consent or the SDK's initialization pass false and get five
        // frames instead of waiting for a complete start. A failed assertion returns from Start
        // only, not from the test, and leaves the events unsubscribed.
        if (waitStarted) ASSERT_TRUE(rt->RunUntil([&] { return root->Started(); }, 5));
        else rt->RunFrames(5);
        // Events raised during the start, before this point, are not in `seen`.
        subscribe();
    }
    // Valid only after Start, once the framework has called GetAdapter.
    MopubAdProviderAdapter& adapter() { return *settings->made; }
    IAdManager& ads() { return *root->AdManager(); }
    Zelto::Modules::Data::AdvertisementData& statistics() { return *root->DataManager()->GetAdData()->Data(); }
    // Lets the time pass, then waits for the services' worker threads and runs three more frames,
    // so that answers they handed over late are handled before the test looks. The time that
    // passes is thus slightly longer than asked for.
    void RunFor(double seconds) {
        rt->RunFor(seconds);
        mediation->JoinWorkers();
        headerBidding->JoinWorkers();
        rt->RunFrames(3);
    }
    // Keeps the recorded order. Searching backwards from position 0 can match only at the start,
    // so this is a prefix test: "Request" finds the requests of all ad kinds, "RequestBanner" just
    // the banner's.
    Strings Calls(const std::string& prefix) const {
        Strings out;
        for (auto& c : mediation->Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // One outcome is used up per request, in order. Requests beyond the list get the script's
    // `otherwise` outcome, which fills unless a test changes it; the tests rely on this for
    // retries that succeed.
    static AdUnitScript Script(const std::vector<bool>& fills) {
        AdUnitScript s;
        for (bool f : fills) s.outcomes.push_back({f, "No fill"});
        return s;
    }

    void subscribe() {
        auto& a = ads();
        // Handlers take `b` by copy because they outlive this function, while `b` is a local. The
        // plain reference captures reach only `seen`, through the fixture.
        auto b = [](bool v) { return std::string(v ? "true" : "false"); };
        a.SubscribeInterstitialAdLoaded([&](auto& c, auto& u) { seen.add("int Loaded " + c + " " + u); });
        a.SubscribeInterstitialAdFailed(
            [&](auto& c, auto& u, auto& e) { seen.add("int Failed " + c + " " + u + " " + e); });
        a.SubscribeInterstitialAdDismissed([&](auto& c, auto& u) { seen.add("int Dismissed " + c + " " + u); });
        a.SubscribeInterstitialAdFinished([&](auto& c, auto& u) { seen.add("int Finished " + c + " " + u); });
        a.SubscribeInterstitialAdExpired([&](auto& c, auto& u) { seen.add("int Expired " + c + " " + u); });
        a.SubscribeInterstitialAdImpression([&](auto& c, auto& n, auto& p, double r, auto& u, int prio) {
            seen.add("int Impression " + c + " " + n + " " + p + " " + std::to_string(r) + " " + u + " " +
                     std::to_string(prio));
        });
        a.SubscribeRewardedAdTriggered([&](auto& c, auto& u) { seen.add("rw Triggered " + c + " " + u); });
        a.SubscribeRewardedAdLoaded([&](auto& u) { seen.add("rw Loaded " + u); });
        a.SubscribeRewardedAdFailed([&](auto& u, auto& e) { seen.add("rw Failed " + u + " " + e); });
        a.SubscribeRewardedAdRewarded(
            [&, b](auto& c, auto& u, bool s) { seen.add("rw Rewarded " + c + " " + u + " " + b(s)); });
        a.SubscribeRewardedAdDismissed(
            [&, b](auto& c, auto& u, bool s) { seen.add("rw Dismissed " + c + " " + u + " " + b(s)); });
        a.SubscribeRewardedAdFinished(
            [&, b](auto& c, auto& u, bool s) { seen.add("rw Finished " + c + " " + u + " " + b(s)); });
        a.SubscribeRewardedAdExpired([&](auto& u) { seen.add("rw Expired " + u); });
        a.SubscribeRewardedAdImpression([&](auto& c, auto& n, auto& p, double r, auto& u, int prio) {
            seen.add("rw Impression " + c + " " + n + " " + p + " " + std::to_string(r) + " " + u + " " +
                     std::to_string(prio));
        });
        a.SubscribeBannerAdLoaded([&, b](auto& u, bool ar) { seen.add("bn Loaded " + u + " " + b(ar)); });
        a.SubscribeBannerAdFailed(
            [&, b](auto& u, auto& e, bool ar) { seen.add("bn Failed " + u + " " + e + " " + b(ar)); });
        a.SubscribeBannerVisibilityChanged([&, b](bool v) { seen.add("bn Visible " + b(v)); });
        a.SubscribeInterstitialAdRequested([&](auto&, auto& u, auto& k) { seen.add("int Requested " + u + " " + k); });
    }
    // Empties the whole event log, including the events that do not match. A second call sees only
    // what happened since, so a test that needs two kinds of events from one period has to filter
    // a single take() itself.
    Strings Only(const std::string& prefix) {
        Strings out;
        for (auto& e : seen.take())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
};

// Relies on the keywords being the last part of the call and free of spaces. Without any space,
// npos + 1 wraps to 0 and the whole text is returned.
std::string keywordsOf(const std::string& call) { return call.substr(call.rfind(' ') + 1); }

}  // namespace

TEST(MediationKeywords, BackOffAndPairText) {
    // The wait is 4 s doubled for each earlier failure and capped at 64 s, which is reached at 4
    // failures. The count 40 checks that the cap also holds where 4 * 2^40 would no longer fit an
    // int.
    EXPECT_EQ((std::vector<int>{4, 8, 16, 32, 64, 64, 64}),
              (std::vector<int>{MopubAdProviderAdapter::BackOffSeconds(0), MopubAdProviderAdapter::BackOffSeconds(1),
                                MopubAdProviderAdapter::BackOffSeconds(2), MopubAdProviderAdapter::BackOffSeconds(3),
                                MopubAdProviderAdapter::BackOffSeconds(4), MopubAdProviderAdapter::BackOffSeconds(5),
                                MopubAdProviderAdapter::BackOffSeconds(40)}));
    std::string k;
    MopubAdProviderAdapter::AddKeyword(k, "a", "1");
    // A comma separates pairs and a colon separates key from value, so both are replaced by
    // underscores inside a value. The first pair gets no leading comma.
    MopubAdProviderAdapter::AddKeyword(k, "last_network_banner", "Net,work:x");  // cannot add or split pairs
    EXPECT_EQ(k, "a:1,last_network_banner:Net_work_x");
}

TEST_F(Mediation, InterstitialFailuresBackOffUntilALoadResetsTheWait) {
    auto script = Script({false, false, false, false, false, false, true, false});
    // The six waits add up to 4 + 8 + 16 + 32 + 64 + 64 = 188 s. The seventh request loads,
    // expires near 218 s, and the eighth fails and is retried 4 s later, near 222 s. That ninth ad
    // would expire near 252 s, so it is still ready when the 240 s end.
    script.expirySeconds = 30;  // the loaded ad expires and is asked for again
    mediation->Script(kInterstitial, script);
    Start();
    RunFor(240);
    // The seventh wait is 4 s again and not 64 s: the one successful load has reset the failure
    // count.
    EXPECT_EQ(log.Messages("- interstitial ad request in"),
              (Strings{"[MOPUB AD PROVIDER] - interstitial ad request in 4 seconds",
                       "[MOPUB AD PROVIDER] - interstitial ad request in 8 seconds",
                       "[MOPUB AD PROVIDER] - interstitial ad request in 16 seconds",
                       "[MOPUB AD PROVIDER] - interstitial ad request in 32 seconds",
                       "[MOPUB AD PROVIDER] - interstitial ad request in 64 seconds",
                       "[MOPUB AD PROVIDER] - interstitial ad request in 64 seconds",
                       "[MOPUB AD PROVIDER] - interstitial ad request in 4 seconds"}));
    EXPECT_EQ(Calls("RequestInterstitialAd").size(), 9u);  // 6 failed, 1 loaded, 1 failed, its retry
    EXPECT_TRUE(adapter().InterstitialAdReadyToShow());
    EXPECT_TRUE(statistics().GetLastAdRequestStatus(AdType::InterstitialAd));
    EXPECT_EQ(Only("int Failed").size(), 7u);
}

TEST_F(Mediation, AnExpiredInterstitialIsAskedForAtOnceAndAFailureIsStored) {
    AdUnitScript s = Script({true, false});
    // The first look, at 2 s, comes before the expiry and the second, at about 4 s, after it. The
    // failed second request would be retried near 7 s, so exactly two requests are expected.
    s.expirySeconds = 3;
    mediation->Script(kInterstitial, s);
    Start();
    RunFor(2);
    EXPECT_EQ(Only("int Loaded"), Strings{"int Loaded Default unit-int"});
    RunFor(2);
    EXPECT_EQ(Calls("RequestInterstitialAd").size(), 2u);  // after the expiry, at once
    EXPECT_TRUE(log.Contains("OnInterstitialVideoExpired(Dismissed) adUnitID: unit-int"));
    EXPECT_FALSE(statistics().GetLastAdRequestStatus(AdType::InterstitialAd));
    EXPECT_EQ(log.Messages("- interstitial ad request in"),
              Strings{"[MOPUB AD PROVIDER] - interstitial ad request in 4 seconds"});
}

TEST_F(Mediation, TheRewardedUnitsShareTheirFailureCount) {
    mediation->Script(kRewarded, Script({false, true, false}));
    AdUnitScript later = Script({false});
    // The second of delay fixes the order of the failures. The primary unit fails first and waits
    // 4 s; the secondary fails at about 1 s, finds the count already raised and waits 8 s.
    later.latencySeconds = 1;  // answers after the primary unit
    mediation->Script(kSecondary, later);
    Start();
    RunFor(2);
    EXPECT_EQ(log.Messages("- retry ad request in"), (Strings{"[MOPUB AD PROVIDER] - retry ad request in 4 seconds",
                                                              "[MOPUB AD PROVIDER] - retry ad request in 8 seconds"}));
    RunFor(6);  // the primary unit loads, resetting the count for both
    EXPECT_TRUE(adapter().RewardedAdReadyToShow(false));
    // The secondary unit's retry leaves near 9 s and is answered a second later, well within the
    // 14 s run so far. Its wait was fixed when it failed, so the primary unit's reset in between
    // does not shorten it.
    RunFor(6);  // the secondary unit's retry loads
    EXPECT_TRUE(adapter().RewardedAdReadyToShow(true));
    EXPECT_EQ(log.Count("- retry ad request in"), 2);
    auto requests = Calls("RequestRewardedVideo");
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests[0].find(" 99999,99999"), std::string::npos);  // no location
}

TEST_F(Mediation, ANewPlayersKeywordsAndABidAppendedAfterThem) {
    // The first request comes at the start's consent, before the bidder has started; its retry bids.
    mediation->Script(kInterstitial, Script({false}));
    // The bid's keywords are expected at the very end of the retry's keywords, behind the
    // adapter's own.
    headerBidding->Script("slot-int", {{true, "hb_pb:1.20"}});
    Start(true);
    RunFor(6);
    auto requests = Calls("RequestInterstitialAd");
    ASSERT_EQ(requests.size(), 2u);
    // With no request made yet, the last request status reads True. After the failure it reads
    // False, which, besides the appended bid, is the only difference in the second request.
    std::string own = "start_priority_interstitial:default,last_network_interstitial:default,"
                      "approx_last_price_interstitial:default,app_version:" +
                      Engine::Device::applicationVersion() +
                      ",sdk_version:1.12.0,seen_too_many_ads_interstitial:False,last_request_status_interstitial:True,"
                      "ctr:default,idfa:False";
    EXPECT_EQ(keywordsOf(requests[0]), own);
    EXPECT_EQ(keywordsOf(requests[1]),
              "start_priority_interstitial:default,last_network_interstitial:default,"
              "approx_last_price_interstitial:default,app_version:" +
                  Engine::Device::applicationVersion() +
                  ",sdk_version:1.12.0,seen_too_many_ads_interstitial:False,last_request_status_interstitial:False,"
                  "ctr:default,idfa:False,hb_pb:1.20");
    // Just one bid for two requests: the first went out without waiting for the bidder.
    EXPECT_EQ(headerBidding->Bids(), Strings{"interstitial slot-int"});
}

TEST_F(Mediation, ABidInFlightCountsAsLoading) {
    mediation->Script(kInterstitial, Script({false}));
    Start(true);
    RunFor(1);  // the first load fails; its retry waits 4 s
    // Only the difference counts, so bids made during the start do not matter.
    int bids = static_cast<int>(headerBidding->Bids().size());
    RunFor(4.2);
    // The retry's bid is under way or answered; asking again starts neither a bid nor a request.
    adapter().RequestInterstitialAd(0, false);
    adapter().RequestInterstitialAd(0, false);
    RunFor(1);
    EXPECT_EQ(static_cast<int>(headerBidding->Bids().size()), bids + 1);
    EXPECT_EQ(Calls("RequestInterstitialAd").size(), 2u);
}

TEST_F(Mediation, WithABTestingOffEveryLoadIsAtOnceAndNoThresholdApplies) {
    Start(false, false);
    // Five impressions would exceed the declared threshold of 1, but with the A/B testing module
    // disabled that value is not applied and the keyword stays False.
    statistics().SetAdImpressionCount(AdType::InterstitialAd, 5);  // above the declared threshold 1
    EXPECT_EQ(log.Count("delaying loading"), 0);
    EXPECT_NE(adapter().BuildKeywords(AdType::InterstitialAd).find("seen_too_many_ads_interstitial:False"),
              std::string::npos);
}

TEST_F(Mediation, TooManyAdsWithABTestingOn) {
    Start();
    // The keywords are built from the statistics at the moment of the call, so changing the count
    // is enough and no new load is needed. 2 > 1 gives True, while 1 > 1 below gives False.
    statistics().SetAdImpressionCount(AdType::InterstitialAd, 2);
    EXPECT_NE(adapter().BuildKeywords(AdType::InterstitialAd).find("seen_too_many_ads_interstitial:True"),
              std::string::npos);
    statistics().SetAdImpressionCount(AdType::InterstitialAd, 1);  // not strictly above
    EXPECT_NE(adapter().BuildKeywords(AdType::InterstitialAd).find("seen_too_many_ads_interstitial:False"),
              std::string::npos);
}

TEST_F(Mediation, AnInterstitialInsteadOfRewardedIsPaidOnDismissal) {
    Start();
    RunFor(1);
    seen.take();
    adapter().ShowInterstitialAd(InterstitialAdContext::InsteadOfRewarded);
    RunFor(6);
    Strings order;
    // Filtered by hand from one take(), because the order between interstitial and rewarded events
    // is what is checked. Calling Only twice would lose the second kind.
    for (auto& e : seen.take())
        if (e.rfind("int Dismissed", 0) == 0 || e.rfind("int Finished", 0) == 0 || e.rfind("rw Rewarded", 0) == 0)
            order.push_back(e);
    // The reward comes last, after the interstitial has finished, and carries the interstitial's
    // unit id rather than a rewarded one.
    EXPECT_EQ(order, (Strings{"int Dismissed InsteadOfRewarded unit-int", "int Finished InsteadOfRewarded unit-int",
                              "rw Rewarded InsteadOfRewarded unit-int false"}));
    EXPECT_EQ(Calls("RequestInterstitialAd").size(), 2u);  // the next one, after the dismissal
}

TEST_F(Mediation, RewardedShowsEndInTheirEvents) {
    AdUnitScript s;
    s.showSeconds = 2;
    mediation->Script(kRewarded, s);
    Start();
    RunFor(1);

    struct Case {
        const char* name;
        std::function<void()> during;  // while the ad is on screen
        Strings events;
    };
    // Both cases end with a newly loaded ad, which is what the next show uses, so their order and
    // the final load matter. An ad closed early differs only in the absent Rewarded event.
    std::vector<Case> cases = {
        {"watched to its end",
         [] {},
         {"rw Triggered level unit-rw", "rw Rewarded level unit-rw false", "rw Dismissed level unit-rw false",
          "rw Finished level unit-rw false", "rw Loaded unit-rw"}},
        {"closed early",
         [&] { mediation->CloseShownAd(); },
         {"rw Triggered level unit-rw", "rw Dismissed level unit-rw false", "rw Finished level unit-rw false",
          "rw Loaded unit-rw"}},
    };
    for (auto& c : cases) {
        seen.take();
        adapter().ShowRewardedAd("level", false);
        // A few frames bring the ad on screen, and the check below confirms it before `during`
        // acts. The 3 s afterwards cover the 2 s show and the loading of the next ad.
        rt->RunFrames(5);
        ASSERT_TRUE(mediation->CurrentShownAd().has_value()) << c.name;
        c.during();
        RunFor(3);
        Strings got;
        // Impressions have their own tests and are left out here.
        for (auto& e : seen.take())
            if (e.rfind("rw ", 0) == 0 && e.find("Impression") == std::string::npos) got.push_back(e);
        EXPECT_EQ(got, c.events) << c.name;
    }

    // Failing to play ends the show and asks for the next ad.
    AdUnitScript broken;
    broken.playError = "decoder";
    mediation->Script(kRewarded, broken);
    RunFor(1);
    seen.take();
    adapter().ShowRewardedAd("level", false);
    RunFor(1);
    // An ad that cannot be played gives neither a reward nor a dismissal, but it still finishes,
    // so that whoever waits for the end of the show is not left hanging.
    EXPECT_EQ(Only("rw "),
              (Strings{"rw Triggered level unit-rw", "rw Finished level unit-rw false", "rw Loaded unit-rw"}));
    EXPECT_TRUE(log.Contains("OnRewardedVideoFailedToPlay(failed) adUnitID: unit-rw, error: decoder"));
}

TEST_F(Mediation, ARewardedShowWithNothingLoadedRaisesNothing) {
    AdUnitScript empty;
    // With no outcomes listed, every request for the secondary unit fails. The primary unit still
    // fills, so the test also shows that a loaded primary ad does not stand in for a missing
    // secondary one.
    empty.otherwise.fill = false;
    mediation->Script(kSecondary, empty);
    Start();
    RunFor(1);
    seen.take();
    adapter().ShowRewardedAd("shop", true);
    EXPECT_TRUE(Only("rw Triggered").empty());
    EXPECT_TRUE(log.Contains("[MOPUB AD PROVIDER] Rewarded Ad is not ready"));
    EXPECT_TRUE(Calls("ShowRewardedVideo").empty());
}

TEST_F(Mediation, AnExpiredRewardedVideoCarriesItsUnitAndIsAskedForAgain) {
    AdUnitScript s;
    s.expirySeconds = 2;
    // The ad loads, expires at about 2 s, and the request that follows fails. The retry 4 s later
    // falls outside the 3 s run, so no further events appear.
    s.outcomes = {{true, ""}, {false, "No fill"}};
    mediation->Script(kRewarded, s);
    Start();
    RunFor(3);
    // The double space in the Finished texts is an empty context: no show was under way. Both the
    // expiry and the failed load raise Finished for the unit.
    EXPECT_EQ(Only("rw "),
              (Strings{"rw Loaded unit-rw", "rw Loaded unit-rw2", "rw Expired unit-rw", "rw Finished  unit-rw false",
                       "rw Failed unit-rw No fill", "rw Finished  unit-rw false"}));
}

TEST_F(Mediation, ImpressionsReachAttributionAndTheirUnitsEvents) {
    AdUnitScript market;
    // This impression has two names with separate uses: the event below carries "marketplace",
    // while the attribution data carries "NetA". The placement text is built from group and
    // priority, "grp" and 3 giving "grp_p3".
    market.impression = {"marketplace", "NetA", 0.5, 3, "grp", "{\"x\":1}"};
    mediation->Script(kInterstitial, market);
    AdUnitScript unnamed;
    unnamed.impression = {"", "", std::nullopt, std::nullopt, "g2", ""};
    mediation->Script(kRewarded, unnamed);
    AdUnitScript secondary;
    secondary.impression = {"", "NetC", 2.0, 7, "g3", ""};
    mediation->Script(kSecondary, secondary);
    Start();
    std::mutex mu;
    Strings dispatched;
    root->AttributionManager()->SubscribeImpressionDataEvent([&](const std::string& unit, const auto& data) {
        // The lock keeps the list intact whichever thread dispatches the impression data.
        std::lock_guard lock(mu);
        dispatched.push_back(unit + " " + data.NetworkName);
    });
    RunFor(1);
    seen.take();
    adapter().ShowInterstitialAd(InterstitialAdContext::Default);
    RunFor(6);
    adapter().ShowRewardedAd("coins", false);
    RunFor(6);
    // Taken after the primary unit's show has settled. Comparing the stored text as a whole
    // catches a change to any statistic, not just to those read one by one below.
    auto before = Engine::PlayerPrefs::GetString(Zelto::Modules::Data::AdvertisementData::StorageKey);
    adapter().ShowRewardedAd("coins", true);
    RunFor(6);

    EXPECT_EQ(Only("int Impression"), Strings{"int Impression Default marketplace grp_p3 0.500000 unit-int 3"});
    EXPECT_EQ(dispatched, (Strings{"unit-int NetA", "unit-rw ", "unit-rw2 NetC"}));
    // A missing network name is stored as "undefined" in the statistics, whereas attribution
    // receives it empty, as the "unit-rw " entry above shows.
    EXPECT_EQ(statistics().GetLastNetwork(AdType::RewardedAd), "undefined");
    EXPECT_EQ(statistics().GetAdImpressionCount(AdType::InterstitialAd), 1);
    // Stays at 1 although two rewarded ads were shown, since only the primary unit's impression is
    // counted.
    EXPECT_EQ(statistics().GetAdImpressionCount(AdType::RewardedAd), 1);
    EXPECT_EQ(statistics().GetPriorty(AdType::InterstitialAd), 3);
    // The secondary unit's impression changes no statistics.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Zelto::Modules::Data::AdvertisementData::StorageKey), before);
    EXPECT_TRUE(log.Contains("Impression data for adunit: unit-int \n{\"x\":1}"));
}

TEST_F(Mediation, RewardedImpressionsCarryTheShownContextAndAMissingPriorityLeavesThePlacementOpen) {
    AdUnitScript unnamed;
    unnamed.impression = {"", "", std::nullopt, std::nullopt, "g2", ""};
    mediation->Script(kRewarded, unnamed);
    Start();
    RunFor(1);
    seen.take();
    adapter().ShowRewardedAd("coins", false);
    RunFor(6);
    EXPECT_EQ(Only("rw Impression"), Strings{"rw Impression coins undefined g2_p 0.000000 unit-rw 0"});
}

TEST_F(Mediation, NothingLoadsBeforeConsentAndAnAnswerBeforeInitializationIsKept) {
    // Without a stored consent the framework has to wait for an answer, and with the
    // initialization held as well, the two conditions can be released separately: consent first,
    // then the SDK.
    Engine::PlayerPrefs::DeleteKey(ZeltoExternals::StorableData<ZeltoExternals::UserConsentData>::StorageKey());
    mediation->initScript.hold = true;
    Start(false, true, false);
    rt->RunFrames(120);
    EXPECT_TRUE(Calls("Request").empty());
    EXPECT_FALSE(adapter().ConsentHandled());
    EXPECT_FALSE(adapter().InterstitialAdReadyToShow());

    root->ConsentManager()->ApplyConsent(Zelto::Modules::Consent::ConsentChangeReason::UserInitiated, true, true, true);
    rt->RunFor(1);
    EXPECT_FALSE(adapter().IsAdapterReady());
    // Consent alone starts the loading. The ad counts as loaded, and the loading flag is cleared,
    // although the adapter is not ready yet.
    EXPECT_EQ(Only("int Loaded"), Strings{"int Loaded Default unit-int"});  // answered before initialization
    EXPECT_FALSE(adapter().InterstitialLoading());
    // A second application is not the first.
    root->ConsentManager()->ApplyConsent(Zelto::Modules::Consent::ConsentChangeReason::UserInitiated, true, true, true);
    EXPECT_EQ(log.Count("Requesting Loading of first interstitial"), 1);

    mediation->completions.ReleaseHeld();
    rt->RunFrames(3);
    EXPECT_TRUE(adapter().IsAdapterReady());
    // The plug-ins are loaded once the initialization completes, with one call per ad kind; the
    // two rewarded units share a call.
    EXPECT_EQ(Calls("Load"),
              (Strings{"LoadBannerPluginsForAdUnits unit-bn", "LoadInterstitialPluginsForAdUnits unit-int",
                       "LoadRewardedVideoPluginsForAdUnits unit-rw,unit-rw2"}));
}

TEST_F(Mediation, ABannerShownBeforeInitializationWaitsEverySecond) {
    mediation->initScript.hold = true;
    Start(false, true, false);
    ads().ShowBannerAd(BannerPosition::BottomCenter, MaxAdSize::Width320Height50);
    // The wait checks at once and then every second, at about 0, 1, 2 and 3 s, hence four messages
    // in 3.5 s.
    rt->RunFor(3.5);
    EXPECT_EQ(log.Count("Waiting for Mopub SDK to Initialize before requesting banner"), 4);
    EXPECT_TRUE(Calls("RequestBanner").empty());
    mediation->completions.ReleaseHeld();
    RunFor(4);  // one more second, then the wait for the bidder, then the request
    EXPECT_EQ(Calls("RequestBanner").size(), 1u);
    EXPECT_TRUE(mediation->BannerVisible(kBanner));
}

TEST_F(Mediation, BannerFailuresReportAndRetryOnlyWithAutoRefreshOff) {
    for (bool autoRefresh : {false, true}) {
        AdUnitScript failing;
        failing.otherwise = {false, "No fill"};
        mediation->Script(kBanner, failing);
        Start();
        // Set after Start, so it replaces the declared defaults for the run.
        adapter().SetBannerProperties(autoRefresh, 10);
        ads().ShowBannerAd(BannerPosition::BottomCenter, MaxAdSize::Width320Height50);
        RunFor(4);
        // The routine requests and refreshes: two answers.
        std::string ar = autoRefresh ? "true" : "false";
        Strings failure = {"bn Visible false", "bn Failed unit-bn No fill " + ar};
        // Each failed answer first reports the banner as hidden and then the failure, so two
        // answers make four events.
        EXPECT_EQ(Only("bn "), (Strings{failure[0], failure[1], failure[0], failure[1]})) << ar;
        RunFor(14);  // the refresh interval, then the routine's wait for the bidder
        // The earlier events were already taken, so this counts only the last 14 s. With
        // auto-refresh off, the adapter's routine runs again after its 10 s interval and fails
        // twice more; with it on, the adapter does not retry.
        EXPECT_EQ(Only("bn Failed").size(), autoRefresh ? 0u : 2u) << ar;
        EXPECT_FALSE(statistics().GetLastAdRequestStatus(AdType::BannerAd));
        rt->Quit();
        rt.reset();
    }
}

TEST_F(Mediation, RepeatedBannerBidsRefreshOncePerAnswer) {
    Start(true);
    adapter().SetBannerProperties(true, 5);
    ads().ShowBannerAd(BannerPosition::BottomCenter, MaxAdSize::Width320Height50);
    RunFor(3);
    EXPECT_EQ(Calls("RequestBanner").size(), 1u);
    // With the bidder in use, the mediation's own refresh is switched off even though auto-refresh
    // was set to true: the refreshes come from the bidder's answers instead.
    EXPECT_EQ(Calls("SetAutorefresh"), Strings{"SetAutorefresh unit-bn false"});
    for (int i = 0; i < 3; ++i) RunFor(5);  // the bidder bids again every 5 s
    auto bids = headerBidding->Bids().size();
    EXPECT_GE(bids, 3u);
    // The first answer leads to the request and every later one to a single refresh, so there is
    // one refresh fewer than bids. Handlers piling up on the reused bid request would raise this
    // number.
    EXPECT_EQ(Calls("RefreshBanner").size(), bids - 1);
    EXPECT_NE(keywordsOf(Calls("RefreshBanner").back()).find("hb_slot:slot-bn"), std::string::npos);
    EXPECT_EQ(headerBidding->RequestsCreated(), 1);
}

TEST_F(Mediation, TheFirstConsentSetsTheBiddersConsentByApplicability) {
    struct Case {
        std::optional<bool> applicable;
        bool ad;
        int cmpFlavor, consentStatus;
        const char* line;
    };
    for (const Case& c : {Case{true, false, 2, 2, "[APS] Amazon Consent:False"},
                          Case{std::nullopt, true, 0, 0, "[APS] Amazon Consent Applicability:"}}) {
        // ApplyConsent counts as the first consent only if none is stored, and the previous case
        // has stored one.
        Engine::PlayerPrefs::DeleteKey(ZeltoExternals::StorableData<ZeltoExternals::UserConsentData>::StorageKey());
        // A new bidder has no values left from the previous case. It must be installed before
        // Start so that the framework picks it up.
        headerBidding = std::make_shared<Sdk::HeaderBidding::LocalHeaderBiddingSdk>();
        Sdk::HeaderBidding::Default::Set(headerBidding);
        mediation->SetGDPRApplicable(c.applicable);
        log.Clear();
        Start(true, true, false);
        // The consent is applied only after the bidder has initialized, so the values read below
        // come from this call and not from a later start.
        ASSERT_TRUE(rt->RunUntil([&] { return headerBidding->IsInitialized(); }, 5)) << c.line;
        root->ConsentManager()->ApplyConsent(Zelto::Modules::Consent::ConsentChangeReason::UserInitiated, true, c.ad,
                                             true);
        EXPECT_EQ(headerBidding->Current().cmpFlavor, c.cmpFlavor) << c.line;
        EXPECT_EQ(headerBidding->Current().consentStatus, c.consentStatus) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        rt->Quit();
        rt.reset();
    }
}
