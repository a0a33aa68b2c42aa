/*
 * Decides whether a signed request comes from a holder of credentials issued by the identity pool.
 * CheckSignature first tests the form, scope and time of the request, then has CheckCredentials
 * look up the key and session token, and last recomputes the signature with the stored secret. The
 * first failing step determines the refusal, which SignatureCheck::Refusal turns into a reply.
 */
#include "server/identity/RequestCheck.h"

#include "sdk/common/Crypto.h"
#include "sdk/functions/SigV4.h"

#include <algorithm>

namespace Server {

namespace SigV4 = Sdk::Functions::SigV4;

namespace {

// `ok` keeps its default of false, so a refusal carries no identity, signature or time.
SignatureCheck refuse(const char* type, std::string message) {
    SignatureCheck c;
    c.errorType = type;
    c.message = std::move(message);
    return c;
}

SignatureCheck badSignature(std::string message) { return refuse("InvalidSignatureException", std::move(message)); }
// An unknown key id, an absent session token and a wrong one share this answer, so the reply does
// not tell which it was.
SignatureCheck unknownToken() {
    return refuse("UnrecognizedClientException", "The security token included in the request is invalid.");
}

bool has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ServiceReply SignatureCheck::Refusal() const {
    ServiceReply r;
    r.status = 403;
    r.headers = {{"x-amzn-ErrorType", errorType}};
    Engine::Json::Value v = Engine::Json::Value::object();
    v["message"] = message;
    r.body = v.dump();
    return r;
}

// The token is checked before the expiry, so only a caller with the right token learns that it has
// expired. The stored value is a hash, so the given token is hashed before the comparison. `out`
// is written on success alone.
SignatureCheck CheckCredentials(IdentityPool& pool, const std::string& accessKeyId, const std::string& sessionToken,
                                int64_t now, AccessKey* out) {
    auto key = pool.Find(accessKeyId);
    if (!key || sessionToken.empty() ||
        !Sdk::Crypto::ConstantTimeEquals(Sdk::Crypto::Sha256Hex(sessionToken), key->sessionTokenSha256))
        return unknownToken();
    // The expiry moment itself already counts as expired.
    if (now >= key->expiresMs)
        return refuse("ExpiredTokenException", "The security token included in the request is expired");
    SignatureCheck ok;
    ok.ok = true;
    ok.identityId = key->identityId;
    if (out) *out = *key;
    return ok;
}

SignatureCheck CheckSignature(const ServiceRequest& req, IdentityPool& pool, int64_t now) {
    // Exactly one header is demanded, so there is no question which of several was checked.
    if (req.HeaderCount("Authorization") != 1)
        return badSignature("Missing Authentication Token: the request must carry one Signature Version 4 "
                            "Authorization header.");
    SigV4::Authorization auth;
    std::string why;
    if (!SigV4::ParseAuthorization(req.Header("Authorization"), auth, why)) return badSignature(why + ".");
    const std::string region = pool.Settings().Region();
    if (auth.region != region)
        return badSignature("Credential should be scoped to a valid region, not '" + auth.region.substr(0, 32) + "'.");
    if (auth.service != FunctionService)
        return badSignature("Credential should be scoped to correct service: '" + std::string(FunctionService) + "'.");
    // Host and date must be under the signature, otherwise they could be changed without breaking
    // it. The names are compared exactly, in lowercase.
    if (!has(auth.signedHeaders, "host") || !has(auth.signedHeaders, "x-amz-date"))
        return badSignature("The signed headers must include host and x-amz-date.");
    const std::string amzDate = req.Header("X-Amz-Date");
    int64_t at = 0;
    if (req.HeaderCount("X-Amz-Date") != 1 || !SigV4::ParseAmzDate(amzDate, at))
        return badSignature("X-Amz-Date must be one date of the form 20150830T123600Z.");
    // The credential's date goes into the signing key and must be the day of the request time:
    // 20150830T123600Z needs 20150830.
    if (amzDate.substr(0, 8) != auth.date) return badSignature("The credential's date does not match X-Amz-Date.");
    // Both limits are inclusive: a request exactly 300000 ms old or early still passes. The "5
    // min." in the two messages is fixed text and has to follow any change of MaxRequestSkewMs.
    if (at < now - MaxRequestSkewMs)
        return badSignature("Signature expired: " + amzDate + " is now earlier than " +
                            SigV4::AmzDate(now - MaxRequestSkewMs) + " (" + SigV4::AmzDate(now) + " - 5 min.)");
    if (at > now + MaxRequestSkewMs)
        return badSignature("Signature not yet current: " + amzDate + " is still later than " +
                            SigV4::AmzDate(now + MaxRequestSkewMs) + " (" + SigV4::AmzDate(now) + " + 5 min.)");

    AccessKey key;
    if (req.HeaderCount("X-Amz-Security-Token") > 1) return unknownToken();
    // This has to come before the signature, since it supplies the secret key that the expected
    // signature is computed from.
    SignatureCheck credentials =
        CheckCredentials(pool, auth.accessKeyId, req.Header("X-Amz-Security-Token"), now, &key);
    if (!credentials.ok) return credentials;

    SigV4::Request r{req.method, req.path, req.query, req.headers, req.body};
    std::string canonical;
    if (!SigV4::CanonicalRequest(r, auth.signedHeaders, canonical))
        return badSignature("A signed header is missing from the request.");
    const std::string scope = SigV4::Scope(auth.date, auth.region, auth.service);
    // One cache serves all calls in the process. A signing key depends on the secret, date, region
    // and service but not on the request, so requests of one key on one day can share it.
    static SigV4::SigningKeyCache signingKeys;
    const std::string expected =
        SigV4::Signature(signingKeys.Get({auth.accessKeyId, key.secretKey}, auth.date, auth.region, auth.service),
                         SigV4::StringToSign(amzDate, scope, canonical));
    // The comparison takes the same time wherever the first difference lies, so timing does not
    // reveal how much of a guess was right.
    if (!Sdk::Crypto::ConstantTimeEquals(expected, auth.signature))
        return badSignature("The request signature we calculated does not match the signature you provided. Check "
                            "your Secret Access Key and signing method.");
    SignatureCheck ok;
    ok.ok = true;
    ok.identityId = key.identityId;
    // The signature and request time are handed on only from here; CheckCredentials alone leaves
    // them at their defaults.
    ok.signature = auth.signature;
    ok.requestTimeMs = at;
    return ok;
}

}  // namespace Server
