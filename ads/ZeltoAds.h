#pragma once
// The live ad provider: every operation goes to the framework's ad module (IAdManager, reached
// through the framework's root object). It starts once the framework has started, takes the
// framework's ad consent as the targeted-ads choice and turns the module's ad events into the
// game's callbacks. Main thread.
#include "ads/Advert.h"

#include "framework/core/modules/advertisement/IAdManager.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Halvo {

class ZeltoAds : public Advert {
public:
    bool _showBanner = false;  // show the banner whenever one loads

    using Advert::ShowBanner;
    void Unsubscribe() override;
    void InitialiseAds(bool loadInters, bool loadRewarded, bool loadBanners) override;
    void InitialiseInterstitialAds() override;
    void InitialiseRewardedAds() override;
    void InitialiseBannerAds() override;
    void LoadBanner(bool showWhenLoaded) override { _showBanner = showWhenLoaded; }
    void ShowInterstitial() override;
    void ShowInterstitial(std::function<void()> success) override;
    void ShowRewarded() override;
    void ShowRewarded(const std::string& zoneID) override;
    bool IsRewardedLoaded() override;
    bool IsRewardedLoaded(const std::string& zoneID) override;
    bool IsInterstitialLoaded() override;
    void ShowBanner() override;
    void HideBanner() override;
    // False while the ad module has not completed its start or advertising is switched off.
    bool CanAdCome() override;

private:
    static std::shared_ptr<::Zelto::Modules::Advertisement::IAdManager> manager();
    bool rewardedLoaded();
    void subscribeRewarded(const std::shared_ptr<::Zelto::Modules::Advertisement::IAdManager>& m);
    // Adds a listener and keeps the call that removes it.
    template <class Listener>
    void listen(const std::shared_ptr<::Zelto::Modules::Advertisement::IAdManager>& m,
                ::Zelto::Modules::Advertisement::ListenerHandle (
                    ::Zelto::Modules::Advertisement::IAdManager::*subscribe)(Listener),
                void (::Zelto::Modules::Advertisement::IAdManager::*unsubscribe)(
                    ::Zelto::Modules::Advertisement::ListenerHandle),
                std::type_identity_t<Listener> listener) {
        auto handle = ((*m).*subscribe)(std::move(listener));
        std::weak_ptr<::Zelto::Modules::Advertisement::IAdManager> weak = m;
        removers.push_back([weak, unsubscribe, handle] {
            if (auto held = weak.lock()) ((*held).*unsubscribe)(handle);
        });
    }
    // Each listener added, with the call that removes it.
    std::vector<std::function<void()>> removers;
};

}  // namespace Halvo
