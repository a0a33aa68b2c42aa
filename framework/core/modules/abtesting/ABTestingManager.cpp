/*
 * Answers typed reads of declared keys, where an adapter value takes precedence over the declared
 * default and an ML override over both. OnInitialize fills one cache per value type and hands the
 * start-up step to the adapter; when the step finishes, OnStepFinished reads the override settings
 * through the same getters, stores the parsed sets and completes the initialization. The typed
 * getters pass their conversions to read, which applies the order of precedence. The settings
 * functions at the end turn the declared lists into key-value maps and into one flat list.
 */
#include "framework/core/modules/abtesting/ABTestingManager.h"

#include "framework/core/ZeltoGameManager.h"

#include "engine/Debug.h"

#include <charconv>
#include <exception>
#include <stdexcept>

namespace Zelto::Modules::ABTesting {

using Engine::Debug;

const char* ToString(MLConfigKeys key) {
    switch (key) {
        case MLConfigKeys::Default: return "Default";
        case MLConfigKeys::AdToleratorTrue: return "AdToleratorTrue";
        case MLConfigKeys::AdToleratorFalse: return "AdToleratorFalse";
    }
    // Reached only by a value outside the enumerators.
    return "Default";
}

ABTestingManager::ABTestingManager() : StepBoundModule(Common::ModuleKeys::ABTesting) {
    // The Default set stays empty, so selecting Default means that no key is overridden.
    _possibleOverrideSets[MLConfigKeys::Default] = {};
}

bool ABTestingManager::abTestingEnabled() const {
    // A config given through SetGlobalConfig decides alone. Otherwise the root object's config is
    // asked at every call, and a missing root or config counts as off.
    if (globalConfig) return globalConfig->abTestingEnabled;
    auto* root = Common::ZeltoGameManager::Instance();
    return root && root->ZeltoGlobalConfig() && root->ZeltoGlobalConfig()->abTestingEnabled;
}

template <class Variant>
void ABTestingManager::fill(std::unordered_map<std::string, Variant>& cache, const char* typeName,
                            const std::vector<Variant>& defaults, const std::vector<Variant>& custom) {
    // The defaults go in first and emplace keeps an existing entry, so they win over custom
    // variants. A key declared as 1 in defaults and 2 in custom reads as 1, with one error line.
    // The same key under two different types is no clash here, since each type has its own cache.
    for (const auto* list : {&defaults, &custom})
        for (const auto& v : *list)
            if (!cache.emplace(v.variantKey, v).second)
                Debug::LogError(std::string("[AB TESTING] The key \"") + v.variantKey +
                                "\" is declared more than once as " + typeName + "; its first declaration is read.");
}

void ABTestingManager::OnInitialize() {
    Debug::Log("[AB TESTING] AB Testing Manager Initialize");
    SetMLOverrides(MLConfigKeys::Default);
    // Without clearing, a second initialization would report every key as a duplicate and keep the
    // old values.
    boolCache.clear();
    floatCache.clear();
    intCache.clear();
    longCache.clear();
    stringCache.clear();
    if (!settings) {
        Debug::LogError("[AB TESTING] No settings: no key can be read.");
        return;
    }
    // The caches are filled even with A/B testing off, because reads then take the declared
    // defaults from them. They must also be ready before the adapter starts, since the step's end
    // triggers reads.
    fill(boolCache, "Bool", settings->GetDefaultBoolVariants(), settings->GetBoolVariants());
    fill(floatCache, "Float", settings->GetDefaultFloatVariants(), settings->GetFloatVariants());
    fill(intCache, "Int", settings->GetDefaultIntVariants(), settings->GetIntVariants());
    fill(longCache, "Long", settings->GetDefaultLongVariants(), settings->GetLongVariants());
    fill(stringCache, "String", settings->GetDefaultStringVariants(), settings->GetStringVariants());
    if (abTestingEnabled()) {
        if (auto adapter = settings->GetABTestingAdapter()) adapter->Initialize(GetInitializationStep());
        else Debug::LogError("[AB TESTING] No adapter is set: every key reads its default.");
    }
}

void ABTestingManager::OnStepFinished() {
    // The sets are loaded and the events raised once, however often the step reports its end.
    if (modulesLoaded) return;
    modulesLoaded = true;
    // _useMLConfigs is still false during this read, so no override set can replace the switch
    // itself.
    _useMLConfigs = GetBool("useMLConfigs");
    _possibleOverrideSets[MLConfigKeys::AdToleratorTrue] = ParseOverrideSet(GetString("mlAdToleratorTrue"));
    _possibleOverrideSets[MLConfigKeys::AdToleratorFalse] = ParseOverrideSet(GetString("mlAdToleratorFalse"));
    Debug::Log("Override sets are ready.");
    // Raised after the sets are stored, so a listener that reads keys here already gets the
    // overrides, but before the module completes its initialization.
    remoteConfigsFetched.Raise();
    CompleteInitialization();
}

ABTestingManager::OverrideSet ABTestingManager::ParseOverrideSet(const std::string& text) {
    try {
        Engine::Json::Value doc;
        std::string why;
        // A parse error and a document that is not an object are both thrown, so they share the
        // one error line and the empty result below.
        if (!Engine::Json::Parse(text, doc, &why)) throw std::invalid_argument(why);
        if (!doc.is_object())
            throw std::invalid_argument(std::string("expected a JSON object, found ") + doc.type_name());
        OverrideSet set;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // Traced through the branches, {"a": "x", "b": 1.5, "c": {"d": true}, "e": null}
            // stores x, 1.5 and {"d":true} as texts for a, b and c, while e keeps a value whose
            // text was never set.
            ZeltoConfigValue value;
            // Taken with get because dump would keep the quotes and turn x into "x".
            if (it->is_string()) value.stringValue = it->get<std::string>();
            else if (!it->is_null())
                value.stringValue = it->dump(-1, ' ', false, Engine::Json::Value::error_handler_t::replace);
            set[it.key()] = std::move(value);
        }
        return set;
    } catch (const std::exception& e) {
        Debug::LogError("[AB Testing Manager] Could not parse the override set: " + text +
                        ".\n Exception: " + e.what());
        return {};
    }
}

