#pragma once
// The analytics adaptor of Firebase analytics. It sends the platform's event names and keys with
// text values (NamedEventAdaptor), except the level and resource events, which use the service's
// predefined names with typed numbers, the ad impressions, whose revenue is a typed number, and
// four calls that send nothing. Until the adaptor is activated its events wait in its queue,
// without limit; ClearQueue sends them, oldest first. Main thread, but SetUserId from any thread.
#include "framework/measurement/NamedEventAdaptor.h"

#include "sdk/firebase/FirebaseAnalytics.h"

#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::Analytics {

class FirebaseAnalyticsAdaptor : public NamedEventAdaptor {
public:
    static constexpr const char* MalformedLine =
        "[Firebase Analytics Adaptor] Received eventData is not constructed properly.";

    // One event: its name and its parameters (none: logged without any).
    struct EventArgs {
        std::string eventId;
        std::optional<std::vector<Sdk::Firebase::Parameter>> parameters;
        bool operator==(const EventArgs&) const = default;
    };

    FirebaseAnalyticsAdaptor() : NamedEventAdaptor(MalformedLine) {}

    const std::vector<EventArgs>& QueuedEvents() const { return _queuedEvents.Events(); }

    // Logs the id, sets it as the analytics user id on the calling thread and, through the
    // platform's main-thread queue, as the crash reporter's user id.
    void SetUserId(const std::string& userId) override;
    void ClearQueue() override;
    void TrackLevelStart(const Texts& eventData) override;
    void TrackLevelComplete(const Texts& eventData) override;
    void TrackLevelFail(const Texts& eventData) override;
    void TrackLevelProgress(const Texts& eventData) override;
    void TrackLevelResumed(const Texts& eventData) override;
    void TrackResourceProgression(int32_t amount) override;
    void TrackResourceAd(int32_t amount) override;
    void TrackHardcoreUserModel(const std::string& probability, const TextPairs& featureValues) override;
    void TrackFakeNativeConsentPopupResult(const Texts& eventData) override;
    // Nothing is sent for these.
    void TrackSessionStateUpdate(const Texts& eventData) override;
    void TrackLevelStateUpdate(const Texts& eventData) override;
    void TrackHighValueUserModel(const std::string& probability, const TextPairs& featureValues) override;
    void TrackAdChurnModel(const std::string& pAdChurn, const std::string& pIntAdChurn, const std::string& pRewAdChurn,
                           const std::string& pAdChurnNoReturn, const std::string& pIntAdChurnNoReturn,
                           const std::string& pRewAdChurnNoReturn) override;

protected:
    void sendEvent(std::string eventId, std::optional<Parameters> parameters) override;

private:
    static void send(const EventArgs& event);  // to the service, ready or not
    void sendResource(int32_t amount, const char* source);

    EventQueue<EventArgs> _queuedEvents;
};

}  // namespace Zelto::Modules::Analytics
