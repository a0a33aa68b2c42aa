/*
 * Starts a graph of steps from the top down and lets completion travel back up through the
 * Initialized events. Run requests each unfinished dependency and subscribes to it;
 * onDependencyInitialized ticks them off, and the last one leads to InternalStep and then
 * FinalizeStep.
 */
#include "framework/core/SDKInitializationStep.h"

#include "framework/core/MainThreadDispatch.h"

#include "engine/Debug.h"

#include <algorithm>
#include <set>

namespace Zelto::Common {

using Engine::Debug;

SDKInitializationStep::SDKInitializationStep(std::string name, std::vector<StepPtr> dependencies)
    : _dependencies(std::move(dependencies)), assetName(std::move(name)) {
    // Null entries are dropped here because the later loops dereference every dependency
    // unchecked.
    std::erase(_dependencies, nullptr);
}

SDKInitializationStep::~SDKInitializationStep() = default;

int SDKInitializationStep::ThreadId() {
    static std::atomic<int> next{0};
    thread_local int id = ++next;
    return id;
}

void SDKInitializationStep::Run() {
    _name = assetName;
    if (_initRequested) return;
    // Set before the dependencies run, so a step shared by two parents starts once, while the
    // second parent still subscribes to it.
    _initRequested = true;
    Debug::Log("[INITIALIZER] " + _name + " started initialization at " + std::to_string(ThreadId()) + ".");

    // An empty list also counts as all done, so a step without dependencies goes straight to its
    // own work.
    bool allDone = std::all_of(_dependencies.begin(), _dependencies.end(), [](auto& d) { return d->IsInitialized(); });
    if (allDone) {
        Debug::Log("[INITIALIZER] " + _name + " already initialized");
        InternalStep();
        return;
    }
    // Every dependency is recorded before any of them can finish: finishing goes through the
    // main-thread queue, which runs after this call returns.
    _dependencyInitStatus.assign(_dependencies.size(), {false, 0});
    for (size_t i = 0; i < _dependencies.size(); ++i) {
        auto& dep = _dependencies[i];
        _dependencyInitStatus[i].first = dep->IsInitialized();
        if (_dependencyInitStatus[i].first) continue;
        dep->Run();
        _dependencyInitStatus[i].second = dep->Initialized.Add([this, i] { onDependencyInitialized(i); });
    }
}

void SDKInitializationStep::onDependencyInitialized(size_t index) {
    Debug::Log("[INITIALIZER] " + std::to_string(ThreadId()) + " " + _name + " afterInit");
    auto& entry = _dependencyInitStatus[index];
    _dependencies[index]->Initialized.Remove(entry.second);
    if (entry.first) return;  // already counted
    entry.first = _dependencies[index]->IsInitialized();
    // With two dependencies the flags go from false, false to one true and then both; only that
    // last change starts the work.
    bool allDone =
        std::all_of(_dependencyInitStatus.begin(), _dependencyInitStatus.end(), [](auto& e) { return e.first; });
    if (allDone) InternalStep();
}

// An override must see that FinalizeStep is called in the end, or this step and those depending on
// it stay unfinished.
void SDKInitializationStep::InternalStep() {
    Debug::Log("[INITIALIZER] " + std::to_string(ThreadId()) + " " + _name + " internal step");
    FinalizeStep();
}

void SDKInitializationStep::FinalizeStep() {
    if (finishQueued.exchange(true)) return;
    Debug::Log("[INITIALIZER] " + std::to_string(ThreadId()) + " " + _name + " finalizing step");
    DispatchToMainThread([this] {
        Debug::Log("[INITIALIZER] " + _name + " finalized initialization.");
        // The flag must be set before the event is raised: a parent's handler unsubscribes and
        // then reads it, so a false value there would leave the parent waiting for good.
        _isInitialized = true;
        Initialized.Raise();
    });
}

std::vector<const SDKInitializationStep*> SDKInitializationStep::WaitingSteps(const SDKInitializationStep& root) {
    std::vector<const SDKInitializationStep*> out;
    std::set<const SDKInitializationStep*> seen;
    auto visit = [&](auto& self, const SDKInitializationStep& s) -> void {
        // A step reached by several paths is visited, and so reported, only once.
        if (!seen.insert(&s).second) return;
        for (auto& d : s._dependencies) self(self, *d);
        if (s._initRequested && !s.IsInitialized() &&
            std::all_of(s._dependencies.begin(), s._dependencies.end(), [](auto& d) { return d->IsInitialized(); }))
            out.push_back(&s);
    };
    visit(visit, root);
    return out;
}

}  // namespace Zelto::Common
