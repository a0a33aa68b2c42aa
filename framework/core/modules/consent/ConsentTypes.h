#pragma once
#include "framework/core/platform/ConcurrentEvent.h"

// The consent vocabulary shared by the consent module, the ad module and the UI module.
namespace Zelto::Modules::Consent {

enum class ConsentChangeReason { Forced = 0, Auto = 1, UserInitiated = 2, Skip = 3 };
enum class ConsentApplicability { True = 0, False = 1, Unknown = 2 };
const char* ToString(ConsentChangeReason reason);
const char* ToString(ConsentApplicability applicability);

// (reason, applicability, analytics consent, ad consent)
using ConsentAppliedEvent = ZeltoExternals::ConcurrentEvent<ConsentChangeReason, ConsentApplicability, bool, bool>;

// The values of one consent application.
struct AppliedConsent {
    ConsentChangeReason reason = ConsentChangeReason::Auto;
    bool analytics = false;
    bool ads = false;
};

}  // namespace Zelto::Modules::Consent
