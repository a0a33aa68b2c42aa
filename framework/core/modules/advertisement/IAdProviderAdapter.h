#pragma once
#include "framework/core/modules/advertisement/AdTypes.h"
#include "framework/core/modules/consent/ConsentTypes.h"
#include "framework/core/platform/ConcurrentEvent.h"

#include <memory>
#include <string>

namespace Zelto::Modules::Advertisement {

class AdSettings;

// The one provider the ad module talks to: it loads and shows the ads and reports their events
// through the ad module's raise operations. Main thread only.
class IAdProviderAdapter {
public:
    virtual ~IAdProviderAdapter() = default;
    // Raised when the provider shows or hides the banner.
    virtual ZeltoExternals::ConcurrentEvent<bool>& BannerVisibilityChanged() = 0;
    virtual bool IsAdapterReady() = 0;
    virtual void Initialize(std::shared_ptr<AdSettings> settings) = 0;
    // Shows the interstitial in that context; the caller has checked readiness.
    virtual void ShowInterstitialAd(InterstitialAdContext context) = 0;
    virtual void ShowRewardedAd(const std::string& context, bool useSecondary) = 0;
    virtual void ShowBannerAd(BannerPosition position, MaxAdSize maxSize) = 0;
    virtual void HideBannerAd() = 0;
    virtual bool RewardedAdReadyToShow(bool secondary) = 0;
    virtual bool InterstitialAdReadyToShow() = 0;
    virtual void SetBannerProperties(bool useAutoRefresh, float refreshInterval) = 0;  // interval in seconds
    virtual Consent::ConsentApplicability IsConsentApplicable() = 0;
};

}  // namespace Zelto::Modules::Advertisement
