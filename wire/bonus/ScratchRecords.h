#pragma once
// Records of the bonus scratch cards ("Trevolo-GetBonusScratch", "Trevolo-BonusScratchDone",
// "Trevolo-SpendTokensForCards").
#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace BonusScratchControllerRecords {

struct GetBonusScratchRequest {
    std::string FBid;
};
JSON_RECORD(GetBonusScratchRequest, FBid)

struct ScratchCard {
    int id = 0;         // the card's identity
    bool win = false;   // decided by the server
    int prize = 0;      // money prize in the player's currency (also picks the card face)
    int tokensWin = 0;  // tokens of a losing card; 0 for none
};
JSON_RECORD(ScratchCard, id, win, prize, tokensWin)

struct GetBonusScratchResponse {
    std::vector<ScratchCard> cards;  // in playing order
    int64_t nextRefresh = 0;         // UTC hour of the day at which the next batch is due
};
JSON_RECORD(GetBonusScratchResponse, cards, nextRefresh)

struct CardFinishedRequest {
    std::string FBid;
    int cardId = 0;
    int tokens = 0;  // the card's `tokensWin` as the client has it
};
JSON_RECORD(CardFinishedRequest, FBid, cardId, tokens)

struct CardFinishedResponse {
    std::vector<ScratchCard> cards;  // the cards still to play
    int tokens = 0;                  // token balance after the report or payment
};
JSON_RECORD(CardFinishedResponse, cards, tokens)

}  // namespace BonusScratchControllerRecords
