#pragma once
// The identity pool of the local backend: identities ("<region>:<uuid>"), the provider logins
// linked to them, and the temporary credentials that sign function invocations. Thread-safe.
#include "server/Config.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Server {

class Connection;
class Store;

// Runs a body as one write transaction of the store; throws when the write is undone.
using StoreWrite = std::function<void(const std::function<void(Connection&)>&)>;

// Provider name -> the provider's token ("graph.facebook.com" -> access token).
using Logins = std::map<std::string, std::string>;

// A refusal of the identity service, by its error type ("NotAuthorizedException", ...).
struct IdentityError {
    std::string type;
    std::string message;
};

struct IssuedCredentials {
    std::string identityId;
    std::string accessKeyId;
    std::string secretKey;     // secret: never logged
    std::string sessionToken;  // secret: never logged
    int64_t expirationMs = 0;
};

// What checking a request needs to know of an access key.
struct AccessKey {
    std::string identityId;
    std::string secretKey;
    std::string sessionTokenSha256;  // hex
    int64_t expiresMs = 0;
};

class IdentityPool {
public:
    static constexpr int64_t CredentialLifetimeMs = 3'600'000;  // one hour, by the server's clock

    // `write` runs a body as one of the backend's write transactions (it may run the body more than
    // once, and throws when the write is undone).
    IdentityPool(Store& store, StoreWrite write, IdentitySettings settings, std::function<int64_t()> clock);

    // The identity of the logins' provider users (linked to one identity), else a new one linked to
    // them; without logins, a new unauthenticated identity.
    std::optional<std::string> GetId(const std::string& poolId, const Logins& logins, IdentityError& error);
    // Credentials for an identity, an hour long. The logins are linked to it; an identity that has
    // logins needs one of them.
    std::optional<IssuedCredentials> GetCredentialsForIdentity(const std::string& identityId, const Logins& logins,
                                                               IdentityError& error);
    // The credentials of an access key, expired ones included; none when it was never issued.
    std::optional<AccessKey> Find(const std::string& accessKeyId);

    const IdentitySettings& Settings() const { return settings; }

private:
    struct Verified {
        std::string provider;
        std::string userId;
    };
    bool verify(const Logins& logins, std::vector<Verified>& out, IdentityError& error) const;
    void remember(const std::string& accessKeyId, const AccessKey& key);

    Store& store;
    StoreWrite write;
    IdentitySettings settings;
    std::function<int64_t()> clock;
    std::mutex keysMu;
    std::unordered_map<std::string, AccessKey> keys;  // guarded by keysMu; issued by this process or read once
};

}  // namespace Server
