#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

// The contract of the analytics module; the root object holds one instance.
namespace Zelto::Modules::Analytics {

class IAnalyticsSettings : public Common::ModuleSettings {};
class AnalyticsSettings : public IAnalyticsSettings {};

class IAnalyticsManager : public Common::IModule, public Common::IConfigurable<IAnalyticsSettings> {
public:
    // True once the module has completed its initialization.
    virtual bool IsReadyToTrack() = 0;
    // The player's analytics consent, given by the consent module after the framework has started.
    virtual void SetConsent(bool isAnalyticsConsentOn) = 0;
};

using AnalyticsSettingsInstaller =
    Common::SettingsInstaller<AnalyticsSettings, IAnalyticsSettings, Common::ModuleKeys::Analytics,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::Analytics
