#pragma once
// The game's ad facade. Until an ad provider is attached no ad is ever ready: a rewarded request
// fails at once, an interstitial is never shown, and no wait is started for an ad that cannot
// come. One per run, kept across scene loads; a second instance destroys itself.
#include <functional>

#include "engine/Object.h"

class AdController : public Engine::Component {
public:
    static inline AdController* Instance = nullptr;

    double randomInterstitialSeconds = 90;     // game time between two random interstitials

    void LoadAds(bool loadInters, bool loadRewarded, bool loadBanners);
    bool IsInterstitialAdReady() const;
    // onComplete runs when a shown interstitial is dismissed; a failed one records
    // "Inter_Request_Failed" and does not run it.
    void ShowInterstitialAd(std::function<void()> onComplete);
    void RequestInterstitialAd();
    bool IsRewardedAdReady() const;
    // Without a ready ad: logs "No Video Loaded" and runs fail (when given) at once.
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
    void RequestRewardedAd();
    // Shows the ad when one is ready; with none ready and none that can come, ends at once:
    // the failCallback (when given) runs.
    void WaitForAdAndShow(bool inter, std::function<void()> successCallback, std::function<void()> failCallback);
    // At most once per randomInterstitialSeconds, never for VIP players.
    void showRandomInterstitial();
    // The preference "targetedAdsEnabled" holds 1.
    static bool TargettedAdsEnabled();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    double lastRandom = -1e18;
};
