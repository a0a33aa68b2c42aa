#pragma once
// The analytics adaptor of GameAnalytics: levels become progression events on "Level_" paths, the
// two resource calls resource events, and the sessions, ads, settings, consent and prompts design
// events on colon-separated paths (the ad impressions two each). The custom event and the
// models', state reports', remote configs' and external events send nothing. Until the adaptor is
// activated its events wait in its queue, without limit; ClearQueue sends them, oldest first.
// Main thread, but SetUserId from any thread.
#include "framework/measurement/AnalyticsAdaptor.h"

#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::Analytics {

class GameAnalyticsAdaptor : public AnalyticsAdaptor {
public:
    static constexpr const char* MalformedLine =
        "[GameAnalytics Adaptor] Received eventData is not constructed properly.";

    enum class EventType { Reserved = 0, Design = 1, Progress = 2, Resource = 3 };
    using GAResourceFlowType = Sdk::GameAnalytics::GAResourceFlowType;
    using GAProgressionStatus = Sdk::GameAnalytics::GAProgressionStatus;

    // One event of any kind; each factory fills its kind's fields.
    struct EventArgs {
        EventType Type = EventType::Reserved;
        std::string Currency;
        int32_t Amount = 0;
        std::string ItemType;
        std::string ItemId;
        GAResourceFlowType FlowType = GAResourceFlowType::Undefined;
        GAProgressionStatus ProgStatus = GAProgressionStatus::Undefined;
        std::optional<int32_t> Score;
        std::string Progression01;
        std::string EventName;
        std::optional<float> Value;

        static EventArgs NewResourceEvent(GAResourceFlowType flowType, std::string currency, int32_t amount,
                                          std::string itemType, std::string itemId);
        static EventArgs NewProgressionEvent(GAProgressionStatus progStatus, std::string progression01, int32_t score);
        static EventArgs NewProgressionEvent(GAProgressionStatus progStatus, std::string progression01);
        static EventArgs NewDesignEvent(std::string eventName, float value);
        static EventArgs NewDesignEvent(std::string eventName);
        bool operator==(const EventArgs&) const = default;
    };

    const std::vector<EventArgs>& QueuedEvents() const { return _queuedEvents.Events(); }

    // Sets the service's custom user id (the service applies it on the main thread).
    void SetUserId(const std::string& userId) override;
    void ClearQueue() override;
    void TrackLevelStart(const Texts& eventData) override;
    void TrackLevelComplete(const Texts& eventData) override;
    void TrackLevelFail(const Texts& eventData) override;
    void TrackCustomEvent(const Texts& eventData) override;  // sends nothing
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

private:
    // Ready: to the service at once, by the event's type; else queued.
    void send(EventArgs event);
    static void dispatch(const EventArgs& event);
    void design(std::string eventName) { send(EventArgs::NewDesignEvent(std::move(eventName))); }
    void design(std::string eventName, float value) { send(EventArgs::NewDesignEvent(std::move(eventName), value)); }
    // The level path ("Level_" + element 0 as an integer) of data holding n elements; none
    // (logged) when it does not.
    static std::optional<std::string> levelPath(const Texts& data, size_t n);
    // The progression event on the level path with element 1 as its score; nothing (logged) when
    // the level or the score does not read.
    void sendScored(GAProgressionStatus status, const Texts& data);
    // The design event prefix + element 0; nothing (logged) without it.
    void designFirst(const std::string& prefix, const Texts& data);
    // The on or off event by element 0 as a flag; nothing (logged) for data that holds no flag.
    void designClick(const Texts& data, const char* on, const char* off);
    // The session's design event with its id as the value; nothing (logged) when the id is no number.
    void designSession(std::string eventName, const std::string& sessionID);
    void designImpression(const std::string& path, double revenue, const std::string& adUnitPath);

    EventQueue<EventArgs> _queuedEvents;
};

}  // namespace Zelto::Modules::Analytics
