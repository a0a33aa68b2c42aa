#include "framework/core/modules/MinimalModules.h"

#include "engine/Debug.h"
#include "framework/core/platform/IPlatformFacade.h"

namespace Zelto::Modules {

using Engine::Debug;

void MinimalConsentManager::OnInitialize() { Debug::Log("[CONSENT] Consent Manager Initialize"); }

void MinimalConsentManager::ApplyConsent(Consent::ConsentChangeReason reason, bool analytics, bool ads, bool) {
    Debug::Log(std::string("[CONSENT] Applying consent (") + Consent::ToString(reason) + "): analytics " +
               (analytics ? "True" : "False") + ", ads " + (ads ? "True" : "False"));
    if (auto platform = ZeltoExternals::PlatformFacade()) platform->UpdateUserConsent(ads, analytics);
    Debug::Log("[CONSENT EVENT] Consent Status Changed event dispatched.");
    consentApplied.Raise(reason, Consent::ConsentApplicability::Unknown, analytics, ads);
}

Engine::Routine MinimalConsentManager::RequestConsent() {
    if (!requested) {
        requested = true;
        ApplyConsent(Consent::ConsentChangeReason::Auto, true, true, true);
    }
    co_return;
}

}  // namespace Zelto::Modules
