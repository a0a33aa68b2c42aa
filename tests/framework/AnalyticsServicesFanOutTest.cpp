// The four adaptors as the settings reader makes them, behind the analytics module: each queues
// until its own step has finished, a level its guard refuses reaches none of the services while
// the adaptors without a guard on it still take it, and each service gets its queue in order.
#include "tests/framework/AnalyticsTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/measurement/AnalyticsManager.h"
#include "framework/measurement/FacebookAnalyticsAdaptor.h"
#include "framework/measurement/FirebaseAnalyticsAdaptor.h"
#include "framework/measurement/GameAnalyticsAdaptor.h"
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"

#include "sdk/facebook/FacebookSdk.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules::Analytics;
using FrameworkTest::ManualStep;
using Strings = std::vector<std::string>;

namespace {
template <class T>
std::shared_ptr<T> adaptorOf(const AnalyticsSettings& settings) {
    for (const auto& a : settings.GetAnalyticsAdapters())
        if (auto typed = std::dynamic_pointer_cast<T>(a)) return typed;
    return nullptr;
}
}  // namespace

TEST(AnalyticsServices, EachAdaptorQueuesUntilItsStepRefusesWhatItsGuardRefusesAndSendsItsQueueInOrder) {
    Engine::Runtime rt;
    Engine::LogCapture log;
    auto firebase = std::make_shared<Sdk::Firebase::LocalFirebaseAnalytics>();
    auto ga = std::make_shared<Sdk::GameAnalytics::LocalGameAnalyticsSdk>();
    auto facebook = std::make_shared<Sdk::Social::LocalFacebook>();
    Sdk::Firebase::DefaultAnalytics::Set(firebase);
    Sdk::GameAnalytics::Default::Set(ga);
    Sdk::Facebook::Default::Set(facebook);
    ga->Initialize();

    auto setup = Zelto::Common::DefaultFrameworkSetup();
    std::vector<std::shared_ptr<ManualStep>> steps;
    for (const char* name : {"PlatformStep", "FirebaseStep", "GameAnalyticsStep", "FacebookStep"})
        setup.steps[name] = steps.emplace_back(std::make_shared<ManualStep>(name));
    std::string why;
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(R"({"analytics-module": {"analyticsAdaptors": [
        {"adaptor": "ZeltoPlatformAnalyticsAdaptor", "initStep": "PlatformStep"},
        {"adaptor": "FirebaseAnalyticsAdaptor", "initStep": "FirebaseStep"},
        {"adaptor": "GameAnalyticsAdaptor", "initStep": "GameAnalyticsStep"},
        {"adaptor": "FacebookAnalyticsAdaptor", "initStep": "FacebookStep"}]}})",
                                                      setup, &why))
        << why;
    std::shared_ptr<AnalyticsSettings> settings;
    for (auto& i : setup.installers)
        if (auto a = std::dynamic_pointer_cast<AnalyticsSettingsInstaller>(i)) settings = a->settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(adaptorOf<FirebaseAnalyticsAdaptor>(*settings)->name, "FirebaseAnalyticsAdaptor");
    AnalyticsManager module;
    module.Initialize(settings);

    module.TrackLevelComplete(Texts{"seven", "120"});  // not an integer level
    EXPECT_EQ(log.Count(FirebaseAnalyticsAdaptor::MalformedLine), 1);
    EXPECT_EQ(log.Count(GameAnalyticsAdaptor::MalformedLine), 1);
    EXPECT_EQ(adaptorOf<ZeltoPlatformAnalyticsAdaptor>(*settings)->QueuedEvents().size(), 1u);  // texts as they are
    EXPECT_EQ(adaptorOf<FacebookAnalyticsAdaptor>(*settings)->QueuedEvents().size(), 1u);       // sums 1
    module.TrackLevelComplete(Texts{"7", "120"});
    module.TrackRewardedAdLoaded("rw");
    EXPECT_TRUE(firebase->Events().empty());
    EXPECT_EQ(ga->Calls().size(), 1u);  // its initialization only
    EXPECT_TRUE(facebook->AppEvents().empty());

    for (size_t i = 1; i < steps.size(); ++i) steps[i]->Finish();
    rt.RunFrames(2);  // steps finish on the main thread
    const auto logged = firebase->Events();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].name, Sdk::Firebase::EventLevelUp);
    EXPECT_EQ(logged[1].name, "Ad_Rewarded_Loaded");
    EXPECT_EQ(ga->Calls(), (Strings{"Initialize build ", "NewProgressionEvent Complete Level_7 score 120",
                                    "NewDesignEvent Ad:Rewarded:Loaded:rw"}));
    const auto appEvents = facebook->AppEvents();
    ASSERT_EQ(appEvents.size(), 2u);
    EXPECT_EQ(appEvents[0].valueToSum, 1.0f);  // the level that does not read
    EXPECT_EQ(appEvents[1].valueToSum, 7.0f);
    // The platform's step has not finished: it keeps its events.
    EXPECT_EQ(adaptorOf<ZeltoPlatformAnalyticsAdaptor>(*settings)->QueuedEvents().size(), 3u);

    Sdk::Firebase::DefaultAnalytics::Set(nullptr);
    Sdk::GameAnalytics::Default::Set(nullptr);
    Sdk::Facebook::Default::Set(nullptr);
}
