#pragma once
// Records of the prize claims ("Trevolo-claimCashout", "Trevolo-claimTokens").
#include "engine/Json.h"

#include <cstdint>
#include <string>

namespace CashOutFormRecords {

struct CashoutRequest {
    std::string FBid;
    int32_t amount = 0;  // the client's figure; the server pays its own
    bool IsDebug = false;
    std::string email;
    bool vip = false;
    bool scratchWinner = false;  // the claim is a won scratch card's
    std::string id;              // the draw
    std::string name;
    bool multiply = false;  // token claim multiplied by a multiplier the server chooses
};
JSON_RECORD(CashoutRequest, FBid, amount, IsDebug, email, vip, scratchWinner, id, name, multiply)

struct CashoutResponse {
    int32_t tokens = 0;      // token balance after the claim
    int32_t multiplier = 0;  // the chosen multiplier (1 when not multiplied)
};
JSON_RECORD(CashoutResponse, tokens, multiplier)

}  // namespace CashOutFormRecords
