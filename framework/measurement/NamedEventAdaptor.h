#pragma once
// The analytics vocabulary of the publisher's platform: every call of the adaptor contract as a
// named event with its parameters in a fixed order. The platform adaptor sends these events as
// they are; the Firebase adaptor sends them for every call it does not name otherwise.
#include "framework/measurement/AnalyticsAdaptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Zelto::Modules::Analytics {

// A parameter's value: a text, or a number an adaptor may pass on typed (an amount, a revenue, a
// level).
using ParameterValue = std::variant<std::string, int64_t, double>;
// Parameters in the order they were written.
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

class NamedEventAdaptor : public AnalyticsAdaptor {
public:
    // How a leading element of level data is written: as its text, as the 32-bit integer it must
    // read as, or as the number it reads as in a 32-bit float (0 when it does not read).
    enum class Kind { Text, Integer, Fraction };
    struct Field {
        const char* key;
        Kind kind = Kind::Text;
    };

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

protected:
    // malformedLine: the error line of data this adaptor refuses.
    explicit NamedEventAdaptor(const char* malformedLine) : malformedLine(malformedLine) {}

    // The adaptor's own send: at once when ready, else queued. No parameters: none at all.
    virtual void sendEvent(std::string eventId, std::optional<Parameters> parameters) = 0;
    // Runs before a sound click's event is sent (also while queuing).
    virtual void onSoundClick() {}

    void logMalformed() const;
    // Level events: the fields from the leading elements, then the pairs after them. Malformed data
    // (a missing element, an integer that does not read, an unpaired key, a key given twice) is
    // logged and nothing is sent.
    void sendGuarded(const std::string& eventId, const Texts& eventData, const std::vector<Field>& fields);
    // The event with one parameter, element 0 of the data; nothing (logged) without it.
    void sendFirst(const char* eventId, const char* key, const Texts& eventData);

private:
    // Custom and external events: named by element 0, the pairs after it (no parameters at all
    // when that is all there is); malformed data as for sendGuarded.
    void sendNamed(const Texts& eventData);
    // Whether the data holds n elements; logged when not.
    bool holds(const Texts& data, size_t n) const;
    void sendModel(const char* eventId, const std::string& probability, const TextPairs& featureValues);
    // The on or off event by element 0 as a flag; nothing (logged) for data that holds no flag.
    void sendClick(const Texts& eventData, const char* on, const char* off, bool sound = false);

    const char* malformedLine;
};

}  // namespace Zelto::Modules::Analytics
