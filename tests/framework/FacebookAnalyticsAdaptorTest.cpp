// The Facebook analytics adaptor with the recording local service: its app events with their values
// to sum and parameters, the custom events it refuses, and what a resume does before and after
// the service has initialized.
#include "framework/measurement/FacebookAnalyticsAdaptor.h"

#include "tests/framework/AnalyticsTestSupport.h"

#include "sdk/facebook/FacebookSdk.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Zelto::Modules::Analytics;
using Adaptor = FacebookAnalyticsAdaptor;
using AppEvent = Sdk::Social::LocalFacebook::AppEvent;
using AppEvents = std::vector<AppEvent>;
using Strings = std::vector<std::string>;

namespace {

// The adaptor is constructed before SetUp installs the service, so it has to look up the default
// service when it is used, not in its constructor.
struct FacebookAdaptor : ::testing::Test {
    Engine::Runtime rt;
    Engine::LogCapture log;
    std::shared_ptr<Sdk::Social::LocalFacebook> service = std::make_shared<Sdk::Social::LocalFacebook>();
    Adaptor adaptor;

    void SetUp() override { Sdk::Facebook::Default::Set(service); }
    // The default is global and would otherwise keep this test's service for the next one.
    void TearDown() override { Sdk::Facebook::Default::Set(nullptr); }

    void initialize() {
        service->Init({});
        rt.RunFrames(1);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(service->IsInitialized());
    }
};

// Expected form of the ad events: value to sum 1 and the description as the only parameter.
AppEvent described(const char* name, const char* description) {
    return {name, 1.0f, {{{"fb_description", description}}}};
}

}  // namespace

TEST_F(FacebookAdaptor, EachEventGoesWithItsValueToSumAndParameters) {
    using A = Adaptor;
    // An empty expected list means that the call must send nothing at all.
    struct Case {
        std::function<void(A&)> call;
        AppEvents expected;
    };
    const Case cases[] = {
        {[](A& a) {
             // Only the first entry counts: "7" becomes both the sum 7 and the fb_level text, and
             // "120" is not sent.
             a.TrackLevelComplete({"7", "120"});
         },
         {{"fb_mobile_level_achieved", 7.0f, {{{"fb_level", "7"}}}}}},
        {[](A& a) { a.TrackLevelComplete({"2.5"}); }, {{"fb_mobile_level_achieved", 2.5f, {{{"fb_level", "2.5"}}}}}},
        // A level that does not read sums 1.
        {[](A& a) { a.TrackLevelComplete({"boss"}); }, {{"fb_mobile_level_achieved", 1.0f, {{{"fb_level", "boss"}}}}}},
        {[](A& a) { a.TrackRewardedAdImpression("ExtraCoin", "net", "pl", 0.5, "rw"); },
         {described("fb_mobile_achievement_unlocked", "RewardedAdImpression"),
          described("fb_mobile_content_view", "RewardedAdImpression")}},
        {[](A& a) { a.TrackInterstitialAdImpression("Default", "net", "pl", 0.5, "in"); },
         {described("fb_mobile_content_view", "InterstitialAdImpression")}},
        {[](A& a) { a.TrackBannerAdImpression("net", "pl", 0.5, "bn"); },
         {described("fb_mobile_content_view", "BannerAdImpression")}},
        {[](A& a) { a.TrackCustomEvent({"Shop_Open"}); }, {{"Shop_Open", std::nullopt, std::nullopt}}},
        {[](A& a) {
             // The first entry is the event name and the rest are read in pairs, so these four
             // give sku=gold and price=2. Custom events carry no value to sum.
             a.TrackCustomEvent({"Purchase", "sku", "gold", "price", "2"});
         },
         {{"Purchase", std::nullopt, {{{"sku", "gold"}, {"price", "2"}}}}}},
        // Every other call sends nothing.
        {[](A& a) {
             a.TrackLevelStart({"7", "120"});
         },
         {}},
        {[](A& a) {
             a.TrackLevelFail({"7", "0.5"});
         },
         {}},
        {[](A& a) { a.TrackSessionStart("1.12.0", "77", "1000", "True", "2"); }, {}},
        {[](A& a) { a.TrackRewardedAdLoaded("rw"); }, {}},
        {[](A& a) { a.TrackExternalEvent({"Purchase"}); }, {}},
        {[](A& a) { a.SetUserId("platform-7"); }, {}},
    };
    // Without this the events would wait in the queue and each row would see none. The service
    // itself need not be initialized for it.
    adaptor.Activate();
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index++);
        // The service keeps the events of all rows, so those counted here are cut from the front
        // of the copy, leaving just what this row sent.
        size_t before = service->AppEvents().size();
        c.call(adaptor);
        AppEvents got = service->AppEvents();
        got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_FALSE(log.Contains(Adaptor::MalformedLine));
    EXPECT_TRUE(log.Contains("[FB] LogAppEvent fb_mobile_level_achieved 7 {fb_level: 7}"));
}

