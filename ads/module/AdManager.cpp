/*
 * Applies the ad rules and carries show requests to the provider adapter. OnInitialize obtains the
 * adapter from the settings; OnStepFinished attaches the module to the game-event bus and
 * completes the start, and until then interstitials are refused. Bus events update the level
 * state, while rewarded and interstitial requests pass the framework switch, and for interstitials
 * the context's rules, before they reach the adapter. Modules are looked up through the root
 * object at the time of use, so a missing one reads as "off" or "no data" rather than as an error.
 */
#include "ads/module/AdManager.h"

#include "framework/core/ModuleFactory.h"
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/measurement/MLModels.h"

#include "engine/Debug.h"

#include <charconv>
#include <limits>

namespace Zelto::Modules::Advertisement {

using Engine::Debug;
using GameEvent::GameEventData;
using GameEvent::GameEventType;

namespace {
constexpr char EventsDisabled[] =
    "[AD MANAGEMENT] Ad Management Disabled, ad manager events are disabled at the moment.";
constexpr char ProviderEventsDisabled[] =
    "[AD MANAGEMENT] Ad Management Disabled, ad provider events are disabled at the moment.";
constexpr char NotInitialized[] = "[AD MANAGEMENT] The ad module is not initialized yet: ";

Common::ZeltoGameManager* root() { return Common::ZeltoGameManager::Instance(); }

std::shared_ptr<ABTesting::IABTestingManager> remoteConfig() {
    auto* r = root();
    return r ? r->ABTestingManager() : nullptr;
}

// A missing remote-config module reads as false, so the features behind these keys stay off
// without it.
bool remoteBool(const std::string& key) {
    auto module = remoteConfig();
    return module && module->GetBool(key);
}

// Walks root, data manager and container, and gives null if a link is missing. The result is a
// borrowed pointer whose owners are released on return: use it at once and do not store it.
Data::AdvertisementData* adStatistics() {
    auto* r = root();
    auto data = r ? r->DataManager() : nullptr;
    auto container = data ? data->GetAdData() : nullptr;
    return container ? container->Data().get() : nullptr;
}

// The element at index of the event data, when there is one.
const std::string* element(const GameEventData& data, size_t index) {
    return data && index < data->size() ? &(*data)[index] : nullptr;
}

// The whole text as a number of type T (invariant form), nothing otherwise.
template <class T>
std::optional<T> parse(const std::string* text) {
    if (!text) return std::nullopt;
    T value{};
    const char* begin = text->data();
    const char* end = begin + text->size();
    // from_chars takes a leading minus but no plus, so the plus is skipped here: "+12" gives 12.
    if (begin != end && *begin == '+') ++begin;
    auto [at, ec] = std::from_chars(begin, end, value);
    // Overflow, leftover characters and empty text all give nothing: "12a" fails because parsing
    // stops before the end, and "3000000000" does not fit an int32_t.
    if (ec != std::errc() || at != end || begin == end) return std::nullopt;
    return value;
}
}  // namespace

bool AdManager::IsValidContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsValidContext(ModuleKey, contextKey);
}

bool AdManager::IsCurrentContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsCurrentContext(ModuleKey, contextKey);
}

Engine::DateTime AdManager::MinDateTime() {
    static const Engine::DateTime min = Engine::DateTime::FromParts(1, 1, 1);
    return min;
}

AdManager::AdManager() : StepBoundModule(Common::ModuleKeys::Advertisement) {
    // The order decides which reason is reported, because checking stops at the first rule that
    // refuses.
    _interstitialRules[InterstitialAdContext::Default] = {
        std::make_shared<SecondsBeforeFirstInterstitialFirstSession>(),
        std::make_shared<SecondsBeforeFirstInterstitial>(),
        std::make_shared<SecondsNeededForNextInterstitial>(),
        std::make_shared<MaxInterstitialsPerDay>(),
        std::make_shared<MaxInterstitialsPerSession>(),
        std::make_shared<DelaySecondsAfterLevelFail>(),
        std::make_shared<InterstitialAfterLevel>(),
        std::make_shared<InterstitialAdFrequency>(),
        std::make_shared<SkipAfterRewarded>(),
        std::make_shared<SkipBelowProgress>(),
    };
    // These empty lists must exist: a context without an entry falls back to the Default list,
    // while an empty list lets the ad through with no rule at all.
    _interstitialRules[InterstitialAdContext::AfterResume] = {};
    _interstitialRules[InterstitialAdContext::InsteadOfRewarded] = {};
}

