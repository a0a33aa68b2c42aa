/*
 * Runs the UI module: it relays UI events, builds the popup, screens and panels from the settings'
 * templates, opens the consent popups and shows or hides the banner canvas. Initialization creates
 * the event table first and the screens after it; the end of the step applies the current game
 * state to the panels, follows its changes and completes the module. Before the table exists,
 * subscribing yields 0 and dispatching does nothing. Consent and banner objects are made on first
 * demand and reused through engine references while they live.
 */
#include "framework/ui/UIManager.h"

#include "framework/core/ModuleFactory.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/ui/UIPanelBuilder.h"
#include "framework/ui/consent/ConsentManagementUI.h"
#include "framework/ui/consent/ConsentPrefabs.h"
#include "framework/ui/consent/NewConsentPopUp.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace Zelto::Modules::UI {

using Engine::Debug;
using Engine::GameObject;

namespace {
constexpr char kTag[] = "[UI] ";

// Every UIEventType value, in enumeration order.
constexpr UIEventType kEventTypes[] = {
    UIEventType::None,
    UIEventType::OnSettingsButtonClicked,
    UIEventType::OnSoundButtonClicked,
    UIEventType::OnVibrationButtonClicked,
    UIEventType::OnGDPRButtonClicked,
    UIEventType::OnShopButtonClicked,
    UIEventType::OnGiftButtonClicked,
    UIEventType::OnChallengesButtonClicked,
    UIEventType::OnRankingButtonClicked,
    UIEventType::OnOpenPopup,
    UIEventType::OnRateUsButtonClicked,
    UIEventType::OnGameOver,
    UIEventType::OnRewardedAdButtonClicked,
    UIEventType::OnConsentPopupOpened,
};

Common::ZeltoGameManager* root() { return Common::ZeltoGameManager::Instance(); }
}  // namespace

UIManager::UIManager() : StepBoundModule(Common::ModuleKeys::UI) {}

// The state handler captures this, so it has to be removed here. The state module is held weakly
// because it may be gone first; if nothing was subscribed, the pointer is empty and the step is
// skipped.
UIManager::~UIManager() {
    if (auto states = stateModule.lock()) states->UnsubscribeStateChange(stateHandle);
}

// ---- start ----

void UIManager::OnInitialize() {
    // The events are created up front, so a subscription made while the screens are being attached
    // already gets a real handle. The table is not extended later: a type missing from kEventTypes
    // can be neither subscribed nor dispatched.
    uiEventCache.emplace();
    for (auto type : kEventTypes) uiEventCache->try_emplace(type);
    ::Zelto::UI::RegisterConsentPrefabs();
    cachePopupItems();
    attachScreens();
}

void UIManager::cachePopupItems() {
    auto config = settings ? settings->GetGlobalConfig() : nullptr;
    if (!config) return;
    for (int32_t id : settings->GetUIPopupItemIds()) {
        auto item = config->GetContentItemById(id);
        if (!item) {
            Debug::LogError(std::string(kTag) + "The popup item " + std::to_string(id) +
                            " is not in the UI catalogue; it is left out.");
            continue;
        }
        // When the name is taken, try_emplace hands back the entry already stored, which lets the
        // message name both items.
        auto [kept, added] = popupNameCache.try_emplace(item->itemName, item);
        if (!added)
            Debug::LogError(std::string(kTag) + "The popup items " + kept->second->ToString() + " and " +
                            item->ToString() + " have the same name; the first is kept.");
    }
}

