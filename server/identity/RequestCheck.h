#pragma once
// The check of a signed invocation: a Signature Version 4 signature by credentials the identity
// pool issued and that have not expired, for the pool's region and the function service, with a
// request time within five minutes of the server's clock.
#include "server/ServiceCall.h"
#include "server/identity/IdentityPool.h"

#include <cstdint>
#include <string>

namespace Server {

inline constexpr int64_t MaxRequestSkewMs = 5 * 60 * 1000;
inline constexpr const char* FunctionService = "lambda";

struct SignatureCheck {
    bool ok = false;
    std::string identityId;  // the signer's identity
    std::string signature;   // the request's signature (lowercase hex)
    int64_t requestTimeMs = 0;
    // A refusal: the function service's own error type and message (status 403).
    std::string errorType;  // InvalidSignatureException, UnrecognizedClientException, ExpiredTokenException
    std::string message;

    ServiceReply Refusal() const;  // 403, header x-amzn-ErrorType, body {"message": ...}
};

SignatureCheck CheckSignature(const ServiceRequest& request, IdentityPool& pool, int64_t nowMs);
// The credentials part of the check alone (the in-process client, which signs nothing): an issued
// access key, its session token, not expired. On success `identityId` is set and `key` filled.
SignatureCheck CheckCredentials(IdentityPool& pool, const std::string& accessKeyId, const std::string& sessionToken,
                                int64_t nowMs, AccessKey* key = nullptr);

}  // namespace Server
