#pragma once
// The ad provider component on the AdController object: the callbacks of the ad being shown, the
// last ad networks and the two ad preferences. Its default operations do nothing but log; a
// concrete provider maps them onto an ad service and reports each ad's outcome through the
// protected reports, which run a show's callbacks at most once and only for that show.
#include "engine/Object.h"

#include <functional>
#include <optional>
#include <string>

namespace Halvo {

// The settings asset handed to the provider at start (the framework provider does not read it).
struct AdvertSettings {
    std::string name;
};

class Advert : public Engine::Component {
public:
    AdvertSettings Settings;
    bool _rewardedVideoComplete = false;  // the rewarded ad on screen has granted its reward
    bool _bannerLoaded = false;           // a banner has loaded at least once
    std::function<void()> OnInterShown;   // completion of the interstitial shown with one
    std::function<void()> OnInterFail;    // the caller's way out when that show is refused
    std::function<void()> OnVideoSuccess, OnVideoFail;
    std::optional<std::string> RewardNetwork, InterNetwork, BannerNetwork;

    void Set(const AdvertSettings& settings) { Settings = settings; }
    // "targetedAdsEnabled" and "hasSeenGDPR": on only when the stored integer is 1.
    static bool TargettedAdsEnabled();
    static void SetTargettedAdsEnabled(bool on);
    static bool HasSeenGDPRPopup();
    static void SetHasSeenGDPRPopup(bool seen);
    static bool _isOnline();

    virtual void Unsubscribe() {}
    virtual void InitialiseAds(bool loadInters, bool loadRewarded, bool loadBanners);
    virtual void InitialiseInterstitialAds() { LoadInterstitial(); }
    virtual void InitialiseRewardedAds() { LoadRewarded(); }
    virtual void InitialiseBannerAds() { LoadBanner(true); }
    virtual void LoadInterstitial() {}
    virtual void LoadRewarded(const std::string&) {}
    virtual void LoadRewarded() {}
    virtual void LoadBanner(bool) {}
    virtual void ShowInterstitial();
    virtual void ShowInterstitial(std::function<void()> success);
    virtual void ShowRewarded();
    virtual void ShowRewarded(const std::string& zoneID);
    virtual bool IsRewardedLoaded() = 0;
    virtual bool IsRewardedLoaded(const std::string& zoneID) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    // Stores the two callbacks; shows when ready, else logs "No Video Loaded" and runs fail.
    virtual void ShowRewardedVideo(const std::string& zoneId, std::function<void()> success,
                                   std::function<void()> fail);
    virtual void ShowRewardedVideo(std::function<void()> success, std::function<void()> fail);
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void OnLoadingCompleted() {}
    // Whether an ad can come at all.
    virtual bool CanAdCome() { return true; }

    // The loaded banner now when there is one, else the next banner that loads (showWhenLoaded).
    void ShowBanner(bool showWhenLoaded);

    // Failure reports: the event log and a log line.
    void OnVideoRequestFail(const std::string& errorMessage);
    void OnVideoRequestFail(const std::string& location, const std::string& zoneId, const std::string& errorMessage);
    void OnInterRequestFail(const std::string& errorMessage);
    void OnBannerRequestFail(const std::string& errorMessage);
    void OnBannerClicked();
    // The event with the current draw's name, numbers 0 and the text as its second text.
    static void RecordAdEvent(const char* event, const std::string& text);

protected:
    void OnDestroy() override { Unsubscribe(); }

    // Outcome reports of the provider.
    void InterstitialDismissed();
    // The show was refused: recorded, and the caller's way out runs instead of its completion.
    void InterstitialRefused(const std::string& reason);
    void RewardedImpression(const std::string& network);
    void RewardGranted();
    // Dismissed, or ended without a reward or dismissal (failed to play): fail runs once when no
    // reward came.
    void RewardedEnded();
};

}  // namespace Halvo
