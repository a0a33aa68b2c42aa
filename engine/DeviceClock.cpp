/*
 * Computes the time on each call from one of two sources: a simulated start plus the microseconds
 * advanced, or the system clock plus an offset. Advance moves whichever source is active. The
 * state is a set of separate atomics, read and written without a lock.
 */
#include "engine/DeviceClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace Engine {
namespace {
std::atomic<bool> simulated{false};
std::atomic<int64_t> simStartMs{0};
// Microseconds let short frames add up: sixty steps of 1/60 s count 16667 each and give 1000 ms,
// where whole milliseconds would give 960.
std::atomic<int64_t> simAdvancedUs{0};
std::atomic<int64_t> realOffsetMs{0};  // a pinned start and time away on the real source
std::atomic<bool> fixedZone{false};
std::atomic<int> zoneMinutes{0};

int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int hostOffsetMinutes(int64_t utcMs) {
    std::time_t t = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}
}  // namespace

int64_t DeviceClock::UtcNowMs() {
    if (simulated) return simStartMs + simAdvancedUs / 1000;
    return systemNowMs() + realOffsetMs;
}

int DeviceClock::LocalOffsetMinutes() {
    if (fixedZone) return zoneMinutes;
    // The offset is taken at the clock's own time, so a simulated date gets that date's daylight
    // saving.
    return hostOffsetMinutes(UtcNowMs());
}

void DeviceClock::UseSimulated(int64_t startUnixMs) {
    simStartMs = startUnixMs;
    simAdvancedUs = 0;
    // The flag goes last, so a reader that sees the switch from the real source finds the new
    // start in place.
    simulated = true;
}
void DeviceClock::UseReal() {
    realOffsetMs = 0;
    simulated = false;
}
void DeviceClock::UseReal(int64_t startUnixMs) {
    realOffsetMs = startUnixMs - systemNowMs();
    simulated = false;
}
bool DeviceClock::IsSimulated() { return simulated; }
void DeviceClock::Advance(double seconds) {
    const int64_t us = static_cast<int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
    if (simulated) simAdvancedUs += us;
    else realOffsetMs += us / 1000;
}
void DeviceClock::SetLocalOffsetMinutes(int minutes) {
    zoneMinutes = minutes;
    fixedZone = true;
}
void DeviceClock::ResetLocalOffset() { fixedZone = false; }

}  // namespace Engine
