#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

// The contract of the attribution module; the root object holds one instance.
namespace Zelto::Modules::Attribution {

class IAttributionSettings : public Common::ModuleSettings {};
class AttributionSettings : public IAttributionSettings {};

class IAttributionManager : public Common::IModule, public Common::IConfigurable<IAttributionSettings> {
public:
    // The player's analytics consent, given by the consent module after the framework has started.
    virtual void SetConsent(bool isAnalyticsConsentOn) = 0;
};

using AttributionSettingsInstaller =
    Common::SettingsInstaller<AttributionSettings, IAttributionSettings, Common::ModuleKeys::Attribution, Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::Attribution
