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

}  // namespace Sdk::Mediation
