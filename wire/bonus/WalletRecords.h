#pragma once
// Records of the wallet and the scratch-card settings carried in the game rules.
#include "engine/Json.h"

#include <string>
#include <vector>

// A prize currency of the game rules' `currencies` list.
struct Currency {
    std::string name;    // "GBP", "USD"
    std::string symbol;  // "£", "$"
};
JSON_RECORD(Currency, name, symbol)

// Scratch-card settings, the game rules' `bonusScratch`.
struct BonusScratch {
    bool showBonusiOS = false;
    bool showBonusAndroid = false;
    int buyCardsCost = 0;  // tokens for a new set of cards
    bool buyWithTokens = false;
    std::vector<int> cardsWithInter;  // used-card numbers preceded by an interstitial
    int showRVThreshold = 0;
    int cardsBetweenRV = 1;
    int maxCards = 0;  // size of a full daily batch
};
JSON_RECORD(BonusScratch, showBonusiOS, showBonusAndroid, buyCardsCost, buyWithTokens, cardsWithInter, showRVThreshold,
            cardsBetweenRV, maxCards)

namespace CurrencyControllerRecords {

// Request of "Trevolo-setCurrency"; the reply is not read.
struct CurrencyRequest {
    std::string FBid;
    std::string currency;
};
JSON_RECORD(CurrencyRequest, FBid, currency)

}  // namespace CurrencyControllerRecords
