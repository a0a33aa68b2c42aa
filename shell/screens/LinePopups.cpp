/*
 * Builds the popups of adding a line and stores on the host the ones it opens and the labels and
 * logos it fills. Build order is stacking order, so a block moved up or down also changes which
 * popup covers which; the VIP popups come last to lie on top. Most buttons just close their own
 * window. Only the out-of-lines popup has logic of its own, and its handlers look up the managers
 * at the press and skip those that do not exist.
 */
#include "shell/screens/LinePopups.h"

#include "bonus/screens/VIPScreens.h"

#include "draws/LinesManager.h"
#include "draws/PickNumbers.h"
#include "shell/PopupsManager.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

using namespace PopupParts;

void BuildLinePopups(GameObject* parent, PopupsManager* host) {
    // Line added.
    Window added = PopupWindow("NewLinePopup", parent, 860, "");
    host->newLinePopup = added.popup;
    host->newLineDrawLogo = Logo("NewLineDrawLogo", added.body, 280);
    // The two headline rows are 90 apart but 100 high, so their boxes overlap by 10; a font much
    // larger than 72 would make the texts touch.
    host->newLine_text1 = UiBuilder::Label(
        "NewLineText1", added.body, {.position = {0, 120}, .size = {820, 100}, .fontSize = 72, .color = C::Purple});
    host->newLine_text1->fontStyle = FontStyle::Bold;
    host->newLine_text2 = UiBuilder::Label(
        "NewLineText2", added.body, {.position = {0, 30}, .size = {820, 100}, .fontSize = 72, .color = C::Purple});
    host->newLine_text2->fontStyle = FontStyle::Bold;
    host->newLine_emptylines = UiBuilder::Label(
        "NewLineEmptyLines", added.body, {.position = {0, -90}, .size = {820, 80}, .fontSize = 44, .color = C::Ink});
    CloseButton("NewLineContinueButton", added.body, added.popup, "CONTINUE", -300);

    // All lines added.
    Window all = PopupWindow("AllLinesPopup", parent, 800, "ALL LINES ADDED!");
    host->allLinesPopup = all.popup;
    host->allLinesDrawLogo = Logo("AllLinesDrawLogo", all.body, 160);
    Message("AllLinesMessage", all.body, "You've entered every line this draw allows. Good luck!", -40);
    CloseButton("AllLinesOkButton", all.body, all.popup, "OK", -280);

    // Out of lines: more slots for tokens or an ad; closing gives up waiting for them.
    Window out = PopupWindow("OutOfLinesPopup", parent, 940, "OUT OF LINES!");
    host->outOfLinesPopup = out.popup;
    Message("OutOfLinesMessage", out.body, "Every line slot of this draw is used. Get more lines?", 200);
    auto* tokens = WindowButton("OutOfLinesTokensButton", out.body, "USE TOKENS", 20);
    host->_outOfLinesTokensButton = tokens;
    // A CanvasGroup acts on the button and its caption together, so the host can fade or block
    // both through this one reference.
    host->_outOfLinesTokensCanvas = tokens->gameObject()->AddComponent<CanvasGroup>();
    // Asks for the slots, then closes the popup. PickNumbers is not told, since the player still
    // wants the line.
    tokens->onClick.AddListener([] {
        if (LinesManager::instance) LinesManager::instance->addMoreLines(true);
        if (PopupsManager::instance) PopupsManager::instance->hideOutOfLines();
    });
    // This handler only starts the ad: it neither hides the popup nor tells PickNumbers to give
    // up.
    WindowButton("OutOfLinesAdButton", out.body, "WATCH AN AD", -140)->onClick.AddListener([] {
        if (LinesManager::instance) LinesManager::instance->watchAdAndAddLines();
    });
    WindowButton("OutOfLinesCloseButton", out.body, "NO THANKS", -320, Color{0.8f, 0.8f, 0.84f, 1})
        ->onClick.AddListener([] {
            // The one button here that also reports a refusal: the popup is hidden first, then
            // PickNumbers learns that no more lines are wanted.
            if (PopupsManager::instance) PopupsManager::instance->hideOutOfLines();
            if (PickNumbers::instance) PickNumbers::instance->dontWantLines();
        });

    // Already in.
    Window in = PopupWindow("AlreadyInPopup", parent, 700, "ALREADY IN!");
    host->alreadyInPopup = in.popup;
    Message("AlreadyInMessage", in.body, "This line is already in the draw. Pick another one.", 40);
    CloseButton("AlreadyInOkButton", in.body, in.popup, "OK", -220);

    // VIP: the VIP popup, and the popups of the VIP state over it.
    VIPScreens::BuildVIPPopups(parent, host);
}
