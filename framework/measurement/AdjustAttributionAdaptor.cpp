/*
 * Starts the Adjust SDK and reports level progress, ad impressions and consent prompt results to
 * it. Initialize completes the configuration, starts the SDK and subscribes to impressions and
 * passed levels; OnModulesLoaded adds the prompt results and waits for the attribution. The
 * attribution delegate only stores its result in attr, from which that wait passes the adid to the
 * ad module. Event handlers look up their token in the settings each time and send through track.
 * Callbacks that use the adaptor hold it weakly and do nothing once it is gone.
 */
#include "framework/measurement/AdjustAttributionAdaptor.h"

#include "framework/core/ZeltoGameManager.h"

#include "sdk/remoteconfig/RemoteConfig.h"

#include "engine/Debug.h"

#include <cctype>
#include <limits>

namespace Zelto::Modules::Attribution {

using Engine::Debug;
using GameEvent::GameEventData;
using GameEvent::GameEventType;
namespace Adjust = Sdk::Attribution;

namespace {
Common::ZeltoGameManager* root() { return Common::ZeltoGameManager::Instance(); }

// "True" or "False" in any case, white space around allowed.
std::optional<bool> parseBool(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Only the text is lowered, so the word compared with must be given in lower case. " TRUE " is
    // trimmed and matches "true".
    auto is = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    // Anything else, such as "1", "yes" or an empty text, is no answer at all and is kept apart
    // from false.
    return std::nullopt;
}

// Parses in the wider type first and then checks the range, so 2147483648 gives no value instead
// of wrapping round to a negative number.
std::optional<int32_t> parseInt32(std::string_view text) {
    auto value = Sdk::RemoteConfig::ParseLong(text);
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

// The prompt result's first text; none (logged) when the event carries no data.
const std::string* firstText(const GameEventData& data, const char* event) {
    // The pointer refers into the event's own data, so a handler may use it during the call but
    // must not keep it.
    if (data && !data->empty()) return &data->front();
    Debug::LogWarning(std::string("[ADJ] ") + event + " without a result ignored.");
    return nullptr;
}

// Gives null when the manager, the attribution module or its settings are absent; the handlers
// then work with an empty token. Nothing is cached, so each event sees the settings as they are at
// that time.
std::shared_ptr<IAttributionSettings> attributionSettings() {
    auto* r = root();
    auto manager = r ? r->AttributionManager() : nullptr;
    return manager ? manager->GetSettings() : nullptr;
}

// The same lookup for the ad module's settings, which hold the tokens of the two consent prompts.
std::shared_ptr<Advertisement::IAdSettings> adSettings() {
    auto* r = root();
    auto ads = r ? r->AdManager() : nullptr;
    return ads ? ads->GetSettings() : nullptr;
}
}  // namespace

void AdjustAttributionAdaptor::Initialize() {
    Debug::Log("[ATTRIBUTION] Adjust Adaptor Initialized");
    Adjust::AdjustConfig config(appToken, environment);
    if (appSecret)
        config.setAppSecret(appSecret->appSecretID, appSecret->appSecretInfo1, appSecret->appSecretInfo2,
                            appSecret->appSecretInfo3, appSecret->appSecretInfo4);
    else Debug::LogWarning("[ATTRIBUTION] No app secret is configured: Adjust starts without one.");
    config.setLogLevel(logLevel);
    config.setEventBufferingEnabled(eventBuffering);
    config.setSendInBackground(sendInBackground);
    config.setLaunchDeferredDeeplink(launchDeferredDeeplink);
    config.setUrlStrategy("india");

    // The adaptor must be owned by a shared_ptr by now; otherwise this weak pointer is empty and
    // every callback built on it does nothing.
    std::weak_ptr<AttributionAdaptor> weak = weak_from_this();
    // The session and event results are received and dropped; of the delegates, only the
    // attribution one below has an effect.
    config.setSessionSuccessDelegate([](const Adjust::AdjustSessionSuccess&) {}, CallbackObjectName);
    config.setSessionFailureDelegate([](const Adjust::AdjustSessionFailure&) {}, CallbackObjectName);
    config.setEventSuccessDelegate([](const Adjust::AdjustEventSuccess&) {}, CallbackObjectName);
    config.setEventFailureDelegate([](const Adjust::AdjustEventFailure&) {}, CallbackObjectName);
    config.setAttributionChangedDelegate(
        [weak](const Adjust::AdjustAttribution& attribution) {
            // Stores the attribution and sends nothing. A later change overwrites attr, but does
            // not by itself pass a new id to the ad module.
            if (auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock())) self->attr = attribution;
        },
        CallbackObjectName);

