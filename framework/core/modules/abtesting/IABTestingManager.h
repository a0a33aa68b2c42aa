#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/abtesting/ABTestingAdapter.h"
#include "framework/core/modules/abtesting/ABVariants.h"

#include "sdk/remoteconfig/RemoteConfig.h"

#include "engine/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The contract of the remote-configuration module; the root object holds one instance.
namespace Zelto::Modules::ABTesting {

// The ML override sets: the empty Default set, and the sets for players the ad-tolerator model
// marks tolerant or not (the remote texts "mlAdToleratorTrue" and "mlAdToleratorFalse").
enum class MLConfigKeys { Default = 0, AdToleratorTrue = 1, AdToleratorFalse = 2 };
const char* ToString(MLConfigKeys key);

// The module's settings: the adapter and the declared keys with their defaults. Both kinds of list
// declare readable keys; only the default lists go to the remote-config service as its defaults.
class IABTestingSettings : public Common::ModuleSettings {
public:
    virtual std::shared_ptr<ABTestingAdapter> GetABTestingAdapter() const = 0;
    virtual const std::vector<ABVariantBool>& GetBoolVariants() const = 0;
    virtual const std::vector<ABVariantFloat>& GetFloatVariants() const = 0;
    virtual const std::vector<ABVariantInt>& GetIntVariants() const = 0;
    virtual const std::vector<ABVariantString>& GetStringVariants() const = 0;
    virtual const std::vector<ABVariantLong>& GetLongVariants() const = 0;
    virtual const std::vector<ABVariantBool>& GetDefaultBoolVariants() const = 0;
    virtual const std::vector<ABVariantFloat>& GetDefaultFloatVariants() const = 0;
    virtual const std::vector<ABVariantInt>& GetDefaultIntVariants() const = 0;
    virtual const std::vector<ABVariantString>& GetDefaultStringVariants() const = 0;
    virtual const std::vector<ABVariantLong>& GetDefaultLongVariants() const = 0;
    // Key to default of the default lists, in the order bool, float, int, string, long: a later
    // list overwrites an equal key; within a list the first declaration counts.
    virtual std::map<std::string, Sdk::RemoteConfig::Value> GetAllDefaultValues() const = 0;
};

class ABTestingSettings : public IABTestingSettings {
public:
    std::shared_ptr<ABTestingAdapter> abtestingAdapter;
    std::vector<ABVariantBool> _defaultBoolVariants;
    std::vector<ABVariantFloat> _defaultFloatVariants;
    std::vector<ABVariantInt> _defaultIntVariants;
    std::vector<ABVariantString> _defaultStringVariants;
    std::vector<ABVariantLong> _defaultLongVariants;
    std::vector<ABVariantBool> _boolVariants;
    std::vector<ABVariantFloat> _floatVariants;
    std::vector<ABVariantInt> _intVariants;
    std::vector<ABVariantString> _stringVariants;
    std::vector<ABVariantLong> _longVariants;

    std::shared_ptr<ABTestingAdapter> GetABTestingAdapter() const override { return abtestingAdapter; }
    const std::vector<ABVariantBool>& GetBoolVariants() const override { return _boolVariants; }
    const std::vector<ABVariantFloat>& GetFloatVariants() const override { return _floatVariants; }
    const std::vector<ABVariantInt>& GetIntVariants() const override { return _intVariants; }
    const std::vector<ABVariantString>& GetStringVariants() const override { return _stringVariants; }
    const std::vector<ABVariantLong>& GetLongVariants() const override { return _longVariants; }
    const std::vector<ABVariantBool>& GetDefaultBoolVariants() const override { return _defaultBoolVariants; }
    const std::vector<ABVariantFloat>& GetDefaultFloatVariants() const override { return _defaultFloatVariants; }
    const std::vector<ABVariantInt>& GetDefaultIntVariants() const override { return _defaultIntVariants; }
    const std::vector<ABVariantString>& GetDefaultStringVariants() const override { return _defaultStringVariants; }
    const std::vector<ABVariantLong>& GetDefaultLongVariants() const override { return _defaultLongVariants; }
    std::map<std::string, Sdk::RemoteConfig::Value> GetAllDefaultValues() const override;
    // The same map from the custom lists.
    std::map<std::string, Sdk::RemoteConfig::Value> GetAllCustomValues() const;
    // The default lists for export, in the order bool, float, int, long, string.
    AllVariantsJsonWrapper GetDefaultVariantsWrapper() const;
};

// The lists as a settings file holds them (the adapter is named there apart).
JSON_RECORD(ABTestingSettings, _defaultBoolVariants, _defaultFloatVariants, _defaultIntVariants, _defaultStringVariants,
            _defaultLongVariants, _boolVariants, _floatVariants, _intVariants, _stringVariants, _longVariants)

class IABTestingManager : public Common::IModule, public Common::IConfigurable<IABTestingSettings> {
public:
    // Raised once, when the ML override sets are ready, just before InitCompleted.
    virtual ZeltoExternals::ConcurrentEvent<>& RemoteConfigsFetched() = 0;
    // Typed reads of a declared key: the remote value (or the ML override), else the declared
    // default; an undeclared key warns and gives "", 0, 0, false or 0.
    virtual std::string GetString(const std::string& key) = 0;
    virtual int32_t GetInt(const std::string& key) = 0;
    virtual float GetFloat(const std::string& key) = 0;
    virtual bool GetBool(const std::string& key) = 0;
    virtual int64_t GetLong(const std::string& key) = 0;
    // Whether the key is declared for that type.
    virtual bool HasString(const std::string& key) = 0;
    virtual bool HasInt(const std::string& key) = 0;
    virtual bool HasFloat(const std::string& key) = 0;
    virtual bool HasBool(const std::string& key) = 0;
    virtual bool HasLong(const std::string& key) = 0;
    // Makes the set stored under key the active ML override set; true when the active set changed.
    virtual bool SetMLOverrides(MLConfigKeys key) = 0;
    // The adapter's keys JSON.
    virtual std::string GetRemoteConfigJSON() = 0;
    // "useMLConfigs" as read when the initialization completed.
    virtual bool UseMLConfigs() const = 0;
};

using ABTestingSettingsInstaller =
    Common::SettingsInstaller<ABTestingSettings, IABTestingSettings, Common::ModuleKeys::ABTesting,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::ABTesting
