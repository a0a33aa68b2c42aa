// Who may act for whom: a player id is bound to one identity.
#include "server/detail/Context.h"

namespace Server::detail {

namespace {

constexpr const char* kOtherIdentity = "the player id belongs to another identity";

std::optional<std::string> boundIdentity(Ctx& c, const std::string& uid) {
    auto q = c.db.Prepare("SELECT identity_id FROM player_bindings WHERE uid = ?");
    q->Bind(1, uid);
    if (!q->Step()) return std::nullopt;
    return q->Text(0);
}

// Needs a non-null c.identity, as do the two functions below.
bool holdsLoginOf(Ctx& c, const std::string& uid) {
    auto q = c.db.Prepare("SELECT 1 FROM identity_logins WHERE identity_id = ? AND user_id = ? LIMIT 1");
    q->Bind(1, *c.identity).Bind(2, uid);
    return q->Step();
}

// In a read transaction this throws NeedsWrite, and the call runs again in a write one.
void bind(Ctx& c, const std::string& uid) {
    c.RequireWrite();
    auto q = c.db.Prepare("INSERT OR REPLACE INTO player_bindings(uid, identity_id, bound_ms) VALUES(?, ?, ?)");
    q->Bind(1, uid).Bind(2, *c.identity).Bind(3, c.now).Run();
}

// True when the caller may act for `uid`; binds it when that needs a change.
bool mayActFor(Ctx& c, const std::string& uid) {
    auto bound = boundIdentity(c, uid);
    // Tested first so that the usual call, for an id already bound to the caller, writes nothing
    // and can stay in a read transaction.
    if (bound && *bound == *c.identity) return true;
    // With the id bound to A, caller B is refused unless one of B's logins has this uid as its
    // user_id; then the id moves from A to B.
    if (bound && !holdsLoginOf(c, uid)) return false;
    bind(c, uid);
    return true;
}

}  // namespace

void ActFor(Ctx& c, const std::string& uid, const char* what) {
    CheckPlayerId(uid, what);
    if (c.identity && !mayActFor(c, uid)) Refuse(kOtherIdentity);
}

void CheckMayAnswerFor(Ctx& c, const std::string& uid) {
    // An id bound to nobody passes too, and stays unbound.
    if (!c.identity || uid.empty()) return;
    auto bound = boundIdentity(c, uid);
    if (bound && *bound != *c.identity && !holdsLoginOf(c, uid)) Refuse(kOtherIdentity);
}

void ActForMerge(Ctx& c, const std::string& socialId, const std::string& guestId) {
    if (!c.identity) return;
    auto guest = boundIdentity(c, guestId);
    // Stricter than mayActFor: holding a login does not help with a guest id bound to someone
    // else.
    if (guest && *guest != *c.identity) Refuse("the guest id belongs to another identity");
    if (!mayActFor(c, socialId)) Refuse(kOtherIdentity);
    // mayActFor asks for no write when the social id is already the caller's, so the delete has to
    // ask itself.
    c.RequireWrite();
    auto q = c.db.Prepare("DELETE FROM player_bindings WHERE uid = ?");
    q->Bind(1, guestId).Run();
}

}  // namespace Server::detail
