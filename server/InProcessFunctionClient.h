#pragma once
// The function service in-process: each call runs on a worker thread against the local backend and
// its result is delivered on the main thread through the engine's main-thread queue.
#include <memory>

#include "sdk/functions/FunctionClient.h"
#include "server/Backend.h"
#include "server/WorkerPool.h"

namespace Server {

class InProcessFunctionClient : public Sdk::Functions::FunctionClientBase {
public:
    explicit InProcessFunctionClient(std::shared_ptr<Backend> backend, size_t workers = 2);

    void Invoke(const std::string& functionName, const std::string& payloadJson, const std::string& qualifier,
                Callback done) override;

private:
    std::shared_ptr<Backend> backend;
    WorkerPool pool;   // last: its threads stop before the backend goes
};

}  // namespace Server
