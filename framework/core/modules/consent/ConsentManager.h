#pragma once
// The consent module: asks for the player's consent once per run (the framework popup, or the
// acceptance stored in the platform's consent record) and applies it to the platform record,
// attribution, analytics, the mediation partner and its listeners.
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/consent/IConsentManager.h"
#include "framework/core/platform/PlatformRecords.h"

#include <optional>

namespace Zelto::Modules::Consent {

class ConsentManager : public Common::StepBoundModule<IConsentManager, IConsentSettings> {
public:
    ConsentManager() : StepBoundModule(Common::ModuleKeys::Consent) {}
    ~ConsentManager() override;

    ConsentAppliedEvent& ConsentApplied() override { return consentApplied; }
    void ApplyConsent(ConsentChangeReason reason, bool isAnalyticsConsentOn, bool isAdvertisementConsentOn,
                      bool forceApplyAd) override;
    Engine::Routine RequestConsent() override;
    std::optional<AppliedConsent> LastAppliedConsent() const override { return last; }

    // The consent record through the platform facade; without one, stored in the preference store
    // where the platform keeps it.
    static ZeltoExternals::UserConsentData LoadRecord();
    static void SaveRecord(const ZeltoExternals::UserConsentData& record);

protected:
    void OnInitialize() override;

private:
    void OnConsentApplied(ConsentChangeReason reason, bool analytics, bool ads);

    ConsentAppliedEvent consentApplied;
    std::optional<AppliedConsent> last;
    uint64_t centreHandle = 0;
};

}  // namespace Zelto::Modules::Consent
