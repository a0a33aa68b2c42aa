#pragma once
#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"

#include <atomic>
#include <functional>
#include <string>

namespace Sdk::Firebase {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

// The Firebase app as the framework's start-up uses it.
class IFirebaseApp {
public:
    virtual ~IFirebaseApp() = default;
    // Checks and fixes the app's dependencies; the continuation runs once with the result, on a
    // thread of the service's choosing.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    // The name of the default app instance; empty until the dependencies are available.
    virtual std::string DefaultInstance() = 0;
};

// Local stand-in: the check answers Available (or failStatus when scripted to fail) through the
// main-thread queue, or on the releasing thread when held.
class LocalFirebaseApp : public IFirebaseApp {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    std::string DefaultInstance() override { return available ? "[DEFAULT]" : ""; }

    CompletionScript checkScript;
    DependencyStatus failStatus = DependencyStatus::UnavailableOther;
    ScriptedCompletion completions;
    int CheckCount() const { return checks; }

private:
    std::atomic<bool> available{false};
    std::atomic<int> checks{0};
};

using Default = DefaultService<IFirebaseApp, LocalFirebaseApp>;

}  // namespace Sdk::Firebase
