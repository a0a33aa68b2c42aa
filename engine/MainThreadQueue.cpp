/*
 * Hands callbacks from any thread to the main thread through two lists: Post fills incoming under
 * the mutex, and admit, called by RunDue, stamps those items with a due time and moves them to
 * waiting. RunDue then runs what is due, with no lock held while a callback executes. Beside this,
 * it tracks asynchronous operations, which WaitForOperations can hold a frame for until they end
 * or their limits pass.
 */
#include "engine/MainThreadQueue.h"

#include "engine/Debug.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

namespace Engine {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::Post(std::function<void()> fn, double delaySeconds, bool realtime) {
    if (!fn) return;
    std::lock_guard lock(mu);
    incoming.push_back({std::move(fn), delaySeconds, realtime});
}

// Swapping keeps the lock short: posters are blocked only for the exchange, and stamping works on
// the local list. lastPassTime is updated even when nothing was posted, since BeginOperation
// measures deadlines from it.
void MainThreadQueue::admit(double scaledNow, double realNow) {
    std::vector<Item> taken;
    {
        std::lock_guard lock(mu);
        taken.swap(incoming);
        lastPassTime = realNow;
    }
    // Stamp new items and merge after the waiting ones, keeping insertion order.
    for (auto& it : taken) {
        it.due = (it.realtime ? realNow : scaledNow) + it.delay;
        waiting.push_back(std::move(it));
    }
}

void MainThreadQueue::RunDue(double scaledNow, double realNow) {
    if (admission == Admission::SamePass) admit(scaledNow, realNow);
    if (!waiting.empty()) {
        std::vector<Item> due;
        std::vector<Item> keep;
        for (auto& it : waiting) {
            double now = it.realtime ? realNow : scaledNow;
            // With SamePass, a 0.5 s delay first seen at scaledNow 10 is due at 10.5, so a pass at
            // 10.4 keeps it and one at 10.5 runs it.
            bool ready = admission == Admission::SamePass ? (it.delay <= 0 || now >= it.due) : now >= it.due;
            if (ready) due.push_back(std::move(it));
            else keep.push_back(std::move(it));
        }
        // Restores waiting before any callback runs, so a callback that calls Clear or Pending
        // finds a settled list. The due batch is local and still runs in full after such a Clear.
        waiting.swap(keep);
        for (auto& it : due) {
            try {
                it.fn();
            } catch (const std::exception& e) {
                Debug::LogException(std::string("main-thread callback threw: ") + e.what());
            } catch (...) {
                Debug::LogException("main-thread callback threw");
            }
        }
    }
    if (admission == Admission::NextPass) admit(scaledNow, realNow);
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mu);
    return incoming.size() + waiting.size();
}

MainThreadQueue::OperationId MainThreadQueue::BeginOperation(double timeoutSeconds) {
    std::lock_guard lock(mu);
    double timeout = timeoutSeconds > 0 ? timeoutSeconds : 0;
    // Ids start at 1, which leaves 0 free to mean "no operation" in PendingOperation. Without a
    // time-out the deadline is infinite, so only the real-time limit ends the wait.
    operations.push_back({++lastOperation, timeout, timeout > 0 ? lastPassTime + timeout : HUGE_VAL, false, {}});
    return lastOperation;
}

void MainThreadQueue::MovePassClock(double seconds) {
    std::lock_guard lock(mu);
    lastPassTime += seconds;
}

void MainThreadQueue::EndOperation(OperationId id) {
    {
        std::lock_guard lock(mu);
        std::erase_if(operations, [&](const Operation& op) { return op.id == id; });
    }
    idle.notify_all();
}

int MainThreadQueue::OperationsInFlight() const {
    std::lock_guard lock(mu);
    return static_cast<int>(operations.size());
}

bool MainThreadQueue::WaitForOperations(double simNow, double realLimitSeconds) {
    using clock = std::chrono::steady_clock;
    std::unique_lock lock(mu);
    for (;;) {
        auto now = clock::now();
        auto until = now;  // the last real deadline of the operations still waited for
        for (auto& op : operations) {
            // An operation whose deadline equals simNow is no longer waited for.
            if (!(simNow < op.deadline)) continue;
            if (!op.waited) {  // also one a worker began during this wait
                op.waited = true;
                // The smaller limit wins: time-out 5 with limit 2 gives 2 s, time-out 1 gives 1 s.
                // Because realDeadline is set once, later frames don't start the allowance again.
                double real = op.timeout > 0 ? std::min(op.timeout, realLimitSeconds) : realLimitSeconds;
                op.realDeadline =
                    now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(real));
            }
            until = std::max(until, op.realDeadline);
        }
        // Also reached when the remaining operations have used up their time; the result is then
        // false.
        if (until <= now) return operations.empty();
        idle.wait_until(lock, until);  // woken by every EndOperation
    }
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mu);
    incoming.clear();
    waiting.clear();
}

}  // namespace Engine
