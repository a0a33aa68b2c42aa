#pragma once
#include <string>
#include <vector>

#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/consent/ConsentTypes.h"

// The contract of the ad module; the root object holds one instance.
namespace Zelto::Modules::Advertisement {

// The ad module's settings: mediation ad unit ids and the mediated networks' keys (asset data).
class IAdSettings : public Common::ModuleSettings {
public:
    virtual const std::string& GetAppID() const = 0;
    virtual const std::string& GetInterstitialAdID() const = 0;
    virtual const std::string& GetRewardedAdID() const = 0;
    virtual const std::string& GetBannerAdID() const = 0;
    virtual const std::string& GetTestDeviceID() const = 0;
    virtual const std::string& GetIronSourceApplicationKey() const = 0;
    virtual const std::string& GetFyberApplicationKey() const = 0;
    virtual const std::string& GetPangleAppID() const = 0;
    virtual const std::string& GetVungleAppID() const = 0;
    virtual const std::vector<std::string>& GetSKAdNetworkIDs() const = 0;
    virtual const std::string& GetAdjustPrePermissionPromptToken() const = 0;
    virtual const std::string& GetAdjustApplePopupToken() const = 0;
    virtual const std::string& GetChartboostAppId() const = 0;
    virtual const std::string& GetCharboostAppSignature() const = 0;
    virtual const std::string& GetAmazonApiKey() const = 0;
    virtual const std::string& GetAmazonBannerID() const = 0;
    virtual const std::string& GetAmazonInterstitialID() const = 0;
    virtual const std::string& GetUnityAdsGameID() const = 0;
};

class AdSettings : public IAdSettings {
public:
    std::string providerFactoryKey, appID, interstitialAdID, rewardedAdID, secondaryRewardedAdID, bannerAdID,
        testDeviceID, ironSourceApplicationKey, fyberApplicationKey, chartboostAppId, chartboostAppSignature,
        pangleAppId, vungleAppId;
    std::vector<std::string> skAdNetworkIds;
    std::string _adjustPrePermissionPromptToken, _adjustApplePopupToken, _amazonApiKey, _amazonBannerId,
        _amazonInterstitialId, _unityAdsGameId;

    const std::string& GetAppID() const override { return appID; }
    const std::string& GetInterstitialAdID() const override { return interstitialAdID; }
    const std::string& GetRewardedAdID() const override { return rewardedAdID; }
    const std::string& GetSecondaryRewardedAdID() const { return secondaryRewardedAdID; }
    const std::string& GetBannerAdID() const override { return bannerAdID; }
    const std::string& GetTestDeviceID() const override { return testDeviceID; }
    const std::string& GetIronSourceApplicationKey() const override { return ironSourceApplicationKey; }
    const std::string& GetFyberApplicationKey() const override { return fyberApplicationKey; }
    const std::string& GetPangleAppID() const override { return pangleAppId; }
    const std::string& GetVungleAppID() const override { return vungleAppId; }
    const std::vector<std::string>& GetSKAdNetworkIDs() const override { return skAdNetworkIds; }
    const std::string& GetAdjustPrePermissionPromptToken() const override { return _adjustPrePermissionPromptToken; }
    const std::string& GetAdjustApplePopupToken() const override { return _adjustApplePopupToken; }
    const std::string& GetChartboostAppId() const override { return chartboostAppId; }
    const std::string& GetCharboostAppSignature() const override { return chartboostAppSignature; }
    const std::string& GetAmazonApiKey() const override { return _amazonApiKey; }
    const std::string& GetAmazonBannerID() const override { return _amazonBannerId; }
    const std::string& GetAmazonInterstitialID() const override { return _amazonInterstitialId; }
    const std::string& GetUnityAdsGameID() const override { return _unityAdsGameId; }
};

class IAdManager : public Common::IModule, public Common::IConfigurable<IAdSettings> {
public:
    // Whether consent rules apply to the player; answered also with ads switched off.
    virtual Consent::ConsentApplicability IsConsentApplicable() = 0;
};

using AdSettingsInstaller = Common::SettingsInstaller<AdSettings, IAdSettings, Common::ModuleKeys::Advertisement,
    Common::DefaultContexts::Android>;

}  // namespace Zelto::Modules::Advertisement
