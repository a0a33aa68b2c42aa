#pragma once
// Small scene components any screen may carry: a UI-event dispatcher for buttons, a notification
// badge, a level progress bar, a two-state toggle button, a settings sub-menu entry, the rate-us
// hook, a popup filled from a catalogue item and the device-preview canvases. They reach the
// framework through its root object. Main thread only.
#include "framework/core/modules/data/DataRecords.h"
#include "framework/core/modules/data/GameData.h"
#include "framework/core/modules/gameevent/IGameEventManager.h"
#include "framework/core/modules/gamemod/ZeltoContentItem.h"
#include "framework/core/modules/ui/IUIManager.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class HorizontalOrVerticalLayoutGroup;
class Image;
class Text;
}  // namespace Engine

namespace Zelto::Modules::UI {

// Bound to a button: dispatches the configured event with the configured texts.
class UIEventDispatcher : public Engine::Component {
public:
    UIEventType eventType = UIEventType::None;
    std::vector<std::string> eventData;

    void DispatchUIEvent();
    // The first awake dispatcher of that event type on an active object; null when none.
    static UIEventDispatcher* FindDispatching(UIEventType type);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A badge shown and hidden by game and UI events: at start each of the four fields that is not 0
// gets its handler (kept for the run), then the badge is hidden.
class UIButtonNotification : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> notificationIconContainer;
    GameEvent::GameEventType showOnGameEvent = GameEvent::GameEventType::None;
    GameEvent::GameEventType hideOnGameEvent = GameEvent::GameEventType::None;
    UIEventType showOnUIEvent = UIEventType::None;
    UIEventType hideOnUIEvent = UIEventType::None;

protected:
    void Start() override;
};

// The player's level and the next, and the fill of the level progress reported on the bus
// (event 6: level, then the progress ratio).
class UILevelProgress : public Engine::Component {
public:
    Engine::Image* levelProgressFG = nullptr;
    Engine::Text* currentLevelText = nullptr;
    Engine::Text* nextLevelText = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPlayerData(Data::PlayerData& data);
    void OnLevelProgress(const GameEvent::GameEventData& data);

    std::weak_ptr<Data::GameData<Data::PlayerData>> playerRecord;
    Data::GameData<Data::PlayerData>::Handle playerHandle = 0;
    std::weak_ptr<GameEvent::IGameEventManager> bus;
    GameEvent::GameEvent::Handle progressHandle = 0;
};

class UIToggleButton : public Engine::Component {
public:
    bool isOn = true;
    Engine::SpritePtr onSprite;
    Engine::SpritePtr offSprite;
    Engine::Image* icon = nullptr;

    bool IsOn() const { return isOn; }
    void OnToggle();  // inverts the flag and swaps the icon's sprite

protected:
    void Start() override;

private:
    void showSprite();
};

// An entry of the settings sub-menu, a sibling of the settings button (the object whose dispatcher
// sends UI event 1) in its parent's layout group: hidden at start with the group's spacing at
// minus the settings button's height, so the entries lie under it; UI event 1 shows them with the
// spacing OpenSpacing, and hides them again.
class UISubSettingsButton : public Engine::Component {
public:
    static constexpr float OpenSpacing = 30;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Toggle();
    void setShown(bool shown);

    Engine::CanvasGroup* group = nullptr;
    Engine::HorizontalOrVerticalLayoutGroup* parentLayout = nullptr;
    float closedSpacing = 0;
    UIEvent::Handle handle = 0;
    bool subscribed = false;
};

// Listens to UI event 12 from its start to its destruction; the handler is a hook for games.
class UIRateUsButton : public Engine::Component {
protected:
    void Start() override;
    void OnDestroy() override;
    virtual void OnRateUsButtonClicked(const UIEventData&) {}

private:
    UIEvent::Handle handle = 0;
    bool subscribed = false;
};

class UIPopup : public Engine::Component {
public:
    Engine::Image* popupImage = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* messageText = nullptr;
    Engine::Text* confirmationButtonText = nullptr;

    // The image from the item's icon detail and the three texts from its popup detail (for the
    // fields that are set), then shows itself.
    void Show(const GameMod::ZeltoContentItem& item);
};

class UIMobileDeviceFrameCanvas : public Engine::Component {
public:
    Engine::Image* frameImage = nullptr;

    // The canvas scaler's reference resolution becomes the device's; the frame its picture at native size.
    void ChangeDeviceType(const MobileDeviceSpecs& device);
    static UIMobileDeviceFrameCanvas* InScene();  // the first awake one; null when none

protected:
    void Awake() override;
    void OnDestroy() override;
};

class UIZeltoEditableCanvas : public Engine::Component {
public:
    // The canvas scaler's reference resolution becomes the device's, here and on the scene's frame canvas.
    void ChangeDeviceType(const MobileDeviceSpecs& device);
};

}  // namespace Zelto::Modules::UI
