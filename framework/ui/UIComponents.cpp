/*
 * Gives scene objects small behaviours that talk to each other through UI and game events rather
 * than by direct links. Components that others must find enter themselves in a list per type when
 * they wake and leave it when destroyed. The others look up the framework's root in Start,
 * subscribe there and, where the handler captures the component, unsubscribe in OnDestroy. The
 * device canvases pass a chosen device's resolution to their scalers and its picture to the frame.
 */
#include "framework/ui/UIComponents.h"

#include "framework/core/ZeltoGameManager.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>

namespace Zelto::Modules::UI {

namespace {
// Null while there is no root object, which can also be the case during teardown, so callers test
// the result before each use.
std::shared_ptr<IUIManager> uiModule() {
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->UIManager() : nullptr;
}

// The awake components of one kind, in wake order.
template <class T>
std::vector<T*>& awake() {
    // Each component type gets its own list. It holds raw pointers, so a class that enters itself
    // in Awake has to call forget in OnDestroy, or later searches would read a dead object.
    static std::vector<T*> list;
    return list;
}

template <class T>
void forget(T* component) {
    std::erase(awake<T>(), component);
}

// Sets the canvas scaler's reference resolution to the device's.
void setReferenceResolution(Engine::Component& on, const MobileDeviceSpecs& device) {
    if (auto* scaler = on.GetComponent<Engine::CanvasScaler>()) {
        scaler->referenceResolution = {static_cast<float>(device.resolution[0]),
                                       static_cast<float>(device.resolution[1])};
        scaler->Apply();
    }
}
}  // namespace

// ---- UIEventDispatcher ----

void UIEventDispatcher::Awake() { awake<UIEventDispatcher>().push_back(this); }
void UIEventDispatcher::OnDestroy() { forget(this); }

void UIEventDispatcher::DispatchUIEvent() {
    if (auto ui = uiModule()) ui->DispatchUIEvent(eventType, UIEventData(eventData));
}

UIEventDispatcher* UIEventDispatcher::FindDispatching(UIEventType type) {
    for (auto* d : awake<UIEventDispatcher>())
        if (d->eventType == type && d->gameObject()->activeInHierarchy() && !d->IsDestroyed()) return d;
    return nullptr;
}

// ---- UIButtonNotification ----

void UIButtonNotification::Start() {
    auto* root = Common::ZeltoGameManager::Instance();
    auto bus = root ? root->GameEventManager() : nullptr;
    auto ui = root ? root->UIManager() : nullptr;
    // The handlers capture a copy of the badge reference and the wanted state instead of this, so
    // they do not depend on the component still existing. The reference is resolved anew at each
    // event and skipped when null.
    auto handler = [icon = notificationIconContainer](bool show) {
        return [icon, show](const UIEventData&) {
            if (auto* badge = icon.get()) badge->SetActive(show);
        };
    };
    for (auto [type, show] : {std::pair{showOnGameEvent, true}, std::pair{hideOnGameEvent, false}})
        if (type != GameEvent::GameEventType::None && bus) bus->SubscribeGameEvent(type, handler(show));
    for (auto [type, show] : {std::pair{showOnUIEvent, true}, std::pair{hideOnUIEvent, false}})
        if (type != UIEventType::None && ui) ui->SubscribeUIEvent(type, handler(show));
    // Runs even without a root or any configured event, so the badge starts hidden in those cases
    // too.
    if (auto* badge = notificationIconContainer.get()) badge->SetActive(false);
}

// ---- UILevelProgress ----

void UILevelProgress::Start() {
    auto* root = Common::ZeltoGameManager::Instance();
    if (!root) return;
    if (auto data = root->DataManager()) {
        auto record = data->GetPlayerData();
        playerRecord = record;
        // The listener is added before the request, so data delivered during RequestData itself is
        // not missed.
        playerHandle = record->SubscribeDataLoadedListener([this](Data::PlayerData& d) { OnPlayerData(d); });
        record->RequestData();
    }
    if (auto events = root->GameEventManager()) {
        bus = events;
        progressHandle = events->SubscribeGameEvent(GameEvent::GameEventType::OnLevelProgress,
                                                    [this](const GameEvent::GameEventData& d) { OnLevelProgress(d); });
    }
}

// Both handlers capture this and must be gone before the component is. The weak pointers lead back
// to the very objects subscribed to, without asking the root again and without having kept them
// alive.
void UILevelProgress::OnDestroy() {
    if (auto record = playerRecord.lock()) record->UnsubscribeDataLoadedListener(playerHandle);
    if (auto events = bus.lock())
        events->UnsubscribeGameEvent(GameEvent::GameEventType::OnLevelProgress, progressHandle);
}

void UILevelProgress::OnPlayerData(Data::PlayerData& data) {
    if (currentLevelText) currentLevelText->SetText(std::to_string(data.currentLevel));
    if (nextLevelText) nextLevelText->SetText(std::to_string(data.currentLevel + 1));
}

void UILevelProgress::OnLevelProgress(const GameEvent::GameEventData& data) {
    // Only the second text is used here: {"4", "0.35"} fills the bar to 0.35. Data with fewer than
    // two texts leaves the bar as it is.
    if (!levelProgressFG || !data || data->size() < 2) return;
    const std::string& text = (*data)[1];
    float ratio = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ratio);
    // The whole text has to be a number, so "0.5x" or an empty text changes nothing. from_chars
    // ignores the locale and expects a dot as the decimal separator. The ratio is not clamped
    // here: "1.5" is passed on as 1.5.
    if (ec != std::errc() || end != text.data() + text.size()) return;
    levelProgressFG->SetFillAmount(ratio);
}

