#pragma once
// The identity-pool side of the function client: the identity service's two operations, and the
// credentials provider that keeps the identity id, the provider logins and temporary credentials,
// renewing them shortly before they expire.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::Functions {

using Logins = std::map<std::string, std::string>;  // provider name -> token (a secret)

// Temporary credentials of an identity. The secret key and the session token are never logged.
struct Credentials {
    std::string identityId;
    std::string accessKeyId;
    std::string secretKey;
    std::string sessionToken;
    int64_t expirationMs = 0;  // Unix ms, by the service's clock
};

// Why the identity service gave no answer: its error type ("NotAuthorizedException", ...), or an
// empty type for a transport failure.
struct IdentityFailure {
    std::string type;
    std::string message;
    std::string Text() const { return type.empty() ? message : type + ": " + message; }
};

// The identity service. Each operation answers once, on the main thread (possibly before it returns).
class IIdentityService {
public:
    using IdCallback = std::function<void(const std::string& identityId, const IdentityFailure* failure)>;
    using CredentialsCallback = std::function<void(const Credentials& credentials, const IdentityFailure* failure)>;
    virtual ~IIdentityService() = default;
    virtual void GetId(const std::string& poolId, const Logins& logins, IdCallback done) = 0;
    virtual void GetCredentialsForIdentity(const std::string& identityId, const Logins& logins,
                                           CredentialsCallback done) = 0;
};

// The identity service over its JSON 1.1 protocol: POST {endpoint}/ through Engine::Http.
class HttpIdentityService : public IIdentityService {
public:
    explicit HttpIdentityService(std::string endpoint, double timeoutSeconds = 30);
    void GetId(const std::string& poolId, const Logins& logins, IdCallback done) override;
    void GetCredentialsForIdentity(const std::string& identityId, const Logins& logins,
                                   CredentialsCallback done) override;

private:
    void post(const std::string& operation, std::string body,
              std::function<void(const std::string& reply, const IdentityFailure* failure)> done);
    std::string endpoint;
    double timeoutSeconds;
};

struct IdentityPoolSettings {
    std::string poolId;  // "<region>:<uuid>"
    // Keeps the identity id across runs, written with owner-only permissions; "" keeps it in memory.
    std::string identityFile;
    std::string identityKey;                  // names the backend in the file: an entry per backend and pool
    int64_t refreshMarginMs = 5 * 60 * 1000;  // credentials this close to their expiry are renewed first
    // A request to the service unanswered this long (by `clock`) holds no later caller: they start
    // one of their own. 0, or no clock: none is given up.
    int64_t fetchTimeoutMs = 30 * 1000;
    std::function<int64_t()> clock = {};  // the device clock, Unix ms (uncorrected: it only moves on)
};

// Temporary credentials for the pool's identity, on first use and again before they expire. The
// identity id is obtained once and kept; logins are linked to it on the next credentials. The
// identity last used without logins is kept as well (the device's guest identity), to go back to
// after a logout. Safe from any thread; callbacks run on the main thread (or at once when the
// credentials are at hand).
class IdentityPoolClient {
public:
    using Callback = std::function<void(const Credentials* credentials, const IdentityFailure* failure)>;

    IdentityPoolClient(std::shared_ptr<IIdentityService> service, IdentityPoolSettings settings);

    // Valid credentials at `nowMs` (the corrected device clock): the held ones unless they expire
    // within the margin, else new ones.
    void Get(int64_t nowMs, Callback done);
    // The service refused these credentials as expired: the next Get obtains new ones.
    void Expired(const std::string& accessKeyId);

    void SetPool(const std::string& poolId);  // a change drops the identity and the credentials
    void AddLogin(const std::string& provider, const std::string& token);  // drops the credentials
    void RemoveLogin(const std::string& provider);
    bool HasLogin(const std::string& provider) const;
    Logins CurrentLogins() const;
    void ClearCachedIdentityId();  // the next credentials belong to a new identity
    // The next credentials belong to the guest identity (a new one when none is kept, or when it has
    // gained a login since).
    void UseGuestIdentity();
    void ClearCredentials();
    std::string IdentityId() const;

private:
    void fetch();
    void obtainIdentity(uint64_t run, uint64_t generation);
    void credentialsFor(uint64_t run, uint64_t generation, bool identityIsFresh);
    void finish(uint64_t run, uint64_t generation, const Credentials* c, const IdentityFailure* f);
    bool current(uint64_t run) const;                                 // the fetch has not been given up
    void setIdentity(const std::string& id);                          // mu held
    void setGuestIdentity(const std::string& id);                     // mu held
    void loadIdentity() const;                                        // mu held
    void store(const std::string& key, const std::string& id) const;  // mu held
    std::string fileKey() const;                                      // mu held
    std::string guestFileKey() const;                                 // mu held

    std::shared_ptr<IIdentityService> service;
    IdentityPoolSettings settings;
    mutable std::mutex mu;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    mutable bool loaded = false;      // guarded by mu: the identity file was read
    mutable std::string identityId;   // guarded by mu
    mutable std::string guestId;      // guarded by mu: the identity last used without logins
    Logins logins;                    // guarded by mu
    std::optional<Credentials> held;  // guarded by mu
    uint64_t generation = 0;          // guarded by mu: bumped by every change of identity or logins
    bool fetching = false;            // guarded by mu
    uint64_t fetchRun = 0;            // guarded by mu: bumped when a fetch starts or is given up
    int64_t fetchStartedMs = 0;       // guarded by mu: settings.clock when the fetch started
    std::vector<Callback> waiting;    // guarded by mu
};

}  // namespace Sdk::Functions