    // The delegates are set before this point because start receives the finished configuration.
    // The adjust member also serves as the sign that the SDK was started: track, OnPauseChanged
    // and OnImpressionData test it and send nothing while it is null.
    adjust = Adjust::Default::Get();
    adjust->start(config);

    auto* r = root();
    // Impression data comes through the attribution module, while the rewarded and interstitial
    // impressions come from the ad module. A module that is absent here is skipped, and the rest
    // is still subscribed.
    if (auto manager = r ? r->AttributionManager() : nullptr)
        manager->SubscribeImpressionDataEvent(
            [weak](const std::string& adUnitId, const Sdk::Mediation::ImpressionData& data) {
                if (auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock()))
                    self->OnImpressionData(adUnitId, data);
            });
    subscribeAdImpressions();
    if (auto bus = r ? r->GameEventManager() : nullptr) {
        bus->SubscribeGameEvent(GameEventType::OnLevelPassed, [weak](const GameEventData& data) {
            if (auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock())) self->OnLevelPassed(data);
        });
        // Reserved events: subscribed, with no behaviour.
        bus->SubscribeGameEvent(static_cast<GameEventType>(26), [](const GameEventData&) {});
        bus->SubscribeGameEvent(static_cast<GameEventType>(33), [](const GameEventData&) {});
    }
    initialized = true;
    AttributionAdaptor::Initialize();
}

// The ad module: its rewarded and interstitial impressions, and the provider event that carries
// the attribution id.
void AdjustAttributionAdaptor::subscribeAdImpressions() {
    auto* r = root();
    auto ads = r ? r->AdManager() : nullptr;
    // Without an ad module no impressions are counted, and Initialize carries on with the game
    // events.
    if (!ads) return;
    std::weak_ptr<AttributionAdaptor> weak = weak_from_this();
    ads->SubscribeRewardedAdImpression([weak](const std::string& rewardType, const std::string& adNetwork,
                                              const std::string& placementId, double revenue,
                                              const std::string& adUnitID, int priority) {
        if (auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock()))
            self->OnRewardedImpression(rewardType, adNetwork, placementId, revenue, adUnitID, priority);
    });
    ads->SubscribeInterstitialAdImpression([weak](const std::string& context, const std::string& adNetwork,
                                                  const std::string& placementId, double revenue,
                                                  const std::string& adUnitID, int priority) {
        if (auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock()))
            self->OnInterstitialImpression(context, adNetwork, placementId, revenue, adUnitID, priority);
    });
}

// The id travels as the only item of the event's data. Without an ad module it is dropped.
void AdjustAttributionAdaptor::dispatchAttributionId(const std::string& adid) {
    auto* r = root();
    if (auto ads = r ? r->AdManager() : nullptr)
        ads->DispatchAdProviderEvent(Advertisement::AdProviderEventType::OnAdjustUserIDReadyToSet, {adid});
}

void AdjustAttributionAdaptor::OnModulesLoaded() {
    auto* r = root();
    if (!r) return;
    std::weak_ptr<AttributionAdaptor> weak = weak_from_this();
    // The attribution may arrive long after the modules are loaded, or before, so the id is sent
    // by a condition and an action instead of straight from the delegate.
    r->DoAfter(
        [weak] {
            auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock());
            // Also true when the adaptor is gone, so that the condition does not stay false for an
            // object that can no longer receive an attribution.
            return !self || self->attr.has_value();
        },
        [weak] {
            auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock());
            // The condition lets a destroyed adaptor through, so this check is needed; past it,
            // attr is known to hold a value and can be read directly.
            if (!self) return;
            Debug::Log("[ADJUST] AttributionChangedCallback: " + self->attr->adid);
            self->dispatchAttributionId(self->attr->adid);
        });
    // The prompt handlers are subscribed here and not in Initialize, so a prompt result sent
    // before the modules are loaded does not reach them.
    if (auto bus = r->GameEventManager()) {
        bus->SubscribeGameEvent(GameEventType::OnZeltoConsentPopupResult, [weak](const GameEventData& data) {
            if (auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock()))
                self->OnPrePermissionResult(data);
        });
        bus->SubscribeGameEvent(GameEventType::OnATTPopupResult, [weak](const GameEventData& data) {
            if (auto self = std::static_pointer_cast<AdjustAttributionAdaptor>(weak.lock()))
                self->OnTrackingPromptResult(data);
        });
    }
}