const ZeltoConfigValue* ABTestingManager::overrideFor(const std::string& key) const {
    // An override needs the switch on, a selected set that has been stored and the key in that
    // set; failing one of these, the value already read stands.
    if (!_useMLConfigs || !_currentMLConfigOverride) return nullptr;
    auto set = _possibleOverrideSets.find(*_currentMLConfigOverride);
    if (set == _possibleOverrideSets.end()) return nullptr;
    auto it = set->second.find(key);
    if (it == set->second.end()) return nullptr;
    Debug::Log("[AB Testing Manager] Using ML override for " + key + " : " + it->second.Text());
    // Points into the stored set, so it is valid only until that set is replaced; read uses it at
    // once and does not keep it.
    return &it->second;
}

template <class Variant, class AdapterRead, class FromOverride>
auto ABTestingManager::read(const std::unordered_map<std::string, Variant>& cache, const char* typeName,
                            const std::string& key, AdapterRead adapterRead, FromOverride fromOverride)
    -> decltype(Variant::defaultValue) {
    using T = decltype(Variant::defaultValue);
    // Take an int declared as 3, with 5 from the adapter and an override of 7. The result is 7, or
    // 5 if the override throws a format error, or 3 with A/B testing off.
    auto it = cache.find(key);
    if (it == cache.end()) {
        Debug::LogWarning(std::string("[AB TESTING] ") + typeName + " variant key not found for AB Testing: " + key);
        // An undeclared key gives 0, false or an empty text without asking the adapter, even if
        // the service holds a value for it.
        return T{};
    }
    const T& declared = it->second.defaultValue;
    // This return comes before the override lookup too, so overrides have no effect while A/B
    // testing is off.
    if (!abTestingEnabled()) return declared;
    auto adapter = settings ? settings->GetABTestingAdapter() : nullptr;
    // Without an adapter the declared default takes the adapter's place, and an override can still
    // replace it.
    T value = adapter ? adapterRead(*adapter, key, declared) : declared;
    if (const ZeltoConfigValue* o = overrideFor(key)) {
        try {
            return fromOverride(*o);
        } catch (const ConfigValueFormatError& e) {
            // The rules read at every check: a bad override is reported and the value read stands.
            Debug::LogError("[AB Testing Manager] ML override value for " + key +
                            " key can not be used.\n Exception: " + e.what());
        }
    }
    return value;
}

std::string ABTestingManager::GetString(const std::string& key) {
    return read(
        stringCache, "String", key,
        [](ABTestingAdapter& a, const std::string& k, const std::string& d) { return a.GetString(k, d); },
        [](const ZeltoConfigValue& o) { return o.Text(); });
}

int32_t ABTestingManager::GetInt(const std::string& key) {
    // An override is narrowed with the same LowInt32 that the remote-config adapter uses, so both
    // sources convert alike.
    return read(
        intCache, "Int", key, [](ABTestingAdapter& a, const std::string& k, int32_t d) { return a.GetInt(k, d); },
        [](const ZeltoConfigValue& o) { return LowInt32(o.LongValue()); });
}

float ABTestingManager::GetFloat(const std::string& key) {
    return read(
        floatCache, "Float", key, [](ABTestingAdapter& a, const std::string& k, float d) { return a.GetFloat(k, d); },
        [](const ZeltoConfigValue& o) { return ToFloat32(o.DoubleValue()); });
}

bool ABTestingManager::GetBool(const std::string& key) {
    return read(
        boolCache, "Bool", key, [](ABTestingAdapter& a, const std::string& k, bool d) { return a.GetBool(k, d); },
        [](const ZeltoConfigValue& o) { return o.BooleanValue(); });
}

int64_t ABTestingManager::GetLong(const std::string& key) {
    return read(
        longCache, "Long", key, [](ABTestingAdapter& a, const std::string& k, int64_t d) { return a.GetLong(k, d); },
        [](const ZeltoConfigValue& o) { return o.LongValue(); });
}

