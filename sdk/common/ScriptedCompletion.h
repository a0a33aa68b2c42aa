#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace Sdk {

// How a local service completes one kind of asynchronous call. Tests script failures, delays and
// held completions (released later, from any thread).
struct CompletionScript {
    bool fail = false;
    double delaySeconds = 0;  // real time, counted on the main thread
    bool hold = false;        // kept until ReleaseHeld
};

// Delivers a local service's completions: on the main thread through the engine's queue (after the
// script's delay), or held until ReleaseHeld runs them on the releasing thread, as a service's own
// worker thread would. Thread-safe.
class ScriptedCompletion {
public:
    void Complete(const CompletionScript& script, std::function<void()> completion);
    // Runs every held completion on the calling thread, in the order they were held.
    void ReleaseHeld();
    int HeldCount() const;

private:
    mutable std::mutex mu;
    std::vector<std::function<void()>> held;  // guarded by mu
};

}  // namespace Sdk
