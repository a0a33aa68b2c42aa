/*
 * Builds the framework root against local services and runs frames until it reports that it has
 * started, then checks what each service was asked to do. The fixture supplies the services, an
 * accepted consent record and the runtime. Settings and service scripts, such as a failure, a
 * delay or a held answer, are put in place before the root is created, because start-up acts on
 * them as frames run. Held answers are released from other threads to show that start-up still
 * completes. Some tests skip the root and exercise a single step or its helper functions directly.
 */
#include "tests/engine/TestSupport.h"
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/steps/StartupSteps.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace Engine;
using namespace Zelto::Common;
namespace consent = Zelto::Modules::Consent;

namespace {
using FrameworkTest::Services;

// Services is a base class, so it is constructed before rt and destroyed after it. The defaults,
// the preference store and the stored consent are thus ready when the runtime comes up, and the
// store is closed only once the runtime is gone.
struct Startup : ::testing::Test, Services {
    Runtime rt;
    // The limit turns a start that never finishes into a false result. Callers wrap it in
    // ASSERT_TRUE, since their later checks read state that exists only after the start.
    bool runUntilStarted(ZeltoGameManager* root, double seconds = 5) {
        return rt.RunUntil([&] { return root->Started(); }, seconds);
    }
};
}  // namespace

TEST_F(Startup, DefaultFrameworkStartsAndTheConsentModuleCanBeWaitedOn) {
    auto config = std::make_shared<ZeltoGlobalConfig>();
    config->analyticsEnabled = true;
    auto* root = CreateZeltoGameManager(DefaultFrameworkSetup(config));
    ASSERT_NE(root, nullptr);
    auto consentModule = root->ConsentManager();
    ASSERT_NE(consentModule, nullptr);

    // What the game's start-up bridge does right after building the framework.
    std::vector<std::tuple<consent::ConsentChangeReason, consent::ConsentApplicability, bool, bool>> applied;
    // The handlers are added before the first frame is run, so they are in place when start-up
    // raises its events. They capture locals by reference, which works because the frames are run
    // inside this same function.
    consentModule->ConsentApplied().Add([&](auto reason, auto applicability, bool analytics, bool ads) {
        applied.emplace_back(reason, applicability, analytics, ads);
    });
    int initCompleted = 0;
    // Begins as true so that the later EXPECT_FALSE also fails if the handler never runs.
    bool startedWhenConsentCompleted = true;
    EXPECT_FALSE(consentModule->IsInitCompleted());
    consentModule->InitCompleted().Add([&] {
        ++initCompleted;
        startedWhenConsentCompleted = root->Started();
    });
    int startedEvents = 0;
    root->SubscribeToZeltoSDKStartedEvent([&] { ++startedEvents; });

    ASSERT_TRUE(runUntilStarted(root));
    EXPECT_EQ(startedEvents, 1);
    EXPECT_EQ(initCompleted, 1);
    EXPECT_TRUE(consentModule->IsInitCompleted());
    EXPECT_FALSE(startedWhenConsentCompleted);  // the consent step finishes before the root step
    ASSERT_EQ(applied.size(), 1u);              // the stored acceptance applied once, analytics and ads on
    EXPECT_EQ(applied[0],
              std::make_tuple(consent::ConsentChangeReason::Skip, consent::ConsentApplicability::Unknown, true, true));
    // Every module completes but attribution, which never does while it is switched off.
    for (auto& [module, settings] : root->AppModules())
        EXPECT_EQ(module->IsInitCompleted(), module != root->AttributionManager());
    EXPECT_TRUE(root->AnalyticsManager()->IsReadyToTrack());

    // The outside services were brought up as the steps ask.
    EXPECT_EQ(facebook->ActivateAppCount(), 1);
    EXPECT_EQ(firebase->CheckCount(), 1);
    // Comparing the whole map also catches an additional property, not only a wrong or absent one.
    EXPECT_EQ(firebaseAnalytics->UserProperties(),
              (std::map<std::string, std::string>{{"current_app_version", "1.0.0"}, {"sdk_version", "1.12.0"}}));
    EXPECT_EQ(remoteConfig->FetchCount(), 1);
    // An expiration of zero asks for values from the server however fresh the cached ones are.
    EXPECT_EQ(remoteConfig->LastCacheExpiration(), 0);
    EXPECT_EQ(gameAnalytics->Build(), "1.0.0");
    EXPECT_TRUE(gameAnalytics->IsInitialized());
    EXPECT_TRUE(mediation->IsSdkInitialized());
    EXPECT_FALSE(headerBidding->Current().initialized);  // no key set

    // Framework updates run from now on; the consent routine does not apply again.
    rt.RunFrames(30);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(initCompleted, 1);
}

