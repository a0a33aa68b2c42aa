#pragma once
// Minimal modules: the classes bound to the module slots that have no module of their own. Each
// keeps the module contract, completes its initialization when the start-up step named in its settings has finished
// and does nothing else beyond what other modules call of it (consent, the consent popups).
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/analytics/IAnalyticsManager.h"
#include "framework/core/modules/ui/IUIManager.h"

#include "engine/Object.h"

#include <map>
#include <optional>
#include <string>

namespace Zelto::Modules {

// Drives the framework sessions of the data module's tracking record: a continue when its step has
// finished, a pause or continue with each pause notification, a pause at quit; each time the
// record is then saved and published.
class MinimalAnalyticsManager
    : public Common::StepBoundModule<Analytics::IAnalyticsManager, Analytics::IAnalyticsSettings> {
public:
    MinimalAnalyticsManager() : StepBoundModule(Common::ModuleKeys::Analytics) {}
    bool IsReadyToTrack() override { return IsInitCompleted(); }
    void SetConsent(bool isAnalyticsConsentOn) override;  // kept and logged
    std::optional<bool> Consent() const { return consent; }
    void OnPauseChanged(bool pause) override;
    void OnQuitting() override;

protected:
    void OnStepFinished() override;

private:
    std::optional<bool> consent;
};

class MinimalUIManager : public Common::StepBoundModule<UI::IUIManager, UI::IUISettings> {
public:
    static constexpr const char* OpenCountKey = "_zelto_att_popup_open_count";

    MinimalUIManager() : StepBoundModule(Common::ModuleKeys::UI) {}
    void OpenNewConsentPopUp(bool shouldShowNativePopUp) override;
    void OpenConsentManagementPopup(Consent::ConsentChangeReason reason) override;
    void OpenConsentPopupPageByName(const std::string& name) override;

protected:
    void OnInitialize() override;

private:
    // The cached popup of that resource, made (under parent, or at top level) when missing or
    // destroyed; null when the resource does not exist.
    Engine::GameObject* popup(const std::string& name, Engine::GameObject* parent);

    std::map<std::string, Engine::Ref<Engine::GameObject>> _consentPopupCache;
    Engine::Ref<Engine::GameObject> consentCanvas;
};

}  // namespace Zelto::Modules
