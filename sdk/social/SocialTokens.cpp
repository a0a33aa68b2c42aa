/*
 * Packs a user id and its issue time into JSON signed under a fixed prefix, and gets the user id
 * back from such a text once VerifiedClaims has accepted it.
 */
#include "sdk/social/SocialTokens.h"

#include "sdk/common/SignedClaims.h"

#include "engine/Json.h"

namespace Sdk::Social {

namespace {

constexpr std::string_view kPrefix = "LFB1.";

struct TokenClaims {
    std::string user_id;
    int64_t issued_at = 0;
};
JSON_RECORD(TokenClaims, user_id, issued_at)

}  // namespace

std::string MakeFacebookToken(const std::string& userId, const std::string& key, int64_t issuedUnixMs) {
    return SignClaims(kPrefix, Engine::Json::ToJson(TokenClaims{userId, issuedUnixMs}), key);
}

std::optional<std::string> FacebookTokenUser(const std::string& token, const std::string& key) {
    auto json = VerifiedClaims(kPrefix, token, key);
    TokenClaims claims;
    // The order matters: json is dereferenced only after it is known to hold a value. Well-formed
    // claims with an empty user_id count as no user.
    if (!json || !Engine::Json::FromJson(*json, claims) || claims.user_id.empty()) return std::nullopt;
    return claims.user_id;
}

}  // namespace Sdk::Social