// ---- UIToggleButton ----

void UIToggleButton::Start() { showSprite(); }

void UIToggleButton::OnToggle() {
    isOn = !isOn;
    showSprite();
}

void UIToggleButton::showSprite() {
    if (icon) icon->sprite = isOn ? onSprite : offSprite;
}

// ---- UISubSettingsButton ----

void UISubSettingsButton::Start() {
    auto* settingsButton = UIEventDispatcher::FindDispatching(UIEventType::OnSettingsButtonClicked);
    // With no active settings button nothing could open the entry, so it stays visible, group
    // stays null and no event is subscribed.
    if (!settingsButton) return;
    group = GetComponent<Engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<Engine::CanvasGroup>();
    setShown(false);
    auto* parent = gameObject()->parent();
    parentLayout = parent ? parent->GetComponent<Engine::HorizontalOrVerticalLayoutGroup>() : nullptr;
    auto* buttonRect = Engine::RectOf(settingsButton->gameObject());
    // A button 120 high gives a closed spacing of -120. Without a rectangle the spacing is 0.
    closedSpacing = buttonRect ? -buttonRect->size().y : 0;
    if (parentLayout) parentLayout->spacing = closedSpacing;
    if (auto ui = uiModule()) {
        // Subscribed only after group is set, because Toggle uses it without a null test.
        handle = ui->SubscribeUIEvent(UIEventType::OnSettingsButtonClicked, [this](const UIEventData&) { Toggle(); });
        subscribed = handle != 0;
    }
}

void UISubSettingsButton::OnDestroy() {
    if (auto ui = uiModule(); ui && subscribed) ui->UnsubscribeUIEvent(UIEventType::OnSettingsButtonClicked, handle);
}

void UISubSettingsButton::Toggle() {
    // The group's interactable flag doubles as the open state. After Start it is false, so the
    // first event opens the entry with spacing 30 and the second restores closedSpacing. Other
    // code that changes the flag also changes what the next event does.
    bool open = !group->interactable;
    setShown(open);
    if (parentLayout) parentLayout->spacing = open ? OpenSpacing : closedSpacing;
}

void UISubSettingsButton::setShown(bool shown) {
    // Alpha affects only the look. The other two flags keep an invisible entry from reacting to
    // input or catching clicks meant for what lies beneath.
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

// ---- UIRateUsButton ----

void UIRateUsButton::Start() {
    if (auto ui = uiModule()) {
        // The lambda calls the virtual hook, so an override in a derived class receives the event
        // without subscribing by itself.
        handle = ui->SubscribeUIEvent(UIEventType::OnRateUsButtonClicked,
                                      [this](const UIEventData& d) { OnRateUsButtonClicked(d); });
        subscribed = handle != 0;
    }
}

void UIRateUsButton::OnDestroy() {
    if (auto ui = uiModule(); ui && subscribed) ui->UnsubscribeUIEvent(UIEventType::OnRateUsButtonClicked, handle);
}

// ---- UIPopup ----

void UIPopup::Show(const GameMod::ZeltoContentItem& item) {
    // A detail the item lacks leaves that part of the popup as it was.
    if (popupImage)
        if (auto icon = item.GetDetail<GameMod::IconDetail>()) popupImage->sprite = icon->itemIcon;
    if (auto texts = item.GetDetail<GameMod::UIPopupDetail>()) {
        if (titleText) titleText->SetText(texts->title);
        if (messageText) messageText->SetText(texts->message);
        if (confirmationButtonText) confirmationButtonText->SetText(texts->confirmationButtonText);
    }
    // Activated last, so the popup appears with its new contents already in place.
    gameObject()->SetActive(true);
}

// ---- device canvases ----

void UIMobileDeviceFrameCanvas::Awake() { awake<UIMobileDeviceFrameCanvas>().push_back(this); }
void UIMobileDeviceFrameCanvas::OnDestroy() { forget(this); }

UIMobileDeviceFrameCanvas* UIMobileDeviceFrameCanvas::InScene() {
    auto& list = awake<UIMobileDeviceFrameCanvas>();
    return list.empty() ? nullptr : list.front();
}

void UIMobileDeviceFrameCanvas::ChangeDeviceType(const MobileDeviceSpecs& device) {
    setReferenceResolution(*this, device);
    if (!frameImage) return;
    // The sprite has to be set first, since the native size is taken from it.
    frameImage->sprite = device.deviceFrame;
    frameImage->SetNativeSize();
}

void UIZeltoEditableCanvas::ChangeDeviceType(const MobileDeviceSpecs& device) {
    setReferenceResolution(*this, device);
    // One call on the editable canvas switches both canvases. Without a frame canvas in the scene
    // only this one changes.
    if (auto* frame = UIMobileDeviceFrameCanvas::InScene()) frame->ChangeDeviceType(device);
}

}  // namespace Zelto::Modules::UI
