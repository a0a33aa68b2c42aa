/*
 * Answers typed reads from one map of variants: each getter locks mu, asks find for the stored
 * type and falls back to the caller's default.
 */
#include "sdk/remotesettings/RemoteSettings.h"

#include <limits>

namespace Sdk::RemoteSettings {

// A missing key and a value of another type both give null. The pointer leads into values, so it
// is good only while mu is held.
template <class T>
const T* LocalRemoteSettings::find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t LocalRemoteSettings::GetInt(const std::string& key, int32_t defaultValue) {
    std::lock_guard lock(mu);
    auto* v = find<int64_t>(key);
    // A number outside 32 bits gives the default instead of a cut-off value: 3000000000 is
    // readable through GetLong only.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return defaultValue;
    return static_cast<int32_t>(*v);
}

float LocalRemoteSettings::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(mu);
    if (auto* d = find<double>(key)) return static_cast<float>(*d);
    // Large integers are rounded: 16777217 becomes 16777216.
    if (auto* i = find<int64_t>(key)) return static_cast<float>(*i);
    return defaultValue;
}

bool LocalRemoteSettings::GetBool(const std::string& key, bool defaultValue) {
    std::lock_guard lock(mu);
    auto* v = find<bool>(key);
    return v ? *v : defaultValue;
}

std::string LocalRemoteSettings::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mu);
    auto* v = find<std::string>(key);
    return v ? *v : defaultValue;
}

int64_t LocalRemoteSettings::GetLong(const std::string& key, int64_t defaultValue) {
    std::lock_guard lock(mu);
    auto* v = find<int64_t>(key);
    return v ? *v : defaultValue;
}

void LocalRemoteSettings::Set(const std::string& key, Value value) {
    std::lock_guard lock(mu);
    values[key] = std::move(value);
}

}  // namespace Sdk::RemoteSettings
