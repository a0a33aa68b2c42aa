/*
 * Turns named events into text-only parameters and hands them to the platform, at once when the
 * adaptor is ready, otherwise by way of a queue. Both routes use the same send function, so a
 * delayed event takes the same form as a direct one.
 */
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/platform/ZeltoPlatform.h"

#include "engine/Debug.h"

#include <map>

namespace Zelto::Modules::Analytics {

using Adaptor = ZeltoPlatformAnalyticsAdaptor;

namespace {
struct ValueText {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return Common::ZeltoExtensions::ToInvariantFixedPointString(number); }
};
}  // namespace

void Adaptor::sendEvent(std::string eventId, std::optional<Parameters> parameters) {
    EventArgs event{std::move(eventId), std::nullopt};
    if (parameters) {
        // Set even for an empty list, which stays distinct from no parameters up to the platform
        // call.
        event.parameters.emplace();
        for (auto& [key, value] : *parameters)
            event.parameters->emplace_back(std::move(key), std::visit(ValueText{}, value));
    }
    _queuedEvents.SendOrKeep(IsAdaptorReady(), std::move(event), send);
}

void Adaptor::send(const EventArgs& event) {
    std::optional<std::map<std::string, std::string>> parameters;
    // The map sorts by key and keeps the first value of a repeated one: b=1, a=2, b=3 becomes a=2,
    // b=1.
    if (event.parameters) parameters.emplace(event.parameters->begin(), event.parameters->end());
    ZeltoExternals::ZeltoPlatform::TrackAnalyticsEvent(event.eventId, parameters);
}

void Adaptor::ClearQueue() { _queuedEvents.Flush(send); }

void Adaptor::onSoundClick() { Engine::Debug::Log("[Zelto Platform Analytics Adaptor] sound event sent"); }

}  // namespace Zelto::Modules::Analytics
