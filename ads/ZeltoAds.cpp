/*
 * Connects the game's ad calls to the framework's ad module in both directions. InitialiseAds
 * waits for the framework, sets the consent choice and lets the base class start the ad kinds
 * asked for; the Initialise methods then add listeners that pass module events on to the base
 * class's handlers. Show and ready calls look the module up anew and treat a missing one as no ad.
 * The listeners hold a checked reference to this component, and Unsubscribe takes them off again.
 */
#include "ads/ZeltoAds.h"

#include "backend/Zelto.h"
#include "bonus/VIPController.h"

#include "framework/core/ZeltoGameManager.h"

#include "engine/Debug.h"

namespace Halvo {

namespace Ads = ::Zelto::Modules::Advertisement;
using Engine::Debug;

namespace {
// A missing controller counts as not VIP, so banners stay possible then.
bool PlayerIsVIP() { return VIPController::instance && VIPController::instance->isVIP; }
}  // namespace

// Null while the framework's root object does not exist, so callers test the result before use.
std::shared_ptr<Ads::IAdManager> ZeltoAds::manager() {
    auto* root = ::Zelto::Common::ZeltoGameManager::Instance();
    return root ? root->AdManager() : nullptr;
}

bool ZeltoAds::CanAdCome() {
    auto* root = ::Zelto::Common::ZeltoGameManager::Instance();
    auto m = root ? root->AdManager() : nullptr;
    return m && m->IsInitCompleted() && root->ZeltoGlobalConfig() && root->ZeltoGlobalConfig()->advertisementEnabled;
}

void ZeltoAds::Unsubscribe() {
    for (auto& remove : removers) remove();
    // Emptied after running, so a second Unsubscribe does nothing and later listeners start a
    // fresh list.
    removers.clear();
}

void ZeltoAds::InitialiseAds(bool loadInters, bool loadRewarded, bool loadBanners) {
    // The wait may end after this component has been destroyed; the reference is tested before
    // use, where a captured this would dangle.
    Engine::Ref<ZeltoAds> self(this);
    Zelto::WaitForZeltoSDK([self, loadInters, loadRewarded, loadBanners] {
        if (!self) return;
        // Set before the ad kinds start, so their first loads come after the consent choice.
        SetTargettedAdsEnabled(Zelto::AdConsent.load());
        // Names the base version on purpose: a plain virtual call would land in this method again
        // and wait once more instead of starting the ads.
        self->Advert::InitialiseAds(loadInters, loadRewarded, loadBanners);
    });
}

void ZeltoAds::InitialiseInterstitialAds() {
    auto m = manager();
    if (!m) return;
    Engine::Ref<ZeltoAds> self(this);
    listen(m, &Ads::IAdManager::SubscribeInterstitialAdLoaded, &Ads::IAdManager::UnsubscribeInterstitialAdLoaded,
           [](const std::string&, const std::string&) {});
    listen(m, &Ads::IAdManager::SubscribeInterstitialAdImpression,
           &Ads::IAdManager::UnsubscribeInterstitialAdImpression,
           [self](const std::string&, const std::string& network, const std::string&, double, const std::string&, int) {
               if (self) self->InterNetwork = network;
           });
    listen(m, &Ads::IAdManager::SubscribeInterstitialAdDismissed, &Ads::IAdManager::UnsubscribeInterstitialAdDismissed,
           [self](const std::string&, const std::string&) {
               if (self) self->InterstitialDismissed();
           });
    listen(m, &Ads::IAdManager::SubscribeInterstitialAdFailed, &Ads::IAdManager::UnsubscribeInterstitialAdFailed,
           [self](const std::string&, const std::string&, const std::string& r) {
               Debug::LogError("On Interstitial fail: " + r);
               if (self) self->OnInterRequestFail(r);
           });
    // Comes after the listeners are in place, so a load that reports at once is still heard.
    LoadInterstitial();
}

// Dismissed and Finished both lead to RewardedEnded, so a show that reports both calls it twice,
// while RewardGranted depends on the Rewarded event alone.
void ZeltoAds::subscribeRewarded(const std::shared_ptr<Ads::IAdManager>& m) {
    Engine::Ref<ZeltoAds> self(this);
    listen(m, &Ads::IAdManager::SubscribeRewardedAdLoaded, &Ads::IAdManager::UnsubscribeRewardedAdLoaded,
           [](const std::string&) { Debug::Log("Video Ready"); });
    listen(m, &Ads::IAdManager::SubscribeRewardedAdFailed, &Ads::IAdManager::UnsubscribeRewardedAdFailed,
           [self](const std::string&, const std::string& reason) {
               Debug::LogError("On Video Fail: " + reason);
               if (self) self->OnVideoRequestFail(reason);
           });
    listen(m, &Ads::IAdManager::SubscribeRewardedAdImpression, &Ads::IAdManager::UnsubscribeRewardedAdImpression,
           [self](const std::string&, const std::string& network, const std::string&, double, const std::string&, int) {
               Debug::Log("Video Show");
               if (self) self->RewardedImpression(network);
           });
    listen(m, &Ads::IAdManager::SubscribeRewardedAdRewarded, &Ads::IAdManager::UnsubscribeRewardedAdRewarded,
           [self](const std::string&, const std::string&, bool) {
               Debug::Log("Video Complete");
               if (self) self->RewardGranted();
           });
    listen(m, &Ads::IAdManager::SubscribeRewardedAdDismissed, &Ads::IAdManager::UnsubscribeRewardedAdDismissed,
           [self](const std::string&, const std::string&, bool) {
               Debug::Log("Video Dismiss");
               if (self) self->RewardedEnded();
           });
    // A show that fails to play ends with Finished alone: its fail runs once.
    listen(m, &Ads::IAdManager::SubscribeRewardedAdFinished, &Ads::IAdManager::UnsubscribeRewardedAdFinished,
           [self](const std::string&, const std::string&, bool) {
               if (self) self->RewardedEnded();
           });
}

void ZeltoAds::InitialiseRewardedAds() {
    Debug::Log("Rewarded Init");
    // Without a module the listeners are left out but LoadRewarded still runs, unlike the
    // interstitial start, which returns early.
    if (auto m = manager()) subscribeRewarded(m);
    LoadRewarded();
}

void ZeltoAds::InitialiseBannerAds() {
    auto m = manager();
    // For a VIP no Loaded listener is added, so _bannerLoaded is not set from here, and while it
    // is false ShowBanner and HideBanner return at once.
    if (!m || PlayerIsVIP()) return;
    Engine::Ref<ZeltoAds> self(this);
    listen(m, &Ads::IAdManager::SubscribeBannerAdLoaded, &Ads::IAdManager::UnsubscribeBannerAdLoaded,
           [self](const std::string&, bool) {
               if (!self) return;
               // Must be set before the calls below, since both return early while it is false.
               self->_bannerLoaded = true;
               if (self->_showBanner) self->ShowBanner();
               else self->HideBanner();
           });
    listen(m, &Ads::IAdManager::SubscribeBannerAdFailed, &Ads::IAdManager::UnsubscribeBannerAdFailed,
           [self](const std::string&, const std::string& reason, bool) {
               if (self) self->OnBannerRequestFail(reason);
           });
    listen(m, &Ads::IAdManager::SubscribeBannerAdClicked, &Ads::IAdManager::UnsubscribeBannerAdClicked,
           [self](bool, const std::string&) {
               if (self) self->OnBannerClicked();
           });
    // Here this merely sets _showBanner; the banner itself appears when the Loaded event arrives
    // and reads that flag.
    LoadBanner(true);
}

void ZeltoAds::ShowInterstitial() {
    OnInterShown = nullptr;  // a show without completion runs no earlier one
    auto m = manager();
    if (!m || !m->ShowInterstitialAd()) InterstitialRefused("The interstitial was refused");
}

void ZeltoAds::ShowInterstitial(std::function<void()> success) {
    auto m = manager();
    if (!m || !m->ShowInterstitialAd()) {
        // Drops a completion left from an earlier show, so that this refusal cannot run it.
        OnInterShown = nullptr;
        InterstitialRefused("The interstitial was refused");
        return;
    }
    // The completion is handed on after the module has accepted the show; a refused one is
    // discarded unrun.
    Advert::ShowInterstitial(std::move(success));
}

void ZeltoAds::ShowRewarded() {
    Debug::Log("Show Rewarded");
    // The context is "default" and false asks for the primary ad, not the secondary one. The call
    // returns nothing, so the outcome arrives through the listeners.
    if (auto m = manager()) m->ShowRewardedAd("default", false);
}

void ZeltoAds::ShowRewarded(const std::string& zoneID) {
    Debug::Log("Show Rewarded: " + zoneID);
    // The zone travels as the show's context, which AdManager cleans and replaces with "default"
    // if nothing is left of it.
    if (auto m = manager()) m->ShowRewardedAd(zoneID, false);
}

bool ZeltoAds::rewardedLoaded() {
    auto m = manager();
    // With AdManager behind the interface, true can also mean that an interstitial is ready to
    // stand in for the rewarded ad.
    return m && m->RewardedAdReadyToShow(false);
}

bool ZeltoAds::IsRewardedLoaded() {
    const bool loaded = rewardedLoaded();
    Debug::Log(std::string("Video Loaded: ") + (loaded ? "True" : "False"));
    return loaded;
}

// The zone goes into the log line alone; readiness is the same whichever zone is asked about.
bool ZeltoAds::IsRewardedLoaded(const std::string& zoneID) {
    const bool loaded = rewardedLoaded();
    Debug::Log(std::string("Video Loaded: ") + (loaded ? "True" : "False") + " (" + zoneID + ")");
    return loaded;
}

bool ZeltoAds::IsInterstitialLoaded() {
    auto m = manager();
    // AdManager applies its Default rules here too, so false may mean that a rule refuses although
    // an ad is loaded.
    return m && m->InterstitialAdReadyToShow();
}

void ZeltoAds::ShowBanner() {
    if (!_bannerLoaded) return;
    if (auto m = manager()) m->ShowBannerAd(Ads::BannerPosition::BottomCenter, Ads::MaxAdSize::Width320Height50);
    // Remembered for later Loaded events: a banner that loads again is shown or hidden according
    // to the last choice made here or in HideBanner.
    _showBanner = true;
}

void ZeltoAds::HideBanner() {
    if (!_bannerLoaded) return;
    if (auto m = manager()) m->HideBannerAd();
    _showBanner = false;
}

}  // namespace Halvo
