#pragma once
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/modules/consent/ConsentTypes.h"
#include "framework/measurement/MLData.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zelto::Modules::Analytics {

// A bus or UI event's texts, passed on unchanged.
using Texts = std::vector<std::string>;
// Text pairs in the order they were added.
using TextPairs = std::vector<std::pair<std::string, std::string>>;
using AdType = Common::Classes::ML::AdType;

// Sets key to value in a list of (key, value) pairs: replaces the value in place when the key is
// there, else appends the pair.
template <class Pairs, class Value>
void PutPair(Pairs& pairs, std::string key, Value&& value) {
    auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
    if (it != pairs.end()) it->second = std::forward<Value>(value);
    else pairs.emplace_back(std::move(key), std::forward<Value>(value));
}
// Appends the pair; false (nothing added) when the key is there already.
template <class Pairs, class Value>
bool AddPair(Pairs& pairs, std::string key, Value&& value) {
    if (std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; })) return false;
    pairs.emplace_back(std::move(key), std::forward<Value>(value));
    return true;
}
// A flag's text: "True" or "False" in any case, white space around; nothing for other text.
std::optional<bool> ReadFlag(std::string_view text);
// Numbers of event data, read in the invariant culture whatever the process locale: a 32-bit
// integer (optional sign, decimal digits, white space around), and a number as a 32-bit float
// (nothing beyond the float's range). Nothing for other text.
std::optional<int32_t> ReadInt32(std::string_view text);
std::optional<float> ReadFloat(std::string_view text);

// What an adaptor receives while it is not ready: kept in arrival order, without limit, and sent
// oldest first by Flush.
template <class Event>
class EventQueue {
public:
    const std::vector<Event>& Events() const { return events; }
    // The event through send at once when ready, else kept.
    template <class Send>
    void SendOrKeep(bool ready, Event event, Send&& send) {
        if (ready) send(event);
        else events.push_back(std::move(event));
    }
    // Every kept event through send, oldest first; none is kept afterwards.
    template <class Send>
    void Flush(Send&& send) {
        auto kept = std::move(events);
        events.clear();
        for (const auto& event : kept) send(event);
    }

private:
    std::vector<Event> events;
};

// One analytics provider of the analytics module (a settings asset). The module calls every
// operation on every adaptor, ready or not: an adaptor keeps what it receives while not ready and
// sends it from ClearQueue, which the module calls once the adaptor's start-up step has finished
// and it has been activated. Each operation but SetUserId is called on the main thread; SetUserId
// also on the platform client's thread.
class AnalyticsAdaptor {
public:
    virtual ~AnalyticsAdaptor() = default;

    std::string name;  // the asset's name, in the module's log lines
    std::shared_ptr<Common::SDKInitializationStep> initStep;

    const std::shared_ptr<Common::SDKInitializationStep>& InitStep() const { return initStep; }
    void Activate() { isAdaptorReady = true; }
    bool IsConsentGranted() const { return isConsentGranted; }

