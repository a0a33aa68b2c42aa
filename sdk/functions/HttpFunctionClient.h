#pragma once
// The function service over HTTP: POST {endpoint}/2015-03-31/functions/{name}/invocations?Qualifier=q
// through the engine's HTTP client. The reply body is the function's result; the header
// X-Amz-Function-Error flags a function error; any other status than 2xx is a transport failure.
#include <functional>
#include <string>

#include "engine/Http.h"
#include "sdk/functions/FunctionClient.h"

namespace Sdk::Functions {

// What a request signer gets besides the request.
struct SigningContext {
    std::string region;
    std::string service = "lambda";
    int64_t requestTimeMs = 0;      // device time plus the clock correction, Unix ms
    IdentitySnapshot identity;
};

struct HttpFunctionClientSettings {
    std::string endpoint;                 // "http://127.0.0.1:8080"; a trailing "/" is allowed
    std::string region = "eu-west-2";
    double connectTimeoutSeconds = 10;
    double timeoutSeconds = 30;           // whole request; then a transport failure
    // Signs each request just before it is sent. Default: stamps X-Amz-Date with the request time.
    std::function<void(Engine::HttpRequest&, const SigningContext&)> sign;
    // Device time, Unix ms. Default: Engine::DeviceClock::UtcNowMs.
    std::function<int64_t()> clock;
};

class HttpFunctionClient : public FunctionClientBase {
public:
    explicit HttpFunctionClient(HttpFunctionClientSettings settings);

    void Invoke(const std::string& functionName, const std::string& payloadJson, const std::string& qualifier,
                Callback done) override;

    // The invoke address of a function (exposed for tests and logs).
    std::string InvokeUrl(const std::string& functionName, const std::string& qualifier) const;

    // "20240131T120000Z" for a Unix ms time.
    static std::string AmzDate(int64_t unixMs);

private:
    HttpFunctionClientSettings settings;
};

}  // namespace Sdk::Functions
