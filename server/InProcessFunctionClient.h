#pragma once
// The function service in-process: each call runs on a worker thread against the local backend and
// its result is delivered on the main thread through the engine's main-thread queue. The calls carry
// the identity-pool credentials of the calling game, so that the backend knows who acts, as over HTTP
// (nothing is signed in-process).
#include "server/Backend.h"
#include "server/WorkerPool.h"

#include "sdk/functions/FunctionClient.h"

#include <memory>
#include <string>

namespace Server {

// The identity service of a backend in-process, answered at once on the calling thread (an identity
// is asked for once a run and then once an hour).
class InProcessIdentityService : public Sdk::Functions::IIdentityService {
public:
    explicit InProcessIdentityService(std::shared_ptr<Backend> backend);
    void GetId(const std::string& poolId, const Sdk::Functions::Logins& logins, IdCallback done) override;
    void GetCredentialsForIdentity(const std::string& identityId, const Sdk::Functions::Logins& logins,
                                   CredentialsCallback done) override;

private:
    std::shared_ptr<Backend> backend;
};

struct InProcessClientSettings {
    size_t workers = 2;
    std::string identityFile;  // keeps the identity id across runs; "" = in memory only
};

class InProcessFunctionClient : public Sdk::Functions::FunctionClientBase {
public:
    explicit InProcessFunctionClient(std::shared_ptr<Backend> backend, InProcessClientSettings settings = {});

protected:
    void Send(const Attempt& attempt, SendCallback done) override;

private:
    std::shared_ptr<Backend> backend;
    WorkerPool pool;  // last: its threads stop before the backend goes
};

}  // namespace Server
