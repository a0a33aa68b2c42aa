/*
 * Turns the game's requests for interstitials, rewarded ads and banners into calls on one provider
 * component, and settles what a caller gets back when there is none. provider() fills _adProvider,
 * so it is called before the pointer is used. While consent is still to be asked, Init leaves the
 * ads unstarted; CloseGDPRPopup stores the answer and then runs the completion that starts them.
 * WaitForAdAndShow and showRandomInterstitial build on the plain request and show calls through
 * showThenLater. Delayed callbacks hold an Engine::Ref and test it, since the controller may be
 * gone by then.
 */
#include "ads/AdController.h"

#include "bonus/VIPController.h"
#include "shell/PopupsManager.h"

#include "framework/ui/consent/ConsentComponents.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

namespace {
// Without a VIPController the player counts as not VIP, so ads go ahead.
bool PlayerIsVIP() { return VIPController::instance && VIPController::instance->isVIP; }
}  // namespace

void AdController::Awake() {
    // A duplicate leaves before it touches Instance or looks for a provider, so the first
    // controller stays registered.
    if (Instance && Instance != this) {
        Engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    _adProvider = GetComponent<Halvo::Advert>();
}

void AdController::Start() {
    if (!_startManually) Init(true, true, true);
}

Halvo::Advert* AdController::provider() {
    // Looks again when the reference is empty, so a provider component added after Awake is still
    // found.
    if (!_adProvider) _adProvider = GetComponent<Halvo::Advert>();
    return _adProvider.get();
}

bool AdController::CanAdCome() { return provider() && _adProvider->CanAdCome(); }

void AdController::Init(bool loadInters, bool loadRewarded, bool loadBanners) {
    if (initialized || !provider()) return;
    // The settings go in before either path reaches InitialiseAds, which starts the first loads.
    _adProvider->Set(_settings);
    if (_showGDPROnStart && !HasSeenGDPR()) {
        Engine::Ref<AdController> self(this);
        ServeGDPRPopup([self](bool) {
            // The answer can come long after Init returned, so the conditions are tested again:
            // initialized stays false while the popup is open.
            if (!self || self->initialized || !self->provider()) return;
            self->_adProvider->InitialiseAds(true, true, true);
            self->initialized = true;
        });
        return;
    }
    _adProvider->InitialiseAds(loadInters, loadRewarded, loadBanners);
    initialized = true;
}

namespace {
std::string TextOf(const std::optional<std::string>& network) { return network.value_or(""); }
}  // namespace

// The provider's optional is unset until a network is reported: this gives "" before the first
// rewarded impression and "Scripted" once ScriptedAdvert has reported one.
std::string AdController::RewardNetwork() { return provider() ? TextOf(_adProvider->RewardNetwork) : ""; }
std::string AdController::InterNetwork() { return provider() ? TextOf(_adProvider->InterNetwork) : ""; }
std::string AdController::BannerNetwork() { return provider() ? TextOf(_adProvider->BannerNetwork) : ""; }

void AdController::OnDestroy() {
    // The duplicate destroyed by Awake can come through here too; the test keeps it from clearing
    // the surviving controller's registration.
    if (Instance == this) Instance = nullptr;
}

void AdController::LoadAds(bool loadInters, bool loadRewarded, bool) {
    if (!provider()) return;
    if (loadInters && !_adProvider->IsInterstitialLoaded()) _adProvider->LoadInterstitial();
    if (loadRewarded && !_adProvider->IsRewardedLoaded()) _adProvider->LoadRewarded();
}

bool AdController::IsInterstitialAdReady() { return provider() && _adProvider->IsInterstitialLoaded(); }

namespace {
constexpr const char* NullProvider = "Ad provider is null, adding it in";
}  // namespace

void AdController::ShowInterstitialAd() {
    Engine::Debug::Log("Attempting Display of interstitial");
    // Tests the stored reference before provider() refills it; after that call the missing
    // reference would no longer show.
    if (!_adProvider) Engine::Debug::Log(NullProvider);
    if (provider()) _adProvider->ShowInterstitial();
}

void AdController::ShowInterstitialAd(std::function<void()> onComplete, std::function<void()> onFail) {
    Engine::Debug::Log("Attempting Display of interstitial");
    if (!_adProvider) Engine::Debug::Log(NullProvider);
    if (!provider()) {
        // No provider is there to report the refusal, so the event that InterstitialRefused would
        // record is recorded here.
        Halvo::Advert::RecordAdEvent("Inter_Request_Failed", "No interstitial loaded");
        if (onFail) onFail();
        return;
    }
    // Set before the show, because a provider may refuse inside ShowInterstitial, as
    // ScriptedAdvert does with nothing loaded; the refusal runs whatever this slot holds at that
    // moment.
    _adProvider->OnInterFail = std::move(onFail);
    _adProvider->ShowInterstitial(std::move(onComplete));
}

void AdController::RequestInterstitialAd() {
    Engine::Debug::Log("Requesting Interstitial");
    if (provider()) _adProvider->LoadInterstitial();
}

bool AdController::IsRewardedAdReady() { return provider() && _adProvider->IsRewardedLoaded(); }
bool AdController::IsRewardedAdReady(const std::string& zoneId) {
    return provider() && _adProvider->IsRewardedLoaded(zoneId);
}

void AdController::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
    // Gives the caller the same log line and fail call as the provider's ShowRewardedVideo does
    // for an ad that is not loaded.
    if (!provider()) {
        Engine::Debug::Log("No Video Loaded");
        if (fail) fail();
        return;
    }
    Engine::Debug::Log("using ad provider: " + _adProvider->gameObject()->name());
    _adProvider->ShowRewardedVideo(std::move(success), std::move(fail));
}

