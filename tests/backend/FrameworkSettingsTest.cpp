// The game's framework settings file, as the splash scene builds the framework from it.
#include "backend/scenes/SplashScene.h"

#include "framework/core/modules/abtesting/ABTestingManager.h"
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"
#include "framework/measurement/AdjustAttributionAdaptor.h"
#include "framework/measurement/FacebookAnalyticsAdaptor.h"
#include "framework/measurement/FirebaseAnalyticsAdaptor.h"
#include "framework/measurement/GameAnalyticsAdaptor.h"
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"

#include "engine/Debug.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules::ABTesting;

// Applies the game's settings text to the default framework setup and checks what each module
// would receive, without building the framework itself. Each test starts from a new setup, which
// ApplyFrameworkSettings changes in place, and then picks out a module's installer by its type to
// read the settings it holds. The settings must apply before anything else is looked at.
// References between entries, such as a payout's reward or an adaptor's step, are followed to the
// entries they name.
TEST(GameFrameworkSettings, SwitchABTestingOnAndDeclareEveryRemoteConfigKeyWithItsType) {
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    std::string why;
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(GameFrameworkSettingsText(), setup, &why)) << why;
    EXPECT_TRUE(setup.globalConfig->abTestingEnabled);
    EXPECT_EQ(setup.globalConfig->buildNumber, "1");
    std::shared_ptr<ABTestingSettings> settings;
    // The installers share a base type, so the cast finds the one for this module. The pointer
    // stays null if there is none, and the assertion below stops the test before it is used.
    for (auto& i : setup.installers)
        if (auto ab = std::dynamic_pointer_cast<ABTestingSettingsInstaller>(i)) settings = ab->settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FirebaseABTestingAdapter>(settings->abtestingAdapter), nullptr);

    // Opened before the manager is initialised, so the checks at the end cover its start as well
    // as the lookups and the parsing.
    Engine::LogCapture log;
    ABTestingManager manager;
    auto off = std::make_shared<Zelto::Common::ZeltoGlobalConfig>();  // the declared defaults only
    manager.SetGlobalConfig(off);
    manager.Initialize(settings);
    using Strings = std::vector<std::string>;
    // The keys are grouped by declared type, and each is looked up through that type's own query,
    // so a key declared under another type is caught too.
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
    // Negative here, while the two limits below may also be zero.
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
    // Checked before the first element is read, and it also rules out a second adaptor beside the
    // expected one.
    ASSERT_EQ(settings->GetAttributionAdaptors().size(), 1u);
    auto adjust = std::dynamic_pointer_cast<Zelto::Modules::Attribution::AdjustAttributionAdaptor>(
        settings->GetAttributionAdaptors()[0]);
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->appToken, "trv0local0ap");
    EXPECT_EQ(adjust->environment, Sdk::Attribution::AdjustEnvironment::Sandbox);
    EXPECT_FALSE(adjust->appSecret.has_value());  // it comes from a local settings file
    // Holds the addresses of the settings' own strings, so nothing is copied. Only emptiness is
    // checked, so a token may change without touching this test.
    for (const std::string* token : {&settings->GetLevel20PassedToken(), &settings->GetRewardedImpressionToken(),
                                     &settings->GetInterstitialImpressionToken()})
        EXPECT_FALSE(token->empty());
}

