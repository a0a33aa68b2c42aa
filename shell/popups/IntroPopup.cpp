/*
 * Builds a purple panel with the logo and tagline and returns it inactive. It has no button, so
 * showing and closing it are both up to other code.
 */
#include "shell/popups/IntroPopup.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/PopupFadeIn.h"
#include "shell/UiBuilder.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

GameObject* BuildIntroPopup(GameObject* parent) {
    auto* popup = PopupFadeIn::Panel("IntroPopup", parent, C::Purple);
    UiBuilder::Label("IntroLogo", popup, "TREVOLO", {0, 200}, {1000, 220}, 160, C::Gold);
    UiBuilder::Label("IntroTagline", popup, "5 NUMBERS + 2 SYMBOLS\n18 DRAWS A DAY", {0, -60}, {1000, 200}, 56);
    popup->SetActive(false);
    return popup;
}
