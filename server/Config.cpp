/*
 * Builds a ServerConfig from the JSON compiled into the program and an optional override, and
 * answers small lookups on it. LoadConfig parses the defaults, merges the override over them,
 * converts the result to the record and validates it, and hands it to the caller only when each of
 * those steps succeeds. Validation sees the merged result, so an override is judged together with
 * the defaults it leaves in place. The lookups only read the loaded record.
 */
#include "server/Config.h"

#include "sdk/common/Crypto.h"

#include "wire/draws/BonusType.h"
#include "wire/draws/LineRules.h"
#include "wire/draws/PrizeTable.h"

#include <algorithm>
#include <cctype>
#include <set>

// Generated from server/defaults/ at build time.
namespace Server::Embedded {
extern const char ConfigJson[];
extern const unsigned long ConfigJsonSize;
extern const char InfoText[];
extern const unsigned long InfoTextSize;
extern const char PlaceholderPicture[];
extern const unsigned long PlaceholderPictureSize;
}  // namespace Server::Embedded

namespace Server {

// The string is built once, on the first call, so the returned reference stays valid until static
// objects are destroyed at exit.
const std::string& DefaultConfigText() {
    static const std::string text(Embedded::ConfigJson, Embedded::ConfigJsonSize);
    return text;
}

const std::string& DefaultInfoText() {
    static const std::string text(Embedded::InfoText, Embedded::InfoTextSize);
    return text;
}

// Built from pointer and length, because picture bytes may contain zeros, at which a C string
// would end.
const std::string& PlaceholderPictureBytes() {
    static const std::string bytes(Embedded::PlaceholderPicture, Embedded::PlaceholderPictureSize);
    return bytes;
}

// Admits no slash or backslash, so a name cannot span path segments, and no leading dot, which
// rules out a bare ".png". The endings are case-sensitive: "a.png" passes and "a.PNG" does not.
bool IsPictureName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    // The cast matters: std::isalnum is undefined for negative values, which a plain char above
    // 127 can have.
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '_')) return false;
    return name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".jpeg");
}

// The pointer refers into rules.draws, so it is valid only while this config lives and that vector
// is unchanged. Null means an unknown id.
const DrawData* ServerConfig::FindDraw(const std::string& id) const {
    for (const auto& d : rules.draws)
        if (d.id == id) return &d;
    return nullptr;
}

bool ServerConfig::HasCurrency(const std::string& name) const {
    return std::any_of(rules.currencies.begin(), rules.currencies.end(),
                       [&](const Currency& c) { return c.name == name; });
}

Config ServerConfig::StatusFor(const std::string& version) const {
    auto it = status.versions.find(version);
    return it != status.versions.end() ? it->second : status.status;
}

