/*
 * Builds the five popups about entering lines and stores them in the host's fields, together with
 * the labels, logos and buttons the host needs later. The helpers make a hidden popup with a
 * window and fill it with messages and buttons. Plain notices close themselves, while the
 * out-of-lines popup passes the player's choice to LinesManager, PickNumbers and PopupsManager,
 * which are looked up at the moment of the press.
 */
#include "shell/popups/LinePopups.h"

#include "draws/LinesManager.h"
#include "draws/PickNumbers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/PopupFadeIn.h"
#include "shell/PopupsManager.h"
#include "shell/UiBuilder.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {
// The popup is the outer object that gets activated and hidden; the body is the window inside it,
// and contents are added there.
struct Window {
    GameObject* popup;
    GameObject* body;
};

// A dimmed popup with a window of the given height and a title at its top.
Window PopupWindow(const std::string& name, GameObject* parent, float height, const std::string& title) {
    auto* popup = PopupFadeIn::Panel(name, parent, C::Dim);
    auto* body = UiBuilder::Box(name + "Window", popup, {0, 0}, {900, height}, C::Panel)->gameObject();
    // An empty title creates no label at all, which leaves the top of the window free for other
    // contents.
    if (!title.empty())
        UiBuilder::Label(name + "Title", body,
                         {.text = title, .position = {0, height / 2 - 90}, .size = {820, 110}, .fontSize = 72, .color = C::Purple})
            ->fontStyle = FontStyle::Bold;
    // Hidden before the caller fills the body, so every popup built through this helper starts
    // inactive without a further call.
    popup->SetActive(false);
    return {popup, body};
}

Text* Message(const std::string& name, GameObject* body, const std::string& text, float y) {
    auto* label = UiBuilder::Label(name, body, {.text = text, .position = {0, y}, .size = {800, 180}, .fontSize = 44, .color = C::Ink});
    // The messages are longer than one line of the 800 wide label at this font size.
    label->wrap = true;
    return label;
}

Engine::Button* WindowButton(const std::string& name, GameObject* body, const std::string& caption, float y,
                       Color color = C::Gold) {
    return UiBuilder::Button(name, body, {.caption = caption, .position = {0, y}, .size = {560, 130}, .color = color});
}

// A button that closes its popup.
void CloseButton(const std::string& name, GameObject* body, GameObject* popup, const std::string& caption, float y) {
    // The button keeps a Ref and tests it on each press, so a press after the popup is gone does
    // nothing.
    Ref<GameObject> self(popup);
    WindowButton(name, body, caption, y)->onClick.AddListener([self] {
        if (self) self->SetActive(false);
    });
}

// Makes a white box as the place for a logo. No sprite is set here; the host receives the image
// and can fill it in.
Image* Logo(const std::string& name, GameObject* body, float y) {
    auto* logo = UiBuilder::Box(name, body, {0, y}, {300, 150}, Color::White());
    logo->raycastTarget = false;
    return logo;
}
}  // namespace

void BuildLinePopups(GameObject* parent, PopupsManager* host) {
    // Line added.
    Window added = PopupWindow("NewLinePopup", parent, 860, "");
    host->newLinePopup = added.popup;
    host->newLineDrawLogo = Logo("NewLineDrawLogo", added.body, 280);
    host->newLine_text1 = UiBuilder::Label("NewLineText1", added.body,
                                           {.position = {0, 120}, .size = {820, 100}, .fontSize = 72, .color = C::Purple});
    host->newLine_text1->fontStyle = FontStyle::Bold;
    host->newLine_text2 = UiBuilder::Label("NewLineText2", added.body,
                                           {.position = {0, 30}, .size = {820, 100}, .fontSize = 72, .color = C::Purple});
    host->newLine_text2->fontStyle = FontStyle::Bold;
    host->newLine_emptylines = UiBuilder::Label("NewLineEmptyLines", added.body,
                                                {.position = {0, -90}, .size = {820, 80}, .fontSize = 44, .color = C::Ink});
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
    // The host gets both the button and a canvas group on the same object, so it can change how
    // the button looks and reacts without searching for it.
    host->_outOfLinesTokensButton = tokens;
    host->_outOfLinesTokensCanvas = tokens->gameObject()->AddComponent<CanvasGroup>();
    // The lines are requested before the popup is hidden. Each manager is tested separately, so a
    // missing LinesManager still lets the popup close.
    tokens->onClick.AddListener([] {
        if (LinesManager::instance) LinesManager::instance->addMoreLines(true);
        if (PopupsManager::instance) PopupsManager::instance->hideOutOfLines();
    });
    // Unlike the tokens button, this handler does not hide the popup; it just starts the request
    // for an ad.
    WindowButton("OutOfLinesAdButton", out.body, "WATCH AN AD", -140)->onClick.AddListener([] {
        if (LinesManager::instance) LinesManager::instance->watchAdAndAddLines();
    });
    // Declining has a second step: after hiding the popup it tells PickNumbers that no lines are
    // wanted. A plain CloseButton would leave that out and the wait would go on.
    WindowButton("OutOfLinesCloseButton", out.body, "NO THANKS", -320, Color{0.8f, 0.8f, 0.84f, 1})->onClick.AddListener([] {
        if (PopupsManager::instance) PopupsManager::instance->hideOutOfLines();
        if (PickNumbers::instance) PickNumbers::instance->dontWantLines();
    });

    // Already in.
    Window in = PopupWindow("AlreadyInPopup", parent, 700, "ALREADY IN!");
    host->alreadyInPopup = in.popup;
    Message("AlreadyInMessage", in.body, "This line is already in the draw. Pick another one.", 40);
    CloseButton("AlreadyInOkButton", in.body, in.popup, "OK", -220);

    // VIP.
    Window vip = PopupWindow("VIPPopup", parent, 700, "VIP ONLY");
    host->vipPopup = vip.popup;
    Message("VIPMessage", vip.body, "Auto lines and lucky lines are for VIP players.", 40);
    CloseButton("VIPCloseButton", vip.body, vip.popup, "OK", -220);
}
