/*
 * Recognises a repeated write by its request id and hands back the stored reply. RequestKeyOf
 * builds the key that the other two functions take: FindAnswered looks for an earlier reply, and
 * RememberAnswered stores a new one and then prunes. The digest is what separates a true retry
 * from an id reused with other content.
 */
#include "server/detail/RequestLog.h"

#include "server/platform/PlatformStore.h"

namespace Server::detail {

namespace {

std::string textMember(const Value& v, const char* name) {
    auto it = v.find(name);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string playerOf(const Value& request) {
    // FBid wins over UID; a member that is missing, empty or not a string falls through to the
    // next source.
    for (const char* name : {"FBid", "UID"})
        if (auto p = textMember(request, name); !p.empty()) return p;
    auto events = request.find("events");
    if (events != request.end() && events->is_array() && !events->empty() && events->front().is_object())
        return textMember(events->front(), "UID");
    return {};
}

}  // namespace

std::optional<RequestKey> RequestKeyOf(std::string_view function, const Value& request) {
    if (!request.is_object()) return std::nullopt;
    auto it = request.find(RequestIdMember);
    if (it == request.end() || it->is_null()) return std::nullopt;
    // A null id counts as absent above, but an empty text or a number is refused.
    if (!it->is_string() || it->get<std::string>().empty()) Refuse("field 'requestId': a text is needed");
    RequestKey key;
    key.id = it->get<std::string>();
    CheckText(key.id, 64, RequestIdMember);
    key.player = playerOf(request);
    key.function = std::string(function);
    Value rest = request;
    rest.erase(RequestIdMember);
    key.digest = Platform::PlatformStore::Hash(rest.dump());
    return key;
}

std::optional<std::string> FindAnswered(Connection& db, const RequestKey& key) {
    auto q = db.Prepare("SELECT player, function, digest, reply FROM request_log WHERE request_id = ?");
    q->Bind(1, key.id);
    if (!q->Step()) return std::nullopt;
    // All three must match, so an id reused by another player or function never gets this reply.
    if (q->Text(0) != key.player || q->Text(1) != key.function || q->Text(2) != key.digest)
        Refuse("request id '" + key.id + "' was used for another request");
    return q->Text(3);
}

void RememberAnswered(Connection& db, const RequestKey& key, const std::string& reply, int64_t now) {
    {
        auto q = db.Prepare(
            "INSERT INTO request_log(request_id, player, function, digest, reply, at_ms) VALUES(?, ?, ?, ?, ?, ?)");
        q->Bind(1, key.id)
            .Bind(2, key.player)
            .Bind(3, key.function)
            .Bind(4, key.digest)
            .Bind(5, reply)
            .Bind(6, now)
            .Run();
    }
    {
        auto q = db.Prepare("DELETE FROM request_log WHERE at_ms < ?");
        q->Bind(1, now - RequestLogKeepMs).Run();
    }
    {
        // The offset skips the newest 200 rows, so the subquery yields the 201st newest, and it
        // and older ones go. With 200 rows or fewer it yields NULL, the comparison is not true and
        // nothing is deleted.
        auto q = db.Prepare("DELETE FROM request_log WHERE player = ?1 AND seq <= "
                            "(SELECT seq FROM request_log WHERE player = ?1 ORDER BY seq DESC LIMIT 1 OFFSET ?2)");
        q->Bind(1, key.player).Bind(2, RequestLogPerPlayer).Run();
    }
}

}  // namespace Server::detail
