#pragma once
// Minimal modules: the classes bound to the module slots that have no module of their own. Each
// keeps the module contract, completes its initialization when the start-up step named in its settings has finished
// and does nothing else beyond what other modules call of it (the consent popups, the UI events).
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/ui/IUIManager.h"

#include "engine/Object.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace Zelto::Modules {

class MinimalUIManager : public Common::StepBoundModule<UI::IUIManager, UI::IUISettings> {
public:
    static constexpr const char* OpenCountKey = "_zelto_att_popup_open_count";

    MinimalUIManager() : StepBoundModule(Common::ModuleKeys::UI) {}
    UI::UIEvent::Handle SubscribeUIEvent(UI::UIEventType eventType, UI::OnEventSent callback) override;
    void UnsubscribeUIEvent(UI::UIEventType eventType, UI::UIEvent::Handle handle) override;
    void DispatchUIEvent(UI::UIEventType eventType, const UI::UIEventData& eventData) override;
    void OpenNewConsentPopUp(bool shouldShowNativePopUp) override;
    void OpenConsentManagementPopup(Consent::ConsentChangeReason reason) override;
    void OpenConsentPopupPageByName(const std::string& name) override;

protected:
    void OnInitialize() override;

private:
    // The cached popup of that resource, made (under parent, or at top level) when missing or
    // destroyed; null when the resource does not exist.
    Engine::GameObject* popup(const std::string& name, Engine::GameObject* parent);

    UI::UIEvent* uiEvent(UI::UIEventType eventType);  // null before Initialize or outside 0..15

    std::optional<std::array<UI::UIEvent, UI::UIEventTypeCount>> uiEventCache;  // made in Initialize
    std::map<std::string, Engine::Ref<Engine::GameObject>> _consentPopupCache;
    Engine::Ref<Engine::GameObject> consentCanvas;
};

}  // namespace Zelto::Modules