TEST_F(Startup, ServiceFailuresStillLetTheFrameworkStart) {
    firebase->checkScript.fail = true;
    firebase->failStatus = Sdk::Firebase::DependencyStatus::UnavailableMissing;
    remoteConfig->fetchScript.fail = true;
    // The server does have a value for this key. Finding none after the start therefore shows the
    // effect of the failed fetch and not merely an unknown key.
    remoteConfig->SetRemoteValues({{"excludedLevels", std::string("1,2")}});
    // The delay is shorter than the five seconds allowed for the start. A step that did not wait
    // for the service would let the root start before the clock reaches 2.
    mediation->initScript.delaySeconds = 2;
    LogCapture log;
    auto* root = CreateZeltoGameManager();
    ASSERT_TRUE(runUntilStarted(root));
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(log.Contains("Firebase fetch async finished."));
    EXPECT_FALSE(remoteConfig->GetValue("excludedLevels").Data.has_value());  // a failed fetch is not activated
    EXPECT_GE(Time::realtimeSinceStartup(), 2.0);                             // waited for the mediation SDK
}

TEST_F(Startup, StepsFinishedByServicesOnOtherThreadsCompleteOnTheMainThread) {
    facebook->initScript.hold = true;
    firebase->checkScript.hold = true;
    remoteConfig->fetchScript.hold = true;
    remoteConfig->SetRemoteValues({{"showZeltoConsentFirst", true}});
    auto* root = CreateZeltoGameManager();
    rt.RunFor(2);
    EXPECT_FALSE(root->Started());
    // One held answer each shows that both requests were really made, so it is the missing answers
    // that keep the root from starting.
    EXPECT_EQ(facebook->completions.HeldCount(), 1);
    EXPECT_EQ(firebase->completions.HeldCount(), 1);

    // The answers arrive on this thread while no frame is running. The join comes first, so the
    // frames that follow meet completions that have already been delivered.
    std::thread([&] {
        facebook->completions.ReleaseHeld();
        firebase->completions.ReleaseHeld();
    }).join();
    // The fetch may be requested only some frames after the other answers. Releasing before it is
    // held would leave nothing to release, and the start would then wait for an answer that never
    // comes.
    ASSERT_TRUE(rt.RunUntil([&] { return remoteConfig->completions.HeldCount() == 1; }, 2));
    std::thread([&] { remoteConfig->completions.ReleaseHeld(); }).join();
    ASSERT_TRUE(runUntilStarted(root, 2));
    // The remote value was set as a boolean but is read back as text.
    EXPECT_EQ(remoteConfig->GetValue("showZeltoConsentFirst").Data, "true");
}

