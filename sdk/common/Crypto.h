#pragma once
// Hashes, keyed hashes and encodings for request signing and token checks (OpenSSL).
#include <string>
#include <string_view>

namespace Sdk::Crypto {

std::string Sha256(std::string_view data);                            // 32 raw bytes
std::string Sha256Hex(std::string_view data);                         // 64 lowercase hex digits
std::string HmacSha256(std::string_view key, std::string_view data);  // 32 raw bytes
std::string Hex(std::string_view bytes);                              // lowercase

// Base64 with the URL alphabet and no padding; Decode is false on any other character.
std::string Base64UrlEncode(std::string_view bytes);
bool Base64UrlDecode(std::string_view text, std::string& out);

// Equal in time that depends only on the lengths (for comparing secrets and signatures).
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// `bytes` cryptographically random bytes, URL-safe Base64 encoded.
std::string RandomToken(size_t bytes);

}  // namespace Sdk::Crypto
