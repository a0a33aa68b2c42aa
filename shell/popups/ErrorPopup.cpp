/*
 * Builds the connection error popup under the given parent: a dimmed panel, a window with fixed
 * texts and an OK button that hides it again. It is returned inactive, and the caller shows it by
 * activating it.
 */
#include "shell/popups/ErrorPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/PopupFadeIn.h"
#include "shell/UiBuilder.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

GameObject* BuildErrorPopup(GameObject* parent) {
    auto* popup = PopupFadeIn::Panel("ErrorPopup", parent, C::Dim);
    auto* window = UiBuilder::Box("ErrorWindow", popup, {0, 0}, {900, 720}, C::Panel)->gameObject();
    UiBuilder::Label("ErrorTitle", window, "OOPS!", {0, 240}, {800, 120}, 80, C::Red);
    UiBuilder::Label("ErrorMessage", window, "Something went wrong.\nPlease check your connection and try again.",
                     {0, 20}, {800, 260}, 44, C::Ink);
    auto* ok = UiBuilder::Button("ErrorCloseButton", window, "OK", {0, -230}, {420, 140});
    // The handler outlives this function, so it keeps a Ref and tests it before use.
    Ref<GameObject> self(popup);
    ok->onClick.AddListener([self] {
        if (self) self->SetActive(false);
    });
    popup->SetActive(false);
    return popup;
}
