#pragma once
// The identity service's JSON 1.1 protocol: POST / with X-Amz-Target "AWSCognitoIdentityService.<op>"
// and Content-Type application/x-amz-json-1.1; errors answer status 400 with {"__type", "message"}.
#include "engine/Json.h"

#include <map>
#include <string>

namespace Sdk::Functions::IdentityRecords {

inline constexpr const char* TargetPrefix = "AWSCognitoIdentityService.";
inline constexpr const char* ContentType = "application/x-amz-json-1.1";

struct GetIdRequest {
    std::string AccountId;
    std::string IdentityPoolId;
    std::map<std::string, std::string> Logins;  // provider -> token
};
JSON_RECORD(GetIdRequest, AccountId, IdentityPoolId, Logins)

struct GetIdResponse {
    std::string IdentityId;
};
JSON_RECORD(GetIdResponse, IdentityId)

struct GetCredentialsForIdentityRequest {
    std::string IdentityId;
    std::map<std::string, std::string> Logins;
    std::string CustomRoleArn;
};
JSON_RECORD(GetCredentialsForIdentityRequest, IdentityId, Logins, CustomRoleArn)

struct CredentialsRecord {
    std::string AccessKeyId;
    std::string SecretKey;     // secret: never logged
    std::string SessionToken;  // secret: never logged
    double Expiration = 0;     // Unix seconds
};
JSON_RECORD(CredentialsRecord, AccessKeyId, SecretKey, SessionToken, Expiration)

struct GetCredentialsForIdentityResponse {
    std::string IdentityId;
    CredentialsRecord Credentials;
};
JSON_RECORD(GetCredentialsForIdentityResponse, IdentityId, Credentials)

}  // namespace Sdk::Functions::IdentityRecords
