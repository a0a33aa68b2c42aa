/*
 * Turns analytics calls into lines of text in a call log, and keeps the build, the custom id and
 * whether initialization has succeeded. Event methods format their arguments and go through
 * event(), which marks those that come too early; the other calls are recorded directly.
 * Initialization and the custom id can take effect later, so they live in a shared State that the
 * queued work holds on to, while the build has its own mutex.
 */
#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"

namespace Sdk::GameAnalytics {

const char* ToString(GAResourceFlowType flow) {
    switch (flow) {
        case GAResourceFlowType::Source: return "Source";
        case GAResourceFlowType::Sink: return "Sink";
        case GAResourceFlowType::Undefined: break;
    }
    // Reached by Undefined and by values outside the enum, so the result is never null.
    return "Undefined";
}

const char* ToString(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
        case GAProgressionStatus::Undefined: break;
    }
    return "Undefined";
}

void LocalGameAnalyticsSdk::SetBuildAllPlatforms(const std::string& b) {
    {
        std::lock_guard lock(mu);
        build = b;
    }
    // Recorded after the lock is released, so mu is not held while logging.
    log.Record("SetBuildAllPlatforms " + b);
}

void LocalGameAnalyticsSdk::Initialize() {
    log.Record("Initialize build " + Build());
    // Without a failure, delay or hold in the script the flag is set before returning, so an event
    // on the next line already counts.
    if (!initScript.fail && initScript.delaySeconds <= 0 && !initScript.hold) {
        state->initialized = true;
        return;
    }
    // Captures state rather than this, so the completion can run after the object is gone. A
    // failure leaves the flag false, and later events are still marked as dropped.
    completions.Complete(initScript, [state = state, fail = initScript.fail] {
        if (fail) {
            Engine::Debug::LogWarning("[GA] The initialization failed.");
            return;
        }
        state->initialized = true;
        Engine::Debug::Log("[GA] Initialized.");
    });
}

void LocalGameAnalyticsSdk::event(std::string call) {
    // Judged at the moment of the call: an event marked here is not replayed once initialization
    // succeeds.
    if (!state->initialized) call += " (dropped: not initialized)";
    log.Record(std::move(call));
}

void LocalGameAnalyticsSdk::NewDesignEvent(const std::string& eventName) { event("NewDesignEvent " + eventName); }

void LocalGameAnalyticsSdk::NewDesignEvent(const std::string& eventName, float eventValue) {
    event("NewDesignEvent " + eventName + " value " + NumberText(eventValue));
}

void LocalGameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
    event(std::string("NewProgressionEvent ") + ToString(status) + " " + progression01);
}

void LocalGameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                                int score) {
    event(std::string("NewProgressionEvent ") + ToString(status) + " " + progression01 + " score " +
          std::to_string(score));
}

void LocalGameAnalyticsSdk::NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                             const std::string& itemType, const std::string& itemId) {
    event(std::string("NewResourceEvent ") + ToString(flow) + " " + currency + " " + NumberText(amount) + " " +
          itemType + " " + itemId);
}

void LocalGameAnalyticsSdk::SetCustomId(const std::string& customId) {
    log.Record("Initializing with custom id: " + customId);
    // The log line appears at once, but CustomId() returns the former id until the main thread
    // runs this.
    Engine::MainThreadQueue::Main().Post([state = state, customId] {
        std::lock_guard lock(state->mu);
        state->customId = customId;
    });
}

std::string LocalGameAnalyticsSdk::Build() const {
    std::lock_guard lock(mu);
    return build;
}

std::string LocalGameAnalyticsSdk::CustomId() const {
    // This is the State's mutex, the one the posted task locks, not the object's own mu that
    // guards build.
    std::lock_guard lock(state->mu);
    return state->customId;
}

}  // namespace Sdk::GameAnalytics
