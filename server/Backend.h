#pragma once
// The local backend: the game's server functions over an SQLite store, and its static files.
// Thread-safe: Invoke and Static may be called from any number of threads at once.
#include "server/Config.h"
#include "server/Random.h"
#include "server/identity/IdentityPool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Server {

struct BackendSettings {
    std::string storePath;                 // the SQLite file (created when missing)
    std::function<int64_t()> clock;        // UTC now, Unix ms; default: the system clock
    std::string configJson;                // merged over the shipped defaults; "" = defaults only
    std::shared_ptr<RandomSource> random;  // default: CryptoRandom()
    bool reuseReplies = true;              // keep read-only replies until a write of their player or their expiry
};

// The result of one invocation, as the function service gives it.
struct FunctionReply {
    int status = 200;  // 200 for a function's result (also an error reply); 404 for an unknown qualifier,
                       // 403 for a replayed signed write
    std::string body;  // the function's result: its reply record, or {"errorMessage": "..."}; else {"message": ...}
    bool functionError = false;  // the result is an error reply
    std::string errorType;       // a refusal by the service (403): its x-amzn-ErrorType
};

// Who an invocation runs for, as the function routes know it once its credentials were checked.
struct Caller {
    std::string identityId;  // the identity of the credentials that signed it
    // A signed request's signature: a write whose copy comes within the request's time is refused
    // as a replayed request (403). Empty: no replay protection.
    std::string requestKey;
    int64_t requestKeyUntilMs = 0;  // the last moment a replay could be accepted
};

// The reply of a static file or endpoint.
struct StaticReply {
    int status = 200;
    std::string contentType;
    std::string body;
};

class Backend {
public:
    // Opens the store and loads the configuration; null with a reason when either is unusable.
    static std::shared_ptr<Backend> Open(BackendSettings settings, std::string* error = nullptr);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Runs one server function as one transaction: a read on the calling thread, a write in the
    // batch of concurrent writes that one of their callers commits (answered once it is durable).
    // Never throws: every bad request, unknown function or store failure is an error reply and
    // writes nothing. The call acts for the caller's identity: a player id bound to another
    // identity is refused.
    FunctionReply Invoke(std::string_view functionName, std::string_view payload, std::string_view qualifier,
                         const Caller& caller);
    // The server's own call (tests, tools): no identity, no player-id binding.
    FunctionReply Invoke(std::string_view functionName, std::string_view payload, std::string_view qualifier);

    // The identity pool whose credentials sign the invocations.
    IdentityPool& Identities();

    // The static files and endpoints, matched on the end of the path so that any base address works:
    // GET .../config{version}.json, GET .../configBanners.json, GET .../ZOZInfo.csv,
    // GET .../pictures/<name>, GET .../live/time, POST .../live/geo.
    StaticReply Static(std::string_view method, std::string_view path, std::string_view body);

    const ServerConfig& Config() const;
    int64_t Now() const;  // the backend's clock, Unix ms

private:
    struct Impl;
    explicit Backend(std::unique_ptr<Impl> impl);
    FunctionReply invoke(std::string_view functionName, std::string_view payload, std::string_view qualifier,
                         const Caller* caller);
    std::unique_ptr<Impl> impl;
};

}  // namespace Server
