#pragma once
#include "engine/Routine.h"
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

// The contract of the consent module; the root object holds one instance.
namespace Zelto::Modules::Consent {

enum class ConsentChangeReason { Forced = 0, Auto = 1, UserInitiated = 2, Skip = 3 };
enum class ConsentApplicability { True = 0, False = 1, Unknown = 2 };
const char* ToString(ConsentChangeReason reason);
const char* ToString(ConsentApplicability applicability);

// (reason, applicability, analytics consent, ad consent)
using ConsentAppliedEvent = ZeltoExternals::ConcurrentEvent<ConsentChangeReason, ConsentApplicability, bool, bool>;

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
};

// The settings asset supplies the real list; the installer's own default is "IOS".
using ConsentSettingsInstaller = Common::SettingsInstaller<ConsentSettings, IConsentSettings,
    Common::ModuleKeys::Consent, Common::DefaultContexts::IOS>;

}  // namespace Zelto::Modules::Consent
