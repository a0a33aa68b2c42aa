#include "sdk/remoteconfig/RemoteConfig.h"

#include "engine/Debug.h"

namespace Sdk::RemoteConfig {

void LocalRemoteConfig::SetDefaultsAsync(const std::map<std::string, Value>& d) {
    std::lock_guard lock(mu);
    defaults = d;
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(bool)> continuation) {
    ++fetches;
    lastCacheExpiration = cacheExpirationSeconds;
    bool fail = fetchScript.fail;
    completions.Complete(fetchScript, [this, fail, continuation = std::move(continuation)] {
        if (fail) Engine::Debug::LogWarning("[REMOTE CONF] Remote config fetch failed");
        else {
            std::lock_guard lock(mu);
            fetched = remote;
        }
        if (continuation) continuation(!fail);
    });
}

void LocalRemoteConfig::ActivateAsync() {
    std::lock_guard lock(mu);
    active = fetched;
}

std::optional<Value> LocalRemoteConfig::GetValue(const std::string& key) {
    std::lock_guard lock(mu);
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return std::nullopt;
}

void LocalRemoteConfig::SetRemoteValues(std::map<std::string, Value> values) {
    std::lock_guard lock(mu);
    remote = std::move(values);
}

std::map<std::string, Value> LocalRemoteConfig::Defaults() const {
    std::lock_guard lock(mu);
    return defaults;
}

}  // namespace Sdk::RemoteConfig
