#pragma once
// The configuration the platform server hands out at login, read from JSON:
//   {"mlConfig": {NAME: {"stdDevLevelDuration": int, "avgLevelDurationAll": int,
//    "avgSumLevelTimesAll": int, "avgLevelDurationAllUsersPerLevel": int, "intercept": number,
//    "featureConstants": {NAME: number}, "Hardcore" | "HighValue" | "SerialChurner" |
//    "AdTolerator" | "ChurnReduction": {WEIGHT: number}}}}
// with the weights named as on the wire ("intercept", "ScoreUpto", ...).
#include "wire/platform/Oskel_types.h"

#include <string>
#include <string_view>

namespace Server::Platform {

// False, with the reason, for text that is not of that form (an unknown name included).
bool ReadPlatformConfig(std::string_view json, ZeltoExternals::Oskel::Config& out, std::string& why);

// The configuration shipped with the server (server/defaults/platform-config.json).
ZeltoExternals::Oskel::Config ShippedPlatformConfig();

}  // namespace Server::Platform
