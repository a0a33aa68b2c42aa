#pragma once
// Internal: signed writes seen, by signature, while a copy of them could still be accepted. An
// applied write's signature is stored (table `seen_signatures`) in the write's own savepoint, so it
// is remembered exactly when the write is, also across a restart; a refused write commits nothing,
// so its signature is kept in memory only. Either way a copy is refused as a replayed request.
#include "server/Store.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

namespace Server::detail {

// Thrown inside a write whose signature was seen already.
struct Replayed {};

inline constexpr const char* ReplayedMessage =
    "Replayed request: a request with this signature was received already; sign each request anew.";

// Stores `signature` until `untilMs` (the last moment a copy could be accepted); throws Replayed
// when it is stored already. Forgets signatures whose time ended `kSeenSlackMs` before `now`: a copy
// accepted in time may still wait in the write queue that long.
void RememberSignature(Connection& db, const std::string& signature, int64_t untilMs, int64_t now);
inline constexpr int64_t kSeenSlackMs = 5 * 60 * 1000;

// Signatures of signed writes that were refused, while a copy could be accepted. Not thread-safe.
class RefusedSignatures {
public:
    void Expire(int64_t now) {
        while (!order.empty() && order.front().first < now) {
            keys.erase(order.front().second);
            order.pop_front();
        }
    }
    bool Contains(const std::string& key) const { return keys.count(key) != 0; }
    void Put(const std::string& key, int64_t until) {
        if (keys.insert(key).second) order.emplace_back(until, key);  // about in time order
    }

private:
    std::unordered_set<std::string> keys;
    std::deque<std::pair<int64_t, std::string>> order;  // (until, key), oldest first
};

}  // namespace Server::detail
