/*
 * Composes popups from UiBuilder elements: PopupWindow makes the dimmed root and the window body,
 * and the other functions add a message, buttons or a logo to that body. Their y is an offset from
 * the body's centre, positive upward.
 */
#include "shell/kit/PopupParts.h"

#include "shell/kit/PopupFadeIn.h"
#include "shell/kit/art/Art.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace PopupParts {

SpritePtr WindowArt() {
    // Drawn and registered on first use; later windows share the sprite under this name.
    if (!Sprites::Has("Popups/Window")) Sprites::Register("Popups/Window", Art::Panel(0.05f, true));
    return Sprites::Get("Popups/Window");
}

Window PopupWindow(const std::string& name, GameObject* parent, float height, const std::string& title) {
    auto* popup = PopupFadeIn::Panel(name, parent, C::Dim);
    auto* window = UiBuilder::Box(name + "Window", popup, {0, 0}, {900, height}, C::Panel);
    window->sprite = WindowArt();
    auto* body = window->gameObject();
    // For a height of 1000 the title's centre is at 410, so its 110 high box ends at 465, 35 below
    // the window's top edge.
    if (!title.empty())
        UiBuilder::Label(
            name + "Title", body,
            {.text = title, .position = {0, height / 2 - 90}, .size = {820, 110}, .fontSize = 72, .color = C::Purple})
            ->fontStyle = FontStyle::Bold;
    // Closed again after building, so that each opening enables the popup and plays its fade.
    popup->SetActive(false);
    return {popup, body};
}

Text* Message(const std::string& name, GameObject* body, const std::string& text, float y) {
    auto* label = UiBuilder::Label(
        name, body, {.text = text, .position = {0, y}, .size = {800, 180}, .fontSize = 44, .color = C::Ink});
    label->wrap = true;
    return label;
}

Button* WindowButton(const std::string& name, GameObject* body, const std::string& caption, float y, Color color) {
    return UiBuilder::Button(name, body, {.caption = caption, .position = {0, y}, .size = {560, 130}, .color = color});
}

Button* CloseButton(const std::string& name, GameObject* body, GameObject* popup, const std::string& caption, float y) {
    Ref<GameObject> self(popup);
    auto* button = WindowButton(name, body, caption, y);
    // Hides the popup instead of destroying it, so it can be opened again; the Ref makes a click
    // do nothing once the popup is gone.
    button->onClick.AddListener([self] {
        if (self) self->SetActive(false);
    });
    return button;
}

Image* Logo(const std::string& name, GameObject* body, float y) {
    auto* logo = UiBuilder::Box(name, body, {0, y}, {300, 150}, Color::White());
    logo->raycastTarget = false;
    return logo;
}

}  // namespace PopupParts
