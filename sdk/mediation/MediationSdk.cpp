#include "sdk/mediation/MediationSdk.h"

#include "engine/Debug.h"

namespace Sdk::Mediation {

void LocalMediationSdk::InitializeSdk(const SdkConfiguration& c) {
    {
        std::lock_guard lock(mu);
        configuration = c;
    }
    bool fail = initScript.fail;
    std::string adUnit = c.AdUnitId;
    completions.Complete(initScript, [this, fail, adUnit] {
        if (fail) {
            Engine::Debug::LogWarning("[MOPUB AD PROVIDER] Mediation SDK failed to initialize");
            return;
        }
        initialized = true;
        SdkInitialized.Raise(adUnit);
    });
}

std::optional<SdkConfiguration> LocalMediationSdk::LastConfiguration() const {
    std::lock_guard lock(mu);
    return configuration;
}

ConsentStatus LocalMediationSdk::CurrentConsentStatus() {
    std::lock_guard lock(mu);
    return consentStatus;
}

std::optional<bool> LocalMediationSdk::IsGDPRApplicable() {
    std::lock_guard lock(mu);
    return gdprApplicable;
}

bool LocalMediationSdk::ShouldShowConsentDialog() {
    std::lock_guard lock(mu);
    return showConsentDialog;
}

void LocalMediationSdk::GrantConsent() {
    std::lock_guard lock(mu);
    consentStatus = ConsentStatus::Consented;
    consentCalls.push_back("grant");
}

void LocalMediationSdk::RevokeConsent() {
    std::lock_guard lock(mu);
    consentStatus = ConsentStatus::Denied;
    consentCalls.push_back("revoke");
}

void LocalMediationSdk::SetGDPRApplicable(std::optional<bool> applicable) {
    std::lock_guard lock(mu);
    gdprApplicable = applicable;
}

void LocalMediationSdk::SetShouldShowConsentDialog(bool show) {
    std::lock_guard lock(mu);
    showConsentDialog = show;
}

std::vector<std::string> LocalMediationSdk::ConsentCalls() const {
    std::lock_guard lock(mu);
    return consentCalls;
}

}  // namespace Sdk::Mediation
