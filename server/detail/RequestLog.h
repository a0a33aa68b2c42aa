#pragma once
// Internal: the replies of recent writes by request id. A write whose request carries a "requestId"
// is remembered with its reply in the write's own transaction; the same request sent again (a retry
// after a lost reply) answers that reply and applies nothing twice. Entries are kept for a day and
// for the latest writes of each player.
#include "server/detail/Context.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Server::detail {

struct RequestKey {
    std::string id;
    std::string player;  // the request's FBid or UID (an event batch: its first event's)
    std::string function;
    std::string digest;  // of the request without its id
};

inline constexpr const char* RequestIdMember = "requestId";
inline constexpr int64_t RequestLogKeepMs = 86'400'000;
inline constexpr int RequestLogPerPlayer = 200;

// The key of a request that carries an id; none without one. Refuses an id that is not a short text.
std::optional<RequestKey> RequestKeyOf(std::string_view function, const Value& request);
// The reply stored for this request, if it was answered before. Refuses an id used for another request.
std::optional<std::string> FindAnswered(Connection& db, const RequestKey& key);
// Stores the reply and forgets entries past the retention.
void RememberAnswered(Connection& db, const RequestKey& key, const std::string& reply, int64_t now);

}  // namespace Server::detail
