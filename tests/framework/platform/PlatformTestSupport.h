#pragma once
// Shared pieces of the platform tests: a shortened, recording clock and polling.
#include "tests/engine/TestSupport.h"

#include "framework/core/platform/PlatformClock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace PlatformTest {

// Waits a hundredth of the asked time (a 30 s time-out takes 300 ms; a loop pass 1 ms), records
// the back-off waits in whole seconds and counts the loop passes.
class FastClock : public ZeltoExternals::PlatformClock {
public:
    bool Wait(ZeltoExternals::PlatformWait kind, std::chrono::milliseconds d, std::stop_token stop) override {
        if (kind == ZeltoExternals::PlatformWait::Backoff) {
            std::lock_guard lock(mu);
            backoffs.push_back(static_cast<int>(d.count() / 1000));
        }
        if (kind == ZeltoExternals::PlatformWait::Pass) ++passes;
        auto real = kind == ZeltoExternals::PlatformWait::Backoff ? d / backoffDivisor : d / 100;
        return PlatformClock::Wait(kind, real, stop);
    }
    std::vector<int> Backoffs() {
        std::lock_guard lock(mu);
        return backoffs;
    }
    int backoffDivisor = 100;
    std::atomic<int> passes{0};  // pauses of a loop looking again for work

private:
    std::mutex mu;
    std::vector<int> backoffs;
};

using TestSupport::WaitUntil;

}  // namespace PlatformTest