AdManager::~AdManager() {
    // The callback captures this and the adapter is shared, so it could outlive the module and
    // call into a destroyed object.
    if (adProvider) adProvider->BannerVisibilityChanged().Remove(bannerVisibilityHandle);
    // The bus handlers capture this as well; if the bus has already gone there is nothing left to
    // detach from.
    if (auto events = bus.lock())
        for (auto& [type, handle] : busHandles) events->UnsubscribeGameEvent(type, handle);
}

// Read afresh on each call, so flipping the switch takes effect at the next request. Without a
// root or a config, ads count as off.
bool AdManager::adsEnabled() {
    auto* r = root();
    return r && r->ZeltoGlobalConfig() && r->ZeltoGlobalConfig()->advertisementEnabled;
}

// False also when there is no player model yet, so the ML overrides then use the AdToleratorFalse
// set.
bool AdManager::playerIsAdTolerator() {
    auto* r = root();
    auto ml = r ? r->MLManager() : nullptr;
    auto model = ml ? ml->AdToleratorModel() : nullptr;
    return model && model->IsAdTolerator();
}

// ---- lifecycle ----

void AdManager::OnInitialize() {
    adSettings = std::dynamic_pointer_cast<AdSettings>(settings);
    // Filled before the settings are checked, so provider events can be subscribed even if no
    // adapter is found. Keys are not added later; a missing key means this has not run.
    for (auto type : AllAdProviderEventTypes) adProviderEventCache[type] = std::make_shared<AdProviderEvent>();
    if (!adSettings) {
        Debug::LogError("[AD MANAGEMENT] The ad module's settings are missing or not ad settings: no ad provider.");
        return;
    }
    adProvider = adSettings->GetAdapter();
    if (!adProvider) {
        Debug::LogError("[AD MANAGEMENT] The ad settings give no ad provider.");
        return;
    }
    // The return paths above leave adProvider null, and OnStepFinished then refuses to complete
    // the start.
    adProvider->Initialize(adSettings);
    bannerVisibilityHandle =
        adProvider->BannerVisibilityChanged().Add([this](bool visible) { CallbackBannerVisibilityChanged(visible); });
}

void AdManager::OnStepFinished() {
    if (!adProvider) {
        Debug::LogError("[AD MANAGEMENT] Without an ad provider the ad module does not complete its initialization.");
        return;
    }
    _adConfiguration = std::make_shared<AdRuleConfiguration>();
    adProvider->SetBannerProperties(_adConfiguration->UseAutoRefresh(), _adConfiguration->BannerRefreshInterval());
    auto* r = root();
    auto events = r ? r->GameEventManager() : nullptr;
    // Held weakly, so this module does not keep the bus alive.
    bus = events;
    // Not fatal: subscribeBus does nothing without a bus, and the module still completes its
    // start, with level state at its initial values.
    if (!events) Debug::LogError("[AD MANAGEMENT] No game-event bus: levels and sessions are not followed.");
    subscribeBus(GameEventType::OnLevelFailed, &AdManager::OnLevelFailed);
    subscribeBus(GameEventType::OnLevelPassed, &AdManager::OnLevelPassed);
    subscribeBus(GameEventType::OnLevelStarted, &AdManager::OnLevelStarted);
    // The module listens to its own rewarded event through the public list. The handle is not kept
    // because the list is a member and goes with this object.
    SubscribeRewardedAdRewarded([this](const std::string& context, const std::string& unit, bool secondary) {
        OnRewardedAdRewardedHandler(context, unit, secondary);
    });
    subscribeBus(GameEventType::OnSessionStart, &AdManager::OnSessionStart);
    // Last on purpose: the configuration and the adapter are set by now, and the interstitial path
    // relies on both once IsInitCompleted holds.
    CompleteInitialization();
}

void AdManager::subscribeBus(GameEventType type, void (AdManager::*handler)(const GameEventData&)) {
    auto events = bus.lock();
    if (!events) return;
    // The type is stored beside the handle because unsubscribing in the destructor needs both.
    busHandles.emplace_back(
        type, events->SubscribeGameEvent(type, [this, handler](const GameEventData& d) { (this->*handler)(d); }));
}

// ---- level and session state ----

void AdManager::OnLevelStarted(const GameEventData& eventData) {
    // A missing or unreadable level id is recorded as the largest int32_t, so the event still
    // reaches the statistics.
    int32_t levelId = parse<int32_t>(element(eventData, 0)).value_or(std::numeric_limits<int32_t>::max());
    if (auto* statistics = adStatistics()) statistics->SetUniqueLevelIds(levelId);
    // The watch status covers one level: set by a reward, cleared at the next level start.
    _currentRewardedWatchStatus = false;
    // Stops at the largest int, since one step further would overflow a signed value.
    if (_gamesPlayedSinceLastInterstitial < std::numeric_limits<int>::max()) ++_gamesPlayedSinceLastInterstitial;
}

