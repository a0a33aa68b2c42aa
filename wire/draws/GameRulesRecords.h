#pragma once
// The game rules ("Trevolo-getGameRules"): draws, prize amounts, line and ad rules, scratch cards,
// multipliers, currencies and the event-log settings.
#include "wire/bonus/WalletRecords.h"

#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <vector>

// One draw and the UTC hours of the day at which it runs.
struct DrawData {
    std::string id;          // "twohours", "sixhours", "twelvehours"
    std::vector<int> times;  // UTC hours, in the server's order
    int jackpot = 0;         // whole units of the player's currency
};
JSON_RECORD(DrawData, id, times, jackpot)

// A time of day, UTC.
struct DrawTime {
    int hours = 0;
    int minutes = 0;
};
JSON_RECORD(DrawTime, hours, minutes)

struct AdRules {
    int linesToAdd = 0;  // slots one ad-paid or token-paid unlock adds
    bool addLinesRewarded = false;
    bool addLinesInterstitial = false;
    bool interstitialBetween = false;
    std::vector<int> linesWithAds;  // line numbers before whose saving an interstitial shows
    int linesBetweenAds = 0;
};
JSON_RECORD(AdRules, linesToAdd, addLinesRewarded, addLinesInterstitial, interstitialBetween, linesWithAds,
            linesBetweenAds)

// Event-log batching.
struct AwsEventSettings {
    bool batchEvents = false;
    int sendInterval = 0;                          // seconds between timed sends
    std::vector<std::string> immediateSendEvents;  // event names sent at once
};
JSON_RECORD(AwsEventSettings, batchEvents, sendInterval, immediateSendEvents)

struct GameRulesResponse {
    std::vector<DrawData> draws;
    std::vector<Currency> currencies;
    DrawTime drawTime;
    int maxLines = 0;
    AdRules adRules;
    int linesThreshold = 0;
    AdRules adRulesAfterThreshold;
    std::vector<int> prizeAmounts;  // 15 entries: 1-4 cash, 5-14 tokens (see PrizeTable)
    int buyLinesCost = 0;
    BonusScratch bonusScratch;
    int64_t startZOZ = 0;
    bool isZOZ = false;
    int64_t startNewDraws = 0;
    std::vector<int> multipliers;
    bool multiply = false;
    AwsEventSettings awsEventSettings;
};
JSON_RECORD(GameRulesResponse, draws, currencies, drawTime, maxLines, adRules, linesThreshold, adRulesAfterThreshold,
            prizeAmounts, buyLinesCost, bonusScratch, startZOZ, isZOZ, startNewDraws, multipliers, multiply,
            awsEventSettings)

namespace GameRulesRecords {

struct GameRulesRequest {
    std::string version;
    std::string UID;
    std::string IDFA;
};
JSON_RECORD(GameRulesRequest, version, UID, IDFA)

}  // namespace GameRulesRecords