// The settings' templates of the popup and the screens and its panel items, made once under the
// module's own overlay canvas; the templates hidden until shown.
void UIManager::attachScreens() {
    if (!settings) return;
    if (auto* made = attach(settings->GetPopupPrefab())) {
        popup = made->GetComponent<UIPopup>();
        if (!popup)
            Debug::LogError(std::string(kTag) + "The popup template has no popup component; no popup is attached.");
    }
    retryScreenObject = attach(settings->GetRetryScreenPrefab());
    resultScreenObject = attach(settings->GetResultScreenPrefab());
    shopPanelObject = attach(settings->GetShopPanelPrefab());
    rewardEntryObject = attach(settings->GetRewardEntryPrefab());
    // Having no panel items is a normal setup and needs no game-mod module. navigationTargets then
    // stays unset and state changes have no effect on panels.
    if (settings->GetUIPanelItemIds().empty()) return;
    auto gameMod = root() ? root()->GameModManager() : nullptr;
    if (!gameMod) {
        Debug::LogError(std::string(kTag) + "No game-mod module: the panels are not built.");
        return;
    }
    navigationTargets.emplace();
    for (auto* target : UIPanelBuilder::BuildUIPanels(*settings, *gameMod, screensCanvas()))
        navigationTargets->emplace_back(target);
}

// An unset template gives null, so a screen can be left out of the settings. What is made is
// hidden at once and waits for something to activate it.
GameObject* UIManager::attach(const Engine::Prefab& prefab) {
    if (!prefab) return nullptr;
    auto* made = Engine::Instantiate(prefab, screensCanvas());
    made->SetActive(false);
    return made;
}

GameObject* UIManager::screensCanvas() {
    // Made by the first template or panel that needs it and shared by the rest; with neither, no
    // canvas appears. It is kept across scene loads because the screens are built once and live
    // under it.
    if (!screens) {
        auto* canvas = Engine::CreateCanvas(ScreensCanvasName, ScreensCanvasSortingOrder);
        Engine::DontDestroyOnLoad(canvas);
        screens = canvas;
    }
    return screens.get();
}

// The shop panel, the retry screen and the result screen start here once they are attached.
void UIManager::OnStepFinished() {
    if (auto states = root() ? root()->GameStateManager() : nullptr) {
        // The state already reached is applied directly, and the subscription then passes on the
        // changes. Without a state module the panels stay as they were built, and the module still
        // completes.
        SwitchToState(states->GetCurrentState());
        stateModule = states;
        stateHandle = states->SubscribeStateChange([this](GameState::GameState state) { SwitchToState(state); });
    }
    // Comes last, so whoever waits for the module finds the panels already switched to the current
    // state.
    CompleteInitialization();
}

void UIManager::SwitchToState(GameState::GameState state) {
    if (navigationTargets) SwitchTargetsToState(*navigationTargets, state);
}

// ---- UI events ----

UIEvent* UIManager::uiEvent(UIEventType eventType) {
    if (!uiEventCache) return nullptr;
    auto it = uiEventCache->find(eventType);
    return it == uiEventCache->end() ? nullptr : &it->second;
}

UIEvent::Handle UIManager::SubscribeUIEvent(UIEventType eventType, OnEventSent callback) {
    auto* event = uiEvent(eventType);
    // 0 stands for no subscription: the table is not built, the type is not listed or the callback
    // is empty. UISubSettingsButton and UIRateUsButton test for it before they unsubscribe.
    return event && callback ? event->Add(std::move(callback)) : 0;
}

void UIManager::UnsubscribeUIEvent(UIEventType eventType, UIEvent::Handle handle) {
    if (auto* event = uiEvent(eventType)) event->Remove(handle);
}

void UIManager::DispatchUIEvent(UIEventType eventType, const UIEventData& eventData) {
    if (auto* event = uiEvent(eventType)) event->Dispatch(eventData);
}

// ---- consent popups ----

int UIManager::GetPopUpOpenCount() {
    // The first read also writes a 0, so the key exists from then on. Saving the preferences is
    // left to SetPopUpOpenCount.
    if (!Engine::PlayerPrefs::HasKey(OpenCountKey)) Engine::PlayerPrefs::SetInt(OpenCountKey, 0);
    return Engine::PlayerPrefs::GetInt(OpenCountKey);
}

void UIManager::SetPopUpOpenCount(int count) {
    Engine::PlayerPrefs::SetInt(OpenCountKey, count);
    Engine::PlayerPrefs::Save();
}

