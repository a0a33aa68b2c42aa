#pragma once
// The analytics adaptor of Facebook app events: the level achieved, the ad impressions and the
// custom events; it also activates the app with the service when the app resumes. Until the
// adaptor is ready its events wait in its queue, without limit; ClearQueue sends them, oldest
// first. It becomes ready when the module activates it, or at a resume once the service is
// initialized; events queued before wait for ClearQueue. Main thread (the service's initialization
// completion only marks it ready).
#include "framework/measurement/AnalyticsAdaptor.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::Analytics {

class FacebookAnalyticsAdaptor : public AnalyticsAdaptor {
public:
    static constexpr const char* MalformedLine =
        "[FacebookAnalyticsAdaptor] Received eventData is not constructed properly.";

    using AppEventParameters = std::map<std::string, std::string>;
    // One app event: its name, the value to sum (none: not given) and its parameters (none: not given).
    struct EventArgs {
        std::string eventName;
        std::optional<float> sumValue;
        std::optional<AppEventParameters> parameters;
        bool operator==(const EventArgs&) const = default;
    };

    const std::vector<EventArgs>& QueuedEvents() const { return _queuedEvents.Events(); }

    bool IsAdaptorReady() override;
    void ClearQueue() override;
    // On resume: activates the app and marks the adaptor ready, at once when the service is
    // initialized, else when its initialization has succeeded. Pausing does nothing.
    void OnPauseChanged(bool pauseStatus) override;
    void TrackLevelComplete(const Texts& eventData) override;
    void TrackCustomEvent(const Texts& eventData) override;
    void TrackRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                   const std::string& placementId, double revenue,
                                   const std::string& adUnitID) override;
    void TrackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                       const std::string& placementId, double revenue,
                                       const std::string& adUnitID) override;
    void TrackBannerAdImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                                 const std::string& adUnitID) override;

private:
    // Ready: logged with the service at once; else queued.
    void send(std::string eventName);
    void send(std::string eventName, AppEventParameters parameters);
    void send(std::string eventName, float sumValue, AppEventParameters parameters);
    void send(EventArgs event);
    static void log(const EventArgs& event);  // to the service, ready or not
    void sendContentView(const char* description);

    EventQueue<EventArgs> _queuedEvents;
    // Set by a resume, possibly on the service's thread.
    std::shared_ptr<std::atomic<bool>> readyOnResume = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Zelto::Modules::Analytics
