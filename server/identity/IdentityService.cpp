/*
 * Translates HTTP-style calls into calls of the identity pool and its results back into JSON
 * replies. IsIdentityCall decides by the target header whether a request belongs here, and
 * HandleIdentityCall relies on that decision when it cuts the operation name out of the same
 * header. Malformed input, pool refusals and unknown operations leave through one failure format.
 */
#include "server/identity/IdentityService.h"

#include "sdk/functions/IdentityRecords.h"

namespace Server {

namespace R = Sdk::Functions::IdentityRecords;

namespace {

ServiceReply answer(int status, std::string body) {
    ServiceReply r;
    r.status = status;
    r.contentType = R::ContentType;
    r.body = std::move(body);
    return r;
}

// Refusals share status 400, so a client tells them apart by `__type`.
ServiceReply failure(const IdentityError& e) {
    Engine::Json::Value v = Engine::Json::Value::object();
    v["__type"] = e.type;
    v["message"] = e.message;
    return answer(400, v.dump());
}

// `error` is filled only when the result is false, and then it is a finished reply that the caller
// can return as it is.
template <class T>
bool read(const ServiceRequest& req, T& out, ServiceReply& error) {
    std::string why;
    if (Engine::Json::FromJson(req.body, out, &why)) return true;
    error = failure({"InvalidParameterException", "The request is not valid: " + why});
    return false;
}

}  // namespace

bool IsIdentityCall(const ServiceRequest& request) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that does not scan the rest of the header.
    return request.Header("X-Amz-Target").rfind(R::TargetPrefix, 0) == 0;
}

ServiceReply HandleIdentityCall(IdentityPool& pool, const ServiceRequest& req) {
    if (req.method != "POST" || (req.path != "/" && !req.path.empty()))
        return failure({"UnknownOperationException", "The identity service answers POST / only."});
    // The header must start with the prefix, as IsIdentityCall checks; substr throws when the
    // header is shorter than that. A header that is just the prefix gives an empty name and ends
    // as an unknown operation.
    const std::string op = req.Header("X-Amz-Target").substr(std::string_view(R::TargetPrefix).size());
    ServiceReply error;
    IdentityError e;
    if (op == "GetId") {
        R::GetIdRequest in;
        if (!read(req, in, error)) return error;
        auto id = pool.GetId(in.IdentityPoolId, in.Logins, e);
        if (!id) return failure(e);
        return answer(200, Engine::Json::ToJson(R::GetIdResponse{*id}));
    }
    if (op == "GetCredentialsForIdentity") {
        R::GetCredentialsForIdentityRequest in;
        if (!read(req, in, error)) return error;
        auto c = pool.GetCredentialsForIdentity(in.IdentityId, in.Logins, e);
        if (!c) return failure(e);
        R::GetCredentialsForIdentityResponse out;
        out.IdentityId = c->identityId;
        // The protocol's expiration is in seconds with a fraction: 1700000000500 ms becomes
        // 1700000000.5.
        out.Credentials = {c->accessKeyId, c->secretKey, c->sessionToken, static_cast<double>(c->expirationMs) / 1000};
        return answer(200, Engine::Json::ToJson(out));
    }
    return failure({"UnknownOperationException", "Unknown operation '" + op.substr(0, 64) + "'."});
}

}  // namespace Server
