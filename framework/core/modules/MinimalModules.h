#pragma once
// Minimal modules: the classes bound to the module slots that have no module of their own. Each
// keeps the module contract, completes its initialization when the start-up step named in its settings has finished
// and does nothing else beyond what other modules call of it (the consent popups, the UI events).
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"
#include "framework/core/modules/gamemod/IGameModManager.h"
#include "framework/core/modules/ui/IUIManager.h"

#include "engine/Object.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace Zelto::Modules {

class MinimalGameModManager : public Common::StepBoundModule<GameMod::IGameModManager, GameMod::IGameModSettings> {
public:
    MinimalGameModManager() : StepBoundModule(Common::ModuleKeys::GameMod) {}
    // The catalogue is empty: no item is found.
    std::shared_ptr<const GameMod::ZeltoContentItem> GetContentItemById(int32_t) override { return nullptr; }
};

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

class MinimalGameEconomicsManager
    : public Common::StepBoundModule<GameEconomics::IGameEconomicsManager, GameEconomics::IGameEconomicsSettings> {
public:
    MinimalGameEconomicsManager() : StepBoundModule(Common::ModuleKeys::GameEconomics) {}
};

}  // namespace Zelto::Modules
