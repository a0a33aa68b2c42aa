#pragma once
#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sdk::RemoteConfig {

// A default or remote value as it is handed to the service; the service keeps it as text.
using Value = std::variant<bool, int64_t, double, std::string>;
// "true"/"false", the decimal integer, the shortest text that reads back as the double, the text.
std::string ToText(const Value& value);

// Where a value comes from: no value held (static), the activated remote values, the defaults.
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };
const char* ToString(ValueSource source);

// A value view that cannot read its text.
class ValueError : public std::runtime_error {
public:
    ValueError(const std::string& message, std::string where) : std::runtime_error(message), where(std::move(where)) {}
    // The service that raised it.
    static const char* Source() { return "Sdk::RemoteConfig"; }
    // The operation that failed ("at Sdk::RemoteConfig::ConfigValue::LongValue()").
    const std::string& StackTrace() const { return where; }

private:
    std::string where;
};

// Text readings in the invariant culture, shared by every reader of remote-config texts. Each
// gives nothing, and `why` a message, for text it cannot read.
// 64-bit integer: optional white space around, an optional sign, decimal digits.
std::optional<int64_t> ParseLong(std::string_view text, std::string* why = nullptr);
// Double: as the integer, with a decimal point, an exponent and ',' between digits of the whole
// part; a number beyond the double range cannot be read.
std::optional<double> ParseDouble(std::string_view text, std::string* why = nullptr);
// Bool, ignoring case: 1, true, t, yes, y, on; 0, false, f, no, n, off and the empty text.
std::optional<bool> ParseBoolean(std::string_view text, std::string* why = nullptr);

// One value of the service with its source. Every view throws ValueError when there is no value
// (a static value) or, for the parsed views, when the text does not read as that type.
struct ConfigValue {
    ValueSource Source = ValueSource::StaticValue;
    std::optional<std::string> Data;

    std::string StringValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
};

// The remote-config service as the framework uses it: defaults, fetch with a cache age, activate,
// typed values with their source, and the keys it knows.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void SetDefaultsAsync(const std::map<std::string, Value>& defaults) = 0;
    // Fetches unless the last fetch is younger than cacheExpirationSeconds. The continuation runs
    // once, on a thread of the service's choosing, with whether the fetch ran to completion.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(bool ranToCompletion)> continuation) = 0;
    // Makes the last fetched values the active ones.
    virtual void ActivateAsync() = 0;
    // The active value of the key, else its default, else a static value without data.
    virtual ConfigValue GetValue(const std::string& key) = 0;
    // Every key with an active or a default value, in key order.
    virtual std::vector<std::string> Keys() = 0;
};

// Local stand-in. A fetch delivers the remote values (scripted to fail, wait or be held); the
// activated values are kept in a file (activatedPath, by default "remote-config.json" in the
// current persistent data folder, read when first needed there), so that they are active again in
// the next run before any fetch, as the real service keeps them. Thread-safe.
class LocalRemoteConfig : public IRemoteConfig {
public:
    explicit LocalRemoteConfig(std::string activatedPath = "");

    void SetDefaultsAsync(const std::map<std::string, Value>& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(bool ranToCompletion)> continuation) override;
    void ActivateAsync() override;
    ConfigValue GetValue(const std::string& key) override;
    std::vector<std::string> Keys() override;

    // What the next fetches deliver.
    void SetRemoteValues(const std::map<std::string, Value>& values);
    std::map<std::string, std::string> Defaults() const;
    int FetchCount() const { return fetches; }              // fetches asked for
    int ServerFetchCount() const { return serverFetches; }  // fetches that reached the remote values
    double LastCacheExpiration() const { return lastCacheExpiration; }

    CompletionScript fetchScript;
    ScriptedCompletion completions;

private:
    void loadActivated();  // under mu; (re)reads when the file to use has changed
    void saveActivated();  // under mu

    mutable std::mutex mu;
    const std::string explicitPath;
    std::string activatedPath;                                             // the file `active` came from; mu
    std::map<std::string, std::string> defaults, remote, fetched, active;  // guarded by mu
    std::optional<int64_t> lastFetchMs;  // device time of the last completed fetch; mu
    std::atomic<int> fetches{0}, serverFetches{0};
    std::atomic<double> lastCacheExpiration{-1};
};

using Default = DefaultService<IRemoteConfig, LocalRemoteConfig>;

// What `trevolo --remote-config FILE` scripts: {"values": {KEY: text, number or bool, ...},
// "fetch": "succeed" or "fail"}.
struct RemoteConfigSettings {
    std::map<std::string, Value> values;
    bool fetchFails = false;
};
// False, with a message naming the member, for text that is not such an object or holds a value
// the service cannot hold (null, an array, an object).
bool ParseRemoteConfigSettings(const std::string& json, RemoteConfigSettings& out, std::string* error = nullptr);
// Installs a local service with those remote values and that fetch outcome as the current one.
void InstallLocalService(const RemoteConfigSettings& settings);

}  // namespace Sdk::RemoteConfig
