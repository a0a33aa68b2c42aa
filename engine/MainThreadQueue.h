#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

// Callbacks queued from any thread and run on the main thread, once per frame, in insertion order.
// A callback queued while a pass runs is taken at the earliest by the next pass. A delay counts from
// the first pass that sees the callback, in scaled or real time. A throwing callback is logged and
// the others still run.
class MainThreadQueue {
public:
    // When a posted callback is first eligible: in the pass that takes it from the add buffer
    // (SamePass), or only in the pass after it (NextPass: taken at the end of a pass, so a callback
    // posted in frame N runs at the earliest in frame N+1).
    enum class Admission { SamePass, NextPass };

    explicit MainThreadQueue(Admission admission = Admission::SamePass) : admission(admission) {}
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    void Post(std::function<void()> fn, double delaySeconds = 0, bool realtime = false);

    // Main thread: runs the due callbacks. scaledNow and realNow are Time::time and realtimeSinceStartup.
    void RunDue(double scaledNow, double realNow);

    size_t Pending() const;
    void Clear();

    // Asynchronous operations (a request on a worker thread) that will post their reply here.
    // A transport calls BeginOperation when it starts one and EndOperation after posting its reply.
    // The simulated runtime waits, at the start of each frame, for the operations begun in earlier
    // frames, so replies arrive on a deterministic frame however long the worker takes.
    void BeginOperation();
    void EndOperation();
    int OperationsInFlight() const;
    // Blocks until no operation is in flight or realSeconds have passed; true when idle.
    bool WaitForOperations(double realSeconds);

    // The queue the runtime runs each frame.
    static MainThreadQueue& Main();

private:
    struct Item {
        std::function<void()> fn;
        double delay;
        bool realtime;
        double due = 0;
    };
    void admit(double scaledNow, double realNow);

    const Admission admission;
    mutable std::mutex mu;
    std::condition_variable idle;
    int inFlight = 0;               // guarded by mu
    std::vector<Item> incoming;     // guarded by mu
    std::vector<Item> waiting;      // main thread only: stamped, not yet due
};

// One asynchronous operation in flight for as long as this object lives (movable, not copyable).
class PendingOperation {
public:
    PendingOperation() { MainThreadQueue::Main().BeginOperation(); }
    ~PendingOperation() { if (live) MainThreadQueue::Main().EndOperation(); }
    PendingOperation(PendingOperation&& o) noexcept : live(o.live) { o.live = false; }
    PendingOperation& operator=(PendingOperation&&) = delete;
    PendingOperation(const PendingOperation&) = delete;
    PendingOperation& operator=(const PendingOperation&) = delete;

private:
    bool live = true;
};

}  // namespace Engine
