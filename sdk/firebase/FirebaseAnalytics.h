#pragma once
#include "sdk/common/DefaultService.h"

#include <map>
#include <mutex>
#include <string>

namespace Sdk::Firebase {

// Firebase analytics as the framework's start-up uses it.
class IFirebaseAnalytics {
public:
    virtual ~IFirebaseAnalytics() = default;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
};

// Local stand-in: keeps the user properties.
class LocalFirebaseAnalytics : public IFirebaseAnalytics {
public:
    void SetUserProperty(const std::string& name, const std::string& property) override;
    std::map<std::string, std::string> UserProperties() const;

private:
    mutable std::mutex mu;
    std::map<std::string, std::string> userProperties;  // guarded by mu
};

using DefaultAnalytics = DefaultService<IFirebaseAnalytics, LocalFirebaseAnalytics>;

}  // namespace Sdk::Firebase
