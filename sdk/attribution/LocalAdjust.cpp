#include "sdk/attribution/Adjust.h"

#include "engine/Debug.h"
#include "engine/Format.h"

#include <algorithm>

namespace Sdk::Attribution {

const char* ToString(AdjustEnvironment environment) {
    return environment == AdjustEnvironment::Production ? "Production" : "Sandbox";
}

const char* ToString(AdjustLogLevel level) {
    switch (level) {
        case AdjustLogLevel::Verbose: return "Verbose";
        case AdjustLogLevel::Debug: return "Debug";
        case AdjustLogLevel::Info: return "Info";
        case AdjustLogLevel::Warn: return "Warn";
        case AdjustLogLevel::Error: return "Error";
        case AdjustLogLevel::Assert: return "Assert";
        case AdjustLogLevel::Suppress: return "Suppress";
    }
    return "Info";
}

namespace {
const char* onOff(bool on) { return on ? "on" : "off"; }
std::string tokenText(const std::string& token) { return token.empty() ? "(no token)" : token; }

// Runs the delegate's callback, when one is set, with the answer.
template <class T>
void answer(const AdjustDelegate<T>& delegate, const T& value) {
    if (delegate.callback) delegate.callback(value);
}
}  // namespace

void LocalAdjust::record(std::string call) {
    Engine::Debug::Log("[ADJUST] " + call);
    std::lock_guard lock(mu);
    calls.push_back(std::move(call));
}

void LocalAdjust::start(const AdjustConfig& c) {
    std::string id;
    {
        std::lock_guard lock(mu);
        config = c;
        if (adid.empty()) {
            adid = Engine::Format::NewGuid();
            std::erase(adid, '-');
        }
        id = adid;
    }
    record("start: app token " + c.appToken + ", environment " + ToString(c.environment) + ", log level " +
           ToString(c.logLevel) + ", event buffering " + onOff(c.eventBufferingEnabled) + ", send in background " +
           onOff(c.sendInBackground) + ", deferred deep links " + onOff(c.launchDeferredDeeplink) + ", URL strategy " +
           c.urlStrategy + (c.appSecret ? ", with an app secret" : ", without an app secret"));
    if (sessionScript.fail) {
        completions.Complete(sessionScript, [d = c.sessionFailure, id] {
            Engine::Debug::Log("[ADJUST] session failure");
            answer(d, AdjustSessionFailure{id, "Session failed", true});
        });
        return;
    }
    completions.Complete(sessionScript, [d = c.sessionSuccess, id] {
        Engine::Debug::Log("[ADJUST] session success");
        answer(d, AdjustSessionSuccess{id, "Session tracked"});
    });
    if (attributionScript.fail) return;
    completions.Complete(attributionScript, [d = c.attributionChanged, id] {
        Engine::Debug::Log("[ADJUST] attribution changed: adid " + id);
        AdjustAttribution attribution;
        attribution.adid = id;
        attribution.trackerName = "Organic";
        attribution.network = "Organic";
        answer(d, attribution);
    });
}

void LocalAdjust::trackEvent(const AdjustEvent& event) {
    std::string call = "trackEvent " + tokenText(event.eventToken);
    for (size_t i = 0; i < event.callbackParameters.size(); ++i)
        call += (i ? ", " : ", callback parameters ") + event.callbackParameters[i].first + "=" +
                event.callbackParameters[i].second;
    AdjustDelegate<AdjustEventSuccess> success;
    AdjustDelegate<AdjustEventFailure> failure;
    std::string id;
    {
        std::lock_guard lock(mu);
        events.push_back(event);
        if (config) {
            success = config->eventSuccess;
            failure = config->eventFailure;
        }
        id = adid;
    }
    record(call);
    if (eventScript.fail)
        completions.Complete(eventScript, [failure, id, token = event.eventToken] {
            Engine::Debug::Log("[ADJUST] event failure " + tokenText(token));
            answer(failure, AdjustEventFailure{id, "Event failed", token, true});
        });
    else
        completions.Complete(eventScript, [success, id, token = event.eventToken] {
            Engine::Debug::Log("[ADJUST] event success " + tokenText(token));
            answer(success, AdjustEventSuccess{id, "Event tracked", token});
        });
}

void LocalAdjust::trackAdRevenue(const std::string& source, const std::string& payload) {
    {
        std::lock_guard lock(mu);
        revenues.emplace_back(source, payload);
    }
    record("trackAdRevenue source " + source + ": " + payload);
}

void LocalAdjust::onPause() { record("onPause"); }
void LocalAdjust::onResume() { record("onResume"); }

std::vector<std::string> LocalAdjust::Calls() const {
    std::lock_guard lock(mu);
    return calls;
}

std::vector<AdjustEvent> LocalAdjust::TrackedEvents() const {
    std::lock_guard lock(mu);
    return events;
}

std::vector<std::pair<std::string, std::string>> LocalAdjust::AdRevenues() const {
    std::lock_guard lock(mu);
    return revenues;
}

std::optional<AdjustConfig> LocalAdjust::StartedConfig() const {
    std::lock_guard lock(mu);
    return config;
}

std::string LocalAdjust::Adid() const {
    std::lock_guard lock(mu);
    return adid;
}

}  // namespace Sdk::Attribution
