#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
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
    // A transport begins one when it starts a request and ends it after posting the reply. Its
    // time-out (0: none) is the call's own; its deadline is that long after the last pass, on the
    // pass's real-time clock (the clock of real-time delays).
    // The simulated runtime waits, at the start of each frame, for the operations begun in earlier
    // frames, so replies arrive on a deterministic frame however long the worker takes. It waits for
    // one only before its deadline on the simulated clock, and for at most its time-out (and the
    // runtime's limit) of real time in all; then frames run on without it, and its reply, or its
    // caller's own time-out, lands on the frame it comes.
    using OperationId = uint64_t;
    OperationId BeginOperation(double timeoutSeconds = 0);
    // Time spent away moved the real-time clock on by `seconds`: an operation begun on the return,
    // before the next pass, takes its deadline from there.
    void MovePassClock(double seconds);
    void EndOperation(OperationId id);
    int OperationsInFlight() const;
    // Blocks until no operation in flight is waited for (above). simNow is the simulated clock
    // (Time::realtimeSinceStartup); realLimitSeconds the real time one operation may hold frames.
    // True when none is in flight.
    bool WaitForOperations(double simNow, double realLimitSeconds);

    // The queue the runtime runs each frame.
    static MainThreadQueue& Main();

private:
    struct Item {
        std::function<void()> fn;
        double delay;
        bool realtime;
        double due = 0;
    };
    struct Operation {
        OperationId id;
        double timeout;       // 0: none
        double deadline;      // on the pass clock
        bool waited = false;  // a wait has begun: realDeadline set
        std::chrono::steady_clock::time_point realDeadline;
    };
    void admit(double scaledNow, double realNow);

    const Admission admission;
    mutable std::mutex mu;
    std::condition_variable idle;
    std::vector<Operation> operations;  // guarded by mu
    OperationId lastOperation = 0;      // guarded by mu
    double lastPassTime = 0;            // guarded by mu: realNow of the last pass
    std::vector<Item> incoming;         // guarded by mu
    std::vector<Item> waiting;          // main thread only: stamped, not yet due
};

// One asynchronous operation of the main queue in flight for as long as this object lives (movable,
// not copyable).
class PendingOperation {
public:
    explicit PendingOperation(double timeoutSeconds = 0) : id(MainThreadQueue::Main().BeginOperation(timeoutSeconds)) {}
    ~PendingOperation() {
        if (id) MainThreadQueue::Main().EndOperation(id);
    }
    PendingOperation(PendingOperation&& o) noexcept : id(std::exchange(o.id, 0)) {}
    PendingOperation& operator=(PendingOperation&&) = delete;
    PendingOperation(const PendingOperation&) = delete;
    PendingOperation& operator=(const PendingOperation&) = delete;

private:
    MainThreadQueue::OperationId id;
};

}  // namespace Engine
