#include "ads/AdController.h"

#include "backend/AWS.h"
#include "bonus/VIPController.h"
#include "draws/LinesManager.h"
#include "shell/PopupsManager.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

namespace Halvo {

namespace {
// Takes a slot's callback out, so that it runs at most once.
template <class F>
F Take(F& slot) {
    F f = std::move(slot);
    slot = nullptr;
    return f;
}
}  // namespace

void Advert::ShowInterstitial(std::function<void()> onDismissed, std::function<void(const std::string&)> onFailed) {
    OnInterShown = std::move(onDismissed);
    OnInterFail = std::move(onFailed);
    ShowInterstitial();
}

void Advert::ShowRewardedVideo(std::function<void()> success, std::function<void()> fail,
                               std::function<void(const std::string&)> onFailed) {
    OnVideoSuccess = std::move(success);
    OnVideoFail = std::move(fail);
    OnVideoError = std::move(onFailed);
    if (IsRewardedLoaded()) {
        _rewardedVideoComplete = false;
        ShowRewarded();
        return;
    }
    Engine::Debug::Log("No Video Loaded");
    OnVideoSuccess = nullptr;
    OnVideoError = nullptr;
    if (auto f = Take(OnVideoFail)) f();
}

void Advert::OnInterstitialDismissed() {
    OnInterFail = nullptr;
    if (auto f = Take(OnInterShown)) f();
}

void Advert::OnInterstitialFailed(const std::string& reason) {
    OnInterShown = nullptr;
    if (auto f = Take(OnInterFail)) f(reason);
}

void Advert::OnRewardGranted() {
    _rewardedVideoComplete = true;
    OnVideoFail = nullptr;
    OnVideoError = nullptr;
    if (auto f = Take(OnVideoSuccess)) f();
}

void Advert::OnRewardedDismissed() {
    const bool rewarded = _rewardedVideoComplete;
    _rewardedVideoComplete = false;
    OnVideoSuccess = nullptr;
    OnVideoError = nullptr;
    auto fail = Take(OnVideoFail);
    if (!rewarded && fail) fail();
}

void Advert::OnRewardedFailed(const std::string& reason) {
    OnVideoSuccess = nullptr;
    OnVideoFail = nullptr;
    if (auto f = Take(OnVideoError)) f(reason);
}

}  // namespace Halvo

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

void AdController::recordFailure(const char* event, const std::string& reason) const {
    if (!AWS::Instance) return;
    std::string location = LinesManager::instance ? LinesManager::instance->getCurrentDrawName() : "";
    AWS::Instance->RecordEvent(event, location, 0, 0, reason);
}

void AdController::LoadAds(bool loadInters, bool loadRewarded, bool) {
    if (!_adProvider) return;
    if (loadInters && !_adProvider->IsInterstitialLoaded()) _adProvider->LoadInterstitial();
    if (loadRewarded && !_adProvider->IsRewardedLoaded()) _adProvider->LoadRewarded();
}

bool AdController::IsInterstitialAdReady() const { return _adProvider && _adProvider->IsInterstitialLoaded(); }

void AdController::ShowInterstitialAd(std::function<void()> onComplete, std::function<void()> onFail) {
    Engine::Debug::Log("Attempting Display of interstitial");
    if (!_adProvider) {
        recordFailure("Inter_Request_Failed", "No interstitial loaded");
        if (onFail) onFail();
        return;
    }
    Engine::Ref<AdController> self(this);
    _adProvider->ShowInterstitial(std::move(onComplete), [self, onFail = std::move(onFail)](const std::string& reason) {
        if (self) self->recordFailure("Inter_Request_Failed", reason);
        if (onFail) onFail();
    });
}

void AdController::RequestInterstitialAd() {
    Engine::Debug::Log("Requesting Interstitial");
    if (_adProvider) _adProvider->LoadInterstitial();
}

bool AdController::IsRewardedAdReady() const { return _adProvider && _adProvider->IsRewardedLoaded(); }

void AdController::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
    if (!_adProvider) {
        Engine::Debug::Log("No Video Loaded");
        if (fail) fail();
        return;
    }
    Engine::Ref<AdController> self(this);
    auto onFailed = [self, fail](const std::string& reason) {
        if (self) self->recordFailure("Rewarded_Request_Failed", reason);
        if (fail) fail();
    };
    _adProvider->ShowRewardedVideo(std::move(success), std::move(fail), std::move(onFailed));
}

void AdController::RequestRewardedAd() {
    if (_adProvider) _adProvider->LoadRewarded();
}

Engine::Routine AdController::WaitUntilReady(bool interstitial, double interval, std::function<void(bool)> done) {
    const double until = Engine::Time::realtimeSinceStartup() + (Instance ? Instance->adWaitSeconds : 0);
    for (;;) {
        AdController* ads = Instance;
        if (!ads || !ads->CanAdCome()) break;
        if (interstitial ? ads->IsInterstitialAdReady() : ads->IsRewardedAdReady()) {
            done(true);
            co_return;
        }
        if (Engine::Time::realtimeSinceStartup() >= until) break;
        co_await Engine::WaitForSeconds(interval);
    }
    done(false);
}

// The success runs one frame after the ad's own success.
void AdController::showThenLater(bool inter, std::function<void()> successCallback,
                                 std::function<void()> failCallback) {
    Engine::Ref<AdController> self(this);
    auto later = [self, successCallback = std::move(successCallback)] {
        if (!self || !successCallback) return;
        self->StartRoutine(Engine::MakeRoutine([successCallback]() -> Engine::Routine {
            co_await Engine::NextFrame();
            successCallback();
        }));
    };
    if (inter) ShowInterstitialAd(std::move(later), std::move(failCallback));
    else ShowRewardedAd(std::move(later), std::move(failCallback));
}

void AdController::WaitForAdAndShow(bool inter, std::function<void()> successCallback,
                                    std::function<void()> failCallback) {
    if (inter ? IsInterstitialAdReady() : IsRewardedAdReady()) {
        showThenLater(inter, std::move(successCallback), std::move(failCallback));
        return;
    }
    if (!CanAdCome()) {
        if (inter) ShowInterstitialAd({}, std::move(failCallback));
        else ShowRewardedAd({}, std::move(failCallback));
        return;
    }
    if (inter) RequestInterstitialAd();
    else RequestRewardedAd();
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
    Engine::Ref<AdController> self(this);
    StartRoutine(WaitUntilReady(inter, 0.1, [self, inter, successCallback, failCallback](bool ready) {
        if (PopupsManager::instance) PopupsManager::instance->hideLoading();
        if (!self) return;
        if (ready) self->showThenLater(inter, successCallback, failCallback);
        else if (failCallback) failCallback();
    }));
}

void AdController::showRandomInterstitial() {
    const double now = Engine::Time::time();
    if (now - lastRandom < randomInterstitialSeconds) return;
    lastRandom = now;
    if (VIPController::instance && VIPController::instance->isVIP) return;
    if (!CanAdCome()) return;
    Engine::Ref<AdController> self(this);
    WaitForAdAndShow(true,
                     [self] {
                         if (self) self->LoadAds(true, true, false);
                     },
                     {});
}

bool AdController::TargettedAdsEnabled() { return Engine::PlayerPrefs::GetInt("targetedAdsEnabled", 0) == 1; }

void AdController::ServeGDPRPopupNoAction() {
    Engine::Debug::Log(std::string("[AD MANAGEMENT] The ad-consent popup (targeted ads ") +
                       (TargettedAdsEnabled() ? "on" : "off") + ") comes with the ad layer");
}
