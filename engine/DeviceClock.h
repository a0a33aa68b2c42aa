#pragma once
#include <cstdint>
#include <functional>

namespace Engine {

// The device's wall clock: UTC now and the local time-zone offset. The real clock by default, or
// the real clock from a pinned start on; the simulated runtime drives it (frames advance it). Time
// away jumps it on either source. Safe from any thread.
class DeviceClock {
public:
    static int64_t UtcNowMs();        // Unix milliseconds
    static int LocalOffsetMinutes();  // local = UTC + offset

    // Simulated source: the clock reads `startUnixMs + advanced` (see Advance). Real source otherwise.
    static void UseSimulated(int64_t startUnixMs);
    static void UseReal();                     // the system time
    static void UseReal(int64_t startUnixMs);  // startUnixMs now, then on at the system clock's rate
    static bool IsSimulated();
    // Moves the clock ahead: frames of the simulated source, time away on either source.
    static void Advance(double seconds);
    static void SetLocalOffsetMinutes(int minutes);  // fixed zone; default: the host's zone
    static void ResetLocalOffset();
};

}  // namespace Engine