TEST_F(FacebookAdaptor, ACustomEventWithADanglingOrRepeatedKeyIsLoggedAndNotSent) {
    using A = Adaptor;
    const std::vector<std::function<void(A&)>> cases = {
        [](A& a) {
            // "tab" has no value after it, so the pairs do not come out even.
            a.TrackCustomEvent({"Shop_Open", "tab"});
        },
        [](A& a) {
            // Both pairs are complete, but sku occurs twice, and the event is refused instead of
            // letting one value win.
            a.TrackCustomEvent({"Purchase", "sku", "gold", "sku", "silver"});
        },
        [](A& a) { a.TrackCustomEvent({}); },
        [](A& a) { a.TrackLevelComplete({}); },
    };
    // Makes the adaptor ready, so an empty service list means refusal and not mere waiting.
    adaptor.Activate();
    FrameworkTest::ExpectEachLogsOnce(adaptor, cases, log,
                                      "[FacebookAnalyticsAdaptor] Received eventData is not constructed properly.");
    EXPECT_TRUE(service->AppEvents().empty());
    // A refused event is dropped for good: it is not kept for a later ClearQueue either.
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
}

TEST_F(FacebookAdaptor, AResumeBeforeInitializationReadiesItWhenTheServiceHasInitialized) {
    // Must be set before the resume, because that is what calls Init.
    service->initScript.hold = true;  // the service completes on its own thread
    adaptor.TrackCustomEvent({"Early"});
    adaptor.OnPauseChanged(true);  // pausing does nothing
    EXPECT_TRUE(service->Calls().empty());
    adaptor.OnPauseChanged(false);
    EXPECT_EQ(service->Calls(), Strings{"Init"});
    adaptor.TrackCustomEvent({"BeforeCompletion"});
    EXPECT_FALSE(adaptor.IsAdaptorReady());

    // Completion arrives on a foreign thread. Joining it makes its effects visible to the checks
    // below, which run without a frame in between.
    std::thread([&] { service->completions.ReleaseHeld(); }).join();
    EXPECT_EQ(service->Calls(), (Strings{"Init", "ActivateApp"}));
    EXPECT_TRUE(adaptor.IsAdaptorReady());
    // Becoming ready does not flush the queue, so this event overtakes the two queued before it,
    // and the service receives Late, Early, BeforeCompletion.
    adaptor.TrackCustomEvent({"Late"});  // at once
    EXPECT_EQ(service->AppEvents(), (AppEvents{{"Late", std::nullopt, std::nullopt}}));
    ASSERT_EQ(adaptor.QueuedEvents().size(), 2u);  // the earlier ones wait for the module's ClearQueue

    adaptor.Activate();
    // Despite its name it sends the waiting events, oldest first, before the queue is empty.
    adaptor.ClearQueue();
    EXPECT_TRUE(adaptor.QueuedEvents().empty());
    EXPECT_EQ(service->AppEvents(), (AppEvents{{"Late", std::nullopt, std::nullopt},
                                               {"Early", std::nullopt, std::nullopt},
                                               {"BeforeCompletion", std::nullopt, std::nullopt}}));
}

TEST_F(FacebookAdaptor, AResumeActivatesTheAppAtOnceOnceInitializedAndNotWhenInitializationFails) {
    initialize();
    // The only Init in the list comes from the helper: a resume on an initialized service goes
    // straight to ActivateApp, with no frame needed.
    adaptor.OnPauseChanged(false);
    EXPECT_EQ(service->Calls(), (Strings{"Init", "ActivateApp"}));
    EXPECT_TRUE(adaptor.IsAdaptorReady());

    auto failing = std::make_shared<Sdk::Social::LocalFacebook>();
    failing->initScript.fail = true;
    Sdk::Facebook::Default::Set(failing);
    // A fresh adaptor is needed, since the fixture's own is already ready and would hide the
    // failure.
    Adaptor other;
    other.OnPauseChanged(false);
    rt.RunFrames(1);
    EXPECT_EQ(failing->Calls(), Strings{"Init"});
    EXPECT_FALSE(other.IsAdaptorReady());
    EXPECT_TRUE(log.Contains("[FacebookAnalyticsAdaptor] Facebook did not initialize; its events wait."));
    // After a failed initialization events are still accepted and queued, not lost.
    other.TrackCustomEvent({"Waits"});
    EXPECT_EQ(other.QueuedEvents().size(), 1u);
}
