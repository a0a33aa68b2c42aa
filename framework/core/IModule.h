#pragma once
#include "framework/core/platform/ConcurrentEvent.h"

#include <memory>

namespace Zelto::Common {

class SDKInitializationStep;

// The contract of every framework module. The root object initializes the modules in its start
// order and, once the framework has started, forwards frame updates, pause and quit to them.
class IModule {
public:
    virtual ~IModule() = default;
    // Raised once when the module has finished its initialization; listeners from any thread.
    virtual ZeltoExternals::ConcurrentEvent<>& InitCompleted() = 0;
    virtual bool IsInitRequested() = 0;
    virtual bool IsInitCompleted() = 0;
    virtual void Dispose() = 0;
    virtual void Update(float deltaTime) = 0;     // seconds since the previous frame
    virtual void OnPauseChanged(bool pause) = 0;  // true when the application goes to the background
    virtual void OnQuitting() = 0;
    // The start-up step whose completion the module waits for (its settings' step).
    virtual std::shared_ptr<SDKInitializationStep> GetInitializationStep() = 0;
};

// A module configured by a settings object of type TSettings.
template <class TSettings>
class IConfigurable {
public:
    virtual ~IConfigurable() = default;
    virtual void Initialize(std::shared_ptr<TSettings> settings) = 0;
    virtual std::shared_ptr<TSettings> GetSettings() = 0;
};

}  // namespace Zelto::Common
