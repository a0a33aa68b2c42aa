#pragma once
// Firebase analytics: user properties, events with or without typed parameters, the user id.
#include "sdk/common/CallLog.h"
#include "sdk/common/DefaultService.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Sdk::Firebase {

// The service's predefined event and parameter names.
inline constexpr const char* EventLevelStart = "level_start";
inline constexpr const char* EventLevelUp = "level_up";
inline constexpr const char* EventLevelEnd = "level_end";
inline constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr const char* ParameterLevel = "level";
inline constexpr const char* ParameterScore = "score";
inline constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
inline constexpr const char* ParameterQuantity = "quantity";
inline constexpr const char* ParameterSource = "source";

// One event parameter: a name with a text, a signed 64-bit integer or a 64-bit float.
struct Parameter {
    using Value = std::variant<std::string, int64_t, double>;
    std::string name;
    Value value;
    bool operator==(const Parameter&) const = default;
};
// "name=value": a text in double quotes, an integer in decimal, a float with a decimal point.
std::string ToString(const Parameter& parameter);

class IFirebaseAnalytics {
public:
    virtual ~IFirebaseAnalytics() = default;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

// Local stand-in: records every call in order, each logged "[FIREBASE] ..."; any thread.
class LocalFirebaseAnalytics : public IFirebaseAnalytics {
public:
    // A logged event; parameters none when it was logged without any.
    struct LoggedEvent {
        std::string name;
        std::optional<std::vector<Parameter>> parameters;
        bool operator==(const LoggedEvent&) const = default;
    };

    void SetUserProperty(const std::string& name, const std::string& property) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserId(const std::string& userId) override;

    std::map<std::string, std::string> UserProperties() const;
    std::vector<LoggedEvent> Events() const;
    std::string UserId() const;
    // Every call as logged without the tag ("LogEvent level_end level=7 Progression=0.5").
    std::vector<std::string> Calls() const { return log.Calls(); }

private:
    void logged(LoggedEvent event);

    CallLog log{"[FIREBASE]"};
    mutable std::mutex mu;
    std::map<std::string, std::string> userProperties;  // guarded by mu
    std::vector<LoggedEvent> events;                    // guarded by mu
    std::string userId;                                 // guarded by mu
};

using DefaultAnalytics = DefaultService<IFirebaseAnalytics, LocalFirebaseAnalytics>;

}  // namespace Sdk::Firebase
