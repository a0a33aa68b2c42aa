#pragma once
// The attribution service as the framework's attribution adaptor uses it: a configuration, the
// start, events with callback parameters, ad-revenue reports, pause and resume, and five callbacks.
#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Sdk::Attribution {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };
const char* ToString(AdjustEnvironment environment);
const char* ToString(AdjustLogLevel level);

// What the service knows of the install's source; adid is the service's id of the device.
struct AdjustAttribution {
    std::string adid;
    std::string trackerToken, trackerName, network, campaign, adgroup, creative;
};

// The answers to a session or an event the service sent (or failed to send).
struct AdjustSessionSuccess {
    std::string adid, message;
};
struct AdjustSessionFailure {
    std::string adid, message;
    bool willRetry = false;
};
struct AdjustEventSuccess {
    std::string adid, message, eventToken;
};
struct AdjustEventFailure {
    std::string adid, message, eventToken;
    bool willRetry = false;
};

// The app secret that signs the service's requests: an id and four info numbers.
struct AdjustAppSecret {
    int64_t secretId = 0, info1 = 0, info2 = 0, info3 = 0, info4 = 0;
};

// A callback and the name of the scene object it is delivered through.
template <class T>
struct AdjustDelegate {
    std::function<void(const T&)> callback;
    std::string sceneObjectName;
};

struct AdjustConfig {
    AdjustConfig(std::string appToken, AdjustEnvironment environment)
        : appToken(std::move(appToken)), environment(environment) {}

    void setAppSecret(int64_t secretId, int64_t info1, int64_t info2, int64_t info3, int64_t info4) {
        appSecret = AdjustAppSecret{secretId, info1, info2, info3, info4};
    }
    void setLogLevel(AdjustLogLevel level) { logLevel = level; }
    void setEventBufferingEnabled(bool on) { eventBufferingEnabled = on; }
    void setSendInBackground(bool on) { sendInBackground = on; }
    void setLaunchDeferredDeeplink(bool on) { launchDeferredDeeplink = on; }
    void setUrlStrategy(std::string strategy) { urlStrategy = std::move(strategy); }
    void setSessionSuccessDelegate(std::function<void(const AdjustSessionSuccess&)> f, std::string object) {
        sessionSuccess = {std::move(f), std::move(object)};
    }
    void setSessionFailureDelegate(std::function<void(const AdjustSessionFailure&)> f, std::string object) {
        sessionFailure = {std::move(f), std::move(object)};
    }
    void setEventSuccessDelegate(std::function<void(const AdjustEventSuccess&)> f, std::string object) {
        eventSuccess = {std::move(f), std::move(object)};
    }
    void setEventFailureDelegate(std::function<void(const AdjustEventFailure&)> f, std::string object) {
        eventFailure = {std::move(f), std::move(object)};
    }
    void setAttributionChangedDelegate(std::function<void(const AdjustAttribution&)> f, std::string object) {
        attributionChanged = {std::move(f), std::move(object)};
    }

    std::string appToken;
    AdjustEnvironment environment;
    std::optional<AdjustAppSecret> appSecret;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    bool eventBufferingEnabled = false, sendInBackground = false, launchDeferredDeeplink = true;
    std::string urlStrategy;
    AdjustDelegate<AdjustSessionSuccess> sessionSuccess;
    AdjustDelegate<AdjustSessionFailure> sessionFailure;
    AdjustDelegate<AdjustEventSuccess> eventSuccess;
    AdjustDelegate<AdjustEventFailure> eventFailure;
    AdjustDelegate<AdjustAttribution> attributionChanged;
};

struct AdjustEvent {
    explicit AdjustEvent(std::string eventToken) : eventToken(std::move(eventToken)) {}
    void addCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }
    std::string eventToken;
    std::vector<std::pair<std::string, std::string>> callbackParameters;  // in the order added
    bool operator==(const AdjustEvent&) const = default;
};

class IAdjust {
public:
    virtual ~IAdjust() = default;
    virtual void start(const AdjustConfig& config) = 0;
    virtual void trackEvent(const AdjustEvent& event) = 0;
    // Impression-level ad revenue as the mediation service delivered it (its JSON text).
    virtual void trackAdRevenue(const std::string& source, const std::string& payload) = 0;
    // The Android layer's lifecycle: the app went to the background, or came back.
    virtual void onPause() = 0;
    virtual void onResume() = 0;
};

// Local stand-in. Records every call, each logged with the "[ADJUST]" tag (the app secret never).
// After the start it answers the first session (success, or failure when sessionScript fails)
// and, like the real service after its first session, reports one attribution with a generated
// adid a moment later (attributionScript: 1 s of real time by default; failing, no attribution at
// all). Each tracked event is answered with event success, or failure when eventScript fails.
// Every answer arrives on the main thread through the engine's queue (or is held by its script).
class LocalAdjust : public IAdjust {
public:
    void start(const AdjustConfig& config) override;
    void trackEvent(const AdjustEvent& event) override;
    void trackAdRevenue(const std::string& source, const std::string& payload) override;
    void onPause() override;
    void onResume() override;

    // What it was asked, in order, as logged without the tag ("start", "trackEvent ...", ...).
    std::vector<std::string> Calls() const;
    std::vector<AdjustEvent> TrackedEvents() const;
    std::vector<std::pair<std::string, std::string>> AdRevenues() const;  // (source, payload)
    std::optional<AdjustConfig> StartedConfig() const;
    std::string Adid() const;  // the id its attribution carries

    CompletionScript sessionScript, eventScript;
    CompletionScript attributionScript{.delaySeconds = 1};
    ScriptedCompletion completions;

private:
    void record(std::string call);

    mutable std::mutex mu;
    std::vector<std::string> calls;                             // guarded by mu
    std::vector<AdjustEvent> events;                            // guarded by mu
    std::vector<std::pair<std::string, std::string>> revenues;  // guarded by mu
    std::optional<AdjustConfig> config;                         // guarded by mu
    std::string adid;                                           // guarded by mu
};

using Default = DefaultService<IAdjust, LocalAdjust>;

}  // namespace Sdk::Attribution
