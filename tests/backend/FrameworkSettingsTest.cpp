// The game's framework settings file, as the splash scene builds the framework from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/scenes/SplashScene.h"
#include "engine/Debug.h"
#include "framework/core/modules/abtesting/ABTestingManager.h"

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
    auto off = std::make_shared<Zelto::Common::ZeltoGlobalConfig>();   // the declared defaults only
    manager.SetGlobalConfig(off);
    manager.Initialize(settings);
    using Strings = std::vector<std::string>;
    for (const auto& key : Strings{"useMLConfigs", "showZeltoConsentFirst", "notificationActive", "localTimeNotificationActive",
                                   "skipAfterRewarded", "useBannerAutorefresh", "showInterstitialInsteadOfRewarded"})
        EXPECT_TRUE(manager.HasBool(key)) << key;
    for (const auto& key : Strings{"retentionNotification_delay", "interstitialAdFrequency", "interstitialAfterLevel",
                                   "maxInterstitialPerSession", "maxInterstitialsPerDay", "secondsBeforeFirstInterstitial",
                                   "secondsBeforeFirstInterstitialFirstSession", "secondsNeededForNextInterstitial",
                                   "secondsBeforeLoadingFirstInterstitial", "secondsBeforeLoadingNextInterstitial",
                                   "secondsBeforeLoadingFirstRewarded", "secondsBeforeLoadingNextRewarded", "tooManyAdCount"})
        EXPECT_TRUE(manager.HasInt(key)) << key;
    for (const auto& key : Strings{"skipInterstitialBelowProgress", "delaySecondsAfterLevelFail", "bannerRefreshInterval"})
        EXPECT_TRUE(manager.HasFloat(key)) << key;
    for (const auto& key : Strings{"mlAdToleratorTrue", "mlAdToleratorFalse", "excludedLevels", "zeltoConsentPopupContent",
                                   "localNotificationTime", "localNotificationToleranceTime", "retentionNotification1_content",
                                   "retentionNotification2_content", "retentionNotification3_content",
                                   "retentionNotification4_content"})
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
