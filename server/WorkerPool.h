#pragma once
// A fixed set of worker threads running queued jobs in order of arrival.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Server {

class WorkerPool {
public:
    explicit WorkerPool(size_t threads);
    ~WorkerPool();  // finishes the running jobs; drops the queued ones
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> job);

private:
    void run();
    std::mutex mu;
    std::condition_variable cv;
    std::deque<std::function<void()>> jobs;  // guarded by mu
    bool stopping = false;                   // guarded by mu
    std::vector<std::thread> threads;
};

}  // namespace Server
