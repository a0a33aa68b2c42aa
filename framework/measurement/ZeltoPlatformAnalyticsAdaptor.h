#pragma once
// The analytics adaptor of the publisher's platform service: every call becomes a named event
// with text parameters, handed to the platform facade (ZeltoPlatform::TrackAnalyticsEvent), which
// stores it until the service confirms it. Until the adaptor is activated its events wait in its
// queue, without limit; ClearQueue sends them, oldest first. Main thread only.
#include "framework/measurement/AnalyticsAdaptor.h"

#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::Analytics {

class ZeltoPlatformAnalyticsAdaptor : public AnalyticsAdaptor {
public:
    static constexpr const char* MalformedLine =
        "[Zelto Platform Analytics Adaptor] Received eventData is not constructed properly.";

    // One event: its name and its parameters in the order they were written (none: no map at all).
    struct EventArgs {
        std::string eventId;
        std::optional<TextPairs> parameters;
        bool operator==(const EventArgs&) const = default;
    };

    const std::vector<EventArgs>& QueuedEvents() const { return _queuedEvents; }

    void ClearQueue() override;
    void TrackLevelStart(const Texts& eventData) override;
    void TrackLevelComplete(const Texts& eventData) override;
    void TrackLevelFail(const Texts& eventData) override;
    void TrackCustomEvent(const Texts& eventData) override;
    void TrackLevelProgress(const Texts& eventData) override;
    void TrackLevelResumed(const Texts& eventData) override;
    void TrackResourceProgression(int32_t amount) override;
    void TrackResourceAd(int32_t amount) override;
    void TrackRewardedAdTrigger(const std::string& rewardType, const std::string& adUnitID) override;
    void TrackRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                   const std::string& placementId, double revenue,
                                   const std::string& adUnitID) override;
    void TrackRewardedAdClick(const std::string& rewardType, const std::string& adUnitID) override;
    void TrackRewardedAdDismiss(const std::string& rewardType, const std::string& adUnitID) override;
    void TrackRewardedAdReward(const std::string& rewardType, const std::string& adUnitID) override;
    void TrackRewardedAdRequested(const std::string& adUnitID, const std::string& keywords) override;
    void TrackRewardedAdLoaded(const std::string& adUnitID) override;
    void TrackRewardedAdFailed(const std::string& adUnitID, const std::string& reason) override;
    void TrackInterstitialAdTrigger(const std::string& context, const std::string& adUnitID) override;
    void TrackInterstitialAdRejected(const std::string& context, const std::string& adUnitID,
                                     const std::string& reason) override;
    void TrackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                       const std::string& placementId, double revenue,
                                       const std::string& adUnitID) override;
    void TrackInterstitialAdClick(const std::string& context, const std::string& adUnitID) override;
    void TrackInterstitialAdDismiss(const std::string& context, const std::string& adUnitID) override;
    void TrackInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                      const std::string& keywords) override;
    void TrackInterstitialAdLoaded(const std::string& context, const std::string& adUnitID) override;
    void TrackInterstitialAdFailed(const std::string& context, const std::string& adUnitID,
                                   const std::string& reason) override;
    void TrackSettingsVibrationClick(const Texts& eventData) override;
    void TrackSettingsSoundClick(const Texts& eventData) override;
    void TrackSettingsGDPRClick(const Texts& eventData) override;
    void TrackBannerAdImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                                 const std::string& adUnitID) override;
    void TrackBannerRequested(const std::string& adUnitID, bool autoRefresh, const std::string& keywords) override;
    void TrackBannerLoaded(const std::string& adUnitID, bool autoRefresh) override;
    void TrackBannerFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh) override;
    void TrackBannerClick(const std::string& adUnitID) override;
    void TrackAdRequestTimeout(AdType adType) override;
    void TrackSessionStart(const std::string& sdkVersion, const std::string& sessionID, const std::string& startTime,
                           const std::string& freshMemory, const std::string& sessionNo) override;
    void TrackSessionEnd(const std::string& sdkVersion, const std::string& sessionID, const std::string& endTime,
                         const std::string& duration, const std::string& sessionNo) override;
    void TrackSessionContinue(const std::string& sdkVersion, const std::string& sessionID,
                              const std::string& continueTime, const std::string& duration,
                              const std::string& freshMemory, const std::string& sessionNo) override;
    void TrackSessionPause(const std::string& sdkVersion, const std::string& sessionID, const std::string& pauseTime,
                           const std::string& duration, const std::string& sessionNo) override;
    void TrackConsentStatusChange(Consent::ConsentChangeReason reason, Consent::ConsentApplicability applicability,
                                  bool analyticsConsent, bool adConsent) override;
    void TrackConsentPopupOpen(const std::string& reason) override;
    void TrackHardcoreUserModel(const std::string& probability, const TextPairs& featureValues) override;
    void TrackHighValueUserModel(const std::string& probability, const TextPairs& featureValues) override;
    void TrackAdChurnModel(const std::string& pAdChurn, const std::string& pIntAdChurn, const std::string& pRewAdChurn,
                           const std::string& pAdChurnNoReturn, const std::string& pIntAdChurnNoReturn,
                           const std::string& pRewAdChurnNoReturn) override;
    void TrackAdChurnSegments(const std::string& pSerialChurner, const std::string& pAdTolerator,
                              const std::string& pIntAdChurn, const std::string& pIntAdChurnNoReturn) override;
    void TrackSessionStateUpdate(const Texts& eventData) override;
    void TrackLevelStateUpdate(const Texts& eventData) override;
    void TrackSignUp(const std::string& appVersion, const std::string& deviceModel) override;
    void TrackIDFAResponse(const std::string& advertisingId, const std::string& trackingEnabled,
                           const std::string& errorMsg) override;
    void TrackZeltoConsentPopupOpened(const Texts& eventData) override;
    void TrackZeltoConsentPopupResult(const Texts& eventData) override;
    void TrackATTPopupOpened() override;
    void TrackATTPopupResult(const Texts& eventData) override;
    void TrackATTBypassResult(const Texts& eventData) override;
    void TrackFakeNativeConsentPopupOpened() override;
    void TrackFakeNativeConsentPopupResult(const Texts& eventData) override;
    void TrackRemoteConfigValues(const Texts& eventData) override;
    void TrackExternalEvent(const Texts& eventData) override;

private:
    // Ready: to the platform at once; else queued.
    void send(std::string eventId, std::optional<TextPairs> parameters = std::nullopt);
    static void send(const EventArgs& event);  // to the platform, ready or not
    // The level, custom and external events: fixed keys from the leading elements, then the pairs
    // from `pairsFrom` (with `named`, the event is named by element 0 and sent without a map when
    // that is all there is). Malformed data (a missing element, an unpaired key, a key given twice)
    // is logged and nothing is sent.
    void sendGuarded(const std::string& eventId, const Texts& eventData, const std::vector<const char*>& fixedKeys);
    void sendNamed(const Texts& eventData);
    // The event with one parameter, element 0 of the data; nothing (logged) without it.
    void sendFirst(const char* eventId, const char* key, const Texts& eventData);
    void sendModel(const char* eventId, const std::string& probability, const TextPairs& featureValues);
    // The on or off event by element 0 as a flag (logLine written first when given); nothing (logged)
    // for data that holds no flag.
    void sendClick(const Texts& eventData, const char* on, const char* off, const char* logLine = nullptr);

    std::vector<EventArgs> _queuedEvents;
};

}  // namespace Zelto::Modules::Analytics
