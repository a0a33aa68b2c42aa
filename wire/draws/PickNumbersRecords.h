#pragma once
// Records of line submission ("Trevolo-addLine").
#include "wire/draws/LinesRecords.h"

#include "engine/Json.h"

#include <string>
#include <vector>

namespace PickNumbersRecords {

struct SaveLineRequest {
    std::string FBid;
    std::vector<int> numbers;        // five, in picking order
    std::vector<std::string> bonus;  // two symbol names, in picking order
    std::string id;                  // the draw
};
JSON_RECORD(SaveLineRequest, FBid, numbers, bonus, id)

// The draw's slots and every line the player now has in it.
struct SaveLineResponse {
    int maxLines = 0;
    std::vector<LinesManagerRecords::LineResponse> lines;
};
JSON_RECORD(SaveLineResponse, maxLines, lines)

}  // namespace PickNumbersRecords
