#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"

namespace Sdk::RemoteConfig {

using Value = std::variant<bool, int64_t, double, std::string>;

// The remote-config service as the framework's start-up uses it: defaults, fetch with a cache
// age, activate, read.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void SetDefaultsAsync(const std::map<std::string, Value>& defaults) = 0;
    // Fetches unless the cached values are younger than cacheExpirationSeconds. The continuation
    // runs once, on a thread of the service's choosing, with whether the fetch ran to completion.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(bool ranToCompletion)> continuation) = 0;
    // Makes the last fetched values the active ones.
    virtual void ActivateAsync() = 0;
    // The active value of the key, else its default.
    virtual std::optional<Value> GetValue(const std::string& key) = 0;
};

// Local stand-in: a fetch delivers remoteValues (scripted to fail, delay or hold).
class LocalRemoteConfig : public IRemoteConfig {
public:
    void SetDefaultsAsync(const std::map<std::string, Value>& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(bool ranToCompletion)> continuation) override;
    void ActivateAsync() override;
    std::optional<Value> GetValue(const std::string& key) override;

    void SetRemoteValues(std::map<std::string, Value> values);
    std::map<std::string, Value> Defaults() const;
    int FetchCount() const { return fetches; }
    double LastCacheExpiration() const { return lastCacheExpiration; }

    CompletionScript fetchScript;
    ScriptedCompletion completions;

private:
    mutable std::mutex mu;
    std::map<std::string, Value> defaults, remote, fetched, active;   // guarded by mu
    std::atomic<int> fetches{0};
    std::atomic<double> lastCacheExpiration{-1};
};

using Default = DefaultService<IRemoteConfig, LocalRemoteConfig>;

}  // namespace Sdk::RemoteConfig
