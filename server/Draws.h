#pragma once
// How the backend schedules and draws its draws.
#include "server/Random.h"

#include "wire/draws/GameRulesRecords.h"
#include "wire/draws/LineRules.h"

#include <array>
#include <cstdint>
#include <string>

namespace Server {

struct DrawnResult {
    std::array<int, LineRules::Numbers> numbers{};        // distinct, 1-48, in draw order
    std::array<std::string, LineRules::Symbols> symbols;  // distinct BonusType names
};

// Five distinct numbers from 1 to 48 and two distinct symbols, each equally likely.
DrawnResult DrawNumbers(RandomSource& random);

// The first run of the draw strictly after `nowMs` (a run whose hour has begun has already happened).
int64_t NextOccurrence(const DrawData& draw, int64_t nowMs);

}  // namespace Server
