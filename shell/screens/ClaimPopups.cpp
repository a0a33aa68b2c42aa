/*
 * Adds the claiming part to win popups the host already has. A CashOutForm on the parent receives
 * the button presses and holds the popups, fields and buttons it works with. Cash and jackpot wins
 * lead to a form for e-mail and name, tokens are claimed directly, and the tokens-multiply popup
 * gets a reel that can boost the amount. Handlers reach the form and the reel through Refs they
 * test first, so presses after these are gone do nothing.
 */
#include "shell/screens/ClaimPopups.h"

#include "draws/CashOutForm.h"
#include "draws/ReelAnimation.h"
#include "draws/TickingPrize.h"
#include "shell/PopupsManager.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>

using namespace Engine;
using namespace PopupParts;
namespace C = UiBuilder::Colors;

namespace {

constexpr Color ErrorRed{0.72f, 0.1f, 0.14f, 1};

// An input field's box: a white rounded panel with a grey rim.
SpritePtr FieldArt() {
    // The sprite is registered under its name on first use; later fields find it there and share
    // it.
    if (!Sprites::Has("Popups/Field")) Sprites::Register("Popups/Field", ::Art::Panel(0.2f, false));
    return Sprites::Get("Popups/Field");
}

// Puts the InputField on the box itself, with two labels as children: one for the typed text and
// one in grey for the hint. Both have the same size and place, so the typed text appears where the
// hint was.
InputField* Field(const std::string& name, GameObject* body, float y, const std::string& hint,
                  InputField::ContentType type) {
    auto* image = UiBuilder::Box(name, body, {0, y}, {760, 110}, Color::White());
    image->sprite = FieldArt();
    auto* field = image->gameObject()->AddComponent<InputField>();
    field->targetGraphic = image;
    field->contentType = type;
    field->textComponent =
        UiBuilder::Label("Text", image->gameObject(), {.size = {720, 100}, .fontSize = 40, .color = C::Ink});
    field->placeholder =
        UiBuilder::Label("Placeholder", image->gameObject(),
                         {.text = hint, .size = {720, 100}, .fontSize = 40, .color = {0.4f, 0.4f, 0.46f, 1}});
    return field;
}

// Adds a new CanvasGroup on every call, so it should be called once per button. It returns the
// object because the reel's fields hold objects and not buttons.
GameObject* WithGroup(Button* button) {
    button->gameObject()->AddComponent<CanvasGroup>();
    return button->gameObject();
}

void Place(GameObject* go, Vector2 at) { RectOf(go)->SetAnchoredPosition(at); }

SpritePtr ReelWindowArt() {
    if (!Sprites::Has("Popups/ReelWindow")) Sprites::Register("Popups/ReelWindow", ::Art::Panel(0.1f, false));
    return Sprites::Get("Popups/ReelWindow");
}

// The count-up of a win popup's amount label.
void Ticking(Text* label, bool tokens) { label->gameObject()->AddComponent<TickingPrize>()->isTokens = tokens; }

// The reel's window: the five cells 85 apart, the outer two under the window's shades, the arrows
// beside the centre. The strip is the band behind the centre cell: it pops, slides and fades when
// the reel lands, with the shades and arrows, leaving the chosen multiplier in the window.
void ReelStrip(ReelAnimation* reel, GameObject* body) {
    auto* windowImage = UiBuilder::Box("ReelWindow", body, {0, 180}, {560, 440}, C::Gold);
    windowImage->sprite = ReelWindowArt();
    auto* window = windowImage->gameObject();
    // A faint white layer over the window, added before the cells so that it lies behind the
    // numbers.
    reel->Lines = UiBuilder::Box("ReelLines", window, {0, 0}, {560, 440}, Color{1, 1, 1, 0.06f})->gameObject();
    reel->Lines->GetComponent<Image>()->raycastTarget = false;
    reel->reel = UiBuilder::Rect("ReelStrip", window, {0, 0}, {400, 420});
    // The group is on the strip, whose child is the band, and the cells are children of the
    // window. Fading the strip therefore leaves the numbers visible.
    reel->reel->AddComponent<CanvasGroup>();
    auto* band = UiBuilder::Box("ReelBand", reel->reel, {0, 0}, {480, 130}, Color{1, 1, 1, 0.45f});
    band->sprite = ReelWindowArt();
    band->raycastTarget = false;
    auto* cells = UiBuilder::Rect("ReelCells", window, {0, 0}, {400, 420});
    // All five labels are created at the centre with the same text; the reel has to spread them
    // out and set their multipliers.
    for (int i = 0; i < 5; ++i) {
        reel->numbers[i] =
            UiBuilder::Label("Cell" + std::to_string(i), cells,
                             {.text = "x1", .size = {400, 140}, .fontSize = 110, .color = Color::Black()});
        reel->numbers[i]->fontStyle = FontStyle::Bold;
    }
    // With cells 85 apart the outer two are centred at 170 and -170. A shade at 175 and 90 high
    // covers 130 to 220, up to the window's edge.
    const std::pair<const char*, float> shades[] = {{"ReelShadeTop", 175}, {"ReelShadeBottom", -175}};
    for (const auto& [name, y] : shades) {
        auto* shade = UiBuilder::Box(name, window, {0, y}, {560, 90}, C::Navy);
        shade->raycastTarget = false;
        // Whatever is put in this list disappears when the multiplier is chosen; the arrows join
        // it below.
        reel->hideWhenChosen.push_back(shade);
    }
    reel->leftArrow = UiBuilder::Box("ReelLeftArrow", window, {-240, 0}, {64, 64}, C::Navy);
    // The left arrow points right and the right one left, so both point at the centre cell.
    reel->leftArrow->sprite = ::Art::Arrow(::Art::Direction::Right);
    reel->rightArrow = UiBuilder::Box("ReelRightArrow", window, {240, 0}, {64, 64}, C::Navy);
    reel->rightArrow->sprite = ::Art::Arrow(::Art::Direction::Left);
    for (Image* arrow : {reel->leftArrow, reel->rightArrow}) arrow->raycastTarget = false;
    reel->hideWhenChosen.insert(reel->hideWhenChosen.end(), {reel->leftArrow, reel->rightArrow});
    // Belongs to the body and not to the reel's window, so it stands below it: the window ends at
    // -40 and this label is centred at -110. It starts without text.
    reel->upToX = UiBuilder::Label("ReelUpTo", body,
                                   {.position = {0, -110}, .size = {820, 80}, .fontSize = 56, .color = C::Purple});
}

// BOOST, CLAIM (the tokens as won) and CLAIM after the boost, all hidden; the host starts the reel.
void ReelButtons(ReelAnimation* reel, GameObject* body, PopupsManager* host, CashOutForm* form) {
    Ref<ReelAnimation> self(reel);
    Ref<CashOutForm> claims(form);
    auto* boost = WindowButton("BoostButton", body, "BOOST", -260, C::Purple);
    boost->onClick.AddListener([self] {
        if (self) self->multiply();
    });
    auto* claim = WindowButton("ReelClaimButton", body, "CLAIM", -420);
    claim->onClick.AddListener([claims] {
        if (claims) claims->SendClaimTokensRequest();
    });
    // It has the same place as BOOST, y = -260, so the two are not meant to show together. This
    // one ends the reel through finishReel, while the other CLAIM sends the request directly.
    auto* claimMultiplied = WindowButton("ClaimMultipliedButton", body, "CLAIM", -260);
    claimMultiplied->onClick.AddListener([self] {
        if (self) self->finishReel();
    });
    reel->boostButton = WithGroup(boost);
    reel->claimButton = WithGroup(claim);
    reel->claimMultipliedButton = WithGroup(claimMultiplied);
    for (GameObject* b : {reel->boostButton, reel->claimButton, reel->claimMultipliedButton}) b->SetActive(false);
    // The host starts the reel through this function and needs no knowledge of ReelAnimation. The
    // Ref makes a late call harmless.
    host->startReelAnimation = [self] {
        if (self) self->startAnimation();
    };
}

// The reel in the tokens-multiply popup, its window made taller for the strip.
ReelAnimation* BuildReel(PopupsManager* host, CashOutForm* form) {
    // The popup and the children named below must already exist, since the results of the searches
    // are used without a test. Renaming one of them where it is built breaks this function.
    GameObject* popup = host->tokensWinMultiplyPopup.get();
    GameObject* body = popup->FindChild("TokensWinMultiplyPopupWindow");
    // At 1500 high the window reaches from 750 to -750. The title goes to 660, again 90 below the
    // top, and the close button to -640, which leaves the space between for the reel and its
    // buttons.
    RectOf(body)->SetSizeDelta({900, 1500});
    Place(body->FindChild("TokensWinMultiplyPopupTitle"), {0, 660});
    Place(host->tokensWinMultiply_amount->gameObject(), {0, 500});
    Place(body->FindChild("TokensWinMultiplyPopupCloseButton"), {0, -640});

    auto* reel = popup->AddComponent<ReelAnimation>();
    reel->tokensWinReelPopup = popup;
    reel->cashOut = form;
    // Finds the counter that Ticking put on the amount label, so Ticking has to run before this
    // function.
    reel->prize = host->tokensWinMultiply_amount->gameObject()->GetComponent<TickingPrize>();
    ReelStrip(reel, body);
    ReelButtons(reel, body, host, form);
    return reel;
}

// The claim-cash popup: the amount, the e-mail and name fields, the e-mail error, CASH OUT.
GameObject* ClaimCashPopup(GameObject* parent, PopupsManager* host, CashOutForm* form) {
    Ref<CashOutForm> self(form);
    Window cash = PopupWindow("ClaimCashPopup", parent, 1200, "CLAIM YOUR CASH");
    form->_cashoutPopup = cash.popup;
    host->claimCash_amount = UiBuilder::Label(
        "ClaimCashAmount", cash.body, {.position = {0, 380}, .size = {820, 110}, .fontSize = 72, .color = C::Purple});
    host->claimCash_amount->fontStyle = FontStyle::Bold;
    Message("ClaimCashMessage", cash.body, "Tell us where to send your prize.", 250);
    form->_emailField = Field("EmailField", cash.body, 110, "E-MAIL", InputField::ContentType::EmailAddress);
    // Passes each change of the text to the form.
    form->_emailField->onValueChanged.AddListener([self](const std::string& value) {
        if (self) self->OnTextChanged(value);
    });
    // The error fits the gap between the fields: the e-mail box ends at 55, the error spans 50 to
    // 0 and the name box starts at -25. Showing it moves nothing else.
    auto* error = UiBuilder::Label("EmailError", cash.body,
                                   {.text = "PLEASE ENTER A VALID E-MAIL ADDRESS",
                                    .position = {0, 25},
                                    .size = {820, 50},
                                    .fontSize = 32,
                                    .color = ErrorRed});
    error->gameObject()->SetActive(false);
    form->_emailError = error->gameObject();
    form->_nameField = Field("NameField", cash.body, -80, "NAME", InputField::ContentType::Standard);
    auto* cashOut = WindowButton("CashOutButton", cash.body, "CASH OUT", -260);
    cashOut->onClick.AddListener([self] {
        if (self) self->SendCashoutRequest();
    });
    // The form gets the button's object, so it can control it later.
    form->_cashoutBtn = cashOut->gameObject();
    CloseButton("ClaimCashCloseButton", cash.body, cash.popup, "CLOSE", -440);
    return cash.popup;
}

// The win popups' claims: cash and jackpot open the form in place of the popup; tokens claim. The
// no-win popup's button settles the draw: the popup closes once the claim is answered.
void WinClaims(PopupsManager* host, CashOutForm* form, GameObject* cashPopupObject) {
    Ref<CashOutForm> self(form);
    Ref<GameObject> cashPopup(cashPopupObject);
    // Cash and jackpot popups are handled alike. The Ref is made inside the loop, so each button
    // hides its own popup.
    for (GameObject* win : {host->moneyWinPopup.get(), host->jackpotWinPopup.get()}) {
        Ref<GameObject> popup(win);
        // The window is found by the naming rule popup name plus "Window", as in TokensWinPopup
        // and TokensWinPopupWindow.
        GameObject* body = win->FindChild(win->name() + "Window");
        WindowButton(win->name() + "ClaimButton", body, "CLAIM", -150)->onClick.AddListener([popup, cashPopup] {
            // The win popup goes first and the form then takes its place. Neither step sends a
            // claim; that waits for CASH OUT.
            if (popup) popup->SetActive(false);
            if (cashPopup) cashPopup->SetActive(true);
        });
    }
    GameObject* tokens = host->tokensWinPopup.get();
    // The press does not hide this popup. The form sends the claim and holds the popup as
    // _claimTokensPopup.
    WindowButton("TokensWinPopupClaimButton", tokens->FindChild("TokensWinPopupWindow"), "CLAIM", -150)
        ->onClick.AddListener([self] {
            if (self) self->SendClaimTokensRequest();
        });
    form->_claimTokensPopup = tokens;

    form->_noWinningsPopup = host->resultsNoWinPopup.get();
    auto* noWin =
        form->_noWinningsPopup->FindPath("ResultsNoWinPopupWindow/ResultsNoWinCloseButton")->GetComponent<Button>();
    // The button already has a listener from where it was built. It is removed so that a press no
    // longer just closes the popup, and this must come before the new listener is added or that
    // one would be lost too.
    noWin->onClick.RemoveAllListeners();
    noWin->onClick.AddListener([self] {
        if (self) self->SendClaimNoWinningsRequest();
    });
}

}  // namespace

// The host's win popups and their amount labels must exist before this call. The form is created
// first because the other steps store objects in it or capture it.
CashOutForm* BuildClaimPopups(GameObject* parent, PopupsManager* host) {
    auto* form = parent->AddComponent<CashOutForm>();
    GameObject* cash = ClaimCashPopup(parent, host, form);
    Window success = PopupWindow("CashOutSuccessPopup", parent, 800, "SUCCESS!");
    form->_successCashoutPopup = success.popup;
    Message("CashOutSuccessMessage", success.body, "Your claim is on its way. We will be in touch by e-mail.", 60);
    CloseButton("CashOutSuccessCloseButton", success.body, success.popup, "OK", -250);
    WinClaims(host, form, cash);
    // The flag tells the counter whether it shows tokens or cash. All four counters are added
    // before BuildReel, which looks up the last one.
    Ticking(host->moneyWin_amount, false);
    Ticking(host->jackpotWin_amountCash, false);
    Ticking(host->tokensWin_amount, true);
    Ticking(host->tokensWinMultiply_amount, true);
    form->reelAnimation = BuildReel(host, form);
    return form;
}
