#pragma once
#include "sdk/common/DefaultService.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace Sdk::RemoteSettings {

// The engine's own remote-settings service: typed reads by key, each with the value to give when
// the key holds nothing of that type.
class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual int64_t GetLong(const std::string& key, int64_t defaultValue) = 0;
};

// Local stand-in holding values set by tests. An integer reads as int (when it fits in 32 bits),
// long and float; a fraction as float; a bool and a text only as themselves. Thread-safe.
class LocalRemoteSettings : public IRemoteSettings {
public:
    using Value = std::variant<bool, int64_t, double, std::string>;

    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    int64_t GetLong(const std::string& key, int64_t defaultValue) override;

    void Set(const std::string& key, Value value);

private:
    template <class T>
    const T* find(const std::string& key) const;  // under mu

    mutable std::mutex mu;
    std::map<std::string, Value> values;  // guarded by mu
};

using Default = DefaultService<IRemoteSettings, LocalRemoteSettings>;

}  // namespace Sdk::RemoteSettings