// True pauses the SDK and false resumes it; before Initialize has started the SDK the call is only
// logged.
void AdjustAttributionAdaptor::OnPauseChanged(bool pauseStatus) {
    Debug::Log("[ATTRIBUTION] Adjust Paused");
    if (!adjust) return;
    if (pauseStatus) adjust->onPause();
    else adjust->onResume();
}

// The common way out for token events. An event that comes before the SDK is started is dropped,
// not queued.
void AdjustAttributionAdaptor::track(const std::string& token,
                                     std::vector<std::pair<std::string, std::string>> parameters) {
    if (!adjust) return;
    Adjust::AdjustEvent event(token);
    // The parameters were taken by value, so their texts can be moved into the event.
    for (auto& [key, value] : parameters) event.addCallbackParameter(std::move(key), std::move(value));
    adjust->trackEvent(event);
}

void AdjustAttributionAdaptor::OnLevelPassed(const GameEventData&) {
    auto ads = Data::RootAdData();
    // Counts different levels, not passes: playing one level again does not raise the number.
    // Missing ad data counts as 0.
    size_t count = ads && ads->Data() ? ads->Data()->uniqueLevelIds.size() : 0;
    auto s = attributionSettings();
    std::string token = s ? s->GetLevel20PassedToken() : std::string();
    Debug::Log("[ADJ] Level Passed: " + std::to_string(count) + ", token: " + token);
    // The test is for equality, so the event belongs to the count of 20 itself: 19 sends nothing,
    // and neither does 21 for a player already past it.
    if (count == 20 && !token.empty()) track(token);
}

// The impression's details are not used; the token alone says what happened. An empty token turns
// this report off.
void AdjustAttributionAdaptor::OnInterstitialImpression(const std::string&, const std::string&, const std::string&,
                                                        double, const std::string&, int) {
    auto s = attributionSettings();
    std::string token = s ? s->GetInterstitialImpressionToken() : std::string();
    Debug::Log("[ADJ] Interstitial impression, token: " + token);
    if (!token.empty()) track(token);
}

// Works as OnInterstitialImpression does, with a token of its own, so either kind of impression
// can be reported without the other.
void AdjustAttributionAdaptor::OnRewardedImpression(const std::string&, const std::string&, const std::string&, double,
                                                    const std::string&, int) {
    auto s = attributionSettings();
    std::string token = s ? s->GetRewardedImpressionToken() : std::string();
    if (!token.empty()) track(token);
}

void AdjustAttributionAdaptor::OnImpressionData(const std::string& adUnitId,
                                                const Sdk::Mediation::ImpressionData& data) {
    Debug::Log("[Adjust Adaptor] Impression data for adunit: " + adUnitId + " \n" + data.JsonRepresentation);
    // The JSON text is passed on unchanged as the revenue record; an impression without one is
    // logged but not sent.
    if (!data.JsonRepresentation.empty() && adjust) adjust->trackAdRevenue("mopub", data.JsonRepresentation);
}

void AdjustAttributionAdaptor::OnPrePermissionResult(const GameEventData& data) {
    const std::string* text = firstText(data, "Consent popup result");
    if (!text) return;
    auto accepted = parseBool(*text);
    // A text that is neither true nor false sends nothing, so an unreadable answer is not counted
    // as a refusal.
    if (!accepted) return;
    auto ads = adSettings();
    // The group is fixed at "b" here, the value OnTrackingPromptResult uses when
    // showZeltoConsentFirst is on, so the results of both prompts can be matched by group.
    track(ads ? ads->GetAdjustPrePermissionPromptToken() : std::string(),
          {{"group", "b"}, {"response", *accepted ? "authorized" : "denied"}});
}

void AdjustAttributionAdaptor::OnTrackingPromptResult(const GameEventData& data) {
    auto* r = root();
    auto remote = r ? r->ABTestingManager() : nullptr;
    // Without the remote-config module the flag counts as off, which puts the player in group "a".
    bool consentFirst = remote && remote->GetBool("showZeltoConsentFirst");
    const std::string* text = firstText(data, "Tracking prompt result");
    if (!text) return;
    auto status = parseInt32(*text);
    // As with the consent popup, a result that is not a 32-bit number is dropped and not reported
    // as denied.
    if (!status) return;
    auto ads = adSettings();
    // Only status 3 counts as authorized. With the flag on, "3" sends group "b" and "authorized";
    // with it off, "2" sends group "a" and "denied", as would 0 or 1.
    track(ads ? ads->GetAdjustApplePopupToken() : std::string(),
          {{"group", consentFirst ? "b" : "a"}, {"response", *status == 3 ? "authorized" : "denied"}});
}

}  // namespace Zelto::Modules::Attribution
