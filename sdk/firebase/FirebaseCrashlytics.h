#pragma once
// Firebase crash reporting: the user id its reports carry.
#include "sdk/common/CallLog.h"
#include "sdk/common/DefaultService.h"

#include <mutex>
#include <string>
#include <vector>

namespace Sdk::Firebase {

class IFirebaseCrashlytics {
public:
    virtual ~IFirebaseCrashlytics() = default;
    virtual void SetUserId(const std::string& userId) = 0;
};

// Local stand-in: keeps the id and records every call, each logged "[FIREBASE] Crashlytics ...";
// any thread.
class LocalFirebaseCrashlytics : public IFirebaseCrashlytics {
public:
    void SetUserId(const std::string& userId) override;
    std::string UserId() const;
    std::vector<std::string> Calls() const { return log.Calls(); }

private:
    CallLog log{"[FIREBASE] Crashlytics"};
    mutable std::mutex mu;
    std::string userId;  // guarded by mu
};

using DefaultCrashlytics = DefaultService<IFirebaseCrashlytics, LocalFirebaseCrashlytics>;

}  // namespace Sdk::Firebase
