#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"

namespace Sdk::Facebook {

// The Facebook SDK as the framework's start-up uses it.
class IFacebookSdk {
public:
    virtual ~IFacebookSdk() = default;
    virtual bool IsInitialized() = 0;
    // Initializes; onInitComplete runs once, on the main thread, also when initialization failed.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    // The app-activation event.
    virtual void ActivateApp() = 0;
};

// Local stand-in: initialization completes through the main-thread queue (scripted to fail, delay
// or hold); activations are counted.
class LocalFacebookSdk : public IFacebookSdk {
public:
    bool IsInitialized() override { return initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;

    CompletionScript initScript;
    ScriptedCompletion completions;
    int ActivateAppCount() const { return activations; }
    int InitCount() const { return inits; }

private:
    std::atomic<bool> initialized{false};
    std::atomic<int> activations{0};
    std::atomic<int> inits{0};
};

using Default = DefaultService<IFacebookSdk, LocalFacebookSdk>;

}  // namespace Sdk::Facebook
