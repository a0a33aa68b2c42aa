#pragma once
// The backend's configuration: the game rules and every content it serves, with shipped defaults
// (server/defaults/, built into the program) and an optional override file merged over them.
#include "wire/backend/MessageRecords.h"
#include "wire/backend/StatusRecords.h"
#include "wire/bonus/BannersRecords.h"
#include "wire/bonus/VIPRecords.h"
#include "wire/draws/GameRulesRecords.h"

#include "engine/Json.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Server {

struct PlayerSettings {
    int startingTokens = 0;  // token balance of a new player
    int startingSlots = 5;   // line slots of a draw before any are bought
};
JSON_RECORD(PlayerSettings, startingTokens, startingSlots)

struct ScratchSettings {
    int refreshHour = 0;      // UTC hour at which a new daily batch is due
    double winChance = 0;     // chance that a card wins its prize
    std::vector<int> prizes;  // card prizes (money), drawn by weight
    std::vector<int> prizeWeights;
    std::vector<int> tokenPrizes;  // token prizes of losing cards, drawn uniformly (0: none)
};
JSON_RECORD(ScratchSettings, refreshHour, winChance, prizes, prizeWeights, tokenPrizes)

struct VipSettings {
    int signUpBonus = 0;  // tokens, once per player, when VIP first starts
    int dailyBonus = 0;   // tokens, once per UTC day, while VIP is valid; 0: none
    int validDays = 31;   // a VIP start is valid this long
    int noAdsDays = 7;    // length of a no-ads period
};
JSON_RECORD(VipSettings, signUpBonus, dailyBonus, validDays, noAdsDays)

// The app store whose purchases start VIP and no-ads periods: its receipts are signed with the
// receipt key, and name the product bought.
struct AppStoreSettings {
    std::string receiptKey;  // a secret: never logged
    std::string vipProduct = VIPControllerRecords::VIPProductId;
    std::string noAdsProduct = VIPControllerRecords::NoAdsProductId;
};
JSON_RECORD(AppStoreSettings, receiptKey, vipProduct, noAdsProduct)

struct StatusSettings {
    Config status;                           // the status file of every version...
    std::map<std::string, Config> versions;  // ...unless a version has its own
};
JSON_RECORD(StatusSettings, status, versions)

struct MessageSettings {
    std::string gameName = "trevolo";
    std::vector<Halvo::Message> global;  // messages for all players
};
JSON_RECORD(MessageSettings, gameName, global)

// What one player may record in the event log per time window. Events of ids that are no
// registered player share one quota.
struct EventQuotaSettings {
    int windowSeconds = 60;
    int events = 1000;   // events a window
    int bytes = 524288;  // stored bytes of those events a window
};
JSON_RECORD(EventQuotaSettings, windowSeconds, events, bytes)

struct LimitSettings {
    int historyDraws = 50;     // past draws in a history reply
    int winners = 20;          // winners in a winners reply
    int eventsPerBatch = 500;  // events in one batch
    EventQuotaSettings eventQuota;
    int64_t replyCacheBytes = 64 << 20;  // memory of the replies kept for reuse
};
JSON_RECORD(LimitSettings, historyDraws, winners, eventsPerBatch, eventQuota, replyCacheBytes)

// A provider whose logins the identity pool accepts: tokens of the local social services, signed
// with their token key.
struct IdentityProviderSettings {
    std::string tokenKey;  // a secret: never logged
};
JSON_RECORD(IdentityProviderSettings, tokenKey)

struct IdentitySettings {
    std::string poolId;                                         // "<region>:<uuid>"
    std::map<std::string, IdentityProviderSettings> providers;  // by provider name ("graph.facebook.com")

    std::string Region() const { return poolId.substr(0, poolId.find(':')); }
};
JSON_RECORD(IdentitySettings, poolId, providers)

// One drawn result given in advance: five distinct numbers 1-48 and two distinct symbol names.
struct ScriptedResult {
    std::vector<int> numbers;
    std::vector<std::string> bonus;
};
JSON_RECORD(ScriptedResult, numbers, bonus)

struct ServerConfig {
    std::vector<std::string> qualifiers;  // accepted invoke qualifiers
    GameRulesResponse rules;
    PlayerSettings players;
    ScratchSettings scratch;
    VipSettings vip;
    AppStoreSettings appStore;
    StatusSettings status;
    BannersControllerRecords::BannersConfigs banners;
    std::string info;  // the text of "ZOZInfo.csv"
    // Pictures served under ".../pictures/<name>" beside the shipped PlaceholderPicture: name
    // (letters, digits, ".", "-", "_"; ending ".png", ".jpg" or ".jpeg") to its bytes in Base64
    // with the URL alphabet.
    std::map<std::string, std::string> pictures;
    MessageSettings messages;
    std::string geoCountry;  // the geo lookup's answer (a loopback host has no location)
    LimitSettings limits;
    IdentitySettings identity;  // the identity pool that signs every invocation
    // For tests of the game's recovery: the first N calls of a function (by name) are refused.
    std::map<std::string, int> refuse;
    // For tests and scripts: a draw's next drawn occurrences take these results in order (by draw
    // id), then the random source.
    std::map<std::string, std::vector<ScriptedResult>> scriptedDraws;

    const DrawData* FindDraw(const std::string& id) const;
    bool HasCurrency(const std::string& name) const;
    Config StatusFor(const std::string& version) const;
};
JSON_RECORD(ServerConfig, qualifiers, rules, players, scratch, vip, appStore, status, banners, info, pictures, messages,
            geoCountry, limits, identity, refuse, scriptedDraws)

// "<region>:<uuid>" with a lowercase UUID (an identity-pool id or an identity id).
bool IsPoolId(const std::string& id);

// The shipped defaults, as built into the program.
const std::string& DefaultConfigText();
const std::string& DefaultInfoText();
// The shipped picture served as "pictures/placeholder.png".
inline constexpr const char* PlaceholderPicture = "placeholder.png";
const std::string& PlaceholderPictureBytes();
// A picture name the configuration may use.
bool IsPictureName(const std::string& name);

// The defaults with `overrideJson` (may be empty) merged over them: objects merge member by member,
// any other value replaces. Checks the result; false with a reason when it is unusable.
bool LoadConfig(const std::string& overrideJson, ServerConfig& out, std::string& error);

}  // namespace Server
