/*
 * Builds a dimmed panel with a boxed notice and a single OK button, and hands back the panel
 * hidden. The caller shows it by activating the returned object; the button only deactivates it,
 * so the same popup can be shown again.
 */
#include "backend/screens/AccountFoundPopup.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

// The name prefixes the box, title, text and button, so popups built under different names have
// distinct children.
GameObject* BuildAccountFoundPopup(const std::string& name, GameObject* parent) {
    auto* popup = UiBuilder::Panel(name, parent, C::Dim)->gameObject();
    auto* boxImage = UiBuilder::Box(name + "Box", popup, {0, 0}, {920, 760}, C::Panel);
    boxImage->sprite = PopupParts::WindowArt();
    auto* box = boxImage->gameObject();
    UiBuilder::Label(
        name + "Title", box,
        {.text = "ACCOUNT FOUND", .position = {0, 260}, .size = {840, 110}, .fontSize = 68, .color = C::Ink});
    UiBuilder::Label(
        name + "Text", box,
        {.text = "This login already has a Trevolo account, so this device's guest progress was not moved to it.",
         .position = {0, 40},
         .size = {800, 260},
         .fontSize = 44,
         .color = C::Ink});
    auto* ok = UiBuilder::Button(name + "OK", box, {.caption = "OK", .position = {0, -250}, .size = {420, 130}});
    // The handler keeps a Ref and tests it at each click, so it does nothing once the popup is
    // gone.
    Ref<GameObject> self(popup);
    ok->onClick.AddListener([self] {
        if (auto* p = self.get()) p->SetActive(false);
    });
    popup->SetActive(false);
    return popup;
}
