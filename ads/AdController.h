#pragma once
// The game's ad facade. Ads come from the provider component (`Halvo::Advert`) of its own object;
// without one no ad can come: nothing is ever ready, a rewarded request fails at once, an
// interstitial's way out runs, and no wait is started for an ad that cannot come. One per run, kept
// across scene loads; a second instance destroys itself.
#include "ads/Advert.h"

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <string>

class AdController : public Engine::Component {
public:
    static inline AdController* Instance = nullptr;

    // Scene values.
    Halvo::AdvertSettings _settings;                 // handed to the provider at start
    bool _startManually = false;                     // nothing starts the layer by itself
    bool _showGDPROnStart = true;                    // the first start shows the ad-consent popup until it is seen
    std::function<Engine::GameObject*()> GDPRPopup;  // makes the ad-consent popup
    double randomInterstitialSeconds = 90;           // game time between two random interstitials
    double adWaitSeconds = 15;                       // real time an ad wait lasts at most

    // The provider component of this object (taken when missing).
    Halvo::Advert* provider();
    // Whether an ad can come at all (false without a provider, or while its service cannot serve).
    bool CanAdCome();
    bool Initialized() const { return initialized; }
    // Starts the provider once; with _showGDPROnStart and the popup not yet seen, after its answer.
    void Init(bool loadInters, bool loadRewarded, bool loadBanners);
    // The provider's last network of each kind, "" when none.
    std::string RewardNetwork();
    std::string InterNetwork();
    std::string BannerNetwork();

    // Asks the provider to load each kind asked for that is not ready; banners are not acted on.
    void LoadAds(bool loadInters, bool loadRewarded, bool loadBanners);
    bool IsInterstitialAdReady();
    // Logs "Attempting Display of interstitial" and shows one with no completion.
    void ShowInterstitialAd();
    // Logs "Attempting Display of interstitial"; onComplete runs when the interstitial is dismissed.
    // A refused show records "Inter_Request_Failed" and runs onFail (when given) instead.
    void ShowInterstitialAd(std::function<void()> onComplete, std::function<void()> onFail = {});
    void RequestInterstitialAd();
    bool IsRewardedAdReady();
    bool IsRewardedAdReady(const std::string& zoneId);
    // Without a ready ad: logs "No Video Loaded" and runs fail (when given) at once. A shown ad runs
    // success on its reward, fail on a dismissal without one or when it fails to play.
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
    void ShowRewardedAd(const std::string& zoneID, std::function<void()> success, std::function<void()> fail);
    void RequestRewardedAd();
    void RequestRewardedAd(const std::string& zoneID);
    // Shows the ad when one is ready, else requests one and waits behind the loading popup (ready
    // tested every 0.1 s); successCallback runs one frame after success. With no ad that can come,
    // or none ready within adWaitSeconds, the wait ends: failCallback (when given) runs.
    void WaitForAdAndShow(bool inter, std::function<void()> successCallback, std::function<void()> failCallback);
    // At most once per randomInterstitialSeconds (a call within them does nothing, a VIP call
    // restarts them), never for VIP players; only an interstitial ready at the call is shown, else
    // one is requested.
    void showRandomInterstitial();
    // For a player who is not VIP: the provider's ShowBanner(true).
    void ShowBanner();
    void HideBanner();

    // The preference "targetedAdsEnabled" holds 1.
    static bool TargettedAdsEnabled() { return Halvo::Advert::TargettedAdsEnabled(); }
    static bool HasConsented() { return TargettedAdsEnabled(); }
    static bool HasSeenGDPR() { return Halvo::Advert::HasSeenGDPRPopup(); }
    // Raised with the targeted-ads choice each time the ad-consent popup closes; starts with one
    // empty listener, so raising it never depends on one being present.
    static inline Engine::Event<bool> OnGDPRPopupComplete = [] {
        Engine::Event<bool> e;
        e.Add([](bool) {});
        return e;
    }();
    // Opens the ad-consent popup; a given onComplete replaces OnGDPRPopupComplete's listeners.
    void ServeGDPRPopup(std::function<void(bool)> onComplete);
    // The same keeping the listeners (the settings row).
    static void ServeGDPRPopupNoAction();
    // Stores the choice, raises OnGDPRPopupComplete, runs the start's completion once, then
    // destroys the popup.
    void CloseGDPRPopup(bool targettedEnabled);
    // "targetedAdsEnabled" 1 or 0, and "hasSeenGDPR" 1.
    static void SetTargetedAdsEnabled(bool areEnabled);

    // The one ad wait of the game, run as a routine of the waiting component: tests readiness of the
    // kind at once and every `interval` s of game time; `done(true)` when it is ready, `done(false)` at
    // once when no ad can come, or when adWaitSeconds of real time pass without one.
    static Engine::Routine WaitUntilReady(bool interstitial, double interval, std::function<void(bool)> done);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void showThenLater(bool inter, std::function<void()> successCallback, std::function<void()> failCallback);

    Engine::Ref<Halvo::Advert> _adProvider;
    Engine::Ref<Engine::GameObject> _currentGDPRPopup;
    std::function<void(bool)> popupCompletion;  // the completion of the popup open, run once at its answer
    bool initialized = false;
    double lastInter = 0;
};