TEST_F(Startup, WithAPlatformFacadeTheStartWaitsForItsLogin) {
    FrameworkTest::PlatformScope scope;
    scope.platform->holdLogin = true;
    auto config = std::make_shared<ZeltoGlobalConfig>();
    config->buildNumber = "build-7";
    LogCapture log;
    auto* root = CreateZeltoGameManager(DefaultFrameworkSetup(config));
    rt.RunFor(3);
    EXPECT_FALSE(root->Started());
    // The consent module completes without the login; only the root start is held back by it.
    EXPECT_TRUE(root->ConsentManager()->IsInitCompleted());
    EXPECT_EQ(scope.platform->consents, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(scope.platform->initializeCalls, 1);
    EXPECT_EQ(scope.platform->appProperties.ZeltoSDKVersion, "1.12.0");
    EXPECT_EQ(scope.platform->appProperties.BuildNumber, 0);  // not a number: 0, no exception
    EXPECT_TRUE(log.Contains("[INITIALIZER] buildNumber \"build-7\" is not a decimal integer; using 0."));
    // The store is new for this test, so no earlier installation time exists and the server's time
    // is taken.
    EXPECT_EQ(scope.platform->appProperties.InstallTime, scope.platform->serverTime);
    // The session properties come from a delegate that is called on demand, so a change made after
    // Initialize shows up in the next call.
    Device::SetInternetReachability(NetworkReachability::NotReachable);
    rt.Frame();
    EXPECT_TRUE(scope.platform->sessionProperties().IsOffline);

    std::thread([&] {
        scope.platform->ZeltoPlatformInitialized().Raise();
    }).join();  // the login, on the client's thread
    ASSERT_TRUE(runUntilStarted(root, 1));
    // A handler left behind would be called again by a later login, after its step is done.
    EXPECT_EQ(scope.platform->ZeltoPlatformInitialized().Count(), 0);  // the step unsubscribed
}

TEST_F(Startup, InstallationTimeIsWrittenOnceAndKeptAcrossRuns) {
    FrameworkTest::FakePlatform platform;
    platform.serverTime = 1700000000000;
    LogCapture log;
    // The value is in milliseconds: 1700000000000 / 1000 gives 1700000000 seconds since 1970,
    // which is 22:13:20 UTC in the logged text.
    EXPECT_EQ(ZeltoSDKInitializationStep::InstallationTime(platform), 1700000000000);
    EXPECT_TRUE(log.Contains("Installation time is set to: 11/14/2023 22:13:20"));
    // Reopening the same file makes the second call rely on what was written to disk and not on
    // anything held in memory.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir / "prefs.db");  // the next run
    platform.serverTime = 1800000000000;
    EXPECT_EQ(ZeltoSDKInitializationStep::InstallationTime(platform), 1700000000000);
    EXPECT_EQ(PlayerPrefs::GetString("zelto_install_time"), "1700000000000");

    struct Case {
        const char* text;
        int number;
    };
    // Surrounding spaces and a minus sign are accepted, but the entire text must be an integer
    // that fits an int. "12a" gives 0 and not 12, and "99999999999" gives 0 because it is out of
    // range.
    for (auto c : {Case{"42", 42}, {" 17 ", 17}, {"-3", -3}, {"", 0}, {"12a", 0}, {"99999999999", 0}, {"1.5", 0}})
        EXPECT_EQ(ZeltoSDKInitializationStep::ParseBuildNumber(c.text), c.number) << c.text;
}

TEST_F(Startup, FacebookStepFinishesAlsoWhenFacebookIsUpAlready) {
    facebook->Init(nullptr);
    rt.RunFrames(2);
    ASSERT_TRUE(facebook->IsInitialized());
    // The step gets an empty dependency list, so it can be run alone, without a root or other
    // steps.
    auto step = std::make_shared<FacebookSDKInitializationStep>(
        "Facebook", std::vector<SDKInitializationStep::StepPtr>{}, facebook);
    step->Run();
    rt.RunFrames(2);
    EXPECT_TRUE(step->IsInitialized());
    // The one Init is the test's own call above, so the step added none, yet the app activation
    // still happened.
    EXPECT_EQ(facebook->InitCount(), 1);
    EXPECT_EQ(facebook->ActivateAppCount(), 1);
}

TEST(MediationStep, ConfiguresTheSdkFromTheAdSettings) {
    namespace ads = Zelto::Modules::Advertisement;
    // chosen is the first non-empty id in the order banner, rewarded, interstitial. With "", "r"
    // and "i" the result is "r".
    struct Case {
        const char* banner;
        const char* rewarded;
        const char* interstitial;
        const char* chosen;
    };
    for (auto c : {Case{"b", "r", "i", "b"}, {"", "r", "i", "r"}, {"", "", "i", "i"}, {"", "", "", ""}}) {
        // Created anew for each row, and before the runtime, so the configuration read below can
        // only come from this row's start.
        Services services;
        Runtime rt;
        auto setup = DefaultFrameworkSetup();
        // The installers are held through a common base pointer, so the cast picks out the one
        // with the ad settings. They have to be changed before the root is created from this
        // setup.
        for (auto& i : setup.installers)
            if (auto adInstaller = std::dynamic_pointer_cast<ads::AdSettingsInstaller>(i)) {
                auto& s = *adInstaller->settings;
                s.bannerAdID = c.banner;
                s.rewardedAdID = c.rewarded;
                s.interstitialAdID = c.interstitial;
                s.vungleAppId = "vungle";
                s.chartboostAppSignature = "sig";
                // *c.chosen reads the first character, which is the terminating zero for an empty
                // string. The row without ad units therefore also runs without a header bidding
                // key.
                s._amazonApiKey = *c.chosen ? "amazon" : "";
            }
        LogCapture log;
        auto* root = CreateZeltoGameManager(setup);
        ASSERT_TRUE(rt.RunUntil([&] { return root->Started(); }, 5)) << c.chosen;
        auto config = services.mediation->LastConfiguration();
        ASSERT_TRUE(config.has_value());
        EXPECT_EQ(config->AdUnitId, c.chosen);
        EXPECT_TRUE(config->AllowLegitimateInterest);
        EXPECT_EQ(config->LogLevel, Sdk::Mediation::LogLevel::Debug);
        // An ASSERT, because the lines below index the list up to 3. The order of the networks is
        // part of what is checked.
        ASSERT_EQ(config->MediatedNetworks.size(), 4u);
        EXPECT_EQ(config->MediatedNetworks[0].networkConfiguration.at("appId"), "vungle");
        EXPECT_EQ(config->MediatedNetworks[1].adapterConfigurationClassName, "");  // the SDK's default
        EXPECT_EQ(config->MediatedNetworks[2].networkConfiguration.at("appSignature"), "sig");
        EXPECT_EQ(config->MediatedNetworks[3].networkConfiguration.count("appID"), 1u);
        auto hb = services.headerBidding->Current();
        EXPECT_EQ(hb.initialized, *c.chosen != 0);  // only with a key
        if (*c.chosen) {
            EXPECT_TRUE(log.Contains(std::string("[MOPUB AD PROVIDER] MoPub will initialize with this adUnit id: ") +
                                     c.chosen));
            EXPECT_EQ(hb.apiKey, "amazon");
            EXPECT_FALSE(hb.testMode);
            EXPECT_FALSE(hb.logging);
            EXPECT_TRUE(hb.geoLocation);
            EXPECT_EQ(hb.mraidPolicy, Sdk::HeaderBidding::MraidPolicy::MoPub);
        } else {
            EXPECT_TRUE(log.Contains(
                "No adUnits specified on app configuration, MoPub is initializing with an empty ad unit!"));
        }
    }
}
