/*
 * Prunes old signatures, then inserts the new one and lets the change count tell a first sighting
 * from a copy.
 */
#include "server/detail/Replays.h"

namespace Server::detail {

void RememberSignature(Connection& db, const std::string& signature, int64_t untilMs, int64_t now) {
    {
        auto q = db.Prepare("DELETE FROM seen_signatures WHERE until_ms < ?");
        q->Bind(1, now - kSeenSlackMs).Run();
    }
    auto q = db.Prepare("INSERT INTO seen_signatures(signature, until_ms) VALUES(?, ?) ON CONFLICT DO NOTHING");
    q->Bind(1, signature).Bind(2, untilMs).Run();
    // On a conflict the insert changes no row, so zero means a copy.
    if (db.Changes() == 0) throw Replayed{};
}

}  // namespace Server::detail
