/*
 * Keeps the callbacks of the ad being shown and settles them when a concrete provider reports how
 * it ended. A show call fills the slots; the reports InterstitialDismissed, InterstitialRefused,
 * RewardGranted and RewardedEnded empty them, dropping the callback that lost and running the one
 * that won. The request-failure functions only record and log, and leave the callbacks alone. The
 * two ad preferences live in PlayerPrefs and are shared by all instances.
 */
#include "ads/Advert.h"

#include "backend/AWS.h"
#include "draws/LinesManager.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"

namespace Halvo {

namespace {
// Takes a slot's callback out, so that it runs at most once.
template <class F>
F Take(F& slot) {
    // Emptied before the caller runs the result, so a callback that starts another show can fill
    // the slot without having it cleared afterwards. The explicit nullptr is needed because a
    // moved-from std::function is not guaranteed to be empty.
    F f = std::move(slot);
    slot = nullptr;
    return f;
}
}  // namespace

void Advert::RecordAdEvent(const char* event, const std::string& text) {
    if (!AWS::Instance) return;
    // Without a LinesManager the event is still recorded, with an empty location.
    std::string location = LinesManager::instance ? LinesManager::instance->getCurrentDrawName() : "";
    AWS::Instance->RecordEvent(event, location, 0, 0, text);
}

// An unset preference reads as 0, so targeted ads stay off until they are chosen.
bool Advert::TargettedAdsEnabled() { return Engine::PlayerPrefs::GetInt("targetedAdsEnabled", 0) == 1; }
void Advert::SetTargettedAdsEnabled(bool on) { Engine::PlayerPrefs::SetInt("targetedAdsEnabled", on ? 1 : 0); }
bool Advert::HasSeenGDPRPopup() { return Engine::PlayerPrefs::GetInt("hasSeenGDPR", 0) == 1; }
void Advert::SetHasSeenGDPRPopup(bool seen) { Engine::PlayerPrefs::SetInt("hasSeenGDPR", seen ? 1 : 0); }
bool Advert::_isOnline() { return Engine::Device::internetReachability() != Engine::NetworkReachability::NotReachable; }

void Advert::InitialiseAds(bool loadInters, bool loadRewarded, bool loadBanners) {
    if (loadInters) InitialiseInterstitialAds();
    if (loadRewarded) InitialiseRewardedAds();
    if (loadBanners) InitialiseBannerAds();
}

void Advert::ShowInterstitial() { Engine::Debug::Log("Show Interstitial"); }

void Advert::ShowInterstitial(std::function<void()> success) {
    // Only stored here; it runs when a provider calls InterstitialDismissed.
    OnInterShown = std::move(success);
    Engine::Debug::Log("Show Interstitial");
}

void Advert::ShowRewarded() { Engine::Debug::Log("Show Rewarded"); }
void Advert::ShowRewarded(const std::string&) { Engine::Debug::Log("Show Rewarded"); }

void Advert::ShowRewardedVideo(const std::string& zoneId, std::function<void()> success, std::function<void()> fail) {
    // Both slots are filled before the show, so an outcome reported from inside ShowRewarded finds
    // them.
    OnVideoSuccess = std::move(success);
    OnVideoFail = std::move(fail);
    if (IsRewardedLoaded(zoneId)) {
        ShowRewarded(zoneId);
        return;
    }
    Engine::Debug::Log("No Video Loaded");
    // Dropped before fail runs, so a later report cannot grant a reward for an ad that was never
    // shown.
    OnVideoSuccess = nullptr;
    if (auto f = Take(OnVideoFail)) f();
}

void Advert::ShowRewardedVideo(std::function<void()> success, std::function<void()> fail) {
    OnVideoSuccess = std::move(success);
    OnVideoFail = std::move(fail);
    if (IsRewardedLoaded()) {
        ShowRewarded();
        return;
    }
    Engine::Debug::Log("No Video Loaded");
    OnVideoSuccess = nullptr;
    if (auto f = Take(OnVideoFail)) f();
}

void Advert::ShowBanner(bool showWhenLoaded) {
    // With a banner already loaded showWhenLoaded plays no part; otherwise it is passed on to the
    // load.
    if (_bannerLoaded) ShowBanner();
    else LoadBanner(showWhenLoaded);
}

void Advert::OnVideoRequestFail(const std::string& errorMessage) {
    RecordAdEvent("Rewarded_Request_Failed", errorMessage);
    Engine::Debug::Log("On Video Fail failed. Error: " + errorMessage);
}

// The location and zone are not recorded; the event's location is the current draw's name, from
// RecordAdEvent.
void Advert::OnVideoRequestFail(const std::string&, const std::string&, const std::string& errorMessage) {
    RecordAdEvent("Rewarded_Request_Failed", errorMessage);
    Engine::Debug::Log("On Video Fail failed custom. Error: " + errorMessage);
}

void Advert::OnInterRequestFail(const std::string& errorMessage) {
    RecordAdEvent("Inter_Request_Failed", errorMessage);
    Engine::Debug::Log("On Inter Fail failed custom. Error: " + errorMessage);
}

void Advert::OnBannerRequestFail(const std::string& errorMessage) {
    RecordAdEvent("Banner_Request_Failed", errorMessage);
}
void Advert::OnBannerClicked() { RecordAdEvent("Banner_Request_Clicked", ""); }

void Advert::InterstitialDismissed() {
    // Cleared before the completion runs: doing it afterwards would erase the failure callback of
    // an interstitial shown from that completion.
    OnInterFail = nullptr;
    if (auto f = Take(OnInterShown)) f();
}

void Advert::InterstitialRefused(const std::string& reason) {
    OnInterRequestFail(reason);
    OnInterShown = nullptr;
    if (auto f = Take(OnInterFail)) f();
}

void Advert::RewardedImpression(const std::string& network) {
    // Starts each ad without a reward, so an earlier grant cannot hide this one's failure.
    _rewardedVideoComplete = false;
    RewardNetwork = network;
}

void Advert::RewardGranted() {
    // RewardedEnded reads this flag later to tell a rewarded ad from one closed early.
    _rewardedVideoComplete = true;
    OnVideoFail = nullptr;
    if (auto f = Take(OnVideoSuccess)) f();
}

void Advert::RewardedEnded() {
    // Copied and reset before fail can run and start another ad. After a grant the copy is true
    // and the slots are merely emptied; with no grant it is false and fail runs.
    const bool rewarded = _rewardedVideoComplete;
    _rewardedVideoComplete = false;
    OnVideoSuccess = nullptr;
    auto fail = Take(OnVideoFail);
    if (!rewarded && fail) fail();
}

}  // namespace Halvo
