#pragma once
#include <map>
#include <string>

#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "sdk/remoteconfig/RemoteConfig.h"

// The contract of the remote-configuration module; the root object holds one instance.
namespace Zelto::Modules::ABTesting {

class IABTestingSettings : public Common::ModuleSettings {
public:
    // Every declared key with its default value, handed to the remote-config service as defaults.
    virtual std::map<std::string, Sdk::RemoteConfig::Value> GetAllDefaultValues() const = 0;
};

class ABTestingSettings : public IABTestingSettings {
public:
    std::map<std::string, Sdk::RemoteConfig::Value> defaultValues;
    std::map<std::string, Sdk::RemoteConfig::Value> GetAllDefaultValues() const override { return defaultValues; }
};

class IABTestingManager : public Common::IModule, public Common::IConfigurable<IABTestingSettings> {};

using ABTestingSettingsInstaller = Common::SettingsInstaller<ABTestingSettings, IABTestingSettings,
    Common::ModuleKeys::ABTesting, Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::ABTesting
