#include "engine/MainThreadQueue.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/Debug.h"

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

void MainThreadQueue::admit(double scaledNow, double realNow) {
    std::vector<Item> taken;
    {
        std::lock_guard lock(mu);
        taken.swap(incoming);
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
            bool ready = admission == Admission::SamePass ? (it.delay <= 0 || now >= it.due) : now >= it.due;
            if (ready) due.push_back(std::move(it));
            else keep.push_back(std::move(it));
        }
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

void MainThreadQueue::BeginOperation() {
    std::lock_guard lock(mu);
    ++inFlight;
}

void MainThreadQueue::EndOperation() {
    {
        std::lock_guard lock(mu);
        if (inFlight > 0) --inFlight;
    }
    idle.notify_all();
}

int MainThreadQueue::OperationsInFlight() const {
    std::lock_guard lock(mu);
    return inFlight;
}

bool MainThreadQueue::WaitForOperations(double realSeconds) {
    std::unique_lock lock(mu);
    return idle.wait_for(lock, std::chrono::duration<double>(realSeconds), [&] { return inFlight == 0; });
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mu);
    incoming.clear();
    waiting.clear();
}

}  // namespace Engine
