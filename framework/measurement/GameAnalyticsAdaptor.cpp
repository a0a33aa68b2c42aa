/*
 * Turns tracking calls into EventArgs values and hands them to the GameAnalytics service. A
 * typical Track method checks its input, builds a path and ends in send, directly or through one
 * of the design helpers. From there dispatch picks the service call by the event's type, both for
 * events sent at once and for those that ClearQueue takes from the queue. List input that is too
 * short or does not parse is logged with one shared line and dropped, except for an unreadable
 * progress value, which becomes 0. SetUserId goes straight to the service, past the queue and the
 * readiness test.
 */
#include "framework/measurement/GameAnalyticsAdaptor.h"

#include "framework/core/ZeltoExtensions.h"

#include "engine/Debug.h"

namespace Zelto::Modules::Analytics {

using Adaptor = GameAnalyticsAdaptor;
using Args = GameAnalyticsAdaptor::EventArgs;
using Common::ZeltoExtensions;

namespace {
void logMalformed() { Engine::Debug::LogError(Adaptor::MalformedLine); }

// Whether the data holds n elements; logged when not.
bool holds(const Texts& data, size_t n) {
    // Only a shortage counts; surplus elements pass. This test has to come before the callers
    // touch the elements, since they index without a check of their own.
    if (data.size() >= n) return true;
    logMalformed();
    return false;
}

// Element 1 as a 32-bit float; 0 when it does not read.
float progress(const Texts& data) { return ReadFloat(data[1]).value_or(0); }
}  // namespace

// ---- events ----

Args Args::NewResourceEvent(GAResourceFlowType flowType, std::string currency, int32_t amount, std::string itemType,
                            std::string itemId) {
    Args e;
    e.Type = EventType::Resource;
    e.FlowType = flowType;
    e.Currency = std::move(currency);
    e.Amount = amount;
    e.ItemType = std::move(itemType);
    e.ItemId = std::move(itemId);
    return e;
}

// Score is an optional, so a score of 0 differs from no score: dispatch sends the 0 and takes the
// shorter service call only when Score is empty.
Args Args::NewProgressionEvent(GAProgressionStatus progStatus, std::string progression01, int32_t score) {
    Args e = NewProgressionEvent(progStatus, std::move(progression01));
    e.Score = score;
    return e;
}

Args Args::NewProgressionEvent(GAProgressionStatus progStatus, std::string progression01) {
    Args e;
    e.Type = EventType::Progress;
    e.ProgStatus = progStatus;
    e.Progression01 = std::move(progression01);
    return e;
}

Args Args::NewDesignEvent(std::string eventName, float value) {
    Args e = NewDesignEvent(std::move(eventName));
    e.Value = value;
    return e;
}

Args Args::NewDesignEvent(std::string eventName) {
    Args e;
    e.Type = EventType::Design;
    e.EventName = std::move(eventName);
    return e;
}

// Readiness is asked at each call. dispatch is static and gets the whole event, so a queued event
// needs nothing else from the adaptor when it is sent.
void Adaptor::send(EventArgs event) { _queuedEvents.SendOrKeep(IsAdaptorReady(), std::move(event), dispatch); }

void Adaptor::dispatch(const EventArgs& e) {
    auto service = Sdk::GameAnalytics::Default::Get();
    switch (e.Type) {
        case EventType::Design:
            // Tests whether a value is present, not whether it is nonzero: a design event with
            // value 0 still takes the two-argument call.
            if (e.Value) service->NewDesignEvent(e.EventName, *e.Value);
            else service->NewDesignEvent(e.EventName);
            break;
        case EventType::Progress:
            if (e.Score) service->NewProgressionEvent(e.ProgStatus, e.Progression01, *e.Score);
            else service->NewProgressionEvent(e.ProgStatus, e.Progression01);
            break;
        case EventType::Resource:
            // A 32-bit float holds every whole number up to 16,777,216 exactly; larger amounts may
            // be rounded by this cast.
            service->NewResourceEvent(e.FlowType, e.Currency, static_cast<float>(e.Amount), e.ItemType, e.ItemId);
            break;
        case EventType::Reserved: break;
    }
}

// Does not ask IsAdaptorReady, unlike send, so the caller must see to it that the service can take
// events first.
void Adaptor::ClearQueue() { _queuedEvents.Flush(dispatch); }

void Adaptor::SetUserId(const std::string& userId) { Sdk::GameAnalytics::Default::Get()->SetCustomId(userId); }

// ---- levels and resources ----

std::optional<std::string> Adaptor::levelPath(const Texts& data, size_t n) {
    // The length test comes first so that data[0] exists. Both failures are logged in this method,
    // so callers just return on an empty result.
    if (!holds(data, n)) return std::nullopt;
    // The path comes from the parsed integer, not from the raw text: element 0 "12" gives
    // "Level_12".
    if (auto level = ReadInt32(data[0])) return "Level_" + std::to_string(*level);
    logMalformed();
    return std::nullopt;
}

// Both elements must read. For {"7", "300"} the event is Level_7 with score 300; for {"7", "x"}
// the level reads but the score does not, and the whole event is dropped rather than sent without
// a score.
void Adaptor::sendScored(GAProgressionStatus status, const Texts& d) {
    auto path = levelPath(d, 2);
    if (!path) return;
    if (auto score = ReadInt32(d[1])) send(EventArgs::NewProgressionEvent(status, *path, *score));
    else logMalformed();
}

void Adaptor::TrackLevelStart(const Texts& d) { sendScored(GAProgressionStatus::Start, d); }
void Adaptor::TrackLevelComplete(const Texts& d) { sendScored(GAProgressionStatus::Complete, d); }

void Adaptor::TrackLevelFail(const Texts& d) {
    if (auto path = levelPath(d, 1)) send(EventArgs::NewProgressionEvent(GAProgressionStatus::Fail, *path));
}

void Adaptor::TrackCustomEvent(const Texts& d) { AnalyticsAdaptor::TrackCustomEvent(d); }

void Adaptor::TrackLevelProgress(const Texts& d) {
    // An unreadable progress does not stop the event, unlike an unreadable score in sendScored:
    // {"7", "x"} sends Level_Progression:Level_7 with value 0.
    if (auto path = levelPath(d, 2)) design("Level_Progression:" + *path, progress(d));
}

void Adaptor::TrackLevelResumed(const Texts& d) {
    // Asks for three elements because d[2] ends the path: {"7", "0.5", "menu"} gives
    // Level_Resumed:Level_7:menu with value 0.5.
    if (auto path = levelPath(d, 3)) design("Level_Resumed:" + *path + ":" + d[2], progress(d));
}

void Adaptor::TrackResourceProgression(int32_t amount) {
    send(EventArgs::NewResourceEvent(GAResourceFlowType::Source, "Cash", amount, "GamePlay", "Progression"));
}

void Adaptor::TrackResourceAd(int32_t amount) {
    send(EventArgs::NewResourceEvent(GAResourceFlowType::Source, "Cash", amount, "Advertising", "RewardedAd"));
}

// ---- sessions and sign-up ----

void Adaptor::designSession(std::string eventName, const std::string& sessionID) {
    // The session id travels as the event's number and not in the path, so the path does not
    // change with each session. An id that does not parse drops the whole event.
    if (auto id = ReadFloat(sessionID)) design(std::move(eventName), *id);
    else logMalformed();
}

void Adaptor::TrackSessionStart(const std::string& sdkVersion, const std::string& sessionID, const std::string&,
                                const std::string& freshMemory, const std::string&) {
    // With version "2.1", id "42" and fresh memory "true" this sends SDKSession:Start:2.1:true
    // with value 42. The start time and session number are not sent.
    designSession("SDKSession:Start:" + sdkVersion + ":" + freshMemory, sessionID);
}

void Adaptor::TrackSessionEnd(const std::string& sdkVersion, const std::string& sessionID, const std::string&,
                              const std::string&, const std::string&) {
    designSession("SDKSession:End:" + sdkVersion, sessionID);
}

void Adaptor::TrackSessionContinue(const std::string& sdkVersion, const std::string& sessionID, const std::string&,
                                   const std::string&, const std::string& freshMemory, const std::string&) {
    // The fresh memory text is the fifth argument here but the fourth in TrackSessionStart. All
    // the arguments are strings, so the compiler does not notice a swap.
    designSession("SDKSession:Continue:" + sdkVersion + ":" + freshMemory, sessionID);
}

void Adaptor::TrackSessionPause(const std::string& sdkVersion, const std::string& sessionID, const std::string&,
                                const std::string&, const std::string&) {
    designSession("SDKSession:Pause:" + sdkVersion, sessionID);
}

void Adaptor::TrackSignUp(const std::string& appVersion, const std::string& deviceModel) {
    design("SignUp:" + appVersion + ":" + deviceModel);
}

// ---- ads ----

void Adaptor::designImpression(const std::string& path, double revenue, const std::string& adUnitPath) {
    // The revenue is narrowed to a 32-bit float and goes with the first path only; the ad unit
    // event carries no value, so the revenue is not reported twice.
    design(path, static_cast<float>(revenue));
    design(adUnitPath);
}

void Adaptor::TrackRewardedAdTrigger(const std::string& rewardType, const std::string& adUnitID) {
    design("Ad:Rewarded:Trigger:" + adUnitID + ":" + rewardType);
}

void Adaptor::TrackRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                        const std::string& placementId, double revenue, const std::string& adUnitID) {
    // The "?" keeps network and placement in one colon-separated part: reward "coins", network
    // "net" and placement "p1" give Ad:Rewarded:Impression:coins:net?p1.
    designImpression("Ad:Rewarded:Impression:" + rewardType + ":" + adNetwork + "?" + placementId, revenue,
                     "Ad:Rewarded:AdUnit:" + adUnitID);
}

