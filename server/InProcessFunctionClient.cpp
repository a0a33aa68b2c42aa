/*
 * Answers the SDK's identity and function calls from a backend in the same process. Identity calls
 * run on the caller's thread and have called back by the time they return. A function call goes to
 * a worker, which checks the credentials, invokes the backend and posts the result to the
 * main-thread queue.
 */
#include "server/InProcessFunctionClient.h"

#include "server/identity/RequestCheck.h"

#include "engine/MainThreadQueue.h"

namespace Server {

namespace {

template <class F>
void onMainThread(F&& f) {
    Engine::MainThreadQueue::Main().Post(std::forward<F>(f));
}

Sdk::Functions::IdentityFailure failureOf(const IdentityError& e) { return {e.type, e.message}; }

}  // namespace

InProcessIdentityService::InProcessIdentityService(std::shared_ptr<Backend> b) : backend(std::move(b)) {}

void InProcessIdentityService::GetId(const std::string& poolId, const Sdk::Functions::Logins& logins, IdCallback done) {
    IdentityError e;
    auto id = backend->Identities().GetId(poolId, logins, e);
    // The callback gets a pointer to this local, so a failure needed after the callback returns
    // must be copied. Null means success.
    auto f = failureOf(e);
    done(id.value_or(""), id ? nullptr : &f);
}

void InProcessIdentityService::GetCredentialsForIdentity(const std::string& identityId,
                                                         const Sdk::Functions::Logins& logins,
                                                         CredentialsCallback done) {
    IdentityError e;
    auto c = backend->Identities().GetCredentialsForIdentity(identityId, logins, e);
    Sdk::Functions::Credentials out;
    if (c) out = {c->identityId, c->accessKeyId, c->secretKey, c->sessionToken, c->expirationMs};
    auto f = failureOf(e);
    done(out, c ? nullptr : &f);
}

// The pointer is copied, not moved: the base class, the clock lambda and the member all take it
// from this one parameter.
InProcessFunctionClient::InProcessFunctionClient(std::shared_ptr<Backend> b, InProcessClientSettings s)
    : FunctionClientBase(std::make_shared<InProcessIdentityService>(b),
                         {b->Config().identity.poolId, s.identityFile, "in-process"}, b->Config().identity.Region(),
                         [b] { return b->Now(); }),
      backend(b), pool(s.workers) {}

void InProcessFunctionClient::Send(const Attempt& a, SendCallback done) {
    auto op = std::make_shared<Engine::PendingOperation>();  // simulated frames wait for the reply
    pool.Post([backend = backend, a, done = std::move(done), op]() mutable {
        Sdk::Functions::InvokeResult out;
        bool expired = false;
        // The identity found here becomes the caller the backend sees. A failed check answers 403
        // without invoking the function, and only an expired token sets the flag passed to the
        // callback.
        SignatureCheck check = CheckCredentials(backend->Identities(), a.credentials.accessKeyId,
                                                a.credentials.sessionToken, backend->Now());
        if (!check.ok) {
            expired = check.errorType == "ExpiredTokenException";
            out.status = 403;
            out.transportError = "HTTP 403 " + check.errorType + ": " + check.message;
        } else {
            FunctionReply r = backend->Invoke(a.functionName, a.payload, a.qualifier, Caller{check.identityId, "", 0});
            out.status = r.status;
            // A 2xx reply with functionError set still delivers its payload, marked Unhandled. A
            // 404 delivers no payload, only "HTTP 404: " and the body as transport error.
            if (r.status >= 200 && r.status < 300) {
                out.payload = std::move(r.body);
                out.functionError = r.functionError;
                if (r.functionError) out.functionErrorType = "Unhandled";
            } else {
                out.transportError = "HTTP " + std::to_string(r.status) + ": " + r.body;
            }
        }
        onMainThread([done = std::move(done), out = std::move(out), expired] { done(out, expired); });
        // Released after the post, so that the operation stays pending until the result is in the
        // queue.
        op.reset();  // the reply is posted
    });
}

}  // namespace Server
