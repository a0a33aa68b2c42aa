// The shared services: the event log and the message service.
#include "server/detail/Functions.h"

#include "wire/backend/AWSRecords.h"
#include "wire/backend/MessageRecords.h"

#include "engine/Debug.h"

#include <algorithm>
#include <map>

namespace Server::detail {

namespace {

// The events and stored bytes a quota holder has recorded in its current window.
struct QuotaUse {
    // Used for two sums that are later added together: what one batch brings and what the stored
    // window already holds.
    int64_t events = 0;
    int64_t bytes = 0;
};

// Charges a batch to its players' quotas (a registered player's own, else the one of unregistered
// ids, keyed ""); refuses the whole batch, and logs it as refused, when any quota would overflow.
void ChargeEventQuota(Ctx& c, const std::vector<AWSRecords::EventInfo>& events,
                      const std::vector<std::string>& bodies) {
    // bodies must run parallel to events: bodies[i] is the stored text of events[i], and its size
    // is what gets charged.
    const auto& quota = c.cfg.limits.eventQuota;
    std::map<std::string, QuotaUse> batch;
    // Remembers the answer for each id, so a batch with many events of one player asks the
    // database once.
    std::map<std::string, bool> registered;
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string& uid = events[i].UID;
        auto known = registered.find(uid);
        if (known == registered.end()) {
            auto q = c.db.Prepare("SELECT 1 FROM players WHERE uid = ?");
            q->Bind(1, uid);
            known = registered.emplace(uid, q->Step()).first;
        }
        // Ids without a player row share one allowance. A registered p with one event and unknown
        // x and y with one each give batch entries p = 1 and "" = 2, so inventing new ids brings
        // no new allowance.
        QuotaUse& use = batch[known->second ? uid : std::string()];
        ++use.events;
        use.bytes += static_cast<int64_t>(bodies[i].size());
    }
    // Widened before multiplying: a window of 30 days is 2,592,000,000 ms, more than a 32-bit int
    // holds.
    const int64_t windowMs = static_cast<int64_t>(quota.windowSeconds) * 1000;
    // Holders are checked and written one after another. When a later one is over its quota,
    // earlier rows have been written already, so refusing the whole batch rests on those writes
    // being undone with the request.
    for (const auto& [holder, add] : batch) {
        // Starts as a fresh window with nothing used, replaced below if a stored one still runs. A
        // 60 s window begun at 1000 covers up to 60999; at 61000 a new one starts.
        int64_t start = c.now;
        QuotaUse used;
        {
            auto q = c.db.Prepare("SELECT window_ms, events, bytes FROM event_quota WHERE uid = ?");
            q->Bind(1, holder);
            // A window that has ended, or lies ahead of a clock set back, starts again now.
            if (q->Step() && q->Int(0) <= c.now && c.now < q->Int(0) + windowMs) {
                start = q->Int(0);
                used = {q->Int(1), q->Int(2)};
            }
        }
        // Reaching the quota exactly is allowed: with 100 events permitted and 90 used, 10 more
        // pass and 11 are refused.
        if (used.events + add.events > quota.events || used.bytes + add.bytes > quota.bytes) {
            const std::string whose = holder.empty() ? std::string("unregistered ids") : "player " + LogId(holder);
            const std::string bound =
                std::to_string(quota.events) + " events and " + std::to_string(quota.bytes) + " bytes";
            const std::string window = std::to_string(quota.windowSeconds) + " s";
            Engine::Debug::LogWarning("[SERVER] Framework-RecordEventBatch: refused " + std::to_string(events.size()) +
                                      " events of " + whose + ": over the quota of " + bound + " in " + window);
            Refuse("event quota exceeded: at most " + bound + " a player in " + window);
        }
        // Writes the new totals, not increments, since the stored use is already in the sum.
        // Keeping the old start means the window does not move forward with each batch.
        auto q = c.db.Prepare(
            "INSERT INTO event_quota(uid, window_ms, events, bytes) VALUES(?, ?, ?, ?) ON CONFLICT(uid) "
            "DO UPDATE SET window_ms = excluded.window_ms, events = excluded.events, bytes = excluded.bytes");
        q->Bind(1, holder).Bind(2, start).Bind(3, used.events + add.events).Bind(4, used.bytes + add.bytes).Run();
    }
}

// Takes a batch that may hold events of several players. All checks and the quota come before the
// first insert. An empty batch charges and stores nothing.
std::string RecordEventBatch(Ctx& c, const Value& req) {
    auto r = ReadRequest<AWSRecords::EventDataBatch>(req, {"events"});
    if (static_cast<int>(r.events.size()) > c.cfg.limits.eventsPerBatch)
        Refuse("a batch holds at most " + std::to_string(c.cfg.limits.eventsPerBatch) + " events");
    for (const auto& e : r.events) {
        CheckText(e.UID, 128, "events.UID");
        CheckText(e.eventDescription, 256, "events.eventDescription");
    }
    c.RequireWrite();
    // Each event is written as JSON once, and that text is both measured and stored, so the bytes
    // charged are the bytes kept, whatever spacing the request used.
    std::vector<std::string> bodies;
    bodies.reserve(r.events.size());
    for (const auto& e : r.events) bodies.push_back(Engine::Json::ToJson(e));
    ChargeEventQuota(c, r.events, bodies);
    for (size_t i = 0; i < r.events.size(); ++i) {
        const auto& e = r.events[i];
        auto q = c.db.Prepare("INSERT INTO events(received_ms, uid, name, body) VALUES(?, ?, ?, ?)");
        q->Bind(1, c.now).Bind(2, e.UID).Bind(3, e.eventDescription).Bind(4, bodies[i]).Run();
    }
    return EmptyReply();
}

// One function for two requests: a fetch {gameName, UID}, or a seen report that adds lastSeenMessageID.
std::string Messages(Ctx& c, const Value& req) {
    auto r = ReadRequest<Halvo::MessageSeenPayload>(req, {"gameName", "UID"});
    ActFor(c, r.UID, "UID");
    if (r.gameName != c.cfg.messages.gameName) Refuse("unknown game '" + r.gameName.substr(0, 64) + "'");
    // Looks at the raw request because the parsed record cannot tell a missing id from a real 0.
    // An explicit null counts as missing and makes the request a fetch.
    if (req.contains("lastSeenMessageID") && !req["lastSeenMessageID"].is_null()) {
        if (r.lastSeenMessageID < 0) Refuse("field 'lastSeenMessageID': must not be negative");
        c.RequireWrite();
        // The mark only moves forward: with 8 stored, a late report of 5 leaves 8.
        auto q = c.db.Prepare("INSERT INTO message_seen(game, uid, last_seen) VALUES(?, ?, ?) ON CONFLICT(game, uid) "
                              "DO UPDATE SET last_seen = max(last_seen, excluded.last_seen)");
        q->Bind(1, r.gameName).Bind(2, r.UID).Bind(3, r.lastSeenMessageID).Run();
        return EmptyReply();
    }
    Halvo::UserMessage out;
    {
        // A player who has reported nothing has no row, and the reply then keeps the record's
        // default.
        auto q = c.db.Prepare("SELECT last_seen FROM message_seen WHERE game = ? AND uid = ?");
        q->Bind(1, r.gameName).Bind(2, r.UID);
        if (q->Step()) out.lastSeenMessageId = static_cast<int32_t>(q->Int(0));
    }
    // The configured messages are sent whole, whatever the player has seen; nothing is filtered
    // here.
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
