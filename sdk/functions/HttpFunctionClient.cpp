/*
 * Turns one attempt into a signed HTTP POST and sorts the reply into a function result, a
 * transport failure or a refusal the base class can retry. The constructor fills in the settings
 * first, because the base class, the identity service and the signing all read them. Send builds
 * the address, signs the exact method, path, query, headers and body it will send, and reports
 * back through its callback.
 */
#include "sdk/functions/HttpFunctionClient.h"

#include "sdk/functions/SigV4.h"

#include "engine/DeviceClock.h"
#include "engine/Json.h"

#include <cctype>
#include <utility>

namespace Sdk::Functions {

namespace {

std::string trimmed(std::string endpoint) {
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    return endpoint;
}

HttpFunctionClientSettings withDefaults(HttpFunctionClientSettings s) {
    s.endpoint = trimmed(s.endpoint);
    // Falls back to the endpoint already trimmed above, so that line has to come first.
    s.identityEndpoint = s.identityEndpoint.empty() ? s.endpoint : trimmed(s.identityEndpoint);
    if (!s.clock) s.clock = [] { return Engine::DeviceClock::UtcNowMs(); };
    return s;
}

IdentityPoolSettings poolSettings(const HttpFunctionClientSettings& s) {
    IdentityPoolSettings p;
    p.poolId = s.poolId;
    p.identityFile = s.identityFile;
    // Kept identities are filed under the identity endpoint as well as the pool, so two backends
    // with the same pool id do not share one.
    p.identityKey = s.identityEndpoint;
    p.fetchTimeoutMs = static_cast<int64_t>(s.timeoutSeconds * 1000);
    return p;
}

// "http://Host:8080/base" -> host "host:8080", path prefix "/base".
void splitUrl(const std::string& url, std::string& host, std::string& path) {
    auto scheme = url.find("://");
    size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    size_t slash = url.find('/', start);
    host = url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Only the host is lowered; the path keeps its case, which matters to the signature.
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    path = slash == std::string::npos ? std::string() : url.substr(slash);
}

// The service's clock in its refusal of a request's signing time: "Signature expired: A is now earlier
// than B (C - 5 min.)" or "Signature not yet current: A is still later than B (C + 5 min.)", C its
// time then.
std::optional<int64_t> serviceClockOfStaleRefusal(const std::string& body) {
    Engine::Json::Value v;
    if (!Engine::Json::Parse(body, v) || !v.is_object() || !v.contains("message") || !v["message"].is_string())
        return std::nullopt;
    const std::string message = v["message"].get<std::string>();
    // rfind with position 0 matches only at the start of the text, so it is a prefix test.
    if (message.rfind("Signature expired:", 0) != 0 && message.rfind("Signature not yet current:", 0) != 0)
        return std::nullopt;
    // The last parenthesis is the one before C. In "(20240101T001000Z - 5 min.)" the 16 characters
    // after it are "20240101T001000Z", which becomes the service's time.
    const size_t open = message.rfind('(');
    int64_t ms = 0;
    if (open == std::string::npos || !SigV4::ParseAmzDate(std::string_view(message).substr(open + 1, 16), ms))
        return std::nullopt;
    return ms;
}

}  // namespace

HttpFunctionClient::HttpFunctionClient(HttpFunctionClientSettings s)
    : HttpFunctionClient(withDefaults(std::move(s)), 0) {}

// The unused int only tells this constructor from the public one. By the time it runs the defaults
// are in place, so the base gets a clock and a trimmed endpoint; `s` is moved into `settings`
// after the base has copied what it needs.
HttpFunctionClient::HttpFunctionClient(HttpFunctionClientSettings s, int)
    : FunctionClientBase(std::make_shared<HttpIdentityService>(s.identityEndpoint, s.timeoutSeconds), poolSettings(s),
                         s.region, s.clock),
      settings(std::move(s)) {}

std::string HttpFunctionClient::InvokeUrl(const std::string& functionName, const std::string& qualifier) const {
    std::string url =
        settings.endpoint + "/2015-03-31/functions/" + SigV4::UriEncode(functionName, false) + "/invocations";
    // An empty qualifier leaves the query out altogether; "live" gives "?Qualifier=live".
    if (!qualifier.empty()) url += "?Qualifier=" + SigV4::UriEncode(qualifier, false);
    return url;
}

void HttpFunctionClient::Send(const Attempt& a, SendCallback done) {
    Engine::HttpRequest req;
    req.method = "POST";
    req.url = InvokeUrl(a.functionName, a.qualifier);
    req.body = a.payload;
    req.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    req.timeoutSeconds = settings.timeoutSeconds;
    req.followRedirects = false;  // its credentials go to the endpoint alone

    SigV4::Request toSign;
    toSign.method = req.method;
    std::string host, target;
    splitUrl(req.url, host, target);
    auto q = target.find('?');
    // Without a query `q` is npos, and substr then takes the whole target as the path.
    toSign.path = target.substr(0, q);
    if (q != std::string::npos) toSign.query = target.substr(q + 1);
    const std::string amzDate = SigV4::AmzDate(a.requestTimeMs);
    // The invocation id tells two calls with the same payload in the same second apart: the service
    // answers a signed write it has seen already without running it again.
    toSign.headers = {{"Content-Type", "application/json"},
                      {"Host", host},
                      {"X-Amz-Date", amzDate},
                      {"X-Amz-Invocation-Type", "RequestResponse"},
                      {"X-Amz-Security-Token", a.credentials.sessionToken},
                      {"amz-sdk-invocation-id", a.invocationId}};
    toSign.body = req.body;
    // The date must be the one in the X-Amz-Date header, and the region is read now, so a
    // SetIdentityPool made since the call began applies to this attempt.
    auto signing = SigV4::Sign(toSign, {a.credentials.accessKeyId, a.credentials.secretKey}, amzDate, Region(),
                               "lambda", signingKeys.get());
    // The headers are moved only after signing, and Authorization is added last because it carries
    // the signature over the others.
    req.headers = std::move(toSign.headers);
    req.headers.emplace_back("Authorization", signing.authorization);

    // Captures only `done`, not `this`, so a reply can be handled after the client is gone.
    Engine::Http::Send(std::move(req), [done = std::move(done)](const Engine::HttpResponse& r) {
        InvokeResult out;
        out.status = r.status;
        bool expired = false;
        if (!r.error.empty()) {
            out.transportError = r.error;
        } else if (r.status >= 200 && r.status < 300) {
            out.payload = r.body;
            out.functionErrorType = r.Header("X-Amz-Function-Error");
            out.functionError = !out.functionErrorType.empty();
        } else if (r.status >= 300 && r.status < 400) {
            out.transportError = "HTTP " + std::to_string(r.status) + ": a redirect (to '" +
                                 r.Header("Location").substr(0, 200) + "'), not followed by a signed call";
        } else {
            const std::string type = r.Header("x-amzn-ErrorType");
            // Reported separately from the text so that the base class can drop the credentials
            // and try again.
            expired = r.status == 403 && type == "ExpiredTokenException";
            // Only a refusal whose message carries the service's time sets serviceTimeMs; other
            // signature refusals stay empty here and are final.
            if (r.status == 403 && type == "InvalidSignatureException")
                out.serviceTimeMs = serviceClockOfStaleRefusal(r.body);
            out.transportError =
                "HTTP " + std::to_string(r.status) + (type.empty() ? "" : " " + type) + ": " + r.body.substr(0, 200);
        }
        done(out, expired);
    });
}

}  // namespace Sdk::Functions
