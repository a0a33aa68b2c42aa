#pragma once
// Reply of the time endpoint "/live/time".
#include "engine/Json.h"

#include <cstdint>

namespace CurrentTimeRecords {

struct TimeResponse {
    int64_t time = 0;  // Unix ms, UTC
};
JSON_RECORD(TimeResponse, time)

}  // namespace CurrentTimeRecords
