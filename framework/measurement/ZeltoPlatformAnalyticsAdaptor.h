#pragma once
// The analytics adaptor of the publisher's platform service: every call becomes a named event
// with text parameters, handed to the platform facade (ZeltoPlatform::TrackAnalyticsEvent), which
// stores it until the service confirms it. Until the adaptor is activated its events wait in its
// queue, without limit; ClearQueue sends them, oldest first. Main thread only.
#include "framework/measurement/NamedEventAdaptor.h"

#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::Analytics {

class ZeltoPlatformAnalyticsAdaptor : public NamedEventAdaptor {
public:
    static constexpr const char* MalformedLine =
        "[Zelto Platform Analytics Adaptor] Received eventData is not constructed properly.";

    // One event: its name and its parameters in the order they were written (none: no map at all).
    struct EventArgs {
        std::string eventId;
        std::optional<TextPairs> parameters;
        bool operator==(const EventArgs&) const = default;
    };

    ZeltoPlatformAnalyticsAdaptor() : NamedEventAdaptor(MalformedLine) {}

    const std::vector<EventArgs>& QueuedEvents() const { return _queuedEvents.Events(); }

    void ClearQueue() override;

protected:
    // Ready: to the platform at once; else queued. Numbers are written as text (a revenue in the
    // invariant fixed-point form).
    void sendEvent(std::string eventId, std::optional<Parameters> parameters) override;
    void onSoundClick() override;

private:
    static void send(const EventArgs& event);  // to the platform, ready or not

    EventQueue<EventArgs> _queuedEvents;
};

}  // namespace Zelto::Modules::Analytics
