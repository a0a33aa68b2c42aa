/*
 * Forwards module life-cycle calls to the attribution adaptors held in the settings, and passes ad
 * impression data on to subscribers. Initialize stores the settings and starts the adaptors; the
 * finished start-up step then leads to OnStepFinished, which tells them the modules have loaded
 * and completes the module. The calls that walk the adaptors look up the global switch afresh, go
 * in settings order and skip null entries. The impression event depends on neither the switch nor
 * the settings.
 */
#include "framework/measurement/AttributionManager.h"

#include "framework/core/ZeltoGameManager.h"

#include "engine/Debug.h"

#include <typeinfo>

namespace Zelto::Modules::Attribution {

using Engine::Debug;

// A missing game manager or global config counts as switched off, so early calls are harmless.
bool AttributionManager::attributionEnabled() {
    auto* root = Common::ZeltoGameManager::Instance();
    return root && root->ZeltoGlobalConfig() && root->ZeltoGlobalConfig()->attributionEnabled;
}

void AttributionManager::Initialize(std::shared_ptr<IAttributionSettings> s) {
    initRequested = true;
    Debug::Log("[ATTRIBUTION] Attribution Manager Initialize");
    // A null pointer fails this cast too and throws; the settings held before then stay in place.
    if (!std::dynamic_pointer_cast<AttributionSettings>(s)) throw std::bad_cast();
    settings = std::move(s);
    if (!attributionEnabled()) {
        Debug::LogWarning("[ATTRIBUTION] Attribution module is disabled, skipping adaptor initializations.");
        return;
    }
    for (const auto& adaptor : settings->GetAttributionAdaptors())
        if (adaptor) adaptor->Initialize();
    // Reached only after each adaptor's Initialize, so OnModulesLoaded follows it.
    WaitForStep();
}

void AttributionManager::OnStepFinished() {
    if (!attributionEnabled()) {
        Debug::LogWarning("[ATTRIBUTION] Attribution module is disabled, skipping on modules loaded callback.");
        return;
    }
    if (!settings) return;
    for (const auto& adaptor : settings->GetAttributionAdaptors())
        if (adaptor) adaptor->OnModulesLoaded();
    CompleteInitialization();
}

void AttributionManager::OnPauseChanged(bool pause) {
    if (!attributionEnabled() || !settings) return;
    Debug::Log("[ATTRIBUTION] Attribution Manager Paused");
    for (const auto& adaptor : settings->GetAttributionAdaptors())
        if (adaptor) adaptor->OnPauseChanged(pause);
}

ImpressionDataEvent::Handle AttributionManager::SubscribeImpressionDataEvent(ImpressionDataEventCallback callback) {
    return impressionDataEvent.Add(std::move(callback));
}

void AttributionManager::UnsubscribeImpressionDataEvent(ImpressionDataEvent::Handle handle) {
    impressionDataEvent.Remove(handle);
}

void AttributionManager::DispatchImpressionDataEvent(const std::string& adUnitId,
                                                     const Sdk::Mediation::ImpressionData& data) {
    if (impressionDataEvent.Count() > 0) impressionDataEvent.Raise(adUnitId, data);
}

void AttributionManager::SetConsent(bool isConsentGranted) {
    if (!attributionEnabled() || !settings) return;
    for (const auto& adaptor : settings->GetAttributionAdaptors())
        if (adaptor) adaptor->SetConsent(isConsentGranted);
}

// Before Initialize the answer is also true, so true does not prove that an adaptor has started.
bool AttributionManager::IsAdaptersReady() {
    if (!attributionEnabled() || !settings) return true;
    for (const auto& adaptor : settings->GetAttributionAdaptors())
        if (adaptor && !adaptor->IsAdapterReady()) return false;
    return true;
}

}  // namespace Zelto::Modules::Attribution
