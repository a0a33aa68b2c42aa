#pragma once
// The UI module: one UI event per UIEventType value, the panels that follow the game states, the
// consent popups on their canvases with the count of opened consent popups, and the entry points
// of the framework screens. A plain object; the container makes one for the run. Main thread only,
// but for the UI events, whose listeners may be added, removed and dispatched from any thread.
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/gamemod/ZeltoContentItem.h"
#include "framework/core/modules/gamestate/IGameStateManager.h"
#include "framework/core/modules/ui/IUIManager.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UINavigationTarget.h"

#include "engine/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelto::Common {
class ZeltoGameManager;
}

namespace Zelto::Modules::UI {

class UIManager : public Common::StepBoundModule<IUIManager, IUISettings> {
public:
    static constexpr const char* OpenCountKey = "_zelto_att_popup_open_count";
    // The overlay canvas of the module's own screens and panels, kept across scene loads.
    static constexpr const char* ScreensCanvasName = "ZeltoUICanvas";
    static constexpr int ScreensCanvasSortingOrder = 100;

    UIManager();
    ~UIManager() override;

    UIEvent::Handle SubscribeUIEvent(UIEventType eventType, OnEventSent callback) override;
    void UnsubscribeUIEvent(UIEventType eventType, UIEvent::Handle handle) override;
    void DispatchUIEvent(UIEventType eventType, const UIEventData& eventData) override;
    void OpenPopupPageByName(const std::string& popupName, Engine::Canvas* parentCanvas) override;
    void OpenNewConsentPopUp(bool shouldShowNativePopUp) override;
    void OpenConsentManagementPopup(Consent::ConsentChangeReason reason) override;
    void OpenConsentPopupPageByName(const std::string& name) override;
    void ShowRetryScreen(int score) override;
    void ShowRetryScreen(int score, const std::string& retryButtonText, const std::string& rejectButtonText) override;
    void ShowNoScoreRetryScreen(const std::string& retryButtonText, const std::string& rejectButtonText) override;
    void ShowResultScreen(int score, int rewardAmount, int rewardContentItemID, bool success, bool rewardedWatched,
                          bool skip, float autoCloseSeconds) override;
    void MultiplyReward(int multiplier) override;
    void CollectReward() override;

    // ShowUI on the navigation targets visible in the state, HideImmidieate on the others; nothing
    // without navigation targets.
    void SwitchToState(GameState::GameState state);
    void ToggleBannerCanvas(bool visible);
    // Once settings are set: the banner canvas again, or made from the global configuration's template.
    void ShowBannerCanvas();
    void HideBannerCanvas();
    // The stored count of opened consent popups; reading it first stores 0 when it is missing.
    int GetPopUpOpenCount();
    void SetPopUpOpenCount(int count);
    static bool IsCurrentContext(std::string_view contextKey);
    static bool IsValidContext(std::string_view contextKey);

    // What the module attached at its start: the popup, and the panels made from the settings.
    UIPopup* Popup() const { return popup.get(); }
    const std::optional<std::vector<Engine::Ref<UINavigationTarget>>>& NavigationTargets() const {
        return navigationTargets;
    }
    // The popup catalogue items of the settings, by item name.
    const std::map<std::string, GameMod::ConstContentItemPtr>& PopupItems() const { return popupNameCache; }

protected:
    void OnInitialize() override;
    void OnStepFinished() override;

private:
    void cachePopupItems();
    void attachScreens();
    Engine::GameObject* attach(const Engine::Prefab& prefab);  // hidden under the screens' canvas; null for none
    Engine::GameObject* screensCanvas();
    // The cached popup of that resource, made (under parent, or at top level) when missing or
    // destroyed; null when the resource does not exist.
    Engine::GameObject* consentPopup(const std::string& name, Engine::GameObject* parent);
    void waitToDispatchConsentPopupOpened(Consent::ConsentChangeReason reason);
    bool consentDispatchPending() const;
    UIEvent* uiEvent(UIEventType eventType);  // null before Initialize or for another value

    std::optional<std::map<UIEventType, UIEvent>> uiEventCache;  // made in Initialize
    std::map<std::string, GameMod::ConstContentItemPtr> popupNameCache;
    std::map<std::string, Engine::Ref<Engine::GameObject>> _consentPopupCache;
    // The pending wait that dispatches OnConsentPopupOpened: its routine on the root object.
    bool consentWaitPending = false;
    Engine::Ref<Common::ZeltoGameManager> consentWaitRoot;
    Engine::RoutineHandle _consentPopupEventWaiter = 0;

    Engine::Ref<UIPopup> popup;
    // Made from the settings' templates, for the components of the screens.
    Engine::Ref<Engine::GameObject> retryScreenObject, resultScreenObject, shopPanelObject, rewardEntryObject;
    std::optional<std::vector<Engine::Ref<UINavigationTarget>>> navigationTargets;
    Engine::Ref<Engine::GameObject> screens;
    Engine::Ref<Engine::GameObject> consentCanvas;
    Engine::Ref<Engine::GameObject> bannerCanvas;

    std::weak_ptr<GameState::IGameStateManager> stateModule;
    GameState::StateChangeHandle stateHandle = 0;
};

}  // namespace Zelto::Modules::UI