void Adaptor::TrackRewardedAdClick(const std::string& rewardType, const std::string& adUnitID) {
    design("Ad:Rewarded:Click:" + adUnitID + ":" + rewardType);
}

void Adaptor::TrackRewardedAdDismiss(const std::string& rewardType, const std::string& adUnitID) {
    design("Ad:Rewarded:Dismiss:" + adUnitID + ":" + rewardType);
}

void Adaptor::TrackRewardedAdReward(const std::string& rewardType, const std::string& adUnitID) {
    design("Ad:Rewarded:Reward:" + adUnitID + ":" + rewardType);
}

void Adaptor::TrackRewardedAdRequested(const std::string& adUnitID, const std::string&) {
    design("Ad:Rewarded:Requested:" + adUnitID);
}

void Adaptor::TrackRewardedAdLoaded(const std::string& adUnitID) { design("Ad:Rewarded:Loaded:" + adUnitID); }

void Adaptor::TrackRewardedAdFailed(const std::string& adUnitID, const std::string&) {
    design("Ad:Rewarded:Failed:" + adUnitID);
}

void Adaptor::TrackInterstitialAdTrigger(const std::string&, const std::string& adUnitID) {
    design("Ad:Interstitial:Trigger:" + adUnitID);
}

void Adaptor::TrackInterstitialAdRejected(const std::string&, const std::string& adUnitID, const std::string& reason) {
    design("Ad:Interstitial:Reject:" + adUnitID + ":" + reason);
}

