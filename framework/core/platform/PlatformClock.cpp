#include "framework/core/platform/PlatformClock.h"

#include <condition_variable>
#include <mutex>

namespace ZeltoExternals {

bool PlatformClock::Wait(PlatformWait, std::chrono::milliseconds duration, std::stop_token stop) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    return cv.wait_for(lock, stop, duration, [] { return false; }) || stop.stop_requested();
}

std::shared_ptr<PlatformClock> PlatformClock::Real() {
    static auto clock = std::make_shared<PlatformClock>();
    return clock;
}

}  // namespace ZeltoExternals
