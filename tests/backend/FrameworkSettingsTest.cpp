// The game's framework settings file, as the splash scene builds the framework from it.
#include "backend/scenes/SplashScene.h"

#include "framework/core/modules/abtesting/ABTestingManager.h"
#include "framework/measurement/AdjustAttributionAdaptor.h"
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules::ABTesting;

TEST(GameFrameworkSettings, SwitchABTestingOnAndDeclareEveryRemoteConfigKeyWithItsType) {
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    std::string why;
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(GameFrameworkSettingsText(), setup, &why)) << why;
    EXPECT_TRUE(setup.globalConfig->abTestingEnabled);
    EXPECT_EQ(setup.globalConfig->buildNumber, "1");
    std::shared_ptr<ABTestingSettings> settings;
    for (auto& i : setup.installers)
        if (auto ab = std::dynamic_pointer_cast<ABTestingSettingsInstaller>(i)) settings = ab->settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FirebaseABTestingAdapter>(settings->abtestingAdapter), nullptr);

    Engine::LogCapture log;
    ABTestingManager manager;
    auto off = std::make_shared<Zelto::Common::ZeltoGlobalConfig>();  // the declared defaults only
    manager.SetGlobalConfig(off);
    manager.Initialize(settings);
    using Strings = std::vector<std::string>;
    for (const auto& key :
         Strings{"useMLConfigs", "showZeltoConsentFirst", "notificationActive", "localTimeNotificationActive",
                 "skipAfterRewarded", "useBannerAutorefresh", "showInterstitialInsteadOfRewarded"})
        EXPECT_TRUE(manager.HasBool(key)) << key;
    for (const auto& key :
         Strings{"retentionNotification_delay", "interstitialAdFrequency", "interstitialAfterLevel",
                 "maxInterstitialPerSession", "maxInterstitialsPerDay", "secondsBeforeFirstInterstitial",
                 "secondsBeforeFirstInterstitialFirstSession", "secondsNeededForNextInterstitial",
                 "secondsBeforeLoadingFirstInterstitial", "secondsBeforeLoadingNextInterstitial",
                 "secondsBeforeLoadingFirstRewarded", "secondsBeforeLoadingNextRewarded", "tooManyAdCount"})
        EXPECT_TRUE(manager.HasInt(key)) << key;
    for (const auto& key :
         Strings{"skipInterstitialBelowProgress", "delaySecondsAfterLevelFail", "bannerRefreshInterval"})
        EXPECT_TRUE(manager.HasFloat(key)) << key;
    for (const auto& key :
         Strings{"mlAdToleratorTrue", "mlAdToleratorFalse", "excludedLevels", "zeltoConsentPopupContent",
                 "localNotificationTime", "localNotificationToleranceTime", "retentionNotification1_content",
                 "retentionNotification2_content", "retentionNotification3_content", "retentionNotification4_content"})
        EXPECT_TRUE(manager.HasString(key)) << key;
    // The shipped override sets are objects; the draw game reports no levels, so the level rules
    // are shipped open.
    ABTestingManager::ParseOverrideSet(manager.GetString("mlAdToleratorTrue"));
    ABTestingManager::ParseOverrideSet(manager.GetString("mlAdToleratorFalse"));
    EXPECT_LT(manager.GetInt("interstitialAdFrequency"), 0);
    EXPECT_LE(manager.GetInt("interstitialAfterLevel"), 0);
    EXPECT_LE(manager.GetFloat("skipInterstitialBelowProgress"), 0);
    for (const auto& e : log.Entries()) EXPECT_NE(e.type, Engine::LogType::Error) << e.message;
    EXPECT_FALSE(log.Contains("variant key not found"));
}

TEST(GameFrameworkSettings, SwitchAttributionOnWithOneAdaptorOfTheLocalServiceAndNoSecret) {
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(GameFrameworkSettingsText(), setup));
    EXPECT_TRUE(setup.globalConfig->attributionEnabled);
    std::shared_ptr<Zelto::Modules::Attribution::AttributionSettings> settings;
    for (auto& i : setup.installers)
        if (auto a = std::dynamic_pointer_cast<Zelto::Modules::Attribution::AttributionSettingsInstaller>(i))
            settings = a->settings;
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetAttributionAdaptors().size(), 1u);
    auto adjust = std::dynamic_pointer_cast<Zelto::Modules::Attribution::AdjustAttributionAdaptor>(
        settings->GetAttributionAdaptors()[0]);
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->appToken, "trv0local0ap");
    EXPECT_EQ(adjust->environment, Sdk::Attribution::AdjustEnvironment::Sandbox);
    EXPECT_FALSE(adjust->appSecret.has_value());  // it comes from a local settings file
    for (const std::string* token : {&settings->GetLevel20PassedToken(), &settings->GetRewardedImpressionToken(),
                                     &settings->GetInterstitialImpressionToken()})
        EXPECT_FALSE(token->empty());
}

TEST(GameFrameworkSettings, SwitchAnalyticsOnWithThePlatformAdaptorOnThePlatformStep) {
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(GameFrameworkSettingsText(), setup));
    EXPECT_TRUE(setup.globalConfig->analyticsEnabled);
    std::shared_ptr<Zelto::Modules::Analytics::AnalyticsSettings> settings;
    for (auto& i : setup.installers)
        if (auto a = std::dynamic_pointer_cast<Zelto::Modules::Analytics::AnalyticsSettingsInstaller>(i))
            settings = a->settings;
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetAnalyticsAdapters().size(), 1u);
    const auto& adaptor = settings->GetAnalyticsAdapters()[0];
    EXPECT_NE(std::dynamic_pointer_cast<Zelto::Modules::Analytics::ZeltoPlatformAnalyticsAdaptor>(adaptor), nullptr);
    EXPECT_EQ(adaptor->InitStep(), setup.steps.at("ZeltoSDKInitializationStep"));
}
