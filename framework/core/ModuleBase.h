#pragma once
#include "framework/core/IModule.h"
#include "framework/core/SDKInitializationStep.h"

#include "engine/Debug.h"

#include <atomic>
#include <memory>
#include <string>

namespace Zelto::Common {

// The common part of the module contract: the settings given to Initialize, the request and
// completion flags and InitCompleted (raised once). Update, pause, quit and Dispose do nothing
// unless overridden.
template <class Interface, class ISettings>
class ModuleBase : public Interface {
public:
    ZeltoExternals::ConcurrentEvent<>& InitCompleted() override { return initCompletedEvent; }
    bool IsInitRequested() override { return initRequested; }
    bool IsInitCompleted() override { return initCompleted; }
    void Dispose() override {}
    void Update(float) override {}
    void OnPauseChanged(bool) override {}
    void OnQuitting() override {}
    std::shared_ptr<SDKInitializationStep> GetInitializationStep() override {
        return settings ? settings->ModuleInitializationStep() : nullptr;
    }
    std::shared_ptr<ISettings> GetSettings() override { return settings; }

protected:
    // Sets the completion flag and raises InitCompleted; only the first call counts.
    void CompleteInitialization() {
        if (initCompleted.exchange(true)) return;
        OnInitCompleted();
        initCompletedEvent.Raise();
    }
    virtual void OnInitCompleted() {}  // before InitCompleted is raised

    std::shared_ptr<ISettings> settings;
    bool initRequested = false;

private:
    std::atomic<bool> initCompleted{false};
    ZeltoExternals::ConcurrentEvent<> initCompletedEvent;
};

// A module whose initialization ends when the start-up step named in its settings has finished
// (at once when that step has finished already): OnStepFinished, which completes it unless
// overridden.
template <class Interface, class ISettings>
class StepBoundModule : public ModuleBase<Interface, ISettings> {
public:
    ~StepBoundModule() override {
        if (auto step = boundStep.lock()) step->Initialized.Remove(stepHandle);
    }

    void Initialize(std::shared_ptr<ISettings> s) override {
        this->settings = std::move(s);
        this->initRequested = true;
        OnInitialize();
        WaitForStep();
    }

protected:
    explicit StepBoundModule(const char* moduleKey) : moduleKey(moduleKey) {}
    virtual void OnInitialize() {}  // after the settings are kept, before waiting for the step
    virtual void OnStepFinished() { this->CompleteInitialization(); }  // unsubscribed from the step

    // Calls OnStepFinished once the settings' step has finished (at once when it has already);
    // without a step, logs that the module will not complete.
    void WaitForStep() {
        auto step = this->GetInitializationStep();
        if (!step) {
            Engine::Debug::LogError(std::string("[INITIALIZER] ") + moduleKey +
                                    " has no start-up step in its settings and will not complete its initialization.");
            return;
        }
        if (step->IsInitialized()) {
            OnStepFinished();
            return;
        }
        boundStep = step;
        stepHandle = step->Initialized.Add([this] {
            if (auto bound = boundStep.lock()) bound->Initialized.Remove(stepHandle);
            OnStepFinished();
        });
    }

    const char* const moduleKey;

private:
    std::weak_ptr<SDKInitializationStep> boundStep;
    ZeltoExternals::ConcurrentEvent<>::Handle stepHandle = 0;
};

}  // namespace Zelto::Common
