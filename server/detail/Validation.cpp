/*
 * Checks texts taken from requests and shortens player ids for the log. CheckPlayerText and
 * CheckPlayerId both start with CheckText, which limits length and bars control characters, and
 * then add their own rule. The Check functions refuse bad input, while Echoable and LooksLikeEmail
 * just return a verdict.
 */
#include "server/detail/Context.h"

#include <algorithm>
#include <openssl/evp.h>

namespace Server::detail {

void CheckText(const std::string& text, size_t maxLength, const char* what) {
    if (text.size() > maxLength)
        Refuse(std::string("field '") + what + "': longer than " + std::to_string(maxLength) + " bytes");
    // The bytes must be unsigned: as signed values, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f) Refuse(std::string("field '") + what + "': control characters are not allowed");
}

namespace {
constexpr const char* kErrorMarker = "errorMessage";
}

void CheckPlayerText(const std::string& text, size_t maxLength, const char* what) {
    CheckText(text, maxLength, what);
    if (!Echoable(text)) Refuse(std::string("field '") + what + "': must not contain \"" + kErrorMarker + "\"");
}

bool Echoable(const std::string& text) { return text.find(kErrorMarker) == std::string::npos; }

void CheckPlayerId(const std::string& uid, const char* what) {
    CheckText(uid, 128, what);
    // all_of is true for an empty range, so an empty id is refused along with one made of spaces.
    if (std::all_of(uid.begin(), uid.end(), [](char ch) { return ch == ' '; }))
        Refuse(std::string("field '") + what + "': a player id is needed");
}

bool LooksLikeEmail(const std::string& email) {
    if (email.size() > 254) return false;
    auto at = email.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size()) return false;
    for (unsigned char ch : email)
        if (ch <= 0x20 || ch == 0x7f) return false;
    std::string domain = email.substr(at + 1);
    auto dot = domain.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < domain.size();
}

std::string LogId(const std::string& uid) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(uid.data(), uid.size(), md, &len, EVP_sha256(), nullptr);
    static const char* const hex = "0123456789abcdef";
    std::string out = "#";
    // Six bytes of the hash give "#" and 12 hex digits.
    for (unsigned int i = 0; i < 6 && i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

}  // namespace Server::detail
