#pragma once
// The analytics module ("analytics-module"). It holds no provider logic: once its start-up step
// has finished (analytics switched on) it listens to the game-event bus, the UI events, the ad
// module's events, the remote-config module's configs-fetched event and the consent module's
// consent-applied event, writes one "[TRACK]" line per event and hands every event, unchanged or
// unpacked into typed arguments, to each adaptor of its settings, in their order, ready or not
// (adaptors queue by themselves). Each adaptor becomes ready when its own start-up step finishes
// and then gets the platform user id (now, or at every later platform login). The module also
// drives the framework sessions of the data module's tracking record (a continue when its step
// has finished, pause and continue, a pause at quit).
//
// An adaptor that throws is logged and the adaptors after it still receive the event. Event data
// shorter than its layout, or a number of a log line that does not read, is logged as malformed:
// typed operations are then not called.
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/analytics/IAnalyticsManager.h"
#include "framework/core/modules/gameevent/GameEvent.h"
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/measurement/AnalyticsAdaptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelto::Modules::Analytics {

class AnalyticsManager : public Common::StepBoundModule<IAnalyticsManager, IAnalyticsSettings> {
public:
    static constexpr const char* ModuleKey = Common::ModuleKeys::Analytics;
    enum class SupportedContextKeys { Base = 0 };
    static bool IsValidContext(std::string_view contextKey) { return contextKey == "Base"; }
    static bool IsCurrentContext(std::string_view contextKey) { return contextKey == "Base"; }

    using EventData = GameEvent::GameEventData;

    AnalyticsManager() : StepBoundModule(ModuleKey) {}
    ~AnalyticsManager() override;

    // The settings must be AnalyticsSettings (else std::bad_cast).
    void Initialize(std::shared_ptr<IAnalyticsSettings> settings) override;
    bool IsReadyToTrack() override { return IsInitCompleted(); }
    void SetConsent(bool isConsentGranted) override;
    void OnPauseChanged(bool pause) override;
    void OnQuitting() override;

    // The adaptor set: the settings' adaptors without repeats, in their order.
    const std::vector<std::shared_ptr<AnalyticsAdaptor>>& Adaptors() const { return adaptors; }

    // Bus events.
    void TrackLevelStart(const EventData& eventData);
    void TrackLevelComplete(const EventData& eventData);
    void TrackLevelFail(const EventData& eventData);
    void TrackCustomEvent(const EventData& eventData);
    void TrackLevelProgress(const EventData& eventData);
    void TrackLevelResumed(const EventData& eventData);
    void TrackSessionStateUpdate(const EventData& eventData);
    void TrackLevelStateUpdate(const EventData& eventData);
    void TrackSessionStart(const EventData& eventData);
    void TrackSessionEnd(const EventData& eventData);
    void TrackSessionContinue(const EventData& eventData);
    void TrackSessionPause(const EventData& eventData);
    void TrackSignUp(const EventData& eventData);
    void TrackIDFAResponse(const EventData& eventData);
    void TrackHardcoreUserModel(const EventData& eventData);
    void TrackHighValueUserModel(const EventData& eventData);
    void TrackAdChurnModel(const EventData& eventData);
    void TrackAdChurnSegments(const EventData& eventData);
    void TrackExternalEvent(const EventData& eventData);
    void TrackZeltoConsentPopupOpened(const EventData& eventData);
    void TrackZeltoConsentPopupResult(const EventData& eventData);
    void TrackATTPopupOpened(const EventData& eventData);
    void TrackATTPopupResult(const EventData& eventData);
    void TrackATTBypassed(const EventData& eventData);

    // UI events.
    void TrackSettingsSoundClick(const EventData& eventData);
    void TrackSettingsVibrationClick(const EventData& eventData);
    void TrackSettingsGDPRClick(const EventData& eventData);
    void TrackConsentPopupOpened(const EventData& eventData);

    // Ad events, with their listener arguments.
    void TrackRewardedAdTrigger(const std::string& context, const std::string& adUnitID);
    void TrackRewardedAdImpression(const std::string& context, const std::string& adNetwork,
                                   const std::string& placementId, double revenue, const std::string& adUnitID,
                                   int priority);
    void TrackRewardedAdClick(const std::string& context, const std::string& adUnitID);
    void TrackRewardedAdDismiss(const std::string& context, const std::string& adUnitID, bool isSecondary);
    void TrackRewardedAdReward(const std::string& context, const std::string& adUnitID, bool isSecondary);
    void TrackRewardedAdRequested(const std::string& adUnitID, const std::string& keywords);
    void TrackRewardedAdLoaded(const std::string& adUnitID);
    void TrackRewardedAdFailed(const std::string& adUnitID, const std::string& reason);
    void TrackInterstitialAdTrigger(const std::string& context, const std::string& adUnitID);
    void TrackInsterstitialAdRejected(const std::string& context, const std::string& adUnitID,
                                      const std::string& reason);
    void TrackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                       const std::string& placementId, double revenue, const std::string& adUnitID,
                                       int priority);
    void TrackInterstitialAdClick(const std::string& context, const std::string& adUnitID);
    void TrackInterstitialAdDismiss(const std::string& context, const std::string& adUnitID);
    void TrackInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                      const std::string& keywords);
    void TrackInterstitialAdLoaded(const std::string& context, const std::string& adUnitID);
    void TrackInterstitialAdFailed(const std::string& context, const std::string& adUnitID, const std::string& reason);
    void TrackBannerImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                               const std::string& adUnitID, int priority);
    void TrackBannerAdRequested(const std::string& adUnitID, bool autoRefresh, const std::string& keywords);
    void TrackBannerAdLoaded(const std::string& adUnitID, bool autoRefresh);
    void TrackBannerAdFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh);
    void TrackBannerClick(bool success, const std::string& adUnitID);

    // The remote-config module's configs-fetched event: its keys JSON as a one-element array.
    void TrackRemoteConfigValues();
    // The consent module's consent-applied event; a Skip sends nothing.
    void TrackConsentStatusChange(Consent::ConsentChangeReason reason, Consent::ConsentApplicability applicability,
                                  bool analyticsConsent, bool adConsent);

    // Reached by no event.
    void TrackResourceProgression(int32_t amount);
    void TrackResourceAd(int32_t amount);
    void TrackAdRequestTimeout(const EventData& eventData);  // [0] an ad type name
    void TrackFakeNativeConsentPopupOpened(const EventData& eventData);
    void TrackFakeNativeConsentPopupResult(const EventData& eventData);

protected:
    void OnStepFinished() override;  // the module's step: OnModulesLoaded

private:
    static bool analyticsEnabled();
    void OnModulesLoaded();
    void subscribeBusEvents();
    void subscribeUIEvents();
    void subscribeAdEvents();
    void subscribeRemoteConfig();
    void subscribeConsent();
    void onAdaptorReady(const std::shared_ptr<AnalyticsAdaptor>& adaptor);

    // Calls the operation on every adaptor of the set; one that throws is logged by name.
    template <class Call>
    void fanOut(const char* operation, Call&& call);
    // The data as texts when it holds n elements; else logged as malformed and nothing.
    static const Texts* layout(const char* operation, const EventData& eventData, size_t n);

    std::vector<std::shared_ptr<AnalyticsAdaptor>> adaptors;
    // Start-up step and platform login listeners, removed with the module.
    std::vector<std::pair<std::weak_ptr<Common::SDKInitializationStep>, uint64_t>> stepListeners;
    std::vector<uint64_t> loginListeners;
    std::weak_ptr<ZeltoExternals::IPlatformFacade> loginFacade;
};

}  // namespace Zelto::Modules::Analytics
