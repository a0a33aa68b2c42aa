#pragma once
#include "framework/core/ModuleBase.h"
#include "framework/core/ZeltoGlobalConfig.h"
#include "framework/core/modules/abtesting/IABTestingManager.h"
#include "framework/core/modules/abtesting/ZeltoConfigValue.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Zelto::Modules::ABTesting {

// The remote-configuration module. Every readable key is declared in the settings with a default.
// With A/B testing on (the switch asset) a read asks the adapter, and once the initialization has
// completed with "useMLConfigs" on, the active ML override set replaces the value of a key it
// holds; with A/B testing off every read gives the declared default. Main thread only.
class ABTestingManager : public Common::StepBoundModule<IABTestingManager, IABTestingSettings> {
public:
    using OverrideSet = nlohmann::ordered_map<std::string, ZeltoConfigValue>;

    ABTestingManager();

    ZeltoExternals::ConcurrentEvent<>& RemoteConfigsFetched() override { return remoteConfigsFetched; }
    std::string GetString(const std::string& key) override;
    int32_t GetInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    bool GetBool(const std::string& key) override;
    int64_t GetLong(const std::string& key) override;
    bool HasString(const std::string& key) override { return stringCache.count(key) != 0; }
    bool HasInt(const std::string& key) override { return intCache.count(key) != 0; }
    bool HasFloat(const std::string& key) override { return floatCache.count(key) != 0; }
    bool HasBool(const std::string& key) override { return boolCache.count(key) != 0; }
    bool HasLong(const std::string& key) override { return longCache.count(key) != 0; }
    bool SetMLOverrides(MLConfigKeys key) override;
    std::string GetRemoteConfigJSON() override;
    bool UseMLConfigs() const override { return _useMLConfigs; }
    // Forwarded to the adapter (logged) when settings are present and A/B testing is on.
    void OnPauseChanged(bool pause) override;

    // The switch asset whose abTestingEnabled this module follows; by default the root object's.
    void SetGlobalConfig(std::shared_ptr<const Common::ZeltoGlobalConfig> config) { globalConfig = std::move(config); }

    // An override set from its text: a JSON object whose members, in document order, hold plain
    // texts (a string without its quotes, a number or bool as written, a nested value as JSON
    // text, null as no text). Any other text gives an empty set and one error line.
    static OverrideSet ParseOverrideSet(const std::string& text);

protected:
    void OnInitialize() override;
    void OnStepFinished() override;

private:
    template <class Variant, class AdapterRead, class FromOverride>
    auto read(const std::unordered_map<std::string, Variant>& cache, const char* typeName, const std::string& key,
              AdapterRead adapterRead, FromOverride fromOverride) -> decltype(Variant::defaultValue);
    template <class Variant>
    void fill(std::unordered_map<std::string, Variant>& cache, const char* typeName,
              const std::vector<Variant>& defaults, const std::vector<Variant>& custom);
    bool abTestingEnabled() const;
    const ZeltoConfigValue* overrideFor(const std::string& key) const;

    std::unordered_map<std::string, ABVariantBool> boolCache;
    std::unordered_map<std::string, ABVariantFloat> floatCache;
    std::unordered_map<std::string, ABVariantInt> intCache;
    std::unordered_map<std::string, ABVariantLong> longCache;
    std::unordered_map<std::string, ABVariantString> stringCache;
    std::map<MLConfigKeys, OverrideSet> _possibleOverrideSets;
    // The active set is the one stored under this key (looked up at each read, so sets stored
    // when the initialization completes apply also to a key selected before).
    std::optional<MLConfigKeys> _currentMLConfigOverride;
    bool _useMLConfigs = false;
    bool modulesLoaded = false;
    ZeltoExternals::ConcurrentEvent<> remoteConfigsFetched;
    std::shared_ptr<const Common::ZeltoGlobalConfig> globalConfig;
};

}  // namespace Zelto::Modules::ABTesting
