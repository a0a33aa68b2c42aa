#include "server/InProcessFunctionClient.h"

#include "engine/MainThreadQueue.h"

namespace Server {

InProcessFunctionClient::InProcessFunctionClient(std::shared_ptr<Backend> b, size_t workers)
    : backend(std::move(b)), pool(workers) {}

void InProcessFunctionClient::Invoke(const std::string& functionName, const std::string& payloadJson,
                                     const std::string& qualifier, Callback done) {
    AcquireIdentity();   // the first call obtains the identity, as over the service
    auto op = std::make_shared<Engine::PendingOperation>();   // simulated frames wait for the reply
    pool.Post([backend = backend, functionName, payloadJson, qualifier, done = std::move(done), op]() mutable {
        FunctionReply r = backend->Invoke(functionName, payloadJson, qualifier);
        Sdk::Functions::InvokeResult out;
        out.status = r.status;
        if (r.status >= 200 && r.status < 300) {
            out.payload = std::move(r.body);
            out.functionError = r.functionError;
            if (r.functionError) out.functionErrorType = "Unhandled";
        } else {
            out.transportError = "HTTP " + std::to_string(r.status) + ": " + r.body;
        }
        Engine::MainThreadQueue::Main().Post([done = std::move(done), out = std::move(out)] {
            if (done) done(out);
        });
        op.reset();   // the reply is posted
    });
}

}  // namespace Server
