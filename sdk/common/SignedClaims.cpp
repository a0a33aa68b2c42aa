#include "sdk/common/SignedClaims.h"

#include "sdk/common/Crypto.h"

namespace Sdk {

namespace {
std::string mac(std::string_view signedPart, const std::string& key) {
    return Crypto::Base64UrlEncode(Crypto::HmacSha256(key, signedPart));
}
}  // namespace

std::string SignClaims(std::string_view prefix, std::string_view claims, const std::string& key) {
    std::string signedPart = std::string(prefix) + Crypto::Base64UrlEncode(claims);
    return signedPart + "." + mac(signedPart, key);
}

std::optional<std::string> VerifiedClaims(std::string_view prefix, const std::string& text, const std::string& key,
                                          size_t maxBytes) {
    if (key.empty() || text.size() > maxBytes || text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    auto dot = text.rfind('.');
    if (dot == std::string::npos || dot < prefix.size()) return std::nullopt;
    std::string_view signedPart(text.data(), dot);
    if (!Crypto::ConstantTimeEquals(std::string_view(text).substr(dot + 1), mac(signedPart, key))) return std::nullopt;
    std::string claims;
    if (!Crypto::Base64UrlDecode(signedPart.substr(prefix.size()), claims)) return std::nullopt;
    return claims;
}

}  // namespace Sdk