void AdManager::OnLevelPassed(const GameEventData&) { _currentProgressLevel = 1; }

void AdManager::OnLevelFailed(const GameEventData& eventData) {
    // The second element is the progress reached: "0.45" gives 0.45, and a missing or unreadable
    // one counts as 1, the same as a passed level.
    _currentProgressLevel = parse<float>(element(eventData, 1)).value_or(1.0f);
    _lastFailTime = Engine::DateTime::Now();
}

void AdManager::OnSessionStart(const GameEventData&) {
    using AdType = Data::AdvertisementData::AdType;
    auto* statistics = adStatistics();
    if (!statistics) return;
    // Both figures are kept per session: the three ad kinds go back to priority -1 and zero
    // impressions. Without statistics the event is ignored.
    for (auto type : {AdType::BannerAd, AdType::RewardedAd, AdType::InterstitialAd}) statistics->SetPriority(type, -1);
    for (auto type : {AdType::BannerAd, AdType::RewardedAd, AdType::InterstitialAd})
        statistics->SetAdImpressionCount(type, 0);
}

void AdManager::OnRewardedAdRewardedHandler(const std::string& context, const std::string&, bool) {
    if (context == ToString(InterstitialAdContext::InsteadOfRewarded))
        Debug::Log("[AD MANAGEMENT] Rewarded status setted by Interstitial Ad");
    _currentRewardedWatchStatus = true;
}

// ---- listener lists ----

bool AdManager::eventsEnabled() {
    if (adsEnabled()) return true;
    Debug::LogWarning(EventsDisabled);
    return false;
}

// Returns 0 when nothing was subscribed: ads switched off, OnInitialize not yet run, or an empty
// callback.
ListenerHandle AdManager::SubscribeAdProviderEvent(AdProviderEventType eventType, OnAdProviderEventSent callback) {
    if (!adsEnabled()) {
        Debug::LogWarning(ProviderEventsDisabled);
        return 0;
    }
    auto it = adProviderEventCache.find(eventType);
    if (it == adProviderEventCache.end()) {
        Debug::LogWarning(std::string(NotInitialized) + "the provider event is not subscribed.");
        return 0;
    }
    return callback ? it->second->Add(std::move(callback)) : 0;
}

void AdManager::UnsubscribeAdProviderEvent(AdProviderEventType eventType, ListenerHandle handle) {
    if (!adsEnabled()) {
        Debug::LogWarning(ProviderEventsDisabled);
        return;
    }
    if (auto it = adProviderEventCache.find(eventType); it != adProviderEventCache.end()) it->second->Remove(handle);
}

void AdManager::DispatchAdProviderEvent(AdProviderEventType eventType, const std::vector<std::string>& eventData) {
    if (!adsEnabled()) {
        Debug::LogWarning(ProviderEventsDisabled);
        return;
    }
    if (auto it = adProviderEventCache.find(eventType); it != adProviderEventCache.end())
        it->second->Dispatch(eventData);
}

// ---- rewarded ----

bool AdManager::canShow(const std::string& what) {
    if (!adsEnabled()) {
        Debug::LogWarning("[AD MANAGEMENT] Ad Management Disabled, unable to show " + what + ".");
        return false;
    }
    // Asks for an adapter, not for a completed start; the completed start is a condition of the
    // interstitial rules.
    if (!adProvider) {
        Debug::LogWarning(std::string(NotInitialized) + "unable to show " + what + ".");
        return false;
    }
    return true;
}

void AdManager::ShowRewardedAd(const std::string& context, bool useSecondary) {
    if (!canShow("rewarded ad")) return;
    std::string cleaned = Common::ZeltoExtensions::ToAlphanumericUnderscore(context);
    if (cleaned.empty()) {
        Debug::LogError(
            "[AD MANAGEMENT] [ShowRewardedAd] Given context string is invalid. Should only have alphanumeric "
            "characters, '-' or '_' in it. Fallback to \"default\".");
        cleaned = "default";
    }
    if (adProvider->RewardedAdReadyToShow(useSecondary)) {
        adProvider->ShowRewardedAd(cleaned, useSecondary);
        return;
    }
    if (!remoteBool("showInterstitialInsteadOfRewarded")) return;
    if (adProvider->InterstitialAdReadyToShow()) {
        Debug::Log("[MOPUB AD PROVIDER] Showing Interstitial instead of Rewarded Ad");
        // Goes straight to the adapter: no rules are checked, no Triggered event is raised and the
        // games counter is not reset. The context lets listeners tell this show from a normal
        // interstitial.
        adProvider->ShowInterstitialAd(InterstitialAdContext::InsteadOfRewarded);
    } else {
        Debug::Log("[MOPUB AD PROVIDER] Interstitial not ready to show instead of Rewarded Ad");
    }
}

