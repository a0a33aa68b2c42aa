#pragma once
// Internal: what a server function works with, and the helpers every function shares.
#include "server/Config.h"
#include "server/Random.h"
#include "server/Store.h"

#include "wire/backend/AWSRecords.h"

#include "engine/Json.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Server::detail {

using Value = Engine::Json::Value;

// A refused request: answered as {"errorMessage": message}; the transaction is rolled back.
struct RequestError {
    std::string message;
};

// Thrown by a function running in a read transaction when it must write (a due draw); the call is
// run again in a write transaction.
struct NeedsWrite {};

struct Ctx {
    Connection& db;
    const ServerConfig& cfg;
    int64_t now;
    RandomSource& random;
    bool writable;
    // The identity the call runs under; null for the server's own calls, which act for anyone.
    const std::string* identity = nullptr;
    // A function whose reply depends only on one player's rows (players, entries, lines), the
    // occurrences of that player's entries and the time may call ReuseUntil: the reply is then
    // reused until that time (Unix ms) unless a write touching the player commits first.
    int64_t cacheUntil = 0;
    int64_t cachePlayer = 0;
    // The players a write transaction may have changed (every player looked up in it, every player
    // of a scored occurrence), or all of them.
    std::vector<int64_t> touched{};
    bool touchedAll = false;

    void RequireWrite() const {
        if (!writable) throw NeedsWrite{};
    }
    void ReuseUntil(int64_t until, int64_t playerId) {
        cacheUntil = until;
        cachePlayer = playerId;
    }
    void Touch(int64_t playerId) {
        if (writable) touched.push_back(playerId);
    }
    void TouchAll() { touchedAll = true; }
};

[[noreturn]] inline void Refuse(std::string message) { throw RequestError{std::move(message)}; }

template <class T>
std::string Reply(const T& record) {
    return Engine::Json::ToJson(record);
}
inline std::string EmptyReply() { return "{}"; }

// ---- request reading ----

namespace range {
template <class F>
bool fits(const Value& v, std::string& err, const std::string& path);

struct Visitor {
    const Value& obj;
    const std::string& base;
    std::string& err;
    template <class F>
    void operator()(const char* name, F&) {
        if (!err.empty()) return;
        auto it = obj.find(name);
        if (it != obj.end()) fits<F>(*it, err, base.empty() ? name : base + "." + name);
    }
};

template <class T>
struct IsVec : std::false_type {};
template <class T, class A>
struct IsVec<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOpt : std::false_type {};
template <class T>
struct IsOpt<std::optional<T>> : std::true_type {};

// Integers must fit their field: the JSON reader would otherwise narrow them silently.
template <class F>
bool fits(const Value& v, std::string& err, const std::string& path) {
    if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>) {
        bool ok = true;
        if (v.is_number_unsigned()) ok = v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<F>::max());
        else if (v.is_number_integer())
            ok = v.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<F>::min()) &&
                 v.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<F>::max());
        else if (v.is_number_float()) {
            // An integer written beyond 64 bits reads as a double, and a 64-bit limit is no double
            // (2^63 - 1 reads as 2^63, -2^63 - 1 as -2^63): a 64-bit field takes no double at its limits.
            const double d = v.get<double>();
            if constexpr (sizeof(F) < 8)
                ok = d >= static_cast<double>(std::numeric_limits<F>::min()) &&
                     d <= static_cast<double>(std::numeric_limits<F>::max());
            else ok = std::is_signed_v<F> ? d > -0x1p63 && d < 0x1p63 : d >= 0 && d < 0x1p64;
        }
        if (!ok) err = "field '" + path + "': number out of range";
        return ok;
    } else if constexpr (IsVec<F>::value) {
        if (!v.is_array()) return true;
        for (size_t i = 0; i < v.size(); ++i)
            if (!fits<typename F::value_type>(v[i], err, path + "[" + std::to_string(i) + "]")) return false;
        return true;
    } else if constexpr (IsOpt<F>::value) {
        return v.is_null() || fits<typename F::value_type>(v, err, path);
    } else if constexpr (Engine::Json::detail::Record<F>) {
        if (!v.is_object()) return true;
        F probe{};
        Visitor vis{v, path, err};
        RecordVisit(probe, vis);
        return err.empty();
    } else {
        return true;
    }
}
}  // namespace range

// Reads a request record: the payload must be a JSON object with members of the right types, integers
// within their field's range and every `required` member present and not null.
template <class T>
T ReadRequest(const Value& payload, std::initializer_list<const char*> required) {
    if (!payload.is_object()) Refuse("the request must be a JSON object");
    for (const char* name : required) {
        auto it = payload.find(name);
        if (it == payload.end() || it->is_null()) Refuse(std::string("missing field '") + name + "'");
    }
    T out{};
    std::string err;
    if (!Engine::Json::FromValue(payload, out, &err)) Refuse(err);
    if (!range::fits<T>(payload, err, "")) Refuse(err);
    return out;
}

// A text of at most `maxLength` bytes without control characters; `what` names it in the error.
void CheckText(const std::string& text, size_t maxLength, const char* what);
// A text the player gave (a name, an e-mail, free text): CheckText, and never the marker by which the
// game tells an error reply ("errorMessage"), since the backend may echo it.
void CheckPlayerText(const std::string& text, size_t maxLength, const char* what);
// A stored player text fit to echo: false for one holding that marker (stored before it was refused).
bool Echoable(const std::string& text);
// A player id: not blank, at most 128 bytes, no control characters.
void CheckPlayerId(const std::string& uid, const char* what = "FBid");
// A player id the calling identity may act for: the one bound to it, one not bound yet (bound to it
// now) or the provider user of one of its logins (bound over to it). Refuses any other.
void ActFor(Ctx& c, const std::string& uid, const char* what = "FBid");
// Refuses to hand a stored reply for `uid` to an identity that may not act for it (binds nothing).
void CheckMayAnswerFor(Ctx& c, const std::string& uid);
// A guest's account moving to a social id (both checked player ids): the guest id must be the caller's (or not bound yet) and
// the social id one it may act for; afterwards the social id is bound to the caller and the guest
// id to nobody.
void ActForMerge(Ctx& c, const std::string& socialId, const std::string& guestId);
// An e-mail address of the usual form (local@domain, at most 254 bytes).
bool LooksLikeEmail(const std::string& email);
// How the server log names a player: a short hash of the id, never the id itself.
std::string LogId(const std::string& uid);

// ---- players and tokens ----

struct Player {
    int64_t id = 0;
    std::string uid;
    std::string name;
    std::string profilePic;
    std::string currency;
    std::optional<std::string> country;
    int64_t tokens = 0;
    int64_t vipUntilMs = 0;
    bool vipSignUpGranted = false;
    int64_t vipBonusDay = -1;
    int64_t noAdsStartMs = 0;
};

// In a write transaction the player found counts as touched.
std::optional<Player> FindPlayer(Ctx& c, const std::string& uid);
Player RequirePlayer(Ctx& c, const std::string& uid);  // refuses "unknown player"

// Adds `delta` tokens (negative: a charge, refused when the balance is short); the balance never
// exceeds the 32-bit range of the wire. Returns the new balance.
int64_t ChangeTokens(Ctx& c, const Player& p, int64_t delta, const char* reason);

// The currency cash is paid in: the player's, else the first of the rules.
std::string CashCurrency(const ServerConfig& cfg, const std::string& playerCurrency);

inline constexpr int64_t DayMs = 86'400'000;
inline constexpr int64_t HourMs = 3'600'000;
inline int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace Server::detail
