#pragma once
// Access tokens of the local Facebook service: the user id and the time it was made, signed with the
// service's token key (HMAC-SHA256), so that a backend configured with the same key can tell whom
// a token was issued to. A token is a secret: never logged.
#include <cstdint>
#include <optional>
#include <string>

namespace Sdk::Social {

// The token key of the local services' configuration unless one is set (the backend's
// configuration carries the same value by default).
inline constexpr const char* DefaultFacebookTokenKey = "trevolo-local-facebook-7f3c9a51e2d84b06";

std::string MakeFacebookToken(const std::string& userId, const std::string& key, int64_t issuedUnixMs);
// The user id of a token signed with `key`; none for any other text.
std::optional<std::string> FacebookTokenUser(const std::string& token, const std::string& key);

}  // namespace Sdk::Social
