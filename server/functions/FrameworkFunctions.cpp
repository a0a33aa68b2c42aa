// The shared services: the event log and the message service.
#include <algorithm>

#include "wire/backend/AWSRecords.h"
#include "wire/backend/MessageRecords.h"
#include "server/detail/Functions.h"

namespace Server::detail {

namespace {

std::string RecordEventBatch(Ctx& c, const Value& req) {
    auto r = ReadRequest<AWSRecords::EventDataBatch>(req, {"events"});
    if (static_cast<int>(r.events.size()) > c.cfg.limits.eventsPerBatch)
        Refuse("a batch holds at most " + std::to_string(c.cfg.limits.eventsPerBatch) + " events");
    for (const auto& e : r.events) {
        CheckText(e.UID, 128, "events.UID");
        CheckText(e.eventDescription, 256, "events.eventDescription");
    }
    c.RequireWrite();
    for (const auto& e : r.events) {
        auto q = c.db.Prepare("INSERT INTO events(received_ms, uid, name, body) VALUES(?, ?, ?, ?)");
        q->Bind(1, c.now).Bind(2, e.UID).Bind(3, e.eventDescription).Bind(4, Engine::Json::ToJson(e)).Run();
    }
    return EmptyReply();
}

// One function for two requests: a fetch {gameName, UID}, or a seen report that adds lastSeenMessageID.
std::string Messages(Ctx& c, const Value& req) {
    auto r = ReadRequest<Halvo::MessageSeenPayload>(req, {"gameName", "UID"});
    ActFor(c, r.UID, "UID");
    if (r.gameName != c.cfg.messages.gameName) Refuse("unknown game '" + r.gameName.substr(0, 64) + "'");
    if (req.contains("lastSeenMessageID") && !req["lastSeenMessageID"].is_null()) {
        if (r.lastSeenMessageID < 0) Refuse("field 'lastSeenMessageID': must not be negative");
        c.RequireWrite();
        auto q = c.db.Prepare(
            "INSERT INTO message_seen(game, uid, last_seen) VALUES(?, ?, ?) ON CONFLICT(game, uid) "
            "DO UPDATE SET last_seen = max(last_seen, excluded.last_seen)");
        q->Bind(1, r.gameName).Bind(2, r.UID).Bind(3, r.lastSeenMessageID).Run();
        return EmptyReply();
    }
    Halvo::UserMessage out;
    {
        auto q = c.db.Prepare("SELECT last_seen FROM message_seen WHERE game = ? AND uid = ?");
        q->Bind(1, r.gameName).Bind(2, r.UID);
        if (q->Step()) out.lastSeenMessageId = static_cast<int32_t>(q->Int(0));
    }
    out.global = c.cfg.messages.global;
    return Reply(out);
}

}  // namespace

void AddFrameworkFunctions(std::vector<FunctionDef>& out) {
    out.insert(out.end(), {
                              {"Framework-RecordEventBatch", RecordEventBatch, true},
                              {"Framework-Messages", Messages, false},
                          });
}

}  // namespace Server::detail
