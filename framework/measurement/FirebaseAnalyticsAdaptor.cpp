/*
 * Sends tracking calls to Firebase analytics as named events. The overrides here choose an event
 * name and typed parameters; sendEvent converts these to the service's parameter type and hands
 * them to the queue, which sends or keeps them by readiness. User ids take a separate path that
 * never queues.
 */
#include "framework/measurement/FirebaseAnalyticsAdaptor.h"

#include "framework/core/platform/ZeltoPlatform.h"

#include "sdk/firebase/FirebaseCrashlytics.h"

#include "engine/Debug.h"

namespace Zelto::Modules::Analytics {

using Adaptor = FirebaseAnalyticsAdaptor;
namespace Firebase = Sdk::Firebase;

void Adaptor::SetUserId(const std::string& userId) {
    Engine::Debug::Log("[TRACK] Firebase User Id is set to: " + userId);
    Firebase::DefaultAnalytics::Get()->SetUserId(userId);
    // The lambda holds its own copy of the id, because the caller's string may be gone when the
    // main thread runs it.
    ZeltoExternals::ZeltoPlatform::RunFromMainThread(
        [userId] { Firebase::DefaultCrashlytics::Get()->SetUserId(userId); });
}

void Adaptor::sendEvent(std::string eventId, std::optional<Parameters> parameters) {
    EventArgs event{std::move(eventId), std::nullopt};
    // No parameters and an empty list stay distinct: only the first leaves event.parameters unset,
    // which makes send use the name-only LogEvent. The parameters are moved out in their given
    // order.
    if (parameters) {
        event.parameters.emplace();
        for (auto& [key, value] : *parameters) event.parameters->push_back({std::move(key), std::move(value)});
    }
    _queuedEvents.SendOrKeep(IsAdaptorReady(), std::move(event), send);
}

void Adaptor::send(const EventArgs& event) {
    auto analytics = Firebase::DefaultAnalytics::Get();
    if (event.parameters) analytics->LogEvent(event.eventId, *event.parameters);
    else analytics->LogEvent(event.eventId);
}

// Goes straight to send without testing readiness, unlike sendEvent.
void Adaptor::ClearQueue() { _queuedEvents.Flush(send); }

void Adaptor::TrackLevelStart(const Texts& d) {
    sendGuarded(Firebase::EventLevelStart, d,
                {{Firebase::ParameterLevel, Kind::Integer}, {Firebase::ParameterScore, Kind::Integer}});
}

// A completed level is reported as the level-up event; the level-end event is used for failures,
// so the two must not be swapped when reading reports.
void Adaptor::TrackLevelComplete(const Texts& d) {
    sendGuarded(Firebase::EventLevelUp, d,
                {{Firebase::ParameterLevel, Kind::Integer}, {Firebase::ParameterScore, Kind::Integer}});
}

// The key here is "Progression" with a capital, while the progress and resumed events use
// "progression"; they are different keys.
void Adaptor::TrackLevelFail(const Texts& d) {
    sendGuarded(Firebase::EventLevelEnd, d,
                {{Firebase::ParameterLevel, Kind::Integer}, {"Progression", Kind::Fraction}});
}

void Adaptor::TrackLevelProgress(const Texts& d) {
    sendGuarded("Level_Progression", d, {{"level_id", Kind::Integer}, {"progression", Kind::Fraction}});
}

void Adaptor::TrackLevelResumed(const Texts& d) {
    sendGuarded("Level_Resumed", d,
                {{"level_id", Kind::Integer}, {"progression", Kind::Fraction}, {"resume_source", Kind::Text}});
}

// The amount is widened to int64_t, which holds every int32_t, so negative values pass unchanged.
// TrackResourceAd(50) gives currency "Cash", quantity 50 and source "Advertising".
void Adaptor::sendResource(int32_t amount, const char* source) {
    sendEvent(Firebase::EventEarnVirtualCurrency, Parameters{{Firebase::ParameterVirtualCurrencyName, "Cash"},
                                                             {Firebase::ParameterQuantity, int64_t{amount}},
                                                             {Firebase::ParameterSource, source}});
}

void Adaptor::TrackResourceProgression(int32_t amount) { sendResource(amount, "Progression"); }
void Adaptor::TrackResourceAd(int32_t amount) { sendResource(amount, "Advertising"); }

// The probability stays text and the feature values are dropped.
void Adaptor::TrackHardcoreUserModel(const std::string& probability, const TextPairs&) {
    sendEvent("Hardcore_User_Model_Result", Parameters{{"probability", probability}});
}

void Adaptor::TrackFakeNativeConsentPopupResult(const Texts& d) {
    sendFirst("Fake_Native_Popup_Result", "fake_native_popup_result", d);
}

// These four overrides name AnalyticsAdaptor explicitly to pass over NamedEventAdaptor, the direct
// base. Removing one would bring any NamedEventAdaptor version of that call into force.
void Adaptor::TrackSessionStateUpdate(const Texts& d) { AnalyticsAdaptor::TrackSessionStateUpdate(d); }
void Adaptor::TrackLevelStateUpdate(const Texts& d) { AnalyticsAdaptor::TrackLevelStateUpdate(d); }
void Adaptor::TrackHighValueUserModel(const std::string& probability, const TextPairs& featureValues) {
    AnalyticsAdaptor::TrackHighValueUserModel(probability, featureValues);
}
void Adaptor::TrackAdChurnModel(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                                const std::string& e, const std::string& f) {
    AnalyticsAdaptor::TrackAdChurnModel(a, b, c, d, e, f);
}

}  // namespace Zelto::Modules::Analytics
