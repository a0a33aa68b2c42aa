#pragma once
// Minimal modules: the classes bound to the module slots that have no module of their own. Each
// keeps the module contract, completes its initialization when the start-up step named in its settings has finished
// and does nothing else; the consent one applies consent once, with analytics and ads on.
#include "engine/Routine.h"
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/advertisement/IAdManager.h"
#include "framework/core/modules/analytics/IAnalyticsManager.h"
#include "framework/core/modules/attribution/IAttributionManager.h"
#include "framework/core/modules/consent/IConsentManager.h"
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"
#include "framework/core/modules/gamemod/IGameModManager.h"
#include "framework/core/modules/ml/IMachineLearningManager.h"
#include "framework/core/modules/ui/IUIManager.h"

namespace Zelto::Modules {

class MinimalMachineLearningManager
    : public Common::StepBoundModule<ML::IMachineLearningManager, ML::IMachineLearningSettings> {
public:
    MinimalMachineLearningManager() : StepBoundModule(Common::ModuleKeys::ML) {}
};

class MinimalGameModManager
    : public Common::StepBoundModule<GameMod::IGameModManager, GameMod::IGameModSettings> {
public:
    MinimalGameModManager() : StepBoundModule(Common::ModuleKeys::GameMod) {}
    // The catalogue is empty: no item is found.
    std::shared_ptr<const GameMod::ZeltoContentItem> GetContentItemById(int32_t) override { return nullptr; }
};

class MinimalAdManager
    : public Common::StepBoundModule<Advertisement::IAdManager, Advertisement::IAdSettings> {
public:
    MinimalAdManager() : StepBoundModule(Common::ModuleKeys::Advertisement) {}
};

class MinimalAnalyticsManager
    : public Common::StepBoundModule<Analytics::IAnalyticsManager, Analytics::IAnalyticsSettings> {
public:
    MinimalAnalyticsManager() : StepBoundModule(Common::ModuleKeys::Analytics) {}
    bool IsReadyToTrack() override { return IsInitCompleted(); }
};

class MinimalAttributionManager
    : public Common::StepBoundModule<Attribution::IAttributionManager, Attribution::IAttributionSettings> {
public:
    MinimalAttributionManager() : StepBoundModule(Common::ModuleKeys::Attribution) {}
};

class MinimalUIManager
    : public Common::StepBoundModule<UI::IUIManager, UI::IUISettings> {
public:
    MinimalUIManager() : StepBoundModule(Common::ModuleKeys::UI) {}
};

class MinimalGameEconomicsManager
    : public Common::StepBoundModule<GameEconomics::IGameEconomicsManager, GameEconomics::IGameEconomicsSettings> {
public:
    MinimalGameEconomicsManager() : StepBoundModule(Common::ModuleKeys::GameEconomics) {}
};

// Applies consent once per run, with analytics and ads on, when the consent step asks for it.
// Applying hands the choice to the platform facade (when one is registered) and raises ConsentApplied.
class MinimalConsentManager
    : public Common::StepBoundModule<Consent::IConsentManager, Consent::IConsentSettings> {
public:
    MinimalConsentManager() : StepBoundModule(Common::ModuleKeys::Consent) {}
    Consent::ConsentAppliedEvent& ConsentApplied() override { return consentApplied; }
    void ApplyConsent(Consent::ConsentChangeReason reason, bool isAnalyticsConsentOn, bool isAdvertisementConsentOn,
                      bool forceApplyAd) override;
    Engine::Routine RequestConsent() override;

protected:
    void OnInitialize() override;

private:
    Consent::ConsentAppliedEvent consentApplied;
    bool requested = false;
};

}  // namespace Zelto::Modules
