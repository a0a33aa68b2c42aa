#pragma once
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/platform/ConcurrentEvent.h"

#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/remotesettings/RemoteSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zelto::Modules::ABTesting {

// Where the remote-config module reads its values (an asset of its settings). The base answers
// every typed read with the given default and GetKeysJSON with "".
class ABTestingAdapter {
public:
    virtual ~ABTestingAdapter() = default;

    ZeltoExternals::ConcurrentEvent<> AdapterReady;

    virtual bool IsAdapterReady() { return isAdapterReady; }
    // moduleStep: the remote-config module's start-up step.
    virtual void Initialize(const std::shared_ptr<Common::SDKInitializationStep>& moduleStep) { (void)moduleStep; }
    virtual void OnPauseChanged(bool paused) { (void)paused; }
    virtual void OnQuitting() {}
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) {
        (void)key;
        return defaultValue;
    }
    virtual float GetFloat(const std::string& key, float defaultValue) {
        (void)key;
        return defaultValue;
    }
    virtual bool GetBool(const std::string& key, bool defaultValue) {
        (void)key;
        return defaultValue;
    }
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) {
        (void)key;
        return defaultValue;
    }
    virtual int64_t GetLong(const std::string& key, int64_t defaultValue) {
        (void)key;
        return defaultValue;
    }
    virtual std::string GetKeysJSON() { return ""; }

protected:
    void FireAdapterReady() { AdapterReady.Raise(); }
    std::atomic<bool> isAdapterReady{false};
};

// Reads the remote-config service. Ready when the module's start-up step has finished (the step
// sets the defaults, fetches and activates). A value the service does not hold or cannot read as
// the type is logged as a warning and answered with the default.
class FirebaseABTestingAdapter : public ABTestingAdapter {
public:
    explicit FirebaseABTestingAdapter(
        std::shared_ptr<Sdk::RemoteConfig::IRemoteConfig> remoteConfig = Sdk::RemoteConfig::Default::Get());
    ~FirebaseABTestingAdapter() override;

    void Initialize(const std::shared_ptr<Common::SDKInitializationStep>& moduleStep) override;
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    int64_t GetLong(const std::string& key, int64_t defaultValue) override;
    // {"fetched": {key: text of every remote or static value}, "default": {key: text of every
    // default value}}, indented.
    std::string GetKeysJSON() override;

private:
    template <class T, class View>
    T read(const char* type, const char* notFound, const std::string& key, T defaultValue, View view);
    void unsubscribe();

    std::shared_ptr<Sdk::RemoteConfig::IRemoteConfig> remoteConfig;
    std::weak_ptr<Common::SDKInitializationStep> step;
    ZeltoExternals::ConcurrentEvent<>::Handle stepHandle = 0;
};

// Reads the engine's remote settings; nothing to initialize, no keys JSON.
class EngineRemoteSettingsAdapter : public ABTestingAdapter {
public:
    explicit EngineRemoteSettingsAdapter(
        std::shared_ptr<Sdk::RemoteSettings::IRemoteSettings> remoteSettings = Sdk::RemoteSettings::Default::Get())
        : remoteSettings(std::move(remoteSettings)) {}

    int32_t GetInt(const std::string& key, int32_t defaultValue) override {
        return remoteSettings->GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) override {
        return remoteSettings->GetFloat(key, defaultValue);
    }
    bool GetBool(const std::string& key, bool defaultValue) override {
        return remoteSettings->GetBool(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        return remoteSettings->GetString(key, defaultValue);
    }
    int64_t GetLong(const std::string& key, int64_t defaultValue) override {
        return remoteSettings->GetLong(key, defaultValue);
    }

private:
    std::shared_ptr<Sdk::RemoteSettings::IRemoteSettings> remoteSettings;
};

// The adapter a settings file names: "FirebaseABTestingAdapter" or "EngineRemoteSettingsAdapter"
// (on the current services); null for any other name.
std::shared_ptr<ABTestingAdapter> MakeABTestingAdapter(const std::string& name);

}  // namespace Zelto::Modules::ABTesting
