// The local mediation service's ad networks and the local header bidder.
#include "tests/engine/TestSupport.h"

#include "sdk/headerbidding/HeaderBiddingSdk.h"
#include "sdk/mediation/MediationSdk.h"

#include "engine/Json.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Sdk::Mediation::AdUnitScript;
using Strings = std::vector<std::string>;

namespace {

// Every callback of the service as a text, and the threads impressions came on.
struct Recorder : TestSupport::EventLog {
    // The handlers capture this, so the Recorder must stay at one address for as long as the
    // service can raise events.
    explicit Recorder(Sdk::Mediation::IMediationSdk& m) {
        m.OnInterstitialLoadedEvent.Add([this](auto& u) { add("int loaded " + u); });
        m.OnInterstitialFailedEvent.Add([this](auto& u, auto& e) { add("int failed " + u + " " + e); });
        m.OnInterstitialShownEvent.Add([this](auto& u) { add("int shown " + u); });
        m.OnInterstitialDismissedEvent.Add([this](auto& u) { add("int dismissed " + u); });
        m.OnInterstitialExpiredEvent.Add([this](auto& u) { add("int expired " + u); });
        m.OnRewardedVideoLoadedEvent.Add([this](auto& u) { add("rw loaded " + u); });
        m.OnRewardedVideoShownEvent.Add([this](auto& u) { add("rw shown " + u); });
        // The amount is cut to a whole number, so a reward of 1.0 is recorded as "1".
        m.OnRewardedVideoReceivedRewardEvent.Add([this](auto& u, auto& l, float a) {
            add("rw reward " + u + " " + l + " " + std::to_string(static_cast<int>(a)));
        });
        m.OnRewardedVideoClosedEvent.Add([this](auto& u) { add("rw closed " + u); });
        m.OnRewardedVideoFailedToPlayEvent.Add([this](auto& u, auto& e) { add("rw failedToPlay " + u + " " + e); });
        m.OnAdLoadedEvent.Add([this](auto& u, float) { add("bn loaded " + u); });
        // Impressions arrive on worker threads, so their order against the other callbacks is not
        // fixed. They go into a list of their own under mu instead of the event log, which the
        // tests compare in order.
        m.OnImpressionTrackedEventBg.Add([this](auto& u, auto& d) {
            std::lock_guard lock(mu);
            impressions.push_back(u + " " + d.NetworkName);
            // Sticky: one impression on the recording thread leaves the flag true, whatever comes
            // later.
            onMainThread = onMainThread || std::this_thread::get_id() == mainThread;
        });
    }
    Strings impressions;  // guarded by mu
    bool onMainThread = false;
    // Taken when the Recorder is built, which the fixture does on the thread that also runs the
    // test body.
    std::thread::id mainThread = std::this_thread::get_id();
};

// A local mediation service on a runtime, its callbacks recorded.
struct LocalAdNetworks : ::testing::Test {
    // Declared first, so the runtime exists before the service is built and is destroyed after it.
    Engine::Runtime rt;
    std::shared_ptr<Sdk::Mediation::LocalMediationSdk> sdk = std::make_shared<Sdk::Mediation::LocalMediationSdk>();
    Recorder rec{*sdk};
};

}  // namespace

// Time moves only through RunFor, so each check sits just before or just after a scripted moment.
TEST_F(LocalAdNetworks, EveryRequestAnswersOnceAfterItsLatencyAndALoadedAdExpires) {
    AdUnitScript s;
    s.latencySeconds = 1;
    s.expirySeconds = 5;
    // Requests use the outcomes up in order: the first fails with "timeout", the second fills.
    s.outcomes = {{false, "timeout"}, {true, ""}};
    sdk->Script("int", s);

    sdk->RequestInterstitialAd("int", "k:v", "");
    rt.RunFor(0.9);
    EXPECT_TRUE(rec.take().empty());
    // 0.9 + 0.2 = 1.1 s, just past the 1 s latency.
    rt.RunFor(0.2);
    EXPECT_EQ(rec.take(), Strings{"int failed int timeout"});
    EXPECT_FALSE(sdk->IsInterstitialReady("int"));
    sdk->RequestInterstitialAd("int", "k:v", "");
    sdk->RequestInterstitialAd("int", "k:v", "");  // each request answers: the unscripted one fills too
    rt.RunFor(1.1);
    EXPECT_EQ(rec.take(), (Strings{"int loaded int", "int loaded int"}));
    EXPECT_TRUE(sdk->IsInterstitialReady("int"));
    // The ads loaded about 1 s after their requests, so this run ends near 6.1 s, past 1 + 5. Two
    // loads give a single expiry text, as the expiry belongs to the unit's one ready ad.
    rt.RunFor(5);
    EXPECT_EQ(rec.take(), Strings{"int expired int"});
    EXPECT_FALSE(sdk->IsInterstitialReady("int"));
}

