#include "backend/screens/LoginPrompt.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/UiBuilder.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

LoginPromptParts BuildLoginPrompt(GameObject* parent) {
    LoginPromptParts parts;
    parts.prompt = UiBuilder::Panel("LoginPrompt", parent, C::Dim)->gameObject();
    auto* box = UiBuilder::Box("LoginPromptBox", parts.prompt, {0, 0}, {920, 900}, C::Panel)->gameObject();
    UiBuilder::Label("LoginPromptTitle", box, "LOG IN", {0, 330}, {840, 110}, 72, C::Ink);
    UiBuilder::Label("LoginPromptText", box, "Log in with Facebook to keep your lines and winnings on every device.",
                     {0, 160}, {800, 200}, 44, C::Ink);
    parts.login = UiBuilder::Button("FacebookLoginButton", box, "LOG IN WITH FACEBOOK", {0, -60}, {760, 140}, C::Purple);
    parts.errorText = UiBuilder::Label("LoginErrorText", box, "", {0, -180}, {800, 80}, 40, C::Red);
    parts.errorText->gameObject()->SetActive(false);
    parts.close = UiBuilder::Button("CloseLoginPrompt", box, "NOT NOW", {0, -320}, {500, 120});
    parts.prompt->SetActive(false);
    return parts;
}
