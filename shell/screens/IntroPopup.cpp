/*
 * Stacks a gold logo and a two-line tagline on a purple full-screen panel and returns it hidden;
 * it has no button, so closing it is left to code outside the popup.
 */
#include "shell/screens/IntroPopup.h"

#include "shell/kit/PopupFadeIn.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

GameObject* BuildIntroPopup(GameObject* parent) {
    auto* popup = PopupFadeIn::Panel("IntroPopup", parent, C::Purple);
    UiBuilder::Label("IntroLogo", popup,
                     {.text = "TREVOLO", .position = {0, 200}, .size = {1000, 220}, .fontSize = 160, .color = C::Gold});
    UiBuilder::Label(
        "IntroTagline", popup,
        {.text = "5 NUMBERS + 2 SYMBOLS\n18 DRAWS A DAY", .position = {0, -60}, .size = {1000, 200}, .fontSize = 56});
    popup->SetActive(false);
    return popup;
}