void Adaptor::TrackInterstitialAdImpression(const std::string&, const std::string& adNetwork,
                                            const std::string& placementId, double revenue,
                                            const std::string& adUnitID) {
    designImpression("Ad:Interstitial:Impression:" + adNetwork + "?" + placementId, revenue,
                     "Ad:Interstitial:AdUnit:" + adUnitID);
}

void Adaptor::TrackInterstitialAdClick(const std::string&, const std::string& adUnitID) {
    design("Ad:Interstitial:Click:" + adUnitID);
}

void Adaptor::TrackInterstitialAdDismiss(const std::string&, const std::string& adUnitID) {
    design("Ad:Interstitial:Dismiss:" + adUnitID);
}

void Adaptor::TrackInterstitialAdRequested(const std::string&, const std::string& adUnitID, const std::string&) {
    design("Ad:Interstitial:Requested:" + adUnitID);
}

void Adaptor::TrackInterstitialAdLoaded(const std::string&, const std::string& adUnitID) {
    design("Ad:Interstitial:Loaded:" + adUnitID);
}

void Adaptor::TrackInterstitialAdFailed(const std::string&, const std::string& adUnitID, const std::string&) {
    design("Ad:Interstitial:Failed:" + adUnitID);
}

void Adaptor::TrackBannerAdImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                                      const std::string& adUnitID) {
    designImpression("Ad:Banner:Impression:" + adNetwork + "?" + placementId, revenue, "Ad:Banner:AdUnit:" + adUnitID);
}

