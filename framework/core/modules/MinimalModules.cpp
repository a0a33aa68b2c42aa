/*
 * Opens the consent popups and relays UI events for the UI module slot. Popups come from named
 * resources, are cached by name and are shown again by activating the cached object. The
 * new-consent popup stands at top level and counts its openings in the player preferences, while
 * popups opened by page name share one canvas that is built on first use. UI events go through an
 * array that exists only after OnInitialize, so earlier subscriptions and dispatches have no
 * effect.
 */
#include "framework/core/modules/MinimalModules.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/ui/consent/ConsentManagementUI.h"
#include "framework/ui/consent/ConsentPrefabs.h"
#include "framework/ui/consent/NewConsentPopUp.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace Zelto::Modules {

using Engine::Debug;
using Engine::GameObject;

void MinimalUIManager::OnInitialize() {
    // Initializing again replaces the whole array and with it every subscription made so far.
    uiEventCache.emplace();
    ::Zelto::UI::RegisterConsentPrefabs();
}

UI::UIEvent* MinimalUIManager::uiEvent(UI::UIEventType eventType) {
    auto index = static_cast<int>(eventType);
    // The index is checked as a signed int, so a negative enum value is turned away before the
    // cast to size_t.
    if (!uiEventCache || index < 0 || index >= UI::UIEventTypeCount) return nullptr;
    return &(*uiEventCache)[static_cast<size_t>(index)];
}

UI::UIEvent::Handle MinimalUIManager::SubscribeUIEvent(UI::UIEventType eventType, UI::OnEventSent callback) {
    auto* event = uiEvent(eventType);
    // A handle of 0 means that nothing was subscribed.
    return event && callback ? event->Add(std::move(callback)) : 0;
}

void MinimalUIManager::UnsubscribeUIEvent(UI::UIEventType eventType, UI::UIEvent::Handle handle) {
    if (auto* event = uiEvent(eventType)) event->Remove(handle);
}

void MinimalUIManager::DispatchUIEvent(UI::UIEventType eventType, const UI::UIEventData& eventData) {
    if (auto* event = uiEvent(eventType)) event->Dispatch(eventData);
}

GameObject* MinimalUIManager::popup(const std::string& name, GameObject* parent) {
    // An entry can outlive its object. A destroyed popup fails the second test, is made again
    // below and overwrites its old entry.
    if (auto it = _consentPopupCache.find(name); it != _consentPopupCache.end() && it->second) return it->second.get();
    const Engine::Prefab* prefab = Engine::Resources::Load(name);
    if (!prefab) {
        Debug::LogError("[UI] The resource \"" + name + "\" does not exist: the popup cannot open.");
        return nullptr;
    }
    auto* made = Engine::Instantiate(*prefab, parent);
    // A popup with a parent lives and dies with that parent; the consent canvas is itself kept
    // across scene loads.
    if (!parent) Engine::DontDestroyOnLoad(made);
    _consentPopupCache[name] = made;
    return made;
}

void MinimalUIManager::OpenNewConsentPopUp(bool shouldShowNativePopUp) {
    auto* made = popup(::Zelto::UI::ConsentPopupResource, nullptr);
    if (!made) return;
    // On the first opening the key is missing, so 0 is stored and count is 0; the code below then
    // saves 1 and sends "1" with the event.
    if (!Engine::PlayerPrefs::HasKey(OpenCountKey)) Engine::PlayerPrefs::SetInt(OpenCountKey, 0);
    int count = Engine::PlayerPrefs::GetInt(OpenCountKey);
    auto* root = Common::ZeltoGameManager::Instance();
    if (shouldShowNativePopUp) {
        auto abTesting = root ? root->ABTestingManager() : nullptr;
        // The texts are set while the popup has not yet been activated by this call, so it does
        // not appear with old ones. Without a root object or A/B testing module the content text
        // is empty.
        if (auto* component = made->GetComponent<::Zelto::UI::NewConsentPopUp>())
            component->SetButtonTexts("Next", "Later",
                                      abTesting ? abTesting->GetString("zeltoConsentPopupContent") : "");
    }
    made->SetActive(true);
    Engine::PlayerPrefs::SetInt(OpenCountKey, count + 1);
    // Saved before the event goes out, so a listener that reads the count finds the number it was
    // sent.
    Engine::PlayerPrefs::Save();
    if (auto bus = root ? root->GameEventManager() : nullptr)
        bus->DispatchGameEvent(GameEvent::GameEventType::OnZeltoConsentPopupOpened,
                               std::vector<std::string>{std::to_string(count + 1)});
}

void MinimalUIManager::OpenConsentPopupPageByName(const std::string& name) {
    if (!consentCanvas) {
        auto* canvasObject = Engine::CreateCanvas("ConsentCanvas", 30000);
        auto* scaler = canvasObject->GetComponent<Engine::CanvasScaler>();
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1242, 2208};
        scaler->matchWidthOrHeight = 0.5f;
        scaler->referencePixelsPerUnit = 120;
        scaler->Apply();
        canvasObject->GetComponent<Engine::Canvas>()->renderMode = Engine::RenderMode::ScreenSpaceOverlay;
        Engine::DontDestroyOnLoad(canvasObject);
        consentCanvas = canvasObject;
    }
    if (auto* made = popup(name, consentCanvas.get())) made->SetActive(true);
}

void MinimalUIManager::OpenConsentManagementPopup(Consent::ConsentChangeReason reason) {
    ::Zelto::UI::ConsentManagementUI::PopupOpenReason = reason;
    OpenConsentPopupPageByName(::Zelto::UI::ConsentManagementResource);
}

}  // namespace Zelto::Modules