    virtual bool IsAdaptorReady() { return isAdaptorReady; }
    virtual void SetUserId(const std::string& /*userId*/) {}
    virtual void ClearQueue() {}
    virtual void OnPauseChanged(bool /*pauseStatus*/) {}
    virtual void TrackLevelStart(const Texts& /*eventData*/) {}
    virtual void TrackLevelComplete(const Texts& /*eventData*/) {}
    virtual void TrackLevelFail(const Texts& /*eventData*/) {}
    virtual void TrackCustomEvent(const Texts& /*eventData*/) {}
    virtual void TrackLevelProgress(const Texts& /*eventData*/) {}
    virtual void TrackLevelResumed(const Texts& /*eventData*/) {}
    // Reserved; nothing calls them.
    virtual void TrackReserved1(const Texts& /*eventData*/) {}
    virtual void TrackReserved2(const Texts& /*eventData*/) {}
    virtual void TrackReserved3(const Texts& /*eventData*/) {}
    virtual void TrackReserved4(const Texts& /*eventData*/) {}
    virtual void TrackResourceProgression(int32_t /*amount*/) {}
    virtual void TrackResourceAd(int32_t /*amount*/) {}
    virtual void TrackRewardedAdTrigger(const std::string& /*rewardType*/, const std::string& /*adUnitID*/) {}
    virtual void TrackRewardedAdImpression(const std::string& /*rewardType*/, const std::string& /*adNetwork*/,
                                           const std::string& /*placementId*/, double /*revenue*/,
                                           const std::string& /*adUnitID*/) {}
    virtual void TrackRewardedAdClick(const std::string& /*rewardType*/, const std::string& /*adUnitID*/) {}
    virtual void TrackRewardedAdDismiss(const std::string& /*rewardType*/, const std::string& /*adUnitID*/) {}
    virtual void TrackRewardedAdReward(const std::string& /*rewardType*/, const std::string& /*adUnitID*/) {}
    virtual void TrackRewardedAdRequested(const std::string& /*adUnitID*/, const std::string& /*keywords*/) {}
    virtual void TrackRewardedAdLoaded(const std::string& /*adUnitID*/) {}
    virtual void TrackRewardedAdFailed(const std::string& /*adUnitID*/, const std::string& /*reason*/) {}
    virtual void TrackInterstitialAdTrigger(const std::string& /*context*/, const std::string& /*adUnitID*/) {}
    virtual void TrackInterstitialAdRejected(const std::string& /*context*/, const std::string& /*adUnitID*/,
                                             const std::string& /*reason*/) {}
    virtual void TrackInterstitialAdImpression(const std::string& /*context*/, const std::string& /*adNetwork*/,
                                               const std::string& /*placementId*/, double /*revenue*/,
                                               const std::string& /*adUnitID*/) {}
    virtual void TrackInterstitialAdClick(const std::string& /*context*/, const std::string& /*adUnitID*/) {}
    virtual void TrackInterstitialAdDismiss(const std::string& /*context*/, const std::string& /*adUnitID*/) {}
    virtual void TrackInterstitialAdRequested(const std::string& /*context*/, const std::string& /*adUnitID*/,
                                              const std::string& /*keywords*/) {}
    virtual void TrackInterstitialAdLoaded(const std::string& /*context*/, const std::string& /*adUnitID*/) {}
    virtual void TrackInterstitialAdFailed(const std::string& /*context*/, const std::string& /*adUnitID*/,
                                           const std::string& /*reason*/) {}
    virtual void TrackSettingsVibrationClick(const Texts& /*eventData*/) {}
    virtual void TrackSettingsSoundClick(const Texts& /*eventData*/) {}
    virtual void TrackSettingsGDPRClick(const Texts& /*eventData*/) {}
    // Kept only: no adaptor reads it, consent never gates sending.
    virtual void SetConsent(bool consentGranted) { isConsentGranted = consentGranted; }
    virtual void TrackBannerAdImpression(const std::string& /*adNetwork*/, const std::string& /*placementId*/,
                                         double /*revenue*/, const std::string& /*adUnitID*/) {}
    virtual void TrackBannerRequested(const std::string& /*adUnitID*/, bool /*autoRefresh*/,
                                      const std::string& /*keywords*/) {}
    virtual void TrackBannerLoaded(const std::string& /*adUnitID*/, bool /*autoRefresh*/) {}
    virtual void TrackBannerFailed(const std::string& /*adUnitID*/, const std::string& /*reason*/,
                                   bool /*autoRefresh*/) {}
    virtual void TrackBannerClick(const std::string& /*adUnitID*/) {}
    virtual void TrackAdRequestTimeout(AdType /*adType*/) {}
    virtual void TrackSessionStart(const std::string& /*sdkVersion*/, const std::string& /*sessionID*/,
                                   const std::string& /*startTime*/, const std::string& /*freshMemory*/,
                                   const std::string& /*sessionNo*/) {}
    virtual void TrackSessionEnd(const std::string& /*sdkVersion*/, const std::string& /*sessionID*/,
                                 const std::string& /*endTime*/, const std::string& /*duration*/,
                                 const std::string& /*sessionNo*/) {}
    virtual void TrackSessionContinue(const std::string& /*sdkVersion*/, const std::string& /*sessionID*/,
                                      const std::string& /*continueTime*/, const std::string& /*duration*/,
                                      const std::string& /*freshMemory*/, const std::string& /*sessionNo*/) {}
    virtual void TrackSessionPause(const std::string& /*sdkVersion*/, const std::string& /*sessionID*/,
                                   const std::string& /*pauseTime*/, const std::string& /*duration*/,
                                   const std::string& /*sessionNo*/) {}
    virtual void TrackConsentStatusChange(Consent::ConsentChangeReason /*reason*/,
                                          Consent::ConsentApplicability /*applicability*/, bool /*analyticsConsent*/,
                                          bool /*adConsent*/) {}
    virtual void TrackConsentPopupOpen(const std::string& /*reason*/) {}
    virtual void TrackHardcoreUserModel(const std::string& /*probability*/, const TextPairs& /*featureValues*/) {}
    virtual void TrackHighValueUserModel(const std::string& /*probability*/, const TextPairs& /*featureValues*/) {}
    virtual void TrackAdChurnModel(const std::string& /*pAdChurn*/, const std::string& /*pIntAdChurn*/,
                                   const std::string& /*pRewAdChurn*/, const std::string& /*pAdChurnNoReturn*/,
                                   const std::string& /*pIntAdChurnNoReturn*/,
                                   const std::string& /*pRewAdChurnNoReturn*/) {}
    virtual void TrackAdChurnSegments(const std::string& /*pSerialChurner*/, const std::string& /*pAdTolerator*/,
                                      const std::string& /*pIntAdChurn*/, const std::string& /*pIntAdChurnNoReturn*/) {}
    virtual void TrackSessionStateUpdate(const Texts& /*eventData*/) {}
    virtual void TrackLevelStateUpdate(const Texts& /*eventData*/) {}
    virtual void TrackSignUp(const std::string& /*appVersion*/, const std::string& /*deviceModel*/) {}
    virtual void TrackIDFAResponse(const std::string& /*advertisingId*/, const std::string& /*trackingEnabled*/,
                                   const std::string& /*errorMsg*/) {}
    virtual void TrackZeltoConsentPopupOpened(const Texts& /*eventData*/) {}
    virtual void TrackZeltoConsentPopupResult(const Texts& /*eventData*/) {}
    virtual void TrackATTPopupOpened() {}
    virtual void TrackATTPopupResult(const Texts& /*eventData*/) {}
    virtual void TrackATTBypassResult(const Texts& /*eventData*/) {}
    virtual void TrackFakeNativeConsentPopupOpened() {}
    virtual void TrackFakeNativeConsentPopupResult(const Texts& /*eventData*/) {}
    virtual void TrackRemoteConfigValues(const Texts& /*eventData*/) {}
    virtual void TrackExternalEvent(const Texts& /*eventData*/) {}

protected:
    bool isConsentGranted = true;
    bool isAdaptorReady = false;
};

}  // namespace Zelto::Modules::Analytics
