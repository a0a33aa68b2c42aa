#include "sdk/firebase/FirebaseAnalytics.h"

#include <cmath>

namespace Sdk::Firebase {

namespace {
std::string floatText(double value) {
    std::string text = NumberText(value);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

struct ValueText {
    std::string operator()(const std::string& text) const {
        std::string quoted(1, '"');
        quoted.append(text).push_back('"');
        return quoted;
    }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return floatText(number); }
};
}  // namespace

std::string ToString(const Parameter& parameter) {
    return parameter.name + "=" + std::visit(ValueText{}, parameter.value);
}

void LocalFirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    {
        std::lock_guard lock(mu);
        userProperties[name] = property;
    }
    log.Record("SetUserProperty " + name + " " + property);
}

void LocalFirebaseAnalytics::logged(LoggedEvent event) {
    std::string call = "LogEvent " + event.name;
    if (event.parameters)
        for (const auto& p : *event.parameters) call.append(1, ' ').append(ToString(p));
    {
        std::lock_guard lock(mu);
        events.push_back(std::move(event));
    }
    log.Record(std::move(call));
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name) { logged({name, std::nullopt}); }

void LocalFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    logged({name, parameters});
}

void LocalFirebaseAnalytics::SetUserId(const std::string& id) {
    {
        std::lock_guard lock(mu);
        userId = id;
    }
    log.Record("SetUserId " + id);
}

std::map<std::string, std::string> LocalFirebaseAnalytics::UserProperties() const {
    std::lock_guard lock(mu);
    return userProperties;
}

std::vector<LocalFirebaseAnalytics::LoggedEvent> LocalFirebaseAnalytics::Events() const {
    std::lock_guard lock(mu);
    return events;
}

std::string LocalFirebaseAnalytics::UserId() const {
    std::lock_guard lock(mu);
    return userId;
}

}  // namespace Sdk::Firebase