// Tests the same two choices, in the same order, as ShowRewardedAd, so a true answer matches what
// a show would find at that moment.
bool AdManager::RewardedAdReadyToShow(bool secondary) {
    if (!adsEnabled() || !adProvider) return false;
    if (adProvider->RewardedAdReadyToShow(secondary)) return true;
    return remoteBool("showInterstitialInsteadOfRewarded") && adProvider->InterstitialAdReadyToShow();
}

// ---- interstitial ----

bool AdManager::CheckZeltoSDKInterstitialRules(InterstitialAdContext context, std::string& rejectReasonDebug,
                                               std::string& rejectReason) {
    if (!adsEnabled()) {
        rejectReasonDebug = "Ad Management Disabled, unable to show interstitial ad.";
        rejectReason = "Ad Management Disabled";
        return false;
    }
    rejectReasonDebug.clear();
    rejectReason.clear();
    // Also protects the callers: once this passes, adProvider is set, so they use it without a
    // null test.
    if (!IsInitCompleted()) {
        rejectReasonDebug = "The ad module has not completed its initialization, unable to show interstitial ad.";
        rejectReason = "adModuleNotInitialized";
        return false;
    }
    auto rules = _interstitialRules.find(context);
    // The constructor enters the Default list, so this second lookup finds one and the loop below
    // has a valid list.
    if (rules == _interstitialRules.end()) rules = _interstitialRules.find(InterstitialAdContext::Default);
    // Done before the rules run, so configuration read during their checks can already reflect the
    // player's verdict.
    if (remoteBool("useMLConfigs"))
        if (auto module = remoteConfig())
            module->SetMLOverrides(playerIsAdTolerator() ? ABTesting::MLConfigKeys::AdToleratorTrue
                                                         : ABTesting::MLConfigKeys::AdToleratorFalse);
    for (auto& rule : rules->second)
        if (!rule->CheckRule(rejectReasonDebug, rejectReason)) return false;
    return true;
}

bool AdManager::ShowInterstitialAd(InterstitialAdContext context) {
    std::string debug, reason;
    bool allowed = CheckZeltoSDKInterstitialRules(context, debug, reason);
    const std::string unit = settings ? settings->GetInterstitialAdID() : std::string();
    if (allowed && adProvider->InterstitialAdReadyToShow()) {
        _gamesPlayedSinceLastInterstitial = 0;
        // Raised before the adapter is called, so subscribers hear Triggered ahead of whatever the
        // adapter reports during the call.
        CallbackInterstitialAdTriggered(ToString(context), unit);
        adProvider->ShowInterstitialAd(context);
        return true;
    }
    if (allowed) {
        Debug::LogWarning("[AD MANAGEMENT] Interstitial Ad is not ready.");
        // Passing the rules leaves the reason without a refusal to report, so this case supplies
        // its own for the Rejected event.
        reason = "adProviderNotReady";
    } else {
        Debug::LogWarning("[AD MANAGEMENT] [ShowInterstitialAd] " + debug);
    }
    CallbackInterstitialAdRejected(ToString(context), unit, reason);
    return false;
}

// The same test as ShowInterstitialAd but without its effects: no event is raised and the games
// counter stays. A refusal is logged as a warning.
bool AdManager::InterstitialAdReadyToShow(InterstitialAdContext context) {
    std::string debug, reason;
    if (!CheckZeltoSDKInterstitialRules(context, debug, reason)) {
        Debug::LogWarning("[AD MANAGEMENT] [InterstitialAdReadyToShow] " + debug);
        return false;
    }
    if (adProvider->InterstitialAdReadyToShow()) return true;
    Debug::LogWarning(
        "[AD MANAGEMENT] [InterstitialAdReadyToShow] Ad provider is not ready to show an interstitial ad.");
    return false;
}

// ---- banner and consent ----

void AdManager::ShowBannerAd(BannerPosition position, MaxAdSize maxSize) {
    if (canShow("banner ad")) adProvider->ShowBannerAd(position, maxSize);
}

void AdManager::HideBannerAd() {
    // Not tied to the framework switch, so a banner already on screen can still be taken down
    // after ads are switched off.
    if (adProvider) adProvider->HideBannerAd();
}

Consent::ConsentApplicability AdManager::IsConsentApplicable() {
    return adProvider ? adProvider->IsConsentApplicable() : Consent::ConsentApplicability::Unknown;
}

}  // namespace Zelto::Modules::Advertisement
