/*
 * Builds a dimmed full-screen panel on its own canvas, with a window, the host's fixed
 * connection-error text and one OK button, and returns it hidden. The wording is set once here,
 * and the button needs nothing but the popup itself.
 */
#include "shell/screens/ErrorPopup.h"

#include "shell/PopupsManager.h"

#include "shell/kit/PopupFadeIn.h"
#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

GameObject* BuildErrorPopup(GameObject* parent) {
    auto* popup = PopupFadeIn::Panel("ErrorPopup", parent, C::Dim);
    // Above the account popups (the currency choice among them): an error's OK is always in reach.
    auto* canvas = popup->AddComponent<Canvas>();
    // sortingOrder counts only with the override on; without it the nested canvas would draw in
    // its parent's order.
    canvas->overrideSorting = true;
    canvas->sortingOrder = ErrorPopupSortingOrder;
    auto* windowImage = UiBuilder::Box("ErrorWindow", popup, {0, 0}, {900, 720}, C::Panel);
    windowImage->sprite = PopupParts::WindowArt();
    auto* window = windowImage->gameObject();
    UiBuilder::Label("ErrorTitle", window,
                     {.text = "OOPS!", .position = {0, 240}, .size = {800, 120}, .fontSize = 80, .color = C::Red});
    UiBuilder::Label("ErrorMessage", window,
                     {.text = PopupsManager::ConnectionErrorText,
                      .position = {0, 20},
                      .size = {800, 260},
                      .fontSize = 44,
                      .color = C::Ink});
    auto* ok =
        UiBuilder::Button("ErrorCloseButton", window, {.caption = "OK", .position = {0, -230}, .size = {420, 140}});
    // The handler keeps a Ref and tests it at the press, so it never calls into a popup that is
    // gone.
    Ref<GameObject> self(popup);
    ok->onClick.AddListener([self] {
        if (self) self->SetActive(false);
    });
    popup->SetActive(false);
    return popup;
}
