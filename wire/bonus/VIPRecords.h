#pragma once
// Records of "Trevolo-VIPSignUpBonus" and "Trevolo-NoAdsPurchased".
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace VIPControllerRecords {

// The store's products: the VIP subscription and the seven-day no-ads period (the game's and the
// backend's settings unless set).
inline constexpr const char* VIPProductId = "trevolo.vip.monthly";
inline constexpr const char* NoAdsProductId = "trevolo.noads.week";

struct CheckVIPRequest {
    std::string FBid;
    int start = 0;        // 1 when VIP turns on or a no-ads period begins, else 0
    int64_t date = 0;     // Unix ms; 0 in every request the game sends
    std::string receipt;  // with start 1: the store's receipt of the purchase; else empty
};
JSON_RECORD(CheckVIPRequest, FBid, start, date, receipt)

struct CheckVIPBonusResponse {
    int tokens = 0;  // token balance after the bonus
};
JSON_RECORD(CheckVIPBonusResponse, tokens)

struct CheckNoAdsResponse {
    int64_t date = 0;  // Unix ms: start of the running no-ads period
};
JSON_RECORD(CheckNoAdsResponse, date)

}  // namespace VIPControllerRecords
