#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/measurement/AnalyticsSettings.h"

// The contract of the analytics module; the root object holds one instance.
namespace Zelto::Modules::Analytics {

class IAnalyticsManager : public Common::IModule, public Common::IConfigurable<IAnalyticsSettings> {
public:
    // True once the module has completed its initialization (never with analytics switched off).
    virtual bool IsReadyToTrack() = 0;
    // The player's analytics consent, given by the consent module after the framework has started;
    // passed to every adaptor of the settings when analytics is switched on.
    virtual void SetConsent(bool isConsentGranted) = 0;
};

using AnalyticsSettingsInstaller =
    Common::SettingsInstaller<AnalyticsSettings, IAnalyticsSettings, Common::ModuleKeys::Analytics,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::Analytics
