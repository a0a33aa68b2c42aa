/*
 * Supplies the pieces of interface that the sample's settings refer to by name: two panels, the
 * settings sub-menu, the shop button, the level progress and the pictures they use.
 * RegisterCutterTemplates enters the pictures first and then the builder functions, each of which
 * takes a parent object and returns the root of what it built under it. Taps leave the builders as
 * UI events through a dispatcher on the button, and listeners hold weak references that they check
 * before use.
 */
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/examples/cutter/CutterSample.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UINavigationTarget.h"
#include "framework/ui/UIParts.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Zelto::Examples::Games::Cutter {

using namespace Engine;
using Modules::UI::UIEventDispatcher;
using Modules::UI::UIEventType;
namespace Parts = Zelto::UI::Parts;

namespace {
constexpr Color Bar{0, 0, 0, 0.35f};
constexpr Color Blue{0.2f, 0.45f, 0.8f, 1};
constexpr Color Grey{0.4f, 0.42f, 0.48f, 1};
constexpr Color Gold{0.95f, 0.75f, 0.2f, 1};
constexpr Vector2 ButtonSize{420, 150};

// A panel stretched over its parent (the builder sets its anchors) with a canvas group, a
// navigation target and a layout group of kind G.
template <class G>
GameObject* panel(GameObject* parent) {
    // The full-size image doubles as the panel's tinted background, and its game object becomes
    // the root that the other components are added to.
    auto* image = Parts::Fill("Panel", parent, Bar);
    auto* go = image->gameObject();
    go->AddComponent<CanvasGroup>();
    go->AddComponent<Modules::UI::UINavigationTarget>();
    auto* layout = go->AddComponent<G>();
    // Without forced expansion the children are not stretched to share out the panel's spare room,
    // so buttons can keep their own size.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    return go;
}

// Only the event type is set here. An event goes out with empty data unless the caller fills
// eventData before dispatching, as toggleEntry does.
UIEventDispatcher* dispatcher(GameObject* go, UIEventType type) {
    auto* d = go->AddComponent<UIEventDispatcher>();
    d->eventType = type;
    return d;
}

// A sub-menu entry with an on/off icon: a tap flips it and sends the event with the new state.
GameObject* toggleEntry(GameObject* menu, const std::string& name, const std::string& caption, UIEventType type,
                        const std::string& sprites) {
    auto* button = Parts::ButtonBox(name, menu, {0, 0}, ButtonSize, Grey, caption, 52);
    auto* go = button->gameObject();
    // Makes room for the icon: the label moves 50 to the left, while the icon, 90 wide and centred
    // at 150, covers 105 to 195 of a button that ends at 210.
    RectOf(go->FindChild("Label"))->SetAnchoredPosition({-50, 0});
    auto* toggle = go->AddComponent<Modules::UI::UIToggleButton>();
    // The sprite names are made from a prefix: "Cutter/Sound" gives "Cutter/SoundOn" and
    // "Cutter/SoundOff". Both must match names in registerPictures, so a rename has to be made in
    // both places.
    toggle->onSprite = Sprites::Get(sprites + "On");
    toggle->offSprite = Sprites::Get(sprites + "Off");
    toggle->icon = Parts::Box("Icon", go, {150, 0}, {90, 90}, Color::White());
    // The icon lies over the button; taking no raycasts, it lets a tap on it reach the button
    // below.
    toggle->icon->raycastTarget = false;
    auto* send = dispatcher(go, type);
    go->AddComponent<Modules::UI::UISubSettingsButton>();
    // The listener keeps Ref handles instead of raw pointers, so that it can tell when a component
    // has been destroyed and return.
    Ref<Modules::UI::UIToggleButton> self(toggle);
    Ref<UIEventDispatcher> event(send);
    button->onClick.AddListener([self, event] {
        auto* t = self.get();
        auto* d = event.get();
        if (!t || !d) return;
        // The flip has to come before IsOn is read; in the other order the event would carry the
        // state from before the tap.
        t->OnToggle();
        d->eventData = {Common::ZeltoExtensions::BoolText(t->IsOn())};
        d->DispatchUIEvent();
    });
    return go;
}

// The settings button and its sub-menu of sound, vibration and data protection, in a column.
GameObject* settingsMenu(GameObject* parent) {
    // The height has room for the four buttons and three gaps of 30: 4 * 150 + 3 * 30 = 690.
    // Adding an entry means raising both factors.
    auto* menu = Parts::Rect("SettingsMenu", parent, {0, 0}, {ButtonSize.x, 4 * ButtonSize.y + 3 * 30});
    auto* column = menu->AddComponent<VerticalLayoutGroup>();
    column->childAlignment = TextAnchor::UpperCenter;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    // Unlike the three entries below it, this button gets no UISubSettingsButton, which is what
    // sets the sub-menu's entries apart from the button that opens them.
    auto* settings = Parts::ButtonBox("SettingsButton", menu, {0, 0}, ButtonSize, Blue, "SETTINGS", 52);
    Ref<UIEventDispatcher> open(dispatcher(settings->gameObject(), UIEventType::OnSettingsButtonClicked));
    settings->onClick.AddListener([open] {
        if (auto* d = open.get()) d->DispatchUIEvent();
    });
    toggleEntry(menu, "SoundButton", "SOUND", UIEventType::OnSoundButtonClicked, "Cutter/Sound");
    toggleEntry(menu, "VibrationButton", "VIBRATION", UIEventType::OnVibrationButtonClicked, "Cutter/Vibration");
    auto* privacy = Parts::ButtonBox("DataProtectionButton", menu, {0, 0}, ButtonSize, Grey, "PRIVACY", 52);
    privacy->gameObject()->AddComponent<Modules::UI::UISubSettingsButton>();
    Ref<UIEventDispatcher> clicked(dispatcher(privacy->gameObject(), UIEventType::OnGDPRButtonClicked));
    // The tap does two separate things: it sends the UI event, then asks the UI module to open the
    // consent popup as a user's own request. The popup does not depend on the dispatcher still
    // being there, and it is skipped when there is no manager or UI module.
    privacy->onClick.AddListener([clicked] {
        if (auto* d = clicked.get()) d->DispatchUIEvent();
        auto* root = Common::ZeltoGameManager::Instance();
        if (auto ui = root ? root->UIManager() : nullptr)
            ui->OpenConsentManagementPopup(Modules::Consent::ConsentChangeReason::UserInitiated);
    });
    return menu;
}

// The shop button with its badge: shown when a new session starts, hidden by a tap on the button.
GameObject* shopButton(GameObject* parent) {
    auto* button = Parts::ButtonBox("ShopButton", parent, {0, 0}, ButtonSize, Gold, "SHOP", 52);
    auto* go = button->gameObject();
    Ref<UIEventDispatcher> clicked(dispatcher(go, UIEventType::OnShopButtonClicked));
    button->onClick.AddListener([clicked] {
        if (auto* d = clicked.get()) d->DispatchUIEvent();
    });
    // Placed on the button's upper right corner: 70 wide and centred at (190, 60), it reaches 225
    // and 95, which is 15 and 20 beyond the button's half size of 210 by 75.
    auto* badge = Parts::Box("Badge", go, {190, 60}, {70, 70}, Color::White());
    badge->sprite = Sprites::Get("Cutter/Badge");
    badge->raycastTarget = false;
    auto* notification = go->AddComponent<Modules::UI::UIButtonNotification>();
    notification->notificationIconContainer = badge->gameObject();
    // The tap listener above never touches the badge. It is hidden through the event:
    // hideOnUIEvent must stay the same type as the one given to the button's dispatcher, or a tap
    // would leave the badge showing.
    notification->showOnGameEvent = Modules::GameEvent::GameEventType::OnSessionStart;
    notification->hideOnUIEvent = UIEventType::OnShopButtonClicked;
    return go;
}

// The player's level, the next one and the level's progress bar between them.
GameObject* levelProgress(GameObject* parent) {
    auto* root = Parts::Rect("LevelProgress", parent, {0, 0}, {760, 140});
    auto* progress = root->AddComponent<Modules::UI::UILevelProgress>();
    // Both level texts start empty and are handed to UILevelProgress, which is their only link to
    // the level's values.
    progress->currentLevelText = Parts::Label("CurrentLevel", root, "", {-320, 0}, {110, 110}, 64, Color::White());
    progress->nextLevelText = Parts::Label("NextLevel", root, "", {320, 0}, {110, 110}, 64, Color::White());
    // The bar fits between the labels: it ends at 250 on either side, and the labels, 110 wide and
    // centred at 320, begin at 265.
    auto* track = Parts::Box("Track", root, {0, 0}, {500, 50}, Grey);
    track->raycastTarget = false;
    auto* fill = Parts::Fill("Fill", track->gameObject(), Gold);
    // A filled image shows only the part given by fillAmount, so progress is drawn by changing
    // that one number and not the size. It starts at 0, an empty bar.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    progress->levelProgressFG = fill;
    return root;
}

void registerPictures() {
    struct Picture {
        const char* name;
        PlaceholderArt art;
    };
    // The sound and vibration icons look alike but have names of their own, so either pair can be
    // replaced without changing the other.
    const Picture pictures[] = {
        {"Cutter/SoundOn", {.shape = SpriteShape::Circle, .color = Color{0.2f, 0.7f, 0.35f, 1}, .label = "ON"}},
        {"Cutter/SoundOff", {.shape = SpriteShape::Circle, .color = Color{0.3f, 0.3f, 0.34f, 1}, .label = "OFF"}},
        {"Cutter/VibrationOn", {.shape = SpriteShape::Circle, .color = Color{0.2f, 0.7f, 0.35f, 1}, .label = "ON"}},
        {"Cutter/VibrationOff", {.shape = SpriteShape::Circle, .color = Color{0.3f, 0.3f, 0.34f, 1}, .label = "OFF"}},
        {"Cutter/Badge", {.shape = SpriteShape::Circle, .color = Color{0.85f, 0.15f, 0.2f, 1}, .label = "!"}},
    };
    // A name that is already taken keeps its picture, so art registered earlier under the same
    // name replaces the placeholder, and a second call changes nothing.
    for (const auto& p : pictures)
        if (!Sprites::Has(p.name)) Sprites::Register(p.name, p.art);
}
}  // namespace

void RegisterCutterTemplates() {
    registerPictures();
    // The entries are functions, not finished objects; the two panels are instances of one
    // template that differ only in their layout group.
    const std::pair<const char*, Prefab> templates[] = {
        {"Cutter/UI/HorizontalPanel", panel<HorizontalLayoutGroup>},
        {"Cutter/UI/VerticalPanel", panel<VerticalLayoutGroup>},
        {"Cutter/UI/SettingsMenu", settingsMenu},
        {"Cutter/UI/ShopButton", shopButton},
        {"Cutter/UI/LevelProgress", levelProgress},
    };
    // As with the pictures, a template already found under the name is kept, so a project can
    // supply its own before this runs.
    for (const auto& [name, prefab] : templates)
        if (!Resources::Load(name)) Resources::RegisterPrefab(name, prefab);
}

}  // namespace Zelto::Examples::Games::Cutter
