/*
 * Becomes ready once the mediation start-up step has finished: Initialize either finds it finished
 * already or waits for its event through a handler that takes itself off again. Consent
 * applicability is read from the mediation service at each call.
 */
#include "ads/module/LocalAdProviderAdapter.h"

#include "engine/Debug.h"
#include "framework/core/modules/advertisement/IAdManager.h"
#include "framework/core/steps/StartupSteps.h"
#include "sdk/mediation/MediationSdk.h"

namespace Zelto::Modules::Advertisement {

LocalAdProviderAdapter::~LocalAdProviderAdapter() {
    // The handler holds a bare this, so it must leave the event before the adapter goes. If no
    // step was stored, or it has expired, lock() gives null.
    if (auto step = _providerInitStep.lock()) step->Initialized.Remove(stepHandle);
}

void LocalAdProviderAdapter::Initialize(std::shared_ptr<AdSettings> settings) {
    Engine::Debug::Log("[AD PROVIDER] No ad network is attached: no ad will load.");
    auto moduleStep = settings ? std::dynamic_pointer_cast<Common::AdManagerInitializationStep>(
                                     settings->ModuleInitializationStep())
                               : nullptr;
    auto step = moduleStep ? moduleStep->ProviderInitStep() : nullptr;
    if (!step) {
        Engine::Debug::LogWarning("[AD PROVIDER] The ad module's step names no mediation step: the provider stays unready.");
        return;
    }
    if (step->IsInitialized()) {
        initialized = true;
        return;
    }
    _providerInitStep = step;
    stepHandle = step->Initialized.Add([this] {
        if (auto s = _providerInitStep.lock()) s->Initialized.Remove(stepHandle);
        initialized = true;
    });
}

void LocalAdProviderAdapter::SetBannerProperties(bool useAutoRefresh, float refreshInterval) {
    _useBannerAutoRefresh = useAutoRefresh;
    _bannerRefreshInterval = refreshInterval;
}

Consent::ConsentApplicability LocalAdProviderAdapter::IsConsentApplicable() {
    auto applicable = Sdk::Mediation::Default::Get()->IsGDPRApplicable();
    // An empty optional becomes Unknown, kept apart from a definite False.
    if (!applicable) return Consent::ConsentApplicability::Unknown;
    return *applicable ? Consent::ConsentApplicability::True : Consent::ConsentApplicability::False;
}

}  // namespace Zelto::Modules::Advertisement
