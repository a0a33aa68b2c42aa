#pragma once
// The game's ad facade. Ads come from a provider (`Halvo::Advert`) attached with SetProvider; without
// one no ad can come: nothing is ever ready, a rewarded request fails at once, an interstitial
// records its failure and is never shown, and no wait is started for an ad that cannot come. One
// per run, kept across scene loads; a second instance destroys itself.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace Halvo {

// An ad provider: readiness and loading of interstitials and rewarded ads, and showing them. The
// outcome of a shown ad comes back through the reports below, which a concrete provider calls on the
// main thread; each show's callbacks run at most once, and only one of them.
class Advert {
public:
    virtual ~Advert() = default;

    virtual bool IsInterstitialLoaded() = 0;
    virtual bool IsRewardedLoaded() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewarded() = 0;

    // Shows an interstitial: onDismissed when it is dismissed, onFailed with the reason when it fails.
    void ShowInterstitial(std::function<void()> onDismissed, std::function<void(const std::string&)> onFailed);
    // Shows a rewarded ad when one is loaded: success when it grants its reward, fail when it is
    // dismissed without one; onFailed with the reason when it fails (then neither runs). Nothing
    // loaded: logs "No Video Loaded" and runs fail at once.
    void ShowRewardedVideo(std::function<void()> success, std::function<void()> fail,
                           std::function<void(const std::string&)> onFailed);

protected:
    // Puts the loaded ad on screen; the outcome follows through the reports.
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;

    void OnInterstitialDismissed();
    void OnInterstitialFailed(const std::string& reason);
    void OnRewardGranted();
    // Dismissed: runs the fail callback when no reward came since the show.
    void OnRewardedDismissed();
    void OnRewardedFailed(const std::string& reason);

private:
    std::function<void()> OnInterShown;
    std::function<void(const std::string&)> OnInterFail;
    std::function<void()> OnVideoSuccess, OnVideoFail;
    std::function<void(const std::string&)> OnVideoError;
    bool _rewardedVideoComplete = false;
};

}  // namespace Halvo

class AdController : public Engine::Component {
public:
    static inline AdController* Instance = nullptr;

    double randomInterstitialSeconds = 90;  // game time between two random interstitials
    double adWaitSeconds = 15;              // real time an ad wait lasts at most

    void SetProvider(std::shared_ptr<Halvo::Advert> provider) { _adProvider = std::move(provider); }
    Halvo::Advert* provider() const { return _adProvider.get(); }
    // Whether an ad can come at all (false without a provider).
    bool CanAdCome() const { return _adProvider != nullptr; }

    // Asks the provider to load each kind asked for that is not ready; banners are not acted on.
    void LoadAds(bool loadInters, bool loadRewarded, bool loadBanners);
    bool IsInterstitialAdReady() const;
    // Logs "Attempting Display of interstitial"; onComplete runs when the interstitial is dismissed.
    // A failed one records "Inter_Request_Failed" (location: the current draw's name, second text: the
    // reason) and runs onFail (when given) instead.
    void ShowInterstitialAd(std::function<void()> onComplete, std::function<void()> onFail = {});
    void RequestInterstitialAd();
    bool IsRewardedAdReady() const;
    // Without a ready ad: logs "No Video Loaded" and runs fail (when given) at once. A shown ad runs
    // success on its reward, fail on a dismissal without one; a failure records
    // "Rewarded_Request_Failed" and runs fail.
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
    void RequestRewardedAd();
    // Shows the ad when one is ready, else requests one and waits behind the loading popup (ready
    // tested every 0.1 s); successCallback runs one frame after success. With no ad that can come,
    // or none ready within adWaitSeconds, the wait ends: failCallback (when given) runs.
    void WaitForAdAndShow(bool inter, std::function<void()> successCallback, std::function<void()> failCallback);
    // At most once per randomInterstitialSeconds, never for VIP players.
    void showRandomInterstitial();
    // The preference "targetedAdsEnabled" holds 1.
    static bool TargettedAdsEnabled();
    // Raised with the targeted-ads choice each time the ad-consent popup closes; starts with one
    // empty listener, so raising it never depends on one being present.
    static inline Engine::Event<bool> OnGDPRPopupComplete = [] {
        Engine::Event<bool> e;
        e.Add([](bool) {});
        return e;
    }();
    // The ad-consent popup's entry, keeping the listeners of OnGDPRPopupComplete: it logs that the
    // popup, with the current targeted-ads choice, belongs to the ad layer.
    static void ServeGDPRPopupNoAction();

    // The one ad wait of the game, run as a routine of the waiting component: tests readiness of the
    // kind at once and every `interval` s of game time; `done(true)` when it is ready, `done(false)` at
    // once when no ad can come, or when adWaitSeconds of real time pass without one.
    static Engine::Routine WaitUntilReady(bool interstitial, double interval, std::function<void(bool)> done);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void recordFailure(const char* event, const std::string& reason) const;
    void showThenLater(bool inter, std::function<void()> successCallback, std::function<void()> failCallback);

    std::shared_ptr<Halvo::Advert> _adProvider;
    double lastRandom = -1e18;
};
