/*
 * Turns provider tokens into identities and identities into temporary access keys, and looks those
 * keys up again. GetId and GetCredentialsForIdentity first check the tokens without touching the
 * store, then do their reads and writes in one write transaction, in which refusals are decided
 * before the first write. Keys go into an in-memory map after the transaction has succeeded, and
 * Find falls back from that map to the credentials table.
 */
#include "server/identity/IdentityPool.h"

#include "server/Store.h"

#include "sdk/common/Crypto.h"
#include "sdk/social/SocialTokens.h"

#include "engine/Format.h"
#include "engine/Random.h"

#include <set>

namespace Server {

namespace {

constexpr size_t kMaxLogins = 10;
constexpr size_t kMaxTokenBytes = 4096;

IdentityError notFound(const std::string& what) { return {"ResourceNotFoundException", what + " not found."}; }
IdentityError invalid(const std::string& message) { return {"InvalidParameterException", message}; }

// An access key id of the usual form: "ASIA" and 16 letters and digits.
std::string newAccessKeyId() {
    // The alphabet has 32 characters, so the low five bits of a random byte pick one evenly: 27 &
    // 31 = 27 gives '3', and 255 & 31 = 31 gives '7'. The id is 4 + 16 = 20 characters long, the
    // length Find insists on.
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    auto raw = Engine::CryptoRandom::Bytes(16);
    std::string id = "ASIA";
    for (unsigned char b : raw) id += alphabet[b & 31];
    return id;
}

// One write transaction of the backend's writes; undone when `body` throws.
template <class F>
auto writeTransaction(const StoreWrite& write, F&& body) {
    // The optional lets the result type go without a default constructor. A body that runs again
    // overwrites the earlier result, so the last run counts. When `write` throws, the dereference
    // below is not reached.
    std::optional<decltype(body(std::declval<Connection&>()))> result;
    write([&](Connection& db) { result = body(db); });
    return std::move(*result);
}

// The pool is part of the condition, so an identity of another pool in the same store counts as
// not existing.
bool identityExists(Connection& db, const std::string& poolId, const std::string& id) {
    auto q = db.Prepare("SELECT 1 FROM identities WHERE id = ? AND pool_id = ?");
    q->Bind(1, id).Bind(2, poolId);
    return q->Step();
}

std::string newIdentity(Connection& db, const IdentitySettings& s, int64_t now) {
    std::string id = s.Region() + ":" + Engine::Format::NewGuid();
    auto q = db.Prepare("INSERT INTO identities(id, pool_id, created_ms) VALUES(?, ?, ?)");
    q->Bind(1, id).Bind(2, s.poolId).Bind(3, now).Run();
    return id;
}

// An empty string means that the login is not linked yet; the callers test for that.
std::string linkedIdentity(Connection& db, const std::string& provider, const std::string& user) {
    auto q = db.Prepare("SELECT identity_id FROM identity_logins WHERE provider = ? AND user_id = ?");
    q->Bind(1, provider).Bind(2, user);
    return q->Step() ? q->Text(0) : std::string();
}

void link(Connection& db, const std::string& provider, const std::string& user, const std::string& identity,
          int64_t now) {
    // OR IGNORE skips a row that would break a uniqueness constraint, so callers can pass logins
    // that are already linked without sorting them out first.
    auto q = db.Prepare(
        "INSERT OR IGNORE INTO identity_logins(provider, user_id, identity_id, linked_ms) VALUES(?, ?, ?, ?)");
    q->Bind(1, provider).Bind(2, user).Bind(3, identity).Bind(4, now).Run();
}

}  // namespace

// The store is held by reference and must outlive the pool. The clock has to count milliseconds,
// since CredentialLifetimeMs is added to its value.
IdentityPool::IdentityPool(Store& s, StoreWrite w, IdentitySettings st, std::function<int64_t()> c)
    : store(s), write(std::move(w)), settings(std::move(st)), clock(std::move(c)) {}

// Fills `out` with one provider user per login and stops at the first login that fails, with
// `error` set. Empty logins pass and leave `out` empty, which is how unauthenticated callers get
// through.
bool IdentityPool::verify(const Logins& logins, std::vector<Verified>& out, IdentityError& error) const {
    if (logins.size() > kMaxLogins) {
        error = invalid("Too many logins: at most " + std::to_string(kMaxLogins));
        return false;
    }
    for (const auto& [provider, token] : logins) {
        auto p = settings.providers.find(provider);
        if (p == settings.providers.end()) {
            // The name comes from the caller, so the message carries at most 64 characters of it.
            error = invalid("The provider '" + provider.substr(0, 64) + "' is not configured for this identity pool.");
            return false;
        }
        // An oversized token is not parsed at all and ends in the same refusal as an invalid one.
        auto user =
            token.size() <= kMaxTokenBytes ? Sdk::Social::FacebookTokenUser(token, p->second.tokenKey) : std::nullopt;
        if (!user) {
            error = {"NotAuthorizedException", "Invalid login token. Not a valid " + provider + " token."};
            return false;
        }
        out.push_back({provider, *user});
    }
    return true;
}

std::optional<std::string> IdentityPool::GetId(const std::string& poolId, const Logins& logins, IdentityError& error) {
    if (poolId != settings.poolId) {
        error = notFound("IdentityPool '" + poolId.substr(0, 64) + "'");
        return std::nullopt;
    }
    std::vector<Verified> users;
    if (!verify(logins, users, error)) return std::nullopt;
    // The time is read once, outside the transaction, so a repeated body writes the same time.
    const int64_t now = clock();
    return writeTransaction(write, [&](Connection& db) -> std::optional<std::string> {
        // The set folds logins of the same identity together: two logins linked to A leave one
        // entry and pass, while one linked to A and one to B leave two and are refused. Logins
        // without a link add nothing.
        std::set<std::string> linked;
        for (const auto& u : users)
            if (auto id = linkedIdentity(db, u.provider, u.userId); !id.empty()) linked.insert(id);
        if (linked.size() > 1) {
            error = {"ResourceConflictException", "The logins belong to different identities."};
            return std::nullopt;
        }
        // Without logins the set is empty, so each such call makes a new identity. With a mix of
        // linked and new logins, the new ones join the identity already found.
        std::string id = linked.empty() ? newIdentity(db, settings, now) : *linked.begin();
        for (const auto& u : users) link(db, u.provider, u.userId, id, now);
        return id;
    });
}

std::optional<IssuedCredentials> IdentityPool::GetCredentialsForIdentity(const std::string& identityId,
                                                                         const Logins& logins, IdentityError& error) {
    // Identity ids have the same shape as pool ids, so the pool id check serves here too.
    if (!IsPoolId(identityId)) {
        error = invalid("IdentityId: a region, a colon and a UUID are needed.");
        return std::nullopt;
    }
    std::vector<Verified> users;
    if (!verify(logins, users, error)) return std::nullopt;
    const int64_t now = clock();
    auto issued = writeTransaction(write, [&](Connection& db) -> std::optional<IssuedCredentials> {
        if (!identityExists(db, settings.poolId, identityId)) {
            error = notFound("Identity '" + identityId + "'");
            return std::nullopt;
        }
        bool holdsOne = false;
        // The loop looks at each login before any is linked, so a conflict in the last one leaves
        // no links from the earlier ones.
        for (const auto& u : users) {
            std::string owner = linkedIdentity(db, u.provider, u.userId);
            if (!owner.empty() && owner != identityId) {
                error = {"ResourceConflictException",
                         "The login for " + u.provider + " is already linked to another identity."};
                return std::nullopt;
            }
            holdsOne = holdsOne || owner == identityId;
        }
        // An authenticated identity is reached only with one of its own logins.
        if (!holdsOne) {
            // An identity without logins needs no proof. Suppose it holds login U: a call with
            // just an unlinked V is refused here, while a call with U and V passes and then links
            // V.
            auto q = db.Prepare("SELECT 1 FROM identity_logins WHERE identity_id = ? LIMIT 1");
            q->Bind(1, identityId);
            if (q->Step()) {
                error = {"NotAuthorizedException",
                         "Logins don't match. Please include at least one valid login for this identity."};
                return std::nullopt;
            }
        }
        for (const auto& u : users) link(db, u.provider, u.userId, identityId, now);

        IssuedCredentials c;
        c.identityId = identityId;
        c.accessKeyId = newAccessKeyId();
        c.secretKey = Sdk::Crypto::RandomToken(30);     // 40 characters
        c.sessionToken = Sdk::Crypto::RandomToken(96);  // 128 characters
        c.expirationMs = now + CredentialLifetimeMs;
        {
            // Rows stay for a day after expiry, so a late request can still be told that its token
            // expired instead of being unknown. A key issued at hour 0 expires at hour 1 and goes
            // with the first issue after hour 25.
            auto q = db.Prepare("DELETE FROM credentials WHERE expires_ms < ?");
            q->Bind(1, now - 24 * CredentialLifetimeMs).Run();
        }
        auto q = db.Prepare(
            "INSERT INTO credentials(access_key_id, identity_id, secret_key, session_token_sha256, expires_ms) "
            "VALUES(?, ?, ?, ?, ?)");
        // The secret key is stored as it is because checking a signature needs it to derive the
        // signing key. The session token is only compared, so its hash is enough.
        q->Bind(1, c.accessKeyId)
            .Bind(2, identityId)
            .Bind(3, c.secretKey)
            .Bind(4, Sdk::Crypto::Sha256Hex(c.sessionToken))
            .Bind(5, c.expirationMs)
            .Run();
        return c;
    });
    // This waits until the transaction has returned: a body may run more than once, and keys from
    // an undone run must not become findable.
    if (issued)
        remember(issued->accessKeyId, AccessKey{issued->identityId, issued->secretKey,
                                                Sdk::Crypto::Sha256Hex(issued->sessionToken), issued->expirationMs});
    return issued;
}

// The lock covers just the map lookup. It must be released before the store is read, because
// `remember` takes the same non-recursive mutex. Unknown ids are not cached, so asking again reads
// the table again. Expiry is left to the caller.
std::optional<AccessKey> IdentityPool::Find(const std::string& accessKeyId) {
    {
        std::lock_guard lock(keysMu);
        auto it = keys.find(accessKeyId);
        if (it != keys.end()) return it->second;
    }
    if (accessKeyId.size() != 20) return std::nullopt;
    auto db = store.Acquire();
    auto q = db->Prepare(
        "SELECT identity_id, secret_key, session_token_sha256, expires_ms FROM credentials WHERE access_key_id = ?");
    q->Bind(1, accessKeyId);
    if (!q->Step()) return std::nullopt;
    AccessKey k{q->Text(0), q->Text(1), q->Text(2), q->Int(3)};
    remember(accessKeyId, k);
    return k;
}

void IdentityPool::remember(const std::string& accessKeyId, const AccessKey& key) {
    std::lock_guard lock(keysMu);
    // Clearing drops current keys as well, which costs a table read each. Find hands out copies,
    // so a key in use elsewhere is not affected.
    if (keys.size() >= 100000) keys.clear();  // bounded; refilled from the store
    keys[accessKeyId] = key;
}

}  // namespace Server
