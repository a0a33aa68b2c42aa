#pragma once
#include <memory>
#include <string>

#include "framework/core/SDKInitializationStep.h"
#include "framework/core/modules/advertisement/IAdProviderAdapter.h"

namespace Zelto::Modules::Advertisement {

// The provider while no ad network is attached: it becomes ready when the mediation start-up step
// has finished, never has an ad to show, and answers consent applicability from the mediation
// service. Hiding the banner reports it hidden.
class LocalAdProviderAdapter : public IAdProviderAdapter {
public:
    ~LocalAdProviderAdapter() override;

    ZeltoExternals::ConcurrentEvent<bool>& BannerVisibilityChanged() override { return bannerVisibilityChanged; }
    bool IsAdapterReady() override { return initialized; }
    // Waits for the mediation step named by the settings' ad module step.
    void Initialize(std::shared_ptr<AdSettings> settings) override;
    void ShowInterstitialAd(InterstitialAdContext) override {}
    void ShowRewardedAd(const std::string&, bool) override {}
    void ShowBannerAd(BannerPosition, MaxAdSize) override {}
    void HideBannerAd() override { bannerVisibilityChanged.Raise(false); }
    bool RewardedAdReadyToShow(bool) override { return false; }
    bool InterstitialAdReadyToShow() override { return false; }
    void SetBannerProperties(bool useAutoRefresh, float refreshInterval) override;
    Consent::ConsentApplicability IsConsentApplicable() override;

private:
    ZeltoExternals::ConcurrentEvent<bool> bannerVisibilityChanged;
    bool initialized = false;
    bool _useBannerAutoRefresh = false;
    float _bannerRefreshInterval = 0;
    std::weak_ptr<Common::SDKInitializationStep> _providerInitStep;
    ZeltoExternals::ConcurrentEvent<>::Handle stepHandle = 0;
};

}  // namespace Zelto::Modules::Advertisement