// Returns whether the selection changed. A key whose set is not stored yet is accepted; reads go
// without overrides until the set arrives.
bool ABTestingManager::SetMLOverrides(MLConfigKeys key) {
    if (_currentMLConfigOverride == key) return false;
    _currentMLConfigOverride = key;
    Debug::Log(std::string("[AB Testing Manager] Changed ML overrides to ") + ToString(key));
    return true;
}

std::string ABTestingManager::GetRemoteConfigJSON() {
    auto adapter = settings ? settings->GetABTestingAdapter() : nullptr;
    // An empty text means that A/B testing is off, that there is no adapter, or that the adapter
    // has no listing.
    return adapter && abTestingEnabled() ? adapter->GetKeysJSON() : "";
}

void ABTestingManager::OnPauseChanged(bool pause) {
    if (!settings || !abTestingEnabled()) return;
    Debug::Log("[AB TESTING] AB Testing Manager Paused");
    if (auto adapter = settings->GetABTestingAdapter()) adapter->OnPauseChanged(pause);
}

// ---- settings ----

namespace {
// Within one list the first declaration counts, but the assignment to out lets a later list
// overwrite an earlier one. A list holding k as 1 and then as 2 gives 1; if a list added
// afterwards holds k as 9, out ends with 9.
template <class Variant, class ToValue>
void addDefaults(std::map<std::string, Sdk::RemoteConfig::Value>& out, const std::vector<Variant>& list,
                 ToValue toValue) {
    std::map<std::string, Sdk::RemoteConfig::Value> own;
    for (const auto& v : list) own.emplace(v.variantKey, toValue(v.defaultValue));  // first declaration counts
    for (auto& [key, value] : own) out[key] = std::move(value);
}

// The double that a float's shortest text names (0.1f gives 0.1, not 0.100000001490116).
double shortestDouble(float f) {
    char buf[32];
    // to_chars without a precision writes the shortest text that reads back as the same float, so
    // the buffer is ample. It adds no terminator, which is why r.ptr marks the end below.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    // Kept as the result if from_chars fails, since it then leaves d unchanged.
    double d = f;
    std::from_chars(buf, r.ptr, d);
    return d;
}
}  // namespace

namespace {
// Key to value of five lists, in the order bool, float, int, string, long.
std::map<std::string, Sdk::RemoteConfig::Value> valuesOf(const std::vector<ABVariantBool>& bools,
                                                         const std::vector<ABVariantFloat>& floats,
                                                         const std::vector<ABVariantInt>& ints,
                                                         const std::vector<ABVariantString>& strings,
                                                         const std::vector<ABVariantLong>& longs) {
    // The order of the calls decides between types: a key declared both as bool and as long ends
    // with its long value.
    std::map<std::string, Sdk::RemoteConfig::Value> all;
    addDefaults(all, bools, [](bool b) { return Sdk::RemoteConfig::Value(b); });
    addDefaults(all, floats, [](float f) { return Sdk::RemoteConfig::Value(shortestDouble(f)); });
    // Widened explicitly, so int and long variants are stored as the same 64-bit kind.
    addDefaults(all, ints, [](int32_t i) { return Sdk::RemoteConfig::Value(int64_t{i}); });
    addDefaults(all, strings, [](const std::string& s) { return Sdk::RemoteConfig::Value(s); });
    addDefaults(all, longs, [](int64_t l) { return Sdk::RemoteConfig::Value(l); });
    return all;
}

template <class Variant>
void wrapAll(std::vector<ABVariantObjectWrapper>& out, const std::vector<Variant>& list) {
    // Appends without looking at keys, so duplicates stay in the list, unlike in the maps above.
    for (const auto& v : list) out.push_back(ABVariantObjectWrapper::Of(v));
}
}  // namespace

std::map<std::string, Sdk::RemoteConfig::Value> ABTestingSettings::GetAllDefaultValues() const {
    return valuesOf(_defaultBoolVariants, _defaultFloatVariants, _defaultIntVariants, _defaultStringVariants,
                    _defaultLongVariants);
}

std::map<std::string, Sdk::RemoteConfig::Value> ABTestingSettings::GetAllCustomValues() const {
    return valuesOf(_boolVariants, _floatVariants, _intVariants, _stringVariants, _longVariants);
}

AllVariantsJsonWrapper ABTestingSettings::GetDefaultVariantsWrapper() const {
    // Here the order of the types sets only their position in the list, as nothing is overwritten.
    AllVariantsJsonWrapper all;
    wrapAll(all._allVariants, _defaultBoolVariants);
    wrapAll(all._allVariants, _defaultFloatVariants);
    wrapAll(all._allVariants, _defaultIntVariants);
    wrapAll(all._allVariants, _defaultLongVariants);
    wrapAll(all._allVariants, _defaultStringVariants);
    return all;
}

}  // namespace Zelto::Modules::ABTesting
