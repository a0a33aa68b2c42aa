#pragma once
#include <chrono>
#include <memory>
#include <stop_token>

namespace ZeltoExternals {

// What a platform-client wait is for.
enum class PlatformWait {
    Pass,     // the queue executor's pause before looking again at a request being sent elsewhere
    Backoff,  // the queue executor's pause after a failed request
    Timeout,  // a request's time-out timer
};

// The waits of the platform client's background loops. The default waits in real time; tests
// inject one that records the waits and shortens them. Every wait ends early once `stop` is
// requested (closing the client, finishing a request).
class PlatformClock {
public:
    virtual ~PlatformClock() = default;

    // Blocks for `duration` unless `stop` is requested first; true when stopped early.
    virtual bool Wait(PlatformWait kind, std::chrono::milliseconds duration, std::stop_token stop);

    static std::shared_ptr<PlatformClock> Real();
};

}  // namespace ZeltoExternals
