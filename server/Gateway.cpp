/*
 * Sorts each request in a fixed order: identity call, then invoke path, then everything else,
 * which goes to the backend's static routes. Only the invoke branch checks a signature and touches
 * the two counters, which are atomic because requests may run on several threads at once.
 */
#include "server/Gateway.h"

#include "server/identity/IdentityService.h"
#include "server/identity/RequestCheck.h"

#include "sdk/functions/SigV4.h"

#include "engine/Debug.h"

namespace Server {

namespace {

constexpr std::string_view kFunctions = "/2015-03-31/functions/";
constexpr std::string_view kInvocations = "/invocations";

// The function name of an invoke path; false for any other path.
bool invokePath(std::string_view path, std::string& function) {
    // The length test keeps the subtraction below from wrapping: in
    // "/2015-03-31/functions/invocations" prefix and suffix share a slash, giving 33 characters
    // against 22 + 12.
    if (path.substr(0, kFunctions.size()) != kFunctions || path.size() <= kFunctions.size() + kInvocations.size() ||
        path.substr(path.size() - kInvocations.size()) != kInvocations)
        return false;
    std::string_view name = path.substr(kFunctions.size(), path.size() - kFunctions.size() - kInvocations.size());
    // Tested on the raw text, before decoding; a name such as a/b makes this no invoke path, and
    // the request falls through to Static.
    if (name.find('/') != std::string_view::npos) return false;
    function = Sdk::Functions::SigV4::UriDecode(name);
    return true;
}

}  // namespace

Gateway::Gateway(std::shared_ptr<Backend> b) : backend(std::move(b)) {}

ServiceReply Gateway::Handle(const ServiceRequest& req) {
    if (IsIdentityCall(req)) return HandleIdentityCall(backend->Identities(), req);
    std::string function;
    if (invokePath(req.path, function)) {
        // Answered before the signature check, so a wrong method changes neither counter.
        if (req.method != "POST") return {405, "application/json", {}, R"({"message":"method not allowed"})"};
        return invoke(req, function);
    }
    StaticReply r = backend->Static(req.method, Sdk::Functions::SigV4::UriDecode(req.path), req.body);
    return {r.status, r.contentType, {}, std::move(r.body)};
}

ServiceReply Gateway::invoke(const ServiceRequest& req, const std::string& function) {
    const int64_t now = backend->Now();
    SignatureCheck check = CheckSignature(req, backend->Identities(), now);
    if (!check.ok) {
        ++refusals;
        Engine::Debug::LogWarning("[SERVER] refused " + function.substr(0, 64) + ": " + check.errorType);
        return check.Refusal();
    }
    // The last value counts from the request's own time, not from now, so a repeat of the same
    // request carries the same one.
    Caller caller{check.identityId, check.signature, check.requestTimeMs + MaxRequestSkewMs};
    FunctionReply r = backend->Invoke(function, req.body, QueryParam(req.query, "Qualifier"), caller);
    ServiceReply out{r.status, "application/json", {}, std::move(r.body)};
    // A function that failed still ran: without an errorType it counts as a signed call.
    if (r.functionError) out.headers.emplace_back("X-Amz-Function-Error", "Unhandled");
    if (!r.errorType.empty()) {
        // Refused by the service after the check (a replayed request): counted and logged as a refusal.
        ++refusals;
        Engine::Debug::LogWarning("[SERVER] refused " + function.substr(0, 64) + ": " + r.errorType + ", replayed");
        out.headers.emplace_back("x-amzn-ErrorType", r.errorType);
        return out;
    }
    ++signedCalls;
    return out;
}

}  // namespace Server
