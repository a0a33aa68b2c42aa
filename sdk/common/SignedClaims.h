#pragma once
// Texts a local service signs so that a backend holding the same key can trust what they say:
// prefix + Base64Url(claims) + "." + Base64Url(HMAC-SHA256(key, prefix + Base64Url(claims))).
// The key is a secret: never logged.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

std::string SignClaims(std::string_view prefix, std::string_view claims, const std::string& key);
// The claims of a text signed with `key` under `prefix`; none for any other text, an empty key or
// a text longer than maxBytes.
std::optional<std::string> VerifiedClaims(std::string_view prefix, const std::string& text, const std::string& key,
                                          size_t maxBytes = 4096);

}  // namespace Sdk
