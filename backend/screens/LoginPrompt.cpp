/*
 * Builds the login prompt as a dimmed panel with a box, and returns pointers to the parts a caller
 * has to drive. No click handlers are attached here: the caller connects both buttons, fills the
 * error line and shows or hides the prompt.
 */
#include "backend/screens/LoginPrompt.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

LoginPromptParts BuildLoginPrompt(GameObject* parent) {
    LoginPromptParts parts;
    parts.prompt = UiBuilder::Panel("LoginPrompt", parent, C::Dim)->gameObject();
    auto* boxImage = UiBuilder::Box("LoginPromptBox", parts.prompt, {0, 0}, {920, 900}, C::Panel);
    boxImage->sprite = PopupParts::WindowArt();
    auto* box = boxImage->gameObject();
    UiBuilder::Label("LoginPromptTitle", box,
                     {.text = "LOG IN", .position = {0, 330}, .size = {840, 110}, .fontSize = 72, .color = C::Ink});
    UiBuilder::Label("LoginPromptText", box,
                     {.text = "Log in with Facebook to keep your lines and winnings on every device.",
                      .position = {0, 160},
                      .size = {800, 200},
                      .fontSize = 44,
                      .color = C::Ink});
    parts.login = UiBuilder::Button(
        "FacebookLoginButton", box,
        {.caption = "LOG IN WITH FACEBOOK", .position = {0, -60}, .size = {760, 140}, .color = C::Purple});
    // The line is created without text and sits between the buttons: it spans -140 to -220, the
    // login button ends at -130 and the close button starts at -260. A taller error line would run
    // into them.
    parts.errorText = UiBuilder::Label("LoginErrorText", box,
                                       {.position = {0, -180}, .size = {800, 80}, .fontSize = 40, .color = C::Red});
    // Hidden separately from the prompt, so activating the prompt alone does not bring up the
    // error line.
    parts.errorText->gameObject()->SetActive(false);
    parts.close =
        UiBuilder::Button("CloseLoginPrompt", box, {.caption = "NOT NOW", .position = {0, -320}, .size = {500, 120}});
    parts.prompt->SetActive(false);
    return parts;
}
