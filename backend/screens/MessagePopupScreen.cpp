/*
 * Assembles the message popup's object tree and connects its parts to the fields of the
 * MessagePopup component. Picture, title and body exist once, while the row's buttons are given as
 * two templates, so the row starts empty. Texts are left blank here too.
 */
#include "backend/screens/MessagePopupScreen.h"

#include "backend/Messaging.h"

#include "shell/kit/UiBuilder.h"

#include "engine/ui/LayoutGroup.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace MessagePopupScreen {

namespace {
// A button template of the popup's row: a MessagePopupButton with its label.
Prefab RowButton(const char* name, Color color) {
    // The template runs later than this call and captures the name as a bare pointer, so the name
    // must outlive it; the string literals passed below do.
    return [name, color](GameObject* parent) {
        auto* b = UiBuilder::Button(name, parent, {.caption = "", .size = {300, 100}, .color = color});
        auto* messageButton = b->gameObject()->AddComponent<Halvo::UI::MessagePopupButton>();
        // The label is used without a null check: this relies on the button having a "Label" child
        // even with an empty caption.
        messageButton->_text = b->gameObject()->FindChild("Label")->GetComponent<Text>();
        return b->gameObject();
    };
}
}  // namespace

GameObject* Build(GameObject* parent) {
    auto* backdrop = UiBuilder::Panel("MessagePopup", parent, C::Dim);
    GameObject* root = backdrop->gameObject();
    auto* popup = root->AddComponent<Halvo::UI::MessagePopup>();
    auto* picture = UiBuilder::Button("Picture", root, {.size = {900, 1300}, .color = Color::White()});
    // The picture shows no caption, so its label is removed, and its MessagePopupButton is left
    // without a _text.
    if (auto* label = picture->gameObject()->FindChild("Label")) Destroy(label);
    popup->_image = picture->GetComponent<Image>();
    picture->gameObject()->AddComponent<Halvo::UI::MessagePopupButton>();
    popup->_title =
        UiBuilder::Label("Title", root, {.position = {0, 300}, .size = {900, 100}, .fontSize = 56, .color = C::Gold});
    popup->_body = UiBuilder::Label("Body", root, {.position = {0, 80}, .size = {900, 300}, .fontSize = 40});
    popup->_body->wrap = true;
    auto* panel = UiBuilder::Rect("ButtonPanel", root, {0, -200}, {960, 120});
    auto* layout = panel->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Without forced expansion the row does not stretch its buttons to fill the panel. Three
    // buttons of 300 with two gaps of 20 take 940 of the 960 units; a fourth would not fit.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    popup->_buttonPanel = panel;
    popup->_primaryButton = RowButton("PrimaryButton", C::Gold);
    popup->_secondaryButton = RowButton("SecondaryButton", Color::White());
    return root;
}

}  // namespace MessagePopupScreen
