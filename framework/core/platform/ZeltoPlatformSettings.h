#pragma once
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/core/platform/ZeltoPlatformClient.h"

#include "engine/Json.h"

#include <functional>
#include <string>

namespace ZeltoExternals {

// The platform settings asset (resource text "ZeltoPlatformSettings", JSON of this record).
struct ZeltoPlatformSettings {
    static constexpr const char* ResourceName = "ZeltoPlatformSettings";

    std::string _apiKeyAndroid;             // API key on Android
    std::string _apiKeyIOS;                 // API key on every other platform
    std::string _mainThreadObjectTemplate;  // prefab resource path of the main-thread object; may be empty
    bool _debugMode = false;                // console redirect and the client's debug flag
    EnvironmentMode _environment = EnvironmentMode::Sandbox;
    std::string _bundleIdentifier;  // application identifier sent at login (the engine has none)

    const std::string& ApiKeyAndroid() const { return _apiKeyAndroid; }
    void SetApiKeyAndroid(std::string key) { _apiKeyAndroid = std::move(key); }
    const std::string& ApiKeyIOS() const { return _apiKeyIOS; }
    void SetApiKeyIOS(std::string key) { _apiKeyIOS = std::move(key); }
    EnvironmentMode Environment() const { return _environment; }
    void SetEnvironment(EnvironmentMode env) { _environment = env; }
    bool DebugMode() const { return _debugMode; }
    void SetDebugMode(bool on) { _debugMode = on; }
    const std::string& MainThreadObjectTemplate() const { return _mainThreadObjectTemplate; }
};
JSON_RECORD(ZeltoPlatformSettings, _apiKeyAndroid, _apiKeyIOS, _mainThreadObjectTemplate, _debugMode, _environment,
            _bundleIdentifier)

using ZeltoPlatformInitCallback = std::function<void()>;
// (advertisingId, trackingEnabled, errorMsg)
using IDFAResponseCallback = std::function<void(const std::string&, bool, const std::string&)>;

}  // namespace ZeltoExternals