void AdController::ShowRewardedAd(const std::string& zoneID, std::function<void()> success,
                                  std::function<void()> fail) {
    if (!provider()) {
        Engine::Debug::Log("No Video Loaded");
        if (fail) fail();
        return;
    }
    Engine::Debug::Log("using ad provider: " + _adProvider->gameObject()->name());
    _adProvider->ShowRewardedVideo(zoneID, std::move(success), std::move(fail));
}

void AdController::RequestRewardedAd() {
    if (provider()) _adProvider->LoadRewarded();
}

void AdController::RequestRewardedAd(const std::string& zoneID) {
    if (provider()) _adProvider->LoadRewarded(zoneID);
}
// Readiness is tested before the deadline, so an ad found ready on the last pass still counts.
// With adWaitSeconds 15 and interval 0.1 it tests at once, then about every 0.1 s, and gives up on
// the first pass at or after 15 s. The parameters are taken by value because the coroutine
// outlives the call that made it.
Engine::Routine AdController::WaitUntilReady(bool interstitial, double interval, std::function<void(bool)> done) {
    const double until = Engine::Time::realtimeSinceStartup() + (Instance ? Instance->adWaitSeconds : 0);
    for (;;) {
        // Read anew on each pass: the controller may be destroyed during the wait, which then ends
        // with done(false).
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
        // An empty success starts no routine.
        if (!self || !successCallback) return;
        self->StartRoutine(Engine::MakeRoutine([successCallback]() -> Engine::Routine {
            co_await Engine::NextFrame();
            successCallback();
        }));
    };
    // Only success is delayed by the frame; failCallback runs straight from the refusal or the
    // provider's report. The delay lets a provider finish its closing reports first: RewardedEnded
    // empties both rewarded slots, and would wipe those of a new ad shown directly from success.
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
        // Uses the show calls for their refusal path: without a provider both run failCallback,
        // and the interstitial one also records the event. The loading popup is not opened here.
        if (inter) ShowInterstitialAd({}, std::move(failCallback));
        else ShowRewardedAd({}, std::move(failCallback));
        return;
    }
    if (inter) RequestInterstitialAd();
    else RequestRewardedAd();
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
    Engine::Ref<AdController> self(this);
    StartRoutine(WaitUntilReady(inter, 0.1, [self, inter, successCallback, failCallback](bool ready) {
        // The loading popup goes first, so that neither the ad nor failCallback runs behind it.
        if (PopupsManager::instance) PopupsManager::instance->hideLoading();
        if (!self) return;
        if (ready) self->showThenLater(inter, successCallback, failCallback);
        else if (failCallback) failCallback();
    }));
}

void AdController::showRandomInterstitial() {
    const double now = Engine::Time::time();
    // A lastInter of 0 means no call has counted yet. With 90 s, a call at 100 sets lastInter to
    // 100; calls at 150 and at 190 return, since 90 <= 90, and one at 190.5 passes.
    if (lastInter != 0 && now - lastInter <= randomInterstitialSeconds) return;
    // Set before the checks below, so a call that shows nothing also uses up the interval. An
    // interstitial requested here is shown by a later call at the earliest.
    lastInter = now;
    if (PlayerIsVIP() || !CanAdCome()) return;
    if (!IsInterstitialAdReady()) {
        RequestInterstitialAd();
        return;
    }
    Engine::Ref<AdController> self(this);
    showThenLater(true,
                  [self] {
                      // Runs a frame after the dismissal and refills whichever kinds are not
                      // loaded, the interstitial just used among them.
                      if (self) self->LoadAds(true, true, false);
                  },
                  {});
}

void AdController::ShowBanner() {
    if (!PlayerIsVIP() && provider()) _adProvider->ShowBanner(true);
}

void AdController::HideBanner() {
    if (provider()) _adProvider->HideBanner();
}

void AdController::ServeGDPRPopup(std::function<void(bool)> onComplete) {
    // An empty onComplete leaves a pending completion in place, so reopening the popup through
    // ServeGDPRPopupNoAction does not lose the one Init is waiting on.
    if (onComplete) popupCompletion = std::move(onComplete);
    // At most one popup is kept; the old one goes before its reference is overwritten.
    if (_currentGDPRPopup) Engine::Destroy(_currentGDPRPopup.get());
    _currentGDPRPopup = GDPRPopup ? GDPRPopup() : nullptr;
    auto* consent = _currentGDPRPopup ? _currentGDPRPopup->GetComponentInChildren<zelto::AdConsentPopup>() : nullptr;
    if (!consent) return;
    Engine::Ref<AdController> self(this);
    consent->Set(
        [self](bool enabled) {
            if (self) self->CloseGDPRPopup(enabled);
        },
        TargettedAdsEnabled());
}

void AdController::ServeGDPRPopupNoAction() {
    if (Instance) Instance->ServeGDPRPopup({});
}

void AdController::CloseGDPRPopup(bool targettedEnabled) {
    // Stored first, so that listeners and the completion, which may start the ads, already read
    // the new choice.
    SetTargetedAdsEnabled(targettedEnabled);
    OnGDPRPopupComplete(targettedEnabled);
    // The exchange empties the slot before the call, so a second close cannot run the same
    // completion again.
    if (auto done = std::exchange(popupCompletion, nullptr)) done(targettedEnabled);
    if (_currentGDPRPopup) Engine::Destroy(_currentGDPRPopup.get());
    _currentGDPRPopup = {};
}

void AdController::SetTargetedAdsEnabled(bool areEnabled) {
    Halvo::Advert::SetTargettedAdsEnabled(areEnabled);
    // Storing a choice by this path also marks the popup as seen, so later starts skip it and go
    // straight to the ads.
    Halvo::Advert::SetHasSeenGDPRPopup(true);
}
