/*
 * Maps each tracking call to an event id and a set of keyed parameters and hands both to
 * sendEvent. Calls that read a Texts list check it first, through sendGuarded, sendNamed,
 * sendFirst, sendClick or holds; a list that does not fit is logged and not sent. Calls with typed
 * arguments build their parameters directly and check nothing. Events that have no parameters pass
 * std::nullopt instead of a set.
 */
#include "framework/measurement/NamedEventAdaptor.h"

#include "framework/core/ZeltoExtensions.h"

#include "engine/Debug.h"

namespace Zelto::Modules::Analytics {

using Common::ZeltoExtensions;
using Engine::Debug;

namespace {
// Elements from..end as key, value pairs; false for an unpaired key or a key given twice.
bool addPairs(const Texts& data, size_t from, Parameters& parameters) {
    // The first test has to come first: sizes are unsigned, so with from past the end the
    // subtraction would wrap to a huge number. With from 2, five texts leave three, which cannot
    // pair up and are refused; two texts leave none, which is valid and adds nothing.
    if (from > data.size() || (data.size() - from) % 2 != 0) return false;
    // A repeated key ends the loop with the earlier pairs already added, so after false the caller
    // has to discard the whole set, as both callers here do.
    for (size_t i = from; i + 1 < data.size(); i += 2)
        if (!AddPair(parameters, data[i], data[i + 1])) return false;
    return true;
}

// The element as its field's kind writes it; none when an integer does not read.
std::optional<ParameterValue> fieldValue(const std::string& text, NamedEventAdaptor::Kind kind) {
    // The kinds treat bad text differently: an unreadable Integer gives no value, which makes
    // sendGuarded refuse the event, while an unreadable Fraction becomes 0 and is still sent. Text
    // cannot fail.
    switch (kind) {
        case NamedEventAdaptor::Kind::Integer:
            // Read as 32 bits but stored as int64_t, the integer type the other parameters in this
            // code use as well, so "12" becomes the number 12 and not a text.
            if (auto n = ReadInt32(text)) return ParameterValue{int64_t{*n}};
            return std::nullopt;
        case NamedEventAdaptor::Kind::Fraction: return ParameterValue{static_cast<double>(ReadFloat(text).value_or(0))};
        case NamedEventAdaptor::Kind::Text: break;
    }
    return ParameterValue{text};
}
}  // namespace

// Takes no event id, so the line cannot tell which call was refused. Whoever gets here sends
// nothing afterwards.
void NamedEventAdaptor::logMalformed() const { Debug::LogError(malformedLine); }

// Checks a minimum, not an exact length: texts past n are accepted, and the callers leave them
// unread. A caller must pass at least its highest index plus one and return when this gives false.
bool NamedEventAdaptor::holds(const Texts& data, size_t n) const {
    if (data.size() >= n) return true;
    logMalformed();
    return false;
}

// The first texts fill the fields by position, and what follows is read as free key, value pairs.
// For Level_Start with its two fields, {"5", "100", "mode", "hard"} sends level, score and mode;
// {"5"} is too short, and {"5", "100", "mode"} leaves an unpaired key. Both are logged and not
// sent.
void NamedEventAdaptor::sendGuarded(const std::string& eventId, const Texts& eventData,
                                    const std::vector<Field>& fields) {
    Parameters parameters;
    // Once ok is false the loop does not run on, so eventData[i] is never read past the end.
    bool ok = eventData.size() >= fields.size();
    for (size_t i = 0; ok && i < fields.size(); ++i) {
        auto value = fieldValue(eventData[i], fields[i].kind);
        // The value is tested before it is dereferenced, as fieldValue returns none for a bad
        // integer. AddPair can also refuse, which stops a field list that names one key twice.
        ok = value && AddPair(parameters, fields[i].key, std::move(*value));
    }
    // The extra pairs go into the same set as the fields, so a pair that repeats a field's key,
    // such as a second "level", refuses the whole event and does not overwrite the field.
    if (!ok || !addPairs(eventData, fields.size(), parameters)) {
        logMalformed();
        return;
    }
    sendEvent(eventId, std::move(parameters));
}

// Text 0 is the event id and the rest are pairs, so a valid list has an odd length: {"Boss"} sends
// the id alone, {"Boss", "hp", "3"} sends one parameter, and {"Boss", "hp"} is refused. The values
// stay texts; no field kinds apply here.
void NamedEventAdaptor::sendNamed(const Texts& eventData) {
    Parameters parameters;
    if (eventData.empty() || !addPairs(eventData, 1, parameters)) {
        logMalformed();
        return;
    }
    // An id without pairs is sent with no parameter set at all, not with an empty one.
    if (eventData.size() == 1) sendEvent(eventData[0], std::nullopt);
    else sendEvent(eventData[0], std::move(parameters));
}

// For events that carry a single value. An empty list is logged and not sent; texts after the
// first are ignored, not read as pairs as sendGuarded would.
void NamedEventAdaptor::sendFirst(const char* eventId, const char* key, const Texts& eventData) {
    if (holds(eventData, 1)) sendEvent(eventId, Parameters{{key, eventData[0]}});
}

// The position in the field list is the position in the event's texts, so reordering the fields
// would put values under the wrong keys without any error.
void NamedEventAdaptor::TrackLevelStart(const Texts& d) { sendGuarded("Level_Start", d, {{"level"}, {"score"}}); }
void NamedEventAdaptor::TrackLevelComplete(const Texts& d) {
    sendGuarded("Level_Completed", d, {{"level"}, {"score"}});
}
void NamedEventAdaptor::TrackLevelFail(const Texts& d) { sendGuarded("Level_Failed", d, {{"level"}, {"progression"}}); }
void NamedEventAdaptor::TrackLevelProgress(const Texts& d) {
    // This event and Level_Resumed name the level "level_id", while start, completed and failed
    // use "level". The keys leave the program as written, so making them alike would change what
    // the receiving side gets.
    sendGuarded("Level_Progression", d, {{"level_id"}, {"progression"}});
}
void NamedEventAdaptor::TrackLevelResumed(const Texts& d) {
    // Three fields make three texts the minimum here, one more than for the other level events.
    sendGuarded("Level_Resumed", d, {{"level_id"}, {"progression"}, {"resume_source"}});
}
// Custom and external events take the same path, so the same list gives the same event from either
// call.
void NamedEventAdaptor::TrackCustomEvent(const Texts& d) { sendNamed(d); }
void NamedEventAdaptor::TrackExternalEvent(const Texts& d) { sendNamed(d); }

void NamedEventAdaptor::TrackSessionStateUpdate(const Texts& d) {
    // Eight because d[7] is read below. Extra texts are dropped, not sent as pairs.
    if (!holds(d, 8)) return;
    // The keys do not follow the order of the texts: session_no stands second but comes from the
    // last text, d[7]. Insert a new text at the end of the list, or the indexes after it all
    // shift.
    sendEvent("Session_State_Card_Update", Parameters{{"session_id", d[0]},
                                                      {"session_no", d[7]},
                                                      {"start_time", d[1]},
                                                      {"end_time", d[2]},
                                                      {"online_duration", d[3]},
                                                      {"offline_duration", d[4]},
                                                      {"inactive_duration", d[5]},
                                                      {"total_duration", d[6]}});
}

void NamedEventAdaptor::TrackLevelStateUpdate(const Texts& d) {
    // Nine because d[8] is the last one read. Here the keys do follow the texts one to one, from
    // level_id at d[0] to total_duration at d[8].
    if (!holds(d, 9)) return;
    sendEvent("Level_State_Card_Update", Parameters{{"level_id", d[0]},
                                                    {"attemp_no", d[1]},
                                                    {"start_time", d[2]},
                                                    {"end_time", d[3]},
                                                    {"status", d[4]},
                                                    {"online_duration", d[5]},
                                                    {"offline_duration", d[6]},
                                                    {"inactive_duration", d[7]},
                                                    {"total_duration", d[8]}});
}

void NamedEventAdaptor::TrackSessionStart(const std::string& sdkVersion, const std::string& sessionID,
                                          const std::string& startTime, const std::string& freshMemory,
                                          const std::string& sessionNo) {
    // The arguments are all strings and sessionNo comes last in the signature but third in the
    // set, so a swapped argument compiles and ends up under the wrong key. The other session
    // events share this layout.
    sendEvent("SDKSession_Start", Parameters{{"sdk_version", sdkVersion},
                                             {"session_id", sessionID},
                                             {"session_no", sessionNo},
                                             {"start_time", startTime},
                                             {"fresh_memory", freshMemory}});
}

void NamedEventAdaptor::TrackSessionEnd(const std::string& sdkVersion, const std::string& sessionID,
                                        const std::string& endTime, const std::string& duration,
                                        const std::string& sessionNo) {
    // Carries end_time and duration but no start_time; session_id is what links it to the start
    // event.
    sendEvent("SDKSession_End", Parameters{{"sdk_version", sdkVersion},
                                           {"session_id", sessionID},
                                           {"session_no", sessionNo},
                                           {"end_time", endTime},
                                           {"duration", duration}});
}

void NamedEventAdaptor::TrackSessionPause(const std::string& sdkVersion, const std::string& sessionID,
                                          const std::string& pauseTime, const std::string& duration,
                                          const std::string& sessionNo) {
    sendEvent("SDKSession_Pause", Parameters{{"sdk_version", sdkVersion},
                                             {"session_id", sessionID},
                                             {"session_no", sessionNo},
                                             {"pause_time", pauseTime},
                                             {"duration", duration}});
}

void NamedEventAdaptor::TrackSessionContinue(const std::string& sdkVersion, const std::string& sessionID,
                                             const std::string& continueTime, const std::string& duration,
                                             const std::string& freshMemory, const std::string& sessionNo) {
    // The only session event with both duration and fresh_memory: the start has no duration, and
    // the end and pause have no memory value.
    sendEvent("SDKSession_Continue", Parameters{{"sdk_version", sdkVersion},
                                                {"session_id", sessionID},
                                                {"session_no", sessionNo},
                                                {"continue_time", continueTime},
                                                {"duration", duration},
                                                {"fresh_memory", freshMemory}});
}

void NamedEventAdaptor::TrackSignUp(const std::string& appVersion, const std::string& deviceModel) {
    sendEvent("Sign_Up", Parameters{{"app_version", appVersion}, {"device_model", deviceModel}});
}

void NamedEventAdaptor::TrackResourceProgression(int32_t amount) {
    // The amount is widened to int64_t so that it is stored as a number. TrackResourceAd uses the
    // same "Cash" key, so only the event id tells the two sources apart.
    sendEvent("Resource_Progression", Parameters{{"Cash", int64_t{amount}}});
}

void NamedEventAdaptor::TrackResourceAd(int32_t amount) {
    sendEvent("Resource_Ad", Parameters{{"Cash", int64_t{amount}}});
}

// ---- ads ----

void NamedEventAdaptor::TrackRewardedAdTrigger(const std::string& rewardType, const std::string& adUnitID) {
    sendEvent("Ad_Rewarded_Trigger", Parameters{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                                  const std::string& placementId, double revenue,
                                                  const std::string& adUnitID) {
    // The revenue goes in as a double and stays a number, while the other four values are texts.
    sendEvent("Ad_Rewarded_Impression", Parameters{{"reward_type", rewardType},
                                                   {"ad_network", adNetwork},
                                                   {"placement_id", placementId},
                                                   {"revenue", revenue},
                                                   {"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackRewardedAdClick(const std::string& rewardType, const std::string& adUnitID) {
    sendEvent("Ad_Rewarded_Click", Parameters{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackRewardedAdDismiss(const std::string& rewardType, const std::string& adUnitID) {
    sendEvent("Ad_Rewarded_Dismiss", Parameters{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackRewardedAdReward(const std::string& rewardType, const std::string& adUnitID) {
    sendEvent("Ad_Rewarded_Reward", Parameters{{"reward_type", rewardType}, {"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackRewardedAdRequested(const std::string& adUnitID, const std::string& keywords) {
    sendEvent("Ad_Rewarded_Requested", Parameters{{"ad_unit_id", adUnitID}, {"keywords", keywords}});
}

void NamedEventAdaptor::TrackRewardedAdLoaded(const std::string& adUnitID) {
    sendEvent("Ad_Rewarded_Loaded", Parameters{{"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackRewardedAdFailed(const std::string& adUnitID, const std::string& reason) {
    sendEvent("Ad_Rewarded_Failed", Parameters{{"ad_unit_id", adUnitID}, {"reason", reason}});
}

void NamedEventAdaptor::TrackInterstitialAdTrigger(const std::string& context, const std::string& adUnitID) {
    // Trigger, reject, impression, click and dismiss send the context as "context"; requested,
    // loaded and failed below send it as "ad_context". Code that joins these events by context has
    // to know both keys.
    sendEvent("Ad_Interstitial_Trigger", Parameters{{"ad_unit_id", adUnitID}, {"context", context}});
}

void NamedEventAdaptor::TrackInterstitialAdRejected(const std::string& context, const std::string& adUnitID,
                                                    const std::string& reason) {
    // The signature has the reason last, but the set puts it before the context. Only the key
    // beside each value matters for what is sent.
    sendEvent("Ad_Interstitial_Reject", Parameters{{"ad_unit_id", adUnitID}, {"reason", reason}, {"context", context}});
}

void NamedEventAdaptor::TrackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                                      const std::string& placementId, double revenue,
                                                      const std::string& adUnitID) {
    sendEvent("Ad_Interstitial_Impression", Parameters{{"ad_network", adNetwork},
                                                       {"placement_id", placementId},
                                                       {"revenue", revenue},
                                                       {"ad_unit_id", adUnitID},
                                                       {"context", context}});
}

void NamedEventAdaptor::TrackInterstitialAdClick(const std::string& context, const std::string& adUnitID) {
    sendEvent("Ad_Interstitial_Click", Parameters{{"ad_unit_id", adUnitID}, {"context", context}});
}

void NamedEventAdaptor::TrackInterstitialAdDismiss(const std::string& context, const std::string& adUnitID) {
    sendEvent("Ad_Interstitial_Dismiss", Parameters{{"ad_unit_id", adUnitID}, {"context", context}});
}

void NamedEventAdaptor::TrackInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                                     const std::string& keywords) {
    // This key set starts with "ad_context", unlike the trigger event above; the value is still
    // the plain context argument.
    sendEvent("Ad_Interstitial_Requested",
              Parameters{{"ad_context", context}, {"ad_unit_id", adUnitID}, {"keywords", keywords}});
}

void NamedEventAdaptor::TrackInterstitialAdLoaded(const std::string& context, const std::string& adUnitID) {
    sendEvent("Ad_Interstitial_Loaded", Parameters{{"ad_context", context}, {"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackInterstitialAdFailed(const std::string& context, const std::string& adUnitID,
                                                  const std::string& reason) {
    sendEvent("Ad_Interstitial_Failed",
              Parameters{{"ad_context", context}, {"ad_unit_id", adUnitID}, {"reason", reason}});
}

void NamedEventAdaptor::TrackBannerAdImpression(const std::string& adNetwork, const std::string& placementId,
                                                double revenue, const std::string& adUnitID) {
    // Banner events have no context or reward type, so the ad unit and the placement are what
    // identify the ad here.
    sendEvent("Ad_Banner_Impression", Parameters{{"ad_network", adNetwork},
                                                 {"placement_id", placementId},
                                                 {"revenue", revenue},
                                                 {"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackBannerRequested(const std::string& adUnitID, bool autoRefresh,
                                             const std::string& keywords) {
    // The flag is turned into text by BoolText, as for the other flags in these events, so the
    // receiving side gets a word and not a truth value.
    sendEvent("Ad_Banner_Requested", Parameters{{"ad_unit_id", adUnitID},
                                                {"auto_refresh", ZeltoExtensions::BoolText(autoRefresh)},
                                                {"keywords", keywords}});
}

void NamedEventAdaptor::TrackBannerLoaded(const std::string& adUnitID, bool autoRefresh) {
    sendEvent("Ad_Banner_Loaded",
              Parameters{{"ad_unit_id", adUnitID}, {"auto_refresh", ZeltoExtensions::BoolText(autoRefresh)}});
}

void NamedEventAdaptor::TrackBannerFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh) {
    sendEvent("Ad_Banner_Failed", Parameters{{"ad_unit_id", adUnitID},
                                             {"reason", reason},
                                             {"auto_refresh", ZeltoExtensions::BoolText(autoRefresh)}});
}

void NamedEventAdaptor::TrackBannerClick(const std::string& adUnitID) {
    sendEvent("Ad_Banner_Click", Parameters{{"ad_unit_id", adUnitID}});
}

void NamedEventAdaptor::TrackAdRequestTimeout(AdType adType) {
    // Each ad type has its own event id and no parameters. There is no default case, so a type
    // added to AdType sends nothing until it gets a case here.
    switch (adType) {
        case AdType::Banner: sendEvent("Ad_Banner_Request_Timeout", std::nullopt); break;
        case AdType::Rewarded: sendEvent("Ad_Rewarded_Request_Timeout", std::nullopt); break;
        case AdType::Interstitial: sendEvent("Ad_Interstitial_Request_Timeout", std::nullopt); break;
    }
}

// ---- settings clicks ----

void NamedEventAdaptor::sendClick(const Texts& eventData, const char* on, const char* off, bool sound) {
    // The list is tested for being empty before its first text is read. An empty list and a text
    // that ReadFlag cannot read end the same way: logged, with neither the sound hook nor the
    // event.
    auto flag = eventData.empty() ? std::nullopt : ReadFlag(eventData[0]);
    if (!flag) {
        logMalformed();
        return;
    }
    // The hook runs once the flag has read well and before the event goes out, whether the setting
    // was switched on or off.
    if (sound) onSoundClick();
    sendEvent(*flag ? on : off, std::nullopt);
}

void NamedEventAdaptor::TrackSettingsVibrationClick(const Texts& d) {
    sendClick(d, "Settings_Vibration_On_Click", "Settings_Vibration_Off_Click");
}
void NamedEventAdaptor::TrackSettingsSoundClick(const Texts& d) {
    // The one click that passes true for sound, so onSoundClick runs for this setting and not for
    // the vibration one.
    sendClick(d, "Settings_Sound_On_Click", "Settings_Sound_Off_Click", true);
}
// The list is ignored, so this event goes out even when the texts are empty.
void NamedEventAdaptor::TrackSettingsGDPRClick(const Texts&) { sendEvent("Settings_GDPR_View_Click", std::nullopt); }

// ---- consent, prompts, models, remote config ----

void NamedEventAdaptor::TrackConsentStatusChange(Consent::ConsentChangeReason reason,
                                                 Consent::ConsentApplicability applicability, bool analyticsConsent,
                                                 bool adConsent) {
    // The reason and applicability are sent as the names that Consent::ToString gives, so renaming
    // those texts changes the event's data as well. Both consents go out on each call, not just
    // the one that changed.
    sendEvent("Consent_Status_Change", Parameters{{"reason", Consent::ToString(reason)},
                                                  {"applicability", Consent::ToString(applicability)},
                                                  {"analytics_consent", ZeltoExtensions::BoolText(analyticsConsent)},
                                                  {"ad_consent", ZeltoExtensions::BoolText(adConsent)}});
}

void NamedEventAdaptor::TrackConsentPopupOpen(const std::string& reason) {
    sendEvent("Consent_Popup_Open", Parameters{{"reason", reason}});
}

void NamedEventAdaptor::TrackZeltoConsentPopupOpened(const Texts& d) {
    // The count is passed on as the text it came in; it is not checked to be a number.
    sendFirst("Zelto_Consent_Popup_Opened", "popup_open_count", d);
}
void NamedEventAdaptor::TrackZeltoConsentPopupResult(const Texts& d) {
    sendFirst("Zelto_Consent_Popup_Result", "zelto_consent_result", d);
}
void NamedEventAdaptor::TrackATTPopupOpened() { sendEvent("ATT_Popup_Opened", std::nullopt); }
void NamedEventAdaptor::TrackATTPopupResult(const Texts& d) { sendFirst("ATT_Popup_Result", "att_result", d); }
// Shares the "att_result" key with the popup result above, so the event id is what shows whether
// the value came from the popup or the bypass.
void NamedEventAdaptor::TrackATTBypassResult(const Texts& d) { sendFirst("ATT_Bypass_Result", "att_result", d); }
void NamedEventAdaptor::TrackFakeNativeConsentPopupOpened() { sendEvent("Fake_Native_Popup_Opened", std::nullopt); }
void NamedEventAdaptor::TrackFakeNativeConsentPopupResult(const Texts& d) {
    sendFirst("Fake_Native_Popup_Result", "fake_native_result", d);
}
void NamedEventAdaptor::TrackRemoteConfigValues(const Texts& d) {
    // The whole configuration travels as one text under one key; it is neither parsed nor split
    // here.
    sendFirst("Remote_Configs_Fetched", "config_json", d);
}

void NamedEventAdaptor::TrackIDFAResponse(const std::string& advertisingId, const std::string& trackingEnabled,
                                          const std::string& errorMsg) {
    // All three keys are sent on each call, whatever errorMsg holds, so the presence of "error"
    // alone does not mean a failure.
    sendEvent(
        "IDFA_Response",
        Parameters{{"advertising_id", advertisingId}, {"tracking_enabled", trackingEnabled}, {"error", errorMsg}});
}

// Puts the probability in first and then one parameter per feature, with the feature names as
// keys. Those keys come from the caller, so the event's shape follows the model's features and not
// a fixed list. Nothing is refused or logged here.
void NamedEventAdaptor::sendModel(const char* eventId, const std::string& probability, const TextPairs& featureValues) {
    Parameters parameters{{"probability", probability}};
    for (const auto& [key, value] : featureValues) PutPair(parameters, key, value);
    sendEvent(eventId, std::move(parameters));
}

void NamedEventAdaptor::TrackHardcoreUserModel(const std::string& probability, const TextPairs& featureValues) {
    sendModel("Hardcore_User_Model_Result", probability, featureValues);
}

void NamedEventAdaptor::TrackHighValueUserModel(const std::string& probability, const TextPairs& featureValues) {
    sendModel("High_Value_User_Model_Result", probability, featureValues);
}

void NamedEventAdaptor::TrackAdChurnModel(const std::string& pAdChurn, const std::string& pIntAdChurn,
                                          const std::string& pRewAdChurn, const std::string& pAdChurnNoReturn,
                                          const std::string& pIntAdChurnNoReturn,
                                          const std::string& pRewAdChurnNoReturn) {
    // The six texts are in the order in which MachineLearningManager::AdChurnParameters lists
    // them: all ads, interstitial, rewarded, then the same three for no return. As all are
    // strings, a change of order on one side only would mislabel the values without an error.
    sendEvent("Ad_Churn_Probabilities", Parameters{{"p_ad_churn", pAdChurn},
                                                   {"p_int_ad_churn", pIntAdChurn},
                                                   {"p_rew_ad_churn", pRewAdChurn},
                                                   {"p_ad_churn_no_return", pAdChurnNoReturn},
                                                   {"p_int_ad_churn_no_return", pIntAdChurnNoReturn},
                                                   {"p_rew_ad_churn_no_return", pRewAdChurnNoReturn}});
}

void NamedEventAdaptor::TrackAdChurnSegments(const std::string& pSerialChurner, const std::string& pAdTolerator,
                                             const std::string& pIntAdChurn, const std::string& pIntAdChurnNoReturn) {
    // DispatchChurnModels lists its four texts in this order. The first two are yes-or-no verdicts
    // written by BoolText there, despite the "p_" in their keys; only the last two are
    // probabilities.
    sendEvent("Ad_Churner_Segment_Assignment", Parameters{{"p_serial_churner", pSerialChurner},
                                                          {"p_ad_tolerator", pAdTolerator},
                                                          {"p_int_ad_churn", pIntAdChurn},
                                                          {"p_int_ad_churn_no_return", pIntAdChurnNoReturn}});
}

}  // namespace Zelto::Modules::Analytics