GameObject* UIManager::consentPopup(const std::string& name, GameObject* parent) {
    // An entry counts only while its object is alive. The parent argument therefore matters only
    // when the popup is made; a cached one is returned wherever it sits.
    if (auto it = _consentPopupCache.find(name); it != _consentPopupCache.end() && it->second) return it->second.get();
    const Engine::Prefab* prefab = Engine::Resources::Load(name);
    if (!prefab) {
        Debug::LogError(std::string(kTag) + "The resource \"" + name + "\" does not exist: the popup cannot open.");
        return nullptr;
    }
    auto* made = Engine::Instantiate(*prefab, parent);
    // A popup without a parent has to be kept across scene loads by itself. One with a parent
    // shares the fate of that parent, here the consent canvas, which is kept already.
    if (!parent) Engine::DontDestroyOnLoad(made);
    // Assignment rather than emplace, so an entry whose object was destroyed is replaced by the
    // new one.
    _consentPopupCache[name] = made;
    return made;
}

void UIManager::OpenNewConsentPopUp(bool shouldShowNativePopUp) {
    auto* made = consentPopup(::Zelto::UI::ConsentPopupResource, nullptr);
    if (!made) return;
    // Read before the popup is shown and raised by one afterwards: with 2 stored, 3 is saved and
    // the game event carries "3". A popup that cannot be made returns earlier and is not counted.
    int count = GetPopUpOpenCount();
    if (shouldShowNativePopUp) {
        auto abTesting = root() ? root()->ABTestingManager() : nullptr;
        // The texts are set while the popup is being prepared, before it is activated. Without the
        // flag the buttons keep the texts they have.
        if (auto* component = made->GetComponent<::Zelto::UI::NewConsentPopUp>())
            component->SetButtonTexts("Next", "Later",
                                      abTesting ? abTesting->GetString("zeltoConsentPopupContent") : "");
    }
    made->SetActive(true);
    SetPopUpOpenCount(count + 1);
    if (auto bus = root() ? root()->GameEventManager() : nullptr)
        bus->DispatchGameEvent(GameEvent::GameEventType::OnZeltoConsentPopupOpened,
                               std::vector<std::string>{std::to_string(count + 1)});
}

void UIManager::OpenConsentPopupPageByName(const std::string& name) {
    // The canvas is made for the first page and shared by later ones; if it has been destroyed,
    // the reference reads null and a new one is made.
    if (!consentCanvas) {
        auto* canvasObject = Engine::CreateCanvas("ConsentCanvas", 30000);
        auto* scaler = canvasObject->GetComponent<Engine::CanvasScaler>();
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1242, 2208};
        // Width and height weigh equally against the reference resolution, so a screen of 621 by
        // 1104 scales the page by one half.
        scaler->matchWidthOrHeight = 0.5f;
        scaler->referencePixelsPerUnit = 120;
        // Applied only after the fields above are set, so the scaler works with all of them.
        scaler->Apply();
        canvasObject->GetComponent<Engine::Canvas>()->renderMode = Engine::RenderMode::ScreenSpaceOverlay;
        Engine::DontDestroyOnLoad(canvasObject);
        consentCanvas = canvasObject;
    }
    if (auto* made = consentPopup(name, consentCanvas.get())) made->SetActive(true);
}

// The reason is stored before the page opens, so it is in place when the page's components wake.
// The event is sent separately, because the module or analytics may not be ready yet.
void UIManager::OpenConsentManagementPopup(Consent::ConsentChangeReason reason) {
    ::Zelto::UI::ConsentManagementUI::PopupOpenReason = reason;
    OpenConsentPopupPageByName(::Zelto::UI::ConsentManagementResource);
    // A wait still running already covers this opening: two openings before analytics is ready
    // give one event, with the reason of the first.
    if (consentDispatchPending()) return;
    waitToDispatchConsentPopupOpened(reason);
}

