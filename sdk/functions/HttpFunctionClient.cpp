#include "sdk/functions/HttpFunctionClient.h"

#include <ctime>
#include <utility>

#include "engine/DeviceClock.h"

namespace Sdk::Functions {

namespace {

std::string percentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

HttpFunctionClient::HttpFunctionClient(HttpFunctionClientSettings s)
    : FunctionClientBase(s.region), settings(std::move(s)) {
    while (!settings.endpoint.empty() && settings.endpoint.back() == '/') settings.endpoint.pop_back();
    if (!settings.clock) settings.clock = [] { return Engine::DeviceClock::UtcNowMs(); };
    if (!settings.sign)
        settings.sign = [](Engine::HttpRequest& r, const SigningContext& c) {
            r.headers.emplace_back("X-Amz-Date", AmzDate(c.requestTimeMs));
        };
}

std::string HttpFunctionClient::AmzDate(int64_t unixMs) {
    std::time_t t = static_cast<std::time_t>(unixMs / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string HttpFunctionClient::InvokeUrl(const std::string& functionName, const std::string& qualifier) const {
    std::string url = settings.endpoint + "/2015-03-31/functions/" + percentEncode(functionName) + "/invocations";
    if (!qualifier.empty()) url += "?Qualifier=" + percentEncode(qualifier);
    return url;
}

void HttpFunctionClient::Invoke(const std::string& functionName, const std::string& payloadJson,
                                const std::string& qualifier, Callback done) {
    Engine::HttpRequest req;
    req.method = "POST";
    req.url = InvokeUrl(functionName, qualifier);
    req.body = payloadJson;
    req.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    req.timeoutSeconds = settings.timeoutSeconds;
    req.headers = {{"Content-Type", "application/json"}, {"X-Amz-Invocation-Type", "RequestResponse"}};
    IdentitySnapshot identity = AcquireIdentity();
    SigningContext ctx{settings.region, "lambda", settings.clock() + identity.clockCorrectionMs, std::move(identity)};
    settings.sign(req, ctx);
    Engine::Http::Send(std::move(req), [done = std::move(done)](const Engine::HttpResponse& r) {
        InvokeResult out;
        out.status = r.status;
        if (!r.error.empty()) {
            out.transportError = r.error;
        } else if (r.status >= 200 && r.status < 300) {
            out.payload = r.body;
            out.functionErrorType = r.Header("X-Amz-Function-Error");
            out.functionError = !out.functionErrorType.empty();
        } else {
            out.transportError = "HTTP " + std::to_string(r.status) + ": " + r.body.substr(0, 200);
        }
        if (done) done(out);
    });
}

}  // namespace Sdk::Functions
