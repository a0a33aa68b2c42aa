#include "sdk/social/SocialTokens.h"

#include "sdk/common/Crypto.h"

#include "engine/Json.h"

namespace Sdk::Social {

namespace {

constexpr std::string_view kPrefix = "LFB1.";

struct TokenClaims {
    std::string user_id;
    int64_t issued_at = 0;
};
JSON_RECORD(TokenClaims, user_id, issued_at)

std::string mac(const std::string& signedPart, const std::string& key) {
    return Crypto::Base64UrlEncode(Crypto::HmacSha256(key, signedPart));
}

}  // namespace

std::string MakeFacebookToken(const std::string& userId, const std::string& key, int64_t issuedUnixMs) {
    std::string signedPart =
        std::string(kPrefix) + Crypto::Base64UrlEncode(Engine::Json::ToJson(TokenClaims{userId, issuedUnixMs}));
    return signedPart + "." + mac(signedPart, key);
}

std::optional<std::string> FacebookTokenUser(const std::string& token, const std::string& key) {
    if (key.empty() || token.size() > 4096 || token.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    auto dot = token.rfind('.');
    if (dot < kPrefix.size()) return std::nullopt;
    std::string signedPart = token.substr(0, dot);
    if (!Crypto::ConstantTimeEquals(token.substr(dot + 1), mac(signedPart, key))) return std::nullopt;
    std::string json;
    TokenClaims claims;
    if (!Crypto::Base64UrlDecode(signedPart.substr(kPrefix.size()), json) || !Engine::Json::FromJson(json, claims) ||
        claims.user_id.empty())
        return std::nullopt;
    return claims.user_id;
}

}  // namespace Sdk::Social
