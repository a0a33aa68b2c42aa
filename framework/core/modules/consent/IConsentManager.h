#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/consent/ConsentTypes.h"

#include "engine/Routine.h"

#include <optional>

// The contract of the consent module; the root object holds one instance.
namespace Zelto::Modules::Consent {

class IConsentSettings : public Common::ModuleSettings {};
class ConsentSettings : public IConsentSettings {};

// InitCompleted is raised once, when the module's start-up step has finished; with the consent
// step as that step, only after consent has been applied once.
class IConsentManager : public Common::IModule, public Common::IConfigurable<IConsentSettings> {
public:
    virtual ConsentAppliedEvent& ConsentApplied() = 0;
    virtual void ApplyConsent(ConsentChangeReason reason, bool isAnalyticsConsentOn, bool isAdvertisementConsentOn,
                              bool forceApplyAd) = 0;
    // The frame-driven request routine the consent start-up step runs on the root object.
    virtual Engine::Routine RequestConsent() = 0;
    // The values of the module's last ApplyConsent in this run; none before the first.
    virtual std::optional<AppliedConsent> LastAppliedConsent() const = 0;
};

// The settings asset supplies the real list; the installer's own default is "IOS".
using ConsentSettingsInstaller = Common::SettingsInstaller<ConsentSettings, IConsentSettings,
                                                           Common::ModuleKeys::Consent, Common::DefaultContexts::IOS>;

}  // namespace Zelto::Modules::Consent
