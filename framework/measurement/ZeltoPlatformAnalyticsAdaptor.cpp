#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/platform/ZeltoPlatform.h"

#include "engine/Debug.h"

#include <map>

namespace Zelto::Modules::Analytics {

using Common::ZeltoExtensions;
using Engine::Debug;
using Adaptor = ZeltoPlatformAnalyticsAdaptor;

namespace {
std::string revenueText(double revenue) { return ZeltoExtensions::ToInvariantFixedPointString(revenue); }

// Elements from..end as key, value pairs; false for an unpaired key or a key given twice.
bool addPairs(const Texts& data, size_t from, TextPairs& parameters) {
    if (from > data.size() || (data.size() - from) % 2 != 0) return false;
    for (size_t i = from; i + 1 < data.size(); i += 2)
        if (!AddPair(parameters, data[i], data[i + 1])) return false;
    return true;
}

// Whether the data holds n elements; logged when not.
bool holds(const Texts& data, size_t n) {
    if (data.size() >= n) return true;
    Debug::LogError(Adaptor::MalformedLine);
    return false;
}
}  // namespace

void Adaptor::send(std::string eventId, std::optional<TextPairs> parameters) {
    EventArgs event{std::move(eventId), std::move(parameters)};
    if (!IsAdaptorReady()) {
        _queuedEvents.push_back(std::move(event));
        return;
    }
    send(event);
}

void Adaptor::send(const EventArgs& event) {
    std::optional<std::map<std::string, std::string>> parameters;
    if (event.parameters) parameters.emplace(event.parameters->begin(), event.parameters->end());
    ZeltoExternals::ZeltoPlatform::TrackAnalyticsEvent(event.eventId, parameters);
}

void Adaptor::ClearQueue() {
    auto queued = std::move(_queuedEvents);
    _queuedEvents.clear();
    for (const auto& event : queued) send(event);
}

void Adaptor::sendGuarded(const std::string& eventId, const Texts& eventData,
                          const std::vector<const char*>& fixedKeys) {
    TextPairs parameters;
    bool ok = eventData.size() >= fixedKeys.size();
    for (size_t i = 0; ok && i < fixedKeys.size(); ++i) ok = AddPair(parameters, fixedKeys[i], eventData[i]);
    if (!ok || !addPairs(eventData, fixedKeys.size(), parameters)) {
        Debug::LogError(MalformedLine);
        return;
    }
    send(eventId, std::move(parameters));
}

void Adaptor::sendNamed(const Texts& eventData) {
    TextPairs parameters;
    if (eventData.empty() || !addPairs(eventData, 1, parameters)) {
        Debug::LogError(MalformedLine);
        return;
    }
    if (eventData.size() == 1) send(eventData[0]);
    else send(eventData[0], std::move(parameters));
}

void Adaptor::sendFirst(const char* eventId, const char* key, const Texts& eventData) {
    if (holds(eventData, 1)) send(eventId, TextPairs{{key, eventData[0]}});
}

void Adaptor::TrackLevelStart(const Texts& d) { sendGuarded("Level_Start", d, {"level", "score"}); }
void Adaptor::TrackLevelComplete(const Texts& d) { sendGuarded("Level_Completed", d, {"level", "score"}); }
void Adaptor::TrackLevelFail(const Texts& d) { sendGuarded("Level_Failed", d, {"level", "progression"}); }
void Adaptor::TrackLevelProgress(const Texts& d) { sendGuarded("Level_Progression", d, {"level_id", "progression"}); }
void Adaptor::TrackLevelResumed(const Texts& d) {
    sendGuarded("Level_Resumed", d, {"level_id", "progression", "resume_source"});
}
void Adaptor::TrackCustomEvent(const Texts& d) { sendNamed(d); }
void Adaptor::TrackExternalEvent(const Texts& d) { sendNamed(d); }

void Adaptor::TrackSessionStateUpdate(const Texts& d) {
    if (!holds(d, 8)) return;
    send("Session_State_Card_Update", TextPairs{{"session_id", d[0]},
                                                {"session_no", d[7]},
                                                {"start_time", d[1]},
                                                {"end_time", d[2]},
                                                {"online_duration", d[3]},
                                                {"offline_duration", d[4]},
                                                {"inactive_duration", d[5]},
                                                {"total_duration", d[6]}});
}

void Adaptor::TrackLevelStateUpdate(const Texts& d) {
    if (!holds(d, 9)) return;
    send("Level_State_Card_Update", TextPairs{{"level_id", d[0]},
                                              {"attemp_no", d[1]},
                                              {"start_time", d[2]},
                                              {"end_time", d[3]},
                                              {"status", d[4]},
                                              {"online_duration", d[5]},
                                              {"offline_duration", d[6]},
                                              {"inactive_duration", d[7]},
                                              {"total_duration", d[8]}});
}

void Adaptor::TrackSessionStart(const std::string& sdkVersion, const std::string& sessionID,
                                const std::string& startTime, const std::string& freshMemory,
                                const std::string& sessionNo) {
    send("SDKSession_Start", TextPairs{{"sdk_version", sdkVersion},
                                       {"session_id", sessionID},
                                       {"session_no", sessionNo},
                                       {"start_time", startTime},
                                       {"fresh_memory", freshMemory}});
}

void Adaptor::TrackSessionEnd(const std::string& sdkVersion, const std::string& sessionID, const std::string& endTime,
                              const std::string& duration, const std::string& sessionNo) {
    send("SDKSession_End", TextPairs{{"sdk_version", sdkVersion},
                                     {"session_id", sessionID},
                                     {"session_no", sessionNo},
                                     {"end_time", endTime},
                                     {"duration", duration}});
}

void Adaptor::TrackSessionPause(const std::string& sdkVersion, const std::string& sessionID,
                                const std::string& pauseTime, const std::string& duration,
                                const std::string& sessionNo) {
    send("SDKSession_Pause", TextPairs{{"sdk_version", sdkVersion},
                                       {"session_id", sessionID},
                                       {"session_no", sessionNo},
                                       {"pause_time", pauseTime},
                                       {"duration", duration}});
}

void Adaptor::TrackSessionContinue(const std::string& sdkVersion, const std::string& sessionID,
                                   const std::string& continueTime, const std::string& duration,
                                   const std::string& freshMemory, const std::string& sessionNo) {
    send("SDKSession_Continue", TextPairs{{"sdk_version", sdkVersion},
                                          {"session_id", sessionID},
                                          {"session_no", sessionNo},
                                          {"continue_time", continueTime},
                                          {"duration", duration},
                                          {"fresh_memory", freshMemory}});
}

void Adaptor::TrackSignUp(const std::string& appVersion, const std::string& deviceModel) {
    send("Sign_Up", TextPairs{{"app_version", appVersion}, {"device_model", deviceModel}});
}

void Adaptor::TrackResourceProgression(int32_t amount) {
    send("Resource_Progression", TextPairs{{"Cash", std::to_string(amount)}});
}

void Adaptor::TrackResourceAd(int32_t amount) { send("Resource_Ad", TextPairs{{"Cash", std::to_string(amount)}}); }

// ---- ads ----

void Adaptor::TrackRewardedAdTrigger(const std::string& rewardType, const std::string& adUnitID) {
    send("Ad_Rewarded_Trigger", TextPairs{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void Adaptor::TrackRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                        const std::string& placementId, double revenue, const std::string& adUnitID) {
    send("Ad_Rewarded_Impression", TextPairs{{"reward_type", rewardType},
                                             {"ad_network", adNetwork},
                                             {"placement_id", placementId},
                                             {"revenue", revenueText(revenue)},
                                             {"ad_unit_id", adUnitID}});
}

void Adaptor::TrackRewardedAdClick(const std::string& rewardType, const std::string& adUnitID) {
    send("Ad_Rewarded_Click", TextPairs{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void Adaptor::TrackRewardedAdDismiss(const std::string& rewardType, const std::string& adUnitID) {
    send("Ad_Rewarded_Dismiss", TextPairs{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void Adaptor::TrackRewardedAdReward(const std::string& rewardType, const std::string& adUnitID) {
    send("Ad_Rewarded_Reward", TextPairs{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void Adaptor::TrackRewardedAdRequested(const std::string& adUnitID, const std::string& keywords) {
    send("Ad_Rewarded_Requested", TextPairs{{"ad_unit_id", adUnitID}, {"keywords", keywords}});
}

void Adaptor::TrackRewardedAdLoaded(const std::string& adUnitID) {
    send("Ad_Rewarded_Loaded", TextPairs{{"ad_unit_id", adUnitID}});
}

void Adaptor::TrackRewardedAdFailed(const std::string& adUnitID, const std::string& reason) {
    send("Ad_Rewarded_Failed", TextPairs{{"ad_unit_id", adUnitID}, {"reason", reason}});
}

void Adaptor::TrackInterstitialAdTrigger(const std::string& context, const std::string& adUnitID) {
    send("Ad_Interstitial_Trigger", TextPairs{{"ad_unit_id", adUnitID}, {"context", context}});
}

void Adaptor::TrackInterstitialAdRejected(const std::string& context, const std::string& adUnitID,
                                          const std::string& reason) {
    send("Ad_Interstitial_Reject", TextPairs{{"ad_unit_id", adUnitID}, {"reason", reason}, {"context", context}});
}

void Adaptor::TrackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                            const std::string& placementId, double revenue,
                                            const std::string& adUnitID) {
    send("Ad_Interstitial_Impression", TextPairs{{"ad_network", adNetwork},
                                                 {"placement_id", placementId},
                                                 {"revenue", revenueText(revenue)},
                                                 {"ad_unit_id", adUnitID},
                                                 {"context", context}});
}

void Adaptor::TrackInterstitialAdClick(const std::string& context, const std::string& adUnitID) {
    send("Ad_Interstitial_Click", TextPairs{{"ad_unit_id", adUnitID}, {"context", context}});
}

void Adaptor::TrackInterstitialAdDismiss(const std::string& context, const std::string& adUnitID) {
    send("Ad_Interstitial_Dismiss", TextPairs{{"ad_unit_id", adUnitID}, {"context", context}});
}

void Adaptor::TrackInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                           const std::string& keywords) {
    send("Ad_Interstitial_Requested",
         TextPairs{{"ad_context", context}, {"ad_unit_id", adUnitID}, {"keywords", keywords}});
}

void Adaptor::TrackInterstitialAdLoaded(const std::string& context, const std::string& adUnitID) {
    send("Ad_Interstitial_Loaded", TextPairs{{"ad_context", context}, {"ad_unit_id", adUnitID}});
}

void Adaptor::TrackInterstitialAdFailed(const std::string& context, const std::string& adUnitID,
                                        const std::string& reason) {
    send("Ad_Interstitial_Failed", TextPairs{{"ad_context", context}, {"ad_unit_id", adUnitID}, {"reason", reason}});
}

void Adaptor::TrackBannerAdImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                                      const std::string& adUnitID) {
    send("Ad_Banner_Impression", TextPairs{{"ad_network", adNetwork},
                                           {"placement_id", placementId},
                                           {"revenue", revenueText(revenue)},
                                           {"ad_unit_id", adUnitID}});
}

void Adaptor::TrackBannerRequested(const std::string& adUnitID, bool autoRefresh, const std::string& keywords) {
    send("Ad_Banner_Requested", TextPairs{{"ad_unit_id", adUnitID},
                                          {"auto_refresh", ZeltoExtensions::BoolText(autoRefresh)},
                                          {"keywords", keywords}});
}

void Adaptor::TrackBannerLoaded(const std::string& adUnitID, bool autoRefresh) {
    send("Ad_Banner_Loaded",
         TextPairs{{"ad_unit_id", adUnitID}, {"auto_refresh", ZeltoExtensions::BoolText(autoRefresh)}});
}

void Adaptor::TrackBannerFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh) {
    send("Ad_Banner_Failed", TextPairs{{"ad_unit_id", adUnitID},
                                       {"reason", reason},
                                       {"auto_refresh", ZeltoExtensions::BoolText(autoRefresh)}});
}

void Adaptor::TrackBannerClick(const std::string& adUnitID) {
    send("Ad_Banner_Click", TextPairs{{"ad_unit_id", adUnitID}});
}

void Adaptor::TrackAdRequestTimeout(AdType adType) {
    switch (adType) {
        case AdType::Banner: send("Ad_Banner_Request_Timeout"); break;
        case AdType::Rewarded: send("Ad_Rewarded_Request_Timeout"); break;
        case AdType::Interstitial: send("Ad_Interstitial_Request_Timeout"); break;
    }
}

// ---- settings clicks ----

void Adaptor::sendClick(const Texts& eventData, const char* on, const char* off, const char* logLine) {
    auto flag = eventData.empty() ? std::nullopt : ReadFlag(eventData[0]);
    if (!flag) {
        Debug::LogError(MalformedLine);
        return;
    }
    if (logLine) Debug::Log(logLine);
    send(*flag ? on : off);
}

void Adaptor::TrackSettingsVibrationClick(const Texts& d) {
    sendClick(d, "Settings_Vibration_On_Click", "Settings_Vibration_Off_Click");
}
void Adaptor::TrackSettingsSoundClick(const Texts& d) {
    sendClick(d, "Settings_Sound_On_Click", "Settings_Sound_Off_Click",
              "[Zelto Platform Analytics Adaptor] sound event sent");
}
void Adaptor::TrackSettingsGDPRClick(const Texts&) { send("Settings_GDPR_View_Click"); }

// ---- consent, prompts, models, remote config ----

void Adaptor::TrackConsentStatusChange(Consent::ConsentChangeReason reason, Consent::ConsentApplicability applicability,
                                       bool analyticsConsent, bool adConsent) {
    send("Consent_Status_Change", TextPairs{{"reason", Consent::ToString(reason)},
                                            {"applicability", Consent::ToString(applicability)},
                                            {"analytics_consent", ZeltoExtensions::BoolText(analyticsConsent)},
                                            {"ad_consent", ZeltoExtensions::BoolText(adConsent)}});
}

void Adaptor::TrackConsentPopupOpen(const std::string& reason) {
    send("Consent_Popup_Open", TextPairs{{"reason", reason}});
}

void Adaptor::TrackZeltoConsentPopupOpened(const Texts& d) {
    sendFirst("Zelto_Consent_Popup_Opened", "popup_open_count", d);
}
void Adaptor::TrackZeltoConsentPopupResult(const Texts& d) {
    sendFirst("Zelto_Consent_Popup_Result", "zelto_consent_result", d);
}
void Adaptor::TrackATTPopupOpened() { send("ATT_Popup_Opened"); }
void Adaptor::TrackATTPopupResult(const Texts& d) { sendFirst("ATT_Popup_Result", "att_result", d); }
void Adaptor::TrackATTBypassResult(const Texts& d) { sendFirst("ATT_Bypass_Result", "att_result", d); }
void Adaptor::TrackFakeNativeConsentPopupOpened() { send("Fake_Native_Popup_Opened"); }
void Adaptor::TrackFakeNativeConsentPopupResult(const Texts& d) {
    sendFirst("Fake_Native_Popup_Result", "fake_native_result", d);
}
void Adaptor::TrackRemoteConfigValues(const Texts& d) { sendFirst("Remote_Configs_Fetched", "config_json", d); }

void Adaptor::TrackIDFAResponse(const std::string& advertisingId, const std::string& trackingEnabled,
                                const std::string& errorMsg) {
    send("IDFA_Response",
         TextPairs{{"advertising_id", advertisingId}, {"tracking_enabled", trackingEnabled}, {"error", errorMsg}});
}

void Adaptor::sendModel(const char* eventId, const std::string& probability, const TextPairs& featureValues) {
    TextPairs parameters{{"probability", probability}};
    for (const auto& [key, value] : featureValues) PutPair(parameters, key, value);
    send(eventId, std::move(parameters));
}

void Adaptor::TrackHardcoreUserModel(const std::string& probability, const TextPairs& featureValues) {
    sendModel("Hardcore_User_Model_Result", probability, featureValues);
}

void Adaptor::TrackHighValueUserModel(const std::string& probability, const TextPairs& featureValues) {
    sendModel("High_Value_User_Model_Result", probability, featureValues);
}

void Adaptor::TrackAdChurnModel(const std::string& pAdChurn, const std::string& pIntAdChurn,
                                const std::string& pRewAdChurn, const std::string& pAdChurnNoReturn,
                                const std::string& pIntAdChurnNoReturn, const std::string& pRewAdChurnNoReturn) {
    send("Ad_Churn_Probabilities", TextPairs{{"p_ad_churn", pAdChurn},
                                             {"p_int_ad_churn", pIntAdChurn},
                                             {"p_rew_ad_churn", pRewAdChurn},
                                             {"p_ad_churn_no_return", pAdChurnNoReturn},
                                             {"p_int_ad_churn_no_return", pIntAdChurnNoReturn},
                                             {"p_rew_ad_churn_no_return", pRewAdChurnNoReturn}});
}

void Adaptor::TrackAdChurnSegments(const std::string& pSerialChurner, const std::string& pAdTolerator,
                                   const std::string& pIntAdChurn, const std::string& pIntAdChurnNoReturn) {
    send("Ad_Churner_Segment_Assignment", TextPairs{{"p_serial_churner", pSerialChurner},
                                                    {"p_ad_tolerator", pAdTolerator},
                                                    {"p_int_ad_churn", pIntAdChurn},
                                                    {"p_int_ad_churn_no_return", pIntAdChurnNoReturn}});
}

}  // namespace Zelto::Modules::Analytics
