#include "ads/AdController.h"

#include "backend/AWS.h"
#include "bonus/VIPController.h"
#include "draws/LinesManager.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

void AdController::Awake() {
    if (Instance && Instance != this) {
        Engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void AdController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdController::LoadAds(bool, bool, bool) {}

bool AdController::IsInterstitialAdReady() const { return false; }

void AdController::ShowInterstitialAd(std::function<void()>) {
    Engine::Debug::Log("Attempting Display of interstitial");
    if (AWS::Instance) {
        std::string location = LinesManager::instance ? LinesManager::instance->getCurrentDrawName() : "";
        AWS::Instance->RecordEvent("Inter_Request_Failed", location, 0, 0, "No interstitial loaded");
    }
}

void AdController::RequestInterstitialAd() { Engine::Debug::Log("Requesting Interstitial"); }

bool AdController::IsRewardedAdReady() const { return false; }

void AdController::ShowRewardedAd(std::function<void()>, std::function<void()> fail) {
    Engine::Debug::Log("No Video Loaded");
    if (fail) fail();
}

void AdController::RequestRewardedAd() {}

void AdController::WaitForAdAndShow(bool inter, std::function<void()> successCallback,
                                    std::function<void()> failCallback) {
    if (inter) {
        ShowInterstitialAd(std::move(successCallback));
        if (failCallback) failCallback();
        return;
    }
    ShowRewardedAd(std::move(successCallback), std::move(failCallback));
}

void AdController::showRandomInterstitial() {
    const double now = Engine::Time::time();
    if (now - lastRandom < randomInterstitialSeconds) return;
    lastRandom = now;
    if (VIPController::instance && VIPController::instance->isVIP) return;
    if (IsInterstitialAdReady()) ShowInterstitialAd({});
}

bool AdController::TargettedAdsEnabled() { return Engine::PlayerPrefs::GetInt("targetedAdsEnabled", 0) == 1; }
