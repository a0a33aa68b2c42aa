#pragma once
#include "framework/core/platform/ConcurrentEvent.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelto::Common {

// A start-up step: runs its unfinished dependencies first, waits until all of them have finished,
// then does its own work (InternalStep) and finishes on the main thread, raising Initialized once.
// The graph formed by the dependency lists is acyclic; steps live for the whole run.
class SDKInitializationStep {
public:
    using StepPtr = std::shared_ptr<SDKInitializationStep>;

    explicit SDKInitializationStep(std::string name, std::vector<StepPtr> dependencies = {});
    virtual ~SDKInitializationStep();
    SDKInitializationStep(const SDKInitializationStep&) = delete;
    SDKInitializationStep& operator=(const SDKInitializationStep&) = delete;

    // Main thread. Starts the step (first its unfinished dependencies); returns at once. A second
    // call does nothing.
    void Run();
    bool IsInitialized() const { return _isInitialized.load(); }
    bool IsInitRequested() const { return _initRequested; }

    // Raised once, on the main thread, when the step has finished. Listeners may be added and
    // removed from any thread.
    ZeltoExternals::ConcurrentEvent<> Initialized;

    const std::string& name() const { return assetName; }

    // The steps below root (root included) that are doing their own work: requested, not finished,
    // every dependency finished. These are what a stuck start-up is waiting on.
    static std::vector<const SDKInitializationStep*> WaitingSteps(const SDKInitializationStep& root);

    // A small number per thread, stable for the thread's life (the first thread to ask gets 1).
    static int ThreadId();

protected:
    // The step's own work. The base finishes at once.
    virtual void InternalStep();
    // Any thread: queues the finish on the framework's main-thread queue. Only the first call counts.
    void FinalizeStep();
    const std::string& stepName() const { return _name; }

private:
    void onDependencyInitialized(size_t index);

    std::vector<StepPtr> _dependencies;
    bool _initRequested = false;
    std::atomic<bool> _isInitialized{false};
    std::atomic<bool> finishQueued{false};
    // Per dependency (same order): finished, and the completion handler's subscription.
    std::vector<std::pair<bool, ZeltoExternals::ConcurrentEvent<>::Handle>> _dependencyInitStatus;
    std::string assetName;
    std::string _name;
};

}  // namespace Zelto::Common