TEST(GameFrameworkSettings, ShipAPublisherCatalogueWhoseReferencesAllResolve) {
    using namespace Zelto::Modules::GameMod;
    using Zelto::Modules::GameEconomics::GameEconomicsSettingsInstaller;
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    // Must be open before the settings are applied, since errors logged while the catalogue is
    // read count as failures.
    Engine::LogCapture log;
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(GameFrameworkSettingsText(), setup));
    for (const auto& e : log.Entries()) EXPECT_NE(e.type, Engine::LogType::Error) << e.message;
    std::shared_ptr<GameModSettings> catalogue;
    std::shared_ptr<Zelto::Modules::GameEconomics::GameEconomicsSettings> economy;
    for (auto& i : setup.installers) {
        if (auto g = std::dynamic_pointer_cast<GameModSettingsInstaller>(i)) catalogue = g->settings;
        if (auto g = std::dynamic_pointer_cast<GameEconomicsSettingsInstaller>(i)) economy = g->settings;
    }
    ASSERT_TRUE(catalogue && economy);
    auto byId = ContentItemUtility::IndexById(catalogue->contentItems, "[TEST]");
    // The index has one entry per id, so a repeated id makes it smaller than the list: ids 1, 2
    // and 2 would give two entries for three items.
    ASSERT_EQ(byId.size(), catalogue->contentItems.size());  // no repeated id
    // Looks for the id first, because at throws for a missing key; an unknown id therefore simply
    // gives false.
    auto has = [&](int32_t id, const char* tag) { return byId.count(id) && byId.at(id)->HasTags({tag}); };
    EXPECT_TRUE(has(1, "zct_currency"));

    // Every detail is valid, or tolerated for its kind; every reference names an item of its kind.
    for (const auto& item : catalogue->contentItems) {
        ContentItemType type = ContentItemType::None;
        // An item's kind is not stored but worked out from its tags, by trying the tag of each
        // enum value from 1 to 7. With several matching tags the highest value wins, and with none
        // the type stays None. A kind added beyond 7 needs a higher bound here.
        for (int t = 1; t <= 7; ++t)
            if (item->HasTags({ContentItemUtility::TagOf(static_cast<ContentItemType>(t))}))
                type = static_cast<ContentItemType>(t);
        EXPECT_NE(type, ContentItemType::None) << item->ToString();
        // Each kind has its own list of tolerated codes, so a code accepted for one kind can still
        // fail for another.
        const auto& tolerated = ContentItemUtility::IgnoredErrors.at(type);
        for (const auto& d : item->itemDetails) {
            DetailErrorCode code;
            // IsValid fills in the code, which is looked up only when the detail is not valid. The
            // order of the two conditions matters for that.
            EXPECT_TRUE(d->IsValid(code) || std::find(tolerated.begin(), tolerated.end(), code) != tolerated.end())
                << d->name;
        }
        // Details are optional: an item without this one gives null and is skipped.
        if (auto category = item->GetDetail<ShopCategoryDetail>()) {
            EXPECT_TRUE(has(category->categoryId, "zct_shopcategory")) << item->ToString();
        }
        if (auto price = item->GetDetail<PriceDetail>()) {
            EXPECT_TRUE(has(price->priceTypeId, "zct_currency")) << item->ToString();
        }
        if (auto package = item->GetDetail<PackageDetail>()) {
            // A package may hold currency or inventory items; an entry naming a shop category, for
            // instance, fails.
            for (const auto& content : package->items)
                EXPECT_TRUE(has(content.itemId, "zct_currency") || has(content.itemId, "zct_inventory"));
        }
    }
    EXPECT_FALSE(catalogue->GetShopOfferItems().empty());
    EXPECT_FALSE(catalogue->GetInventoryItems().empty());
    // The reward type decides which kind of item the id must name. Any type other than Currency is
    // held to the inventory tag.
    for (const auto& reward : catalogue->rewards)
        EXPECT_TRUE(
            has(reward.rewardItemID, reward.rewardType == RewardTypeEnum::Currency ? "zct_currency" : "zct_inventory"));

    std::vector<std::string> payouts;
    for (const auto& p : economy->GetPayoutContentItems()) {
        payouts.push_back(p.itemName);
        // A payout's rewardID refers to the reward's own itemID, not to its rewardItemID, which
        // names the catalogue item checked above.
        EXPECT_TRUE(std::any_of(catalogue->rewards.begin(), catalogue->rewards.end(), [&](const RewardContentItem& r) {
            return r.itemID == p.rewardID;
        })) << p.itemName;
    }
    // Exactly one match is required, so a payout name that is missing (0) or used twice (2) fails,
    // as the spin refers to payouts by name alone.
    auto named = [&](const std::string& name) { return std::count(payouts.begin(), payouts.end(), name) == 1; };
    ASSERT_EQ(economy->GetAllPayoutSpecs().size(), 1u);
    const auto& spin = economy->GetAllPayoutSpecs()[0];
    EXPECT_EQ(spin.payoutContext, "Daily Spin");
    for (const auto& name : spin.includedPayoutItems) EXPECT_TRUE(named(name)) << name;
    // Scripted payouts are named apart from the included ones, so they are resolved separately.
    for (const auto& scripted : spin.scriptedPayouts) EXPECT_TRUE(named(scripted.payoutName));
}

TEST(GameFrameworkSettings, SwitchAnalyticsOnWithEachAdaptorOnItsServicesStep) {
    namespace Analytics = Zelto::Modules::Analytics;
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(GameFrameworkSettingsText(), setup));
    EXPECT_TRUE(setup.globalConfig->analyticsEnabled);
    std::shared_ptr<Analytics::AnalyticsSettings> settings;
    for (auto& i : setup.installers)
        if (auto a = std::dynamic_pointer_cast<Analytics::AnalyticsSettingsInstaller>(i)) settings = a->settings;
    ASSERT_NE(settings, nullptr);
    const auto& adaptors = settings->GetAnalyticsAdapters();
    // Guards the fixed indexes below. The order is part of the check, because the step names are
    // matched by position.
    ASSERT_EQ(adaptors.size(), 4u);
    EXPECT_NE(std::dynamic_pointer_cast<Analytics::ZeltoPlatformAnalyticsAdaptor>(adaptors[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Analytics::FirebaseAnalyticsAdaptor>(adaptors[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Analytics::GameAnalyticsAdaptor>(adaptors[2]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Analytics::FacebookAnalyticsAdaptor>(adaptors[3]), nullptr);
    const char* steps[] = {"ZeltoSDKInitializationStep", "FirebaseAnalyticsInitializationStep",
                           "GameAnalyticsSDKInitializationStep", "FacebookSDKInitializationStep"};
    // Adaptor i must wait on the step named at position i: adaptor 1, for Firebase, on
    // FirebaseAnalyticsInitializationStep. A step name that the setup lacks makes at throw, which
    // fails the test.
    for (size_t i = 0; i < adaptors.size(); ++i) EXPECT_EQ(adaptors[i]->InitStep(), setup.steps.at(steps[i])) << i;
}