namespace {

// Recurses only where both sides are objects. Over {"a":{"x":1,"y":2}}, the override {"a":{"y":3}}
// gives {"a":{"x":1,"y":3}}. Arrays are replaced whole, so an override that changes one element
// must repeat the others.
void mergeInto(Engine::Json::Value& base, const Engine::Json::Value& over) {
    if (base.is_object() && over.is_object()) {
        for (auto it = over.begin(); it != over.end(); ++it) {
            if (base.contains(it.key())) mergeInto(base[it.key()], it.value());
            else base[it.key()] = it.value();
        }
    } else {
        base = over;
    }
}

// Keeps the first failure only. The caller goes on after a failed check, and the condition is
// evaluated before the call, so each condition must itself guard against empty or short input.
bool check(bool ok, const std::string& what, std::string& error) {
    if (!ok && error.empty()) error = what;
    return ok;
}

// True for an empty vector, so callers that need values test for that separately.
bool allAtLeast(const std::vector<int>& v, int lo) {
    return std::all_of(v.begin(), v.end(), [lo](int x) { return x >= lo; });
}

bool validate(const ServerConfig& c, std::string& e) {
    const auto& r = c.rules;
    check(!c.qualifiers.empty(), "qualifiers: at least one is needed", e);
    check(!r.draws.empty(), "rules.draws: at least one draw is needed", e);
    std::set<std::string> ids;
    for (const auto& d : r.draws) {
        check(!d.id.empty() && ids.insert(d.id).second, "rules.draws: ids must be non-empty and unique", e);
        // The set does two jobs: a size equal to the vector's proves the hours distinct, and its
        // sorted ends are the lowest and highest hour. Times 6, 18, 18 leave two entries against
        // three and are refused.
        std::set<int> hours(d.times.begin(), d.times.end());
        check(!d.times.empty() && hours.size() == d.times.size() && *hours.begin() >= 0 && *hours.rbegin() <= 23,
              "rules.draws[" + d.id + "].times: distinct UTC hours 0-23 are needed", e);
        check(d.jackpot >= 0, "rules.draws[" + d.id + "].jackpot: must not be negative", e);
    }
    check(!r.currencies.empty(), "rules.currencies: at least one is needed", e);
    std::set<std::string> names;
    for (const auto& cur : r.currencies)
        check(!cur.name.empty() && names.insert(cur.name).second, "rules.currencies: names must be unique", e);
    check(static_cast<int>(r.prizeAmounts.size()) == PrizeTable::EntryCount && allAtLeast(r.prizeAmounts, 0),
          "rules.prizeAmounts: 15 amounts of 0 or more are needed", e);
    check(c.players.startingSlots >= 1 && r.maxLines >= c.players.startingSlots && r.maxLines <= 1000,
          "rules.maxLines and players.startingSlots: 1 <= startingSlots <= maxLines <= 1000", e);
    check(r.buyLinesCost >= 0 && r.adRules.linesToAdd >= 0 && r.adRulesAfterThreshold.linesToAdd >= 0,
          "rules: buyLinesCost and linesToAdd must not be negative", e);
    check(!r.multipliers.empty() && allAtLeast(r.multipliers, 1), "rules.multipliers: values of 1 or more", e);
    const auto& b = r.bonusScratch;
    check(b.maxCards >= 0 && b.maxCards <= 100 && b.buyCardsCost >= 0 && b.cardsBetweenRV >= 1,
          "rules.bonusScratch: maxCards 0-100, buyCardsCost >= 0, cardsBetweenRV >= 1", e);
    check(c.players.startingTokens >= 0, "players.startingTokens: must not be negative", e);
    const auto& s = c.scratch;
    check(s.refreshHour >= 0 && s.refreshHour <= 23, "scratch.refreshHour: 0-23", e);
    check(s.winChance >= 0 && s.winChance <= 1, "scratch.winChance: 0-1", e);
    check(!s.prizes.empty() && allAtLeast(s.prizes, 1) && s.prizeWeights.size() == s.prizes.size() &&
              allAtLeast(s.prizeWeights, 1),
          "scratch.prizes and prizeWeights: positive, of the same length", e);
    check(!s.tokenPrizes.empty() && allAtLeast(s.tokenPrizes, 0), "scratch.tokenPrizes: values of 0 or more", e);
    check(c.vip.signUpBonus >= 0 && c.vip.dailyBonus >= 0 && c.vip.validDays >= 1 && c.vip.noAdsDays >= 1,
          "vip: bonuses >= 0, validDays and noAdsDays >= 1", e);
    const auto& store = c.appStore;
    check(!store.receiptKey.empty() && !store.vipProduct.empty() && !store.noAdsProduct.empty() &&
              store.vipProduct != store.noAdsProduct,
          "appStore: a receiptKey and two different product ids are needed", e);
    check(IsPoolId(c.identity.poolId), "identity.poolId: a region, a colon and a lowercase UUID are needed", e);
    for (const auto& [name, provider] : c.identity.providers)
        check(!name.empty() && !provider.tokenKey.empty(), "identity.providers: a name and a tokenKey each", e);
    const auto& q = c.limits.eventQuota;
    check(c.limits.historyDraws >= 1 && c.limits.winners >= 1 && c.limits.eventsPerBatch >= 1 && q.windowSeconds >= 1 &&
              q.events >= 1 && q.bytes >= 1,
          "limits: every limit must be at least 1", e);
    check(c.limits.replyCacheBytes >= 0, "limits.replyCacheBytes: must not be negative", e);
    for (const auto& [name, bytes] : c.pictures) {
        std::string decoded;
        // The decoding here only proves that the bytes can be decoded; the result is dropped and
        // the config keeps the encoded text. The name in the message is cut to 64 characters
        // because a refused name may be of any length.
        check(IsPictureName(name) && name != PlaceholderPicture && Sdk::Crypto::Base64UrlDecode(bytes, decoded),
              "pictures[" + name.substr(0, 64) + "]: a picture name and its bytes in URL Base64 are needed", e);
    }
    for (const auto& [function, times] : c.refuse)
        check(times >= 0, "refuse[" + function + "]: a count of 0 or more", e);
    for (const auto& [draw, results] : c.scriptedDraws) {
        check(c.FindDraw(draw) != nullptr, "scriptedDraws[" + draw + "]: no such draw", e);
        for (const auto& r : results) {
            // Both sizes are compared below: 7, 7, 9, 20, 31 has five entries but a set of four.
            // They come first in the condition, so that the set's ends are read only when it is
            // not empty.
            std::set<int> n(r.numbers.begin(), r.numbers.end());
            check(r.numbers.size() == LineRules::Numbers && n.size() == LineRules::Numbers &&
                      LineRules::IsNumber(*n.begin()) && LineRules::IsNumber(*n.rbegin()),
                  "scriptedDraws[" + draw + "]: five distinct numbers 1-48 are needed", e);
            check(r.bonus.size() == LineRules::Symbols && r.bonus[0] != r.bonus[1] &&
                      std::all_of(r.bonus.begin(), r.bonus.end(),
                                  [](const std::string& s) { return BonusTypes::TryParse(s).has_value(); }),
                  "scriptedDraws[" + draw + "]: two distinct known symbols are needed", e);
        }
    }
    // The verdict is the error text itself, so the caller must pass in an empty string.
    return e.empty();
}

}  // namespace

