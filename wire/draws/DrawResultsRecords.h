#pragma once
// Records of the draw history ("Trevolo-getDrawHistory"); distinct from the player-state records that
// share their short names.
#include "engine/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DrawResultsRecords {

struct GetHistoryRequest {
    std::string FBid;
};
JSON_RECORD(GetHistoryRequest, FBid)

struct DrawResponse {
    std::string bonus1;
    std::string bonus2;
    int64_t Date = 0;  // Unix ms
    int32_t number1 = 0;
    int32_t number2 = 0;
    int32_t number3 = 0;
    int32_t number4 = 0;
    int32_t number5 = 0;
    std::optional<std::string> id;  // may be absent for old draws
};
JSON_RECORD(DrawResponse, bonus1, bonus2, Date, number1, number2, number3, number4, number5, id)

struct LineResponse {
    std::vector<int32_t> numbers;
    std::vector<std::string> bonus;
    int64_t adStartedTimestamp = 0;
    int64_t adFinishedTimestamp = 0;
};
JSON_RECORD(LineResponse, numbers, bonus, adStartedTimestamp, adFinishedTimestamp)

struct WinningsResponse {
    int32_t m = 0;
    int32_t t = 0;
    int32_t jackpot = 0;
};
JSON_RECORD(WinningsResponse, m, t, jackpot)

struct StateResponse {
    std::vector<LineResponse> lines;
    int64_t timeCreated = 0;
    WinningsResponse winnings;
};
JSON_RECORD(StateResponse, lines, timeCreated, winnings)

// Parallel lists: states[i] is the player's state in draws[i].
struct GetHistoryResponse {
    std::vector<DrawResponse> draws;
    std::vector<StateResponse> states;
};
JSON_RECORD(GetHistoryResponse, draws, states)

}  // namespace DrawResultsRecords
