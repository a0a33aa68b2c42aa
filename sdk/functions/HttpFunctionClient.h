#pragma once
// The function service over HTTP: POST {endpoint}/2015-03-31/functions/{name}/invocations?Qualifier=q
// through the engine's HTTP client, signed with Signature Version 4 (service "lambda", the region)
// under the identity pool's temporary credentials, which come from the identity service at the same
// endpoint. The reply body is the function's result; X-Amz-Function-Error flags a function error;
// any other status than 2xx is a transport failure.
#include "sdk/functions/FunctionClient.h"
#include "sdk/functions/SigV4.h"

#include "engine/Http.h"

#include <functional>
#include <memory>
#include <string>

namespace Sdk::Functions {

struct HttpFunctionClientSettings {
    std::string endpoint;          // "http://127.0.0.1:8080"; a trailing "/" is allowed
    std::string identityEndpoint;  // the identity service; "" = the endpoint
    std::string poolId;            // usually set by the game (SetIdentityPool)
    std::string region = "eu-west-2";
    std::string identityFile;  // keeps the identity id across runs; "" = in memory only
    double connectTimeoutSeconds = 10;
    double timeoutSeconds = 30;  // whole request; then a transport failure
    // Device time, Unix ms. Default: Engine::DeviceClock::UtcNowMs.
    std::function<int64_t()> clock;
};

class HttpFunctionClient : public FunctionClientBase {
public:
    explicit HttpFunctionClient(HttpFunctionClientSettings settings);

    // The invoke address of a function (exposed for tests and logs).
    std::string InvokeUrl(const std::string& functionName, const std::string& qualifier) const;

protected:
    void Send(const Attempt& attempt, SendCallback done) override;

private:
    HttpFunctionClient(HttpFunctionClientSettings normalized, int);
    HttpFunctionClientSettings settings;
    std::unique_ptr<SigV4::SigningKeyCache> signingKeys = std::make_unique<SigV4::SigningKeyCache>(4);
};

}  // namespace Sdk::Functions