bool IsPoolId(const std::string& id) {
    auto colon = id.find(':');
    // For "eu-west-2:" the colon is at 9, so the whole id must be 46 characters long. A second
    // colon lands in the UUID part and is refused there.
    if (colon == std::string::npos || colon == 0 || id.size() - colon - 1 != 36) return false;
    // A region's system name: lowercase letters, digits and dashes, such as "eu-west-2".
    for (size_t i = 0; i < colon; ++i) {
        char c = id[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    // k counts from the character after the colon; the dashes at 8, 13, 18 and 23 give the UUID
    // groups of 8-4-4-4-12.
    for (size_t i = colon + 1, k = 0; i < id.size(); ++i, ++k) {
        char c = id[i];
        bool dash = k == 8 || k == 13 || k == 18 || k == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool LoadConfig(const std::string& overrideJson, ServerConfig& out, std::string& error) {
    Engine::Json::Value merged;
    if (!Engine::Json::Parse(DefaultConfigText(), merged, &error) || !merged.is_object()) {
        error = "shipped defaults: " + error;
        return false;
    }
    // Filled in before the merge, so that an override's own "info" still wins.
    if (!merged.contains("info")) merged["info"] = DefaultInfoText();
    if (!overrideJson.empty()) {
        Engine::Json::Value over;
        std::string why;
        if (!Engine::Json::Parse(overrideJson, over, &why) || !over.is_object()) {
            error = "configuration: " + (why.empty() ? std::string("expected a JSON object") : why);
            return false;
        }
        mergeInto(merged, over);
    }
    ServerConfig c;
    if (!Engine::Json::FromValue(merged, c, &error)) {
        error = "configuration: " + error;
        return false;
    }
    // Text left in the caller's string would make validate report a failure.
    error.clear();
    if (!validate(c, error)) {
        error = "configuration: " + error;
        return false;
    }
    // Reached only after validation, so on failure the caller's config keeps its old content.
    out = std::move(c);
    return true;
}

}  // namespace Server
