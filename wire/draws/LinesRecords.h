#pragma once
// Records of the player's state ("Trevolo-getState"), more line slots ("Trevolo-addMoreLines") and
// the ad-count report ("Trevolo-adCount").
#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace LinesManagerRecords {

struct GetStateRequest {
    std::string FBid;
};
JSON_RECORD(GetStateRequest, FBid)

// One line: five numbers in entry order, two symbol names.
struct LineResponse {
    std::vector<int> numbers;
    std::vector<std::string> bonus;
};
JSON_RECORD(LineResponse, numbers, bonus)

// The player's entry in one draw. The drawn numbers and symbols are set once the draw has run.
struct DrawResponse {
    std::string id;
    int maxLines = 0;  // slots this player has in this draw
    std::vector<LineResponse> lines;
    int m = 0;        // the server's cash figure of the drawn result
    int t = 0;        // the server's token figure of the drawn result
    int jackpot = 0;  // 1 when this player shares the jackpot
    int jackpotWinners = 0;
    int number1 = 0;
    int number2 = 0;
    int number3 = 0;
    int number4 = 0;
    int number5 = 0;
    std::string bonus1;  // empty until drawn
    std::string bonus2;
    int64_t date = 0;  // the draw's time, Unix ms
};
JSON_RECORD(DrawResponse, id, maxLines, lines, m, t, jackpot, jackpotWinners, number1, number2, number3, number4,
            number5, bonus1, bonus2, date)

struct GetStateResponse {
    std::vector<DrawResponse> draws;
    int tokens = 0;
};
JSON_RECORD(GetStateResponse, draws, tokens)

// Request of "Trevolo-addMoreLines"; the reply carries only an error text.
struct AddLinesRequest {
    std::string FBid;
    bool fromTokens = false;
    std::string id;
};
JSON_RECORD(AddLinesRequest, FBid, fromTokens, id)

// Report of "Trevolo-adCount"; no reply is read.
struct AdCountRequest {
    std::string FBid;
    int start = 0;
    int finished = 0;
};
JSON_RECORD(AdCountRequest, FBid, start, finished)

}  // namespace LinesManagerRecords
