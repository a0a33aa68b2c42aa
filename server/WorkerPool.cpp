/*
 * Runs posted jobs on a fixed set of threads that share one locked deque. Shutdown sets the flag
 * and empties the deque under the lock, then wakes and joins the threads, so a job already running
 * completes first.
 */
#include "server/WorkerPool.h"

#include "engine/Debug.h"

namespace Server {

WorkerPool::WorkerPool(size_t n) {
    // With no thread at all, a posted job would never run.
    if (n == 0) n = 1;
    for (size_t i = 0; i < n; ++i) threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mu);
        stopping = true;
        jobs.clear();
    }
    cv.notify_all();
    for (auto& t : threads) t.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mu);
        if (stopping) return;
        jobs.push_back(std::move(job));
    }
    cv.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mu);
            cv.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // An exception leaving the thread's function would end the process; caught here, it costs
        // only this job.
        try {
            job();
        } catch (const std::exception& e) {
            Engine::Debug::LogException(std::string("[SERVER] worker job threw: ") + e.what());
        } catch (...) {
            Engine::Debug::LogException("[SERVER] worker job threw");
        }
    }
}

}  // namespace Server