// The flag alone is not enough: if the root is gone or its routine has stopped, the event would
// not come, and a new wait has to be allowed. A handle of 0 with the flag set means that DoAfter
// has not returned yet, which counts as pending.
bool UIManager::consentDispatchPending() const {
    auto* waiting = consentWaitRoot.get();
    return consentWaitPending && waiting &&
           (_consentPopupEventWaiter == 0 || waiting->IsRoutineRunning(_consentPopupEventWaiter));
}

// One wait on the root's frame-polled wait: once the module has started and analytics is ready,
// UI event 15 with the reason's name.
void UIManager::waitToDispatchConsentPopupOpened(Consent::ConsentChangeReason reason) {
    auto* waiting = root();
    if (!waiting) {
        Debug::LogError("[CONSENT EVENT] No framework root: the Consent Popup Open event cannot be dispatched.");
        return;
    }
    Debug::Log("[CONSENT EVENT] Waiting UI Module init to dispatch Consent Popup Open event.");
    // Set before DoAfter, because the condition may already hold. If dispatch runs inside that
    // call, it clears the flag, and the test after the call then leaves the handle at 0 instead of
    // storing one for a finished wait.
    consentWaitPending = true;
    consentWaitRoot = waiting;
    _consentPopupEventWaiter = 0;
    auto ready = [this, waiting] {
        // Fetched again at each poll, so an analytics module that appears later is still noticed.
        auto analytics = waiting->AnalyticsManager();
        return IsInitCompleted() && analytics && analytics->IsReadyToTrack();
    };
    auto dispatch = [this, reason] {
        DispatchUIEvent(UIEventType::OnConsentPopupOpened, std::vector<std::string>{Consent::ToString(reason)});
        Debug::Log("[CONSENT EVENT] Consent Popup Open event dispatched.");
        consentWaitPending = false;
        _consentPopupEventWaiter = 0;
    };
    auto handle = waiting->DoAfter(ready, dispatch);
    if (consentWaitPending) _consentPopupEventWaiter = handle;
}

// ---- framework screens ----

void UIManager::OpenPopupPageByName(const std::string&, Engine::Canvas*) {}

void UIManager::ShowRetryScreen(int score) { ShowRetryScreen(score, "CONTINUE", "No, thanks"); }

// The retry, result and shop screens and the reward entry come with their own components, which
// will take the objects made from their templates; until then their operations do nothing.
void UIManager::ShowRetryScreen(int, const std::string&, const std::string&) {}
void UIManager::ShowNoScoreRetryScreen(const std::string&, const std::string&) {}
void UIManager::ShowResultScreen(int, int, int, bool, bool, bool, float) {}
void UIManager::MultiplyReward(int) {}
void UIManager::CollectReward() {}

// ---- banner canvas ----

void UIManager::ToggleBannerCanvas(bool visible) {
    if (visible) ShowBannerCanvas();
    else HideBannerCanvas();
}

void UIManager::ShowBannerCanvas() {
    if (!settings) return;
    // The reference decides: a live canvas is activated again, and a new one is made from the
    // template only when it reads null.
    if (auto* canvas = bannerCanvas.get()) {
        canvas->SetActive(true);
        return;
    }
    auto config = settings->GetGlobalConfig();
    if (!config || !config->BannerCanvasPrefab()) {
        Debug::LogError(std::string(kTag) + "The global UI configuration has no banner canvas template.");
        return;
    }
    bannerCanvas = Engine::Instantiate(config->BannerCanvasPrefab());
}

void UIManager::HideBannerCanvas() {
    // Hiding before the first show does nothing; no canvas is made just to be hidden.
    if (auto* canvas = bannerCanvas.get()) canvas->SetActive(false);
}

// ---- contexts ----

bool UIManager::IsCurrentContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsCurrentContext(Common::ModuleKeys::UI, contextKey);
}

bool UIManager::IsValidContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsValidContext(Common::ModuleKeys::UI, contextKey);
}

}  // namespace Zelto::Modules::UI
