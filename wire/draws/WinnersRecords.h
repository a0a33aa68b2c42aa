#pragma once
// Records of the winners gallery ("Trevolo-GetWinners").
#include "engine/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace WinnersGalleryControllerRecords {

// Sent as an empty JSON object.
struct GetWinnersRequest {};
template <class V>
inline void RecordVisit(GetWinnersRequest&, V&) {}

struct WinnerData {
    std::string name;
    std::optional<std::string> profilePic;  // may be absent
    int32_t amount = 0;
    std::string currency;  // "USD", "GBP"
    int64_t date = 0;      // Unix ms of the win
    std::string draw;      // draw id, or "scratch"
};
JSON_RECORD(WinnerData, name, profilePic, amount, currency, date, draw)

struct GetWinnersResponse {
    std::vector<WinnerData> winners;
    int64_t totalWinners = 0;
};
JSON_RECORD(GetWinnersResponse, winners, totalWinners)

}  // namespace WinnersGalleryControllerRecords