// The same unit is shown twice, once to its end and once closed early. Both shows count as an
// impression, but only the watched one earns the reward.
TEST_F(LocalAdNetworks, AShowAnswersShownAnImpressionOnAWorkerAndItsEnd) {
    AdUnitScript s;
    s.showSeconds = 3;
    s.impression.NetworkName = "NetX";
    sdk->Script("rw", s);

    struct Case {
        const char* name;
        bool closeEarly;
        Strings events;
    };
    for (const Case& c : {Case{"watched", false, {"rw shown rw", "rw reward rw coins 1", "rw closed rw"}},
                          Case{"closed early", true, {"rw shown rw", "rw closed rw"}}}) {
        sdk->RequestRewardedVideo("rw", {}, "", "", Sdk::Mediation::LatLongSentinel, Sdk::Mediation::LatLongSentinel,
                                  "");
        // No latency is scripted here, so one second has to cover the default one.
        rt.RunFor(1);
        ASSERT_TRUE(sdk->HasRewardedVideo("rw")) << c.name;
        // Drops the "rw loaded" text, so that the comparison below starts at the show.
        rec.take();
        sdk->ShowRewardedVideo("rw", "");
        auto shown = sdk->CurrentShownAd();
        ASSERT_TRUE(shown.has_value()) << c.name;
        EXPECT_EQ(shown->network, "NetX");
        EXPECT_TRUE(shown->rewarded);
        EXPECT_FALSE(sdk->HasRewardedVideo("rw"));  // a shown ad is used up
        rt.RunFor(1);
        // One of the 3 seconds has passed. The tolerance allows for the runtime advancing in
        // steps.
        EXPECT_NEAR(sdk->CurrentShownAd()->secondsLeft, 2, 0.1);
        if (c.closeEarly) sdk->CloseShownAd();
        // Brings the total to 4 s, past the 3 s show. For the ad closed early it proves that no
        // late reward or second close follows.
        rt.RunFor(3);
        EXPECT_EQ(rec.take(), c.events) << c.name;
        EXPECT_FALSE(sdk->CurrentShownAd().has_value());
    }
    // The impressions are read below without the lock, so the workers must have finished first.
    sdk->JoinWorkers();
    EXPECT_EQ(rec.impressions, (Strings{"rw NetX", "rw NetX"}));
    EXPECT_FALSE(rec.onMainThread);

    // The refusal is raised within the call itself: the text is there without another RunFor.
    sdk->ShowRewardedVideo("rw", "");  // nothing loaded
    EXPECT_EQ(rec.take(), Strings{"rw failedToPlay rw No ad loaded"});
}

TEST_F(LocalAdNetworks, ABannerRefreshesByItselfWhileAutoRefreshIsOn) {
    AdUnitScript s;
    s.bannerRefreshSeconds = 4;
    sdk->Script("bn", s);
    sdk->RequestBanner("bn", Sdk::Mediation::AdPosition::BottomCenter, Sdk::Mediation::MaxAdSize::Width320Height50, "",
                       "");
    sdk->ShowBanner("bn", true);
    // That puts the loads near 0.5, 5.0 and 9.5 s, three within the ten seconds; a fourth would be
    // due near 14 s.
    rt.RunFor(10);  // loaded at 0.5 s, then every 4 s plus the latency
    EXPECT_EQ(rec.take(), (Strings{"bn loaded bn", "bn loaded bn", "bn loaded bn"}));
    EXPECT_TRUE(sdk->BannerVisible("bn"));
    sdk->SetAutorefresh("bn", false);
    // Runs to 19 s, well past the load due near 14 s, so silence means that the refresh has
    // stopped.
    rt.RunFor(9);
    EXPECT_TRUE(rec.take().empty());
}

TEST(LocalHeaderBidder, AnswersEachBidOnAWorkerAsScriptedThenWins) {
    auto bidder = std::make_shared<Sdk::HeaderBidding::LocalHeaderBiddingSdk>();
    // One outcome for two bids: the first fails with this message, the second has no entry left
    // and wins.
    bidder->Script("slot", {{false, "no demand"}});
    auto request = bidder->CreateInterstitialRequest("slot");
    std::mutex mu;
    Strings answers;
    bool onCaller = false;
    auto caller = std::this_thread::get_id();
    // Both handlers hold references to this test's locals and run on a worker, hence the lock and
    // the JoinWorkers calls before the locals are read or go away.
    request->SetHandlers(
        [&](const Sdk::HeaderBidding::BidResponse& r) {
            std::lock_guard lock(mu);
            answers.push_back("win " + r.GetMoPubKeywords());
            onCaller = onCaller || std::this_thread::get_id() == caller;
        },
        [&](const std::string& message) {
            std::lock_guard lock(mu);
            answers.push_back("fail " + message);
        });
    request->LoadAd();
    // Joining between the two loads fixes the order of the answers; bids in flight together could
    // answer either way round.
    bidder->JoinWorkers();
    request->LoadAd();
    bidder->JoinWorkers();
    EXPECT_EQ(answers, (Strings{"fail no demand", "win hb_slot:slot,hb_bid:local"}));
    EXPECT_FALSE(onCaller);
    // A bid is recorded whether it wins or fails.
    EXPECT_EQ(bidder->Bids(), (Strings{"interstitial slot", "interstitial slot"}));
}

TEST_F(LocalAdNetworks, TheImpressionTextIsJsonWhateverTheAdUnitId) {
    std::mutex mu;
    std::string text;
    // Added beside the Recorder's own handler, since that one keeps only the unit and the network
    // name.
    sdk->OnImpressionTrackedEventBg.Add([&](auto&, auto& d) {
        std::lock_guard lock(mu);
        text = d.JsonRepresentation;
    });
    // The id reads int "1"\2. Its quotes and backslash would break the JSON if they were pasted in
    // unescaped.
    const std::string unit = "int \"1\"\\2";
    sdk->RequestInterstitialAd(unit, "", "");
    rt.RunFor(1);
    sdk->ShowInterstitialAd(unit);
    // The handler writes text on a worker, so join before reading it.
    sdk->JoinWorkers();

    Engine::Json::Value doc;
    ASSERT_TRUE(Engine::Json::Parse(text, doc)) << text;
    // Comparing the parsed document shows that the id survives escaping and parsing unchanged. The
    // unit has no script, so the network name is the service's default.
    EXPECT_EQ(doc, (Engine::Json::Value{{"adunit_id", unit}, {"network_name", "LocalNetwork"}})) << text;
}
