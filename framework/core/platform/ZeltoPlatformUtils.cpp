#include "framework/core/platform/ZeltoPlatformUtils.h"

#include <array>
#include <cstdio>
#include <random>

#include <openssl/rand.h>

namespace ZeltoExternals {

int64_t ZeltoPlatformUtils::ToUnixTimeMilliseconds(UtcTime date) {
    return date.time_since_epoch().count();
}

UtcTime ZeltoPlatformUtils::FromMilliseconds(int64_t timestamp) {
    return UtcTime(std::chrono::milliseconds(timestamp));
}

std::optional<std::string> ZeltoPlatformUtils::NullifyIfEmpty(const std::optional<std::string>& s) {
    if (!s || s->empty()) return std::nullopt;
    return s;
}

std::string ZeltoPlatformUtils::NewGuid() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device rd;
        for (auto& x : b) x = static_cast<unsigned char>(rd());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

std::string ZeltoPlatformUtils::ToPrettyString(const Oskel::AnalyticsEvent& e) {
    std::string out = "[AnalyticsEvent] " + e.name + " " + e.replay_id + ":\n";
    out += "timestamp: " + std::to_string(e.timestamp) + "\n";
    out += std::string("offline: ") + (e.isOffline ? "true" : "false") + "\n";
    out += "gameSessionId: " + std::to_string(e.gameSessionID) + "\n";
    for (const auto& [key, value] : e.data) out += "\"" + key + "\" : \"" + value + "\"\n";
    return out;
}

}  // namespace ZeltoExternals