void Adaptor::TrackBannerRequested(const std::string& adUnitID, bool autoRefresh, const std::string&) {
    design("Ad:Banner:Requested:" + adUnitID + ":" + ZeltoExtensions::BoolText(autoRefresh));
}

void Adaptor::TrackBannerLoaded(const std::string& adUnitID, bool autoRefresh) {
    design("Ad:Banner:Loaded:" + adUnitID + ":" + ZeltoExtensions::BoolText(autoRefresh));
}

void Adaptor::TrackBannerFailed(const std::string& adUnitID, const std::string&, bool autoRefresh) {
    design("Ad:Banner:Failed:" + adUnitID + ":" + ZeltoExtensions::BoolText(autoRefresh));
}

void Adaptor::TrackBannerClick(const std::string& adUnitID) { design("Ad:Banner:Click:" + adUnitID); }

void Adaptor::TrackAdRequestTimeout(AdType adType) {
    // There is no default branch: a value outside these three sends nothing and logs nothing.
    switch (adType) {
        case AdType::Banner: design("Ad:Banner:RequestTimeout"); break;
        case AdType::Rewarded: design("Ad:Rewarded:RequestTimeout"); break;
        case AdType::Interstitial: design("Ad:Interstitial:RequestTimeout"); break;
    }
}

// ---- settings, consent, prompts ----

void Adaptor::designClick(const Texts& data, const char* on, const char* off) {
    // The emptiness test guards data[0]. An unreadable flag stays apart from one that reads false:
    // the first is logged, the second sends the off event.
    auto flag = data.empty() ? std::nullopt : ReadFlag(data[0]);
    if (flag) design(*flag ? on : off);
    else logMalformed();
}

void Adaptor::TrackSettingsVibrationClick(const Texts& d) {
    designClick(d, "Settings:Vibration:Click:On", "Settings:Vibration:Click:Off");
}

void Adaptor::TrackSettingsSoundClick(const Texts& d) {
    designClick(d, "Settings:Sound:Click:On", "Settings:Sound:Click:Off");
}

void Adaptor::TrackSettingsGDPRClick(const Texts&) { design("Settings:GDPR:View:Click"); }

void Adaptor::TrackConsentStatusChange(Consent::ConsentChangeReason reason, Consent::ConsentApplicability applicability,
                                       bool analyticsConsent, bool adConsent) {
    // Starting from a std::string makes each + a string concatenation, even if both ToString
    // results were plain character pointers.
    design(std::string("Consent:StatusChange:") + Consent::ToString(reason) + "?" + Consent::ToString(applicability) +
           "?" + ZeltoExtensions::BoolText(analyticsConsent) + "?" + ZeltoExtensions::BoolText(adConsent));
}

void Adaptor::TrackConsentPopupOpen(const std::string& reason) { design("Consent:PopupOpen:" + reason); }

void Adaptor::TrackIDFAResponse(const std::string&, const std::string& trackingEnabled, const std::string& errorMsg) {
    // The last part says whether there was an error message, not what it said, and the advertising
    // id is left out of the event.
    design("IDFAResponse:" + trackingEnabled + ":" + ZeltoExtensions::BoolText(!errorMsg.empty()));
}

void Adaptor::designFirst(const std::string& prefix, const Texts& data) {
    // Element 0 is appended as it stands, without parsing, so an empty string passes and leaves a
    // path that ends in a colon.
    if (holds(data, 1)) design(prefix + data[0]);
}

void Adaptor::TrackZeltoConsentPopupOpened(const Texts& d) { designFirst("Zelto:Consent:Popup:Opened:", d); }
void Adaptor::TrackZeltoConsentPopupResult(const Texts& d) { designFirst("Zelto:Consent:Popup:Result:", d); }
void Adaptor::TrackATTPopupOpened() { design("ATT:Popup:Opened"); }
void Adaptor::TrackATTPopupResult(const Texts& d) { designFirst("ATT:Popup:Result:", d); }
void Adaptor::TrackATTBypassResult(const Texts& d) { designFirst("ATT:Bypass:Result:", d); }
void Adaptor::TrackFakeNativeConsentPopupOpened() { design("Fake:Native:Popup:Opened"); }
void Adaptor::TrackFakeNativeConsentPopupResult(const Texts& d) { designFirst("Fake:Native:Popup:Result:", d); }

}  // namespace Zelto::Modules::Analytics
