/*
 * Builds a canvas with the onboarding controller on it and, below that, a layer of tutorial steps,
 * overlays and the login suggestion. The controller is made first because the button handlers
 * capture it; it then receives references to the pieces and decides what to show, while the code
 * here only builds and wires. Handlers hold the controller as a bare pointer, so it must outlive
 * the buttons, including the picker's own, which get an extra listener. The help popup is built
 * apart from the layer, through a function the controller keeps.
 */
#include "shell/screens/OnboardingLayer.h"

#include "draws/Draw.h"
#include "shell/Onboarding.h"
#include "shell/OnboardingController.h"

#include "shell/kit/PopupFadeIn.h"
#include "shell/kit/PopupParts.h"
#include "shell/kit/TutorialBlocker.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/showIfiOS.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

#include <memory>

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {
// Hands back the same button, so a caller can go on to style it in one expression.
Engine::Button* Click(Engine::Button* button, std::function<void()> fn) {
    button->onClick.AddListener(std::move(fn));
    return button;
}

// A dimmed step with a message and one button; `top` leaves room above the title (for a logo).
GameObject* Step(const std::string& name, GameObject* parent, const std::string& title, const std::string& text,
                 const std::string& caption, std::function<void()> pressed, float top = 0) {
    // The step's root holds both the dimming and the window, so showing or hiding that one object
    // switches the whole step.
    auto* step = UiBuilder::Stretch(name, parent);
    UiBuilder::Panel("Dim", step, C::Dim);
    // The window grows by top and moves up by half of it, so its lower edge stays put: with 0 it
    // spans -320 to 320, with 200 it is 840 high around 100 and spans -320 to 520.
    auto* box = UiBuilder::Box(name + "Window", step, {0, top / 2}, {900, 640 + top}, C::Panel);
    box->sprite = PopupParts::WindowArt();
    auto* window = box->gameObject();
    // Taking off top / 2 here and below cancels the window's shift, so the contents keep their
    // place on screen. With top 200 the title is at 100 inside a window centred on 100, which is
    // 200 again.
    UiBuilder::Label(
        "Title", window,
        {.text = title, .position = {0, 200 - top / 2}, .size = {820, 110}, .fontSize = 72, .color = C::Purple})
        ->fontStyle = FontStyle::Bold;
    UiBuilder::Label(
        "Text", window,
        {.text = text, .position = {0, 20 - top / 2}, .size = {800, 200}, .fontSize = 44, .color = C::Ink});
    Click(UiBuilder::Button(name + "Button", window,
                            {.caption = caption, .position = {0, -210 - top / 2}, .size = {560, 130}}),
          std::move(pressed));
    step->SetActive(false);
    return step;
}

// An overlay leaving target free, with a hint over the top bar (no step's control is there).
GameObject* Overlay(const std::string& name, GameObject* parent, std::function<GameObject*()> target,
                    const std::string& hint) {
    // The target is passed as a function, not an object, so it can be found after the build, when
    // the thing to point at exists.
    auto* blocker = TutorialBlocker::Build(name, parent, std::move(target));
    // A plain band under the hint covering the whole bar, so no half-hidden text shows beside it.
    UiBuilder::Box("HintBand", blocker->gameObject(), {0, 870}, {1080, 180}, C::Navy)->raycastTarget = false;
    UiBuilder::Label("Hint", blocker->gameObject(),
                     {.text = hint, .position = {0, 870}, .size = {1000, 180}, .fontSize = 52, .color = C::Gold})
        ->fontStyle = FontStyle::Bold;
    return blocker->gameObject();
}

// Returns the first child that carries a Draw, passing over other children; null when there is no
// container or no card in it yet.
GameObject* FirstCard(GameObject* container) {
    if (!container) return nullptr;
    for (int i = 0; i < container->childCount(); ++i)
        if (container->GetChild(i)->GetComponent<Draw>()) return container->GetChild(i);
    return nullptr;
}

// Adds a listener beside those the button already has, so the picker's own action still runs. A
// null object, or one without a Button, is skipped.
void ExtraClick(GameObject* button, std::function<void()> fn) {
    if (auto* b = button ? button->GetComponent<Engine::Button>() : nullptr) b->onClick.AddListener(std::move(fn));
}

// The controller on the canvas, with the screens it leads the player through.
OnboardingController* BuildController(GameObject* canvas, const OnboardingTargets& t) {
    // Everything is copied out of t, so the struct need not outlive the build; the objects it
    // points to must.
    auto* c = canvas->AddComponent<OnboardingController>();
    c->drawsScreen = t.drawsScreen;
    c->linesScreen = t.linesScreen;
    c->numbersScreen = t.numbersScreen;
    c->drawsContainer = t.drawsContainer;
    c->init = t.init;
    c->popupParent = t.popupParent;
    // The function itself is stored, not a finished popup: the controller can build one when it
    // needs it, under the parent it chooses.
    c->onboardingPopup = BuildHelpPopup;
    return c;
}

// The tutorial's steps and overlays in their order, and the picker's buttons telling it of a press.
void TutorialSteps(OnboardingController* c, GameObject* layer, const OnboardingTargets& t) {
    // The welcome shows the draw's logo inside its window, above the title.
    constexpr float LogoRoom = 200;
    c->ready = Step(
        "Ready", layer, "WELCOME!", "Enter your first line for FREE. Ready?", "LET'S GO", [c] { c->ReadyClicked(); },
        LogoRoom);
    // Found by the name Step gives its window, the step's name plus "Window". The window's top
    // edge is at 320 + 100 = 420 from its centre, so the logo's centre lies at 310; 150 high, it
    // spans 235 to 385, clear of the title, which ends at 155.
    c->drawsImage = UiBuilder::Box("DrawsImage", c->ready->FindChild("ReadyWindow"), {0, 320 + LogoRoom / 2 - 110},
                                   {300, 150}, Color::White());
    c->drawsImage->sprite = Sprites::Get("Draws/logoTwohours");
    c->drawsImage->raycastTarget = false;
    // Only kept for the controller; the image starts with the plain logo.
    c->dollarDraws = Sprites::Get("Draws/logoTwohours_dollars");
    // The lambdas below capture local copies of the pointers, because t is a reference and may be
    // gone by the time they run.
    GameObject* container = t.drawsContainer;
    // The card is searched for at each call, so it need not exist now and may be replaced later.
    c->blockerDraws = Overlay(
        "BlockerDraws", layer, [container] { return FirstCard(container); }, "TAP THE DRAW");
    c->blockerDraws2 = Overlay(
        "BlockerDraws2", layer, [container] { return FirstCard(container); }, "THE DRAW CLOSES SOON: TAP IT");
    GameObject* add = t.addLineButton;
    c->blockerLines = Overlay(
        "BlockerLines", layer, [add] { return add; }, "ADD YOUR FIRST LINE");
    c->chooseWisely =
        Step("ChooseWisely", layer, "CHOOSE WISELY", "Pick 5 numbers and 2 bonus symbols, or let us pick at random.",
             "GOT IT", [c] { c->chooseWiselyClicked(); });
    GameObject* random = t.randomButton;
    c->blockerRandom = Overlay(
        "BlockerRandom", layer, [random] { return random; }, "TRY A RANDOM LINE");
    GameObject* submit = t.submitButton;
    c->blockerSubmit = Overlay(
        "BlockerSubmit", layer, [submit] { return submit; }, "NOW SUBMIT IT");
    // The handler must hide the step, but Step returns it only after taking the handler. Both
    // sides therefore share one empty Ref, which is filled right after the call; a Ref captured by
    // value would stay empty.
    auto yours = std::make_shared<Ref<GameObject>>();
    c->YoureInTheDraw = Step("YoureInTheDraw", layer, "YOU'RE IN THE DRAW!",
                             "Come back when the draw is done to see if you won.", "GREAT", [yours] {
                                 if (*yours) (*yours)->SetActive(false);
                             });
    *yours = c->YoureInTheDraw;
    // Nothing here takes these listeners off again, so the controller hears presses outside the
    // tutorial too and has to tell them apart itself.
    ExtraClick(t.randomButton, [c] { c->randomClicked(); });
    ExtraClick(t.submitButton, [c] { c->submitClicked(); });
}

// The login suggestion: Facebook, Apple (on iOS only) or "NOT NOW"; hidden.
GameObject* LoginSuggestion(OnboardingController* c, GameObject* layer) {
    auto* suggestion = PopupFadeIn::Panel("LoginSuggestionPopup", layer, C::Dim);
    auto* windowImage = UiBuilder::Box("LoginSuggestionWindow", suggestion, {0, 0}, {900, 900}, C::Panel);
    windowImage->sprite = PopupParts::WindowArt();
    auto* window = windowImage->gameObject();
    UiBuilder::Label(
        "Title", window,
        {.text = "SAVE YOUR PROGRESS", .position = {0, 330}, .size = {820, 110}, .fontSize = 64, .color = C::Purple})
        ->fontStyle = FontStyle::Bold;
    UiBuilder::Label("Text", window,
                     {.text = "Log in to keep your lines and winnings on every device.",
                      .position = {0, 170},
                      .size = {800, 180},
                      .fontSize = 44,
                      .color = C::Ink});
    // The chain goes from the button to its caption, turned white to be readable on navy. It
    // relies on the kit naming the caption object "Label" and putting a Text on it; so does the
    // Apple button below.
    Click(UiBuilder::Button(
              "FacebookConnectButton", window,
              {.caption = "CONNECT WITH FACEBOOK", .position = {0, 0}, .size = {760, 130}, .color = C::Navy}),
          [c] { c->FacebookConnect(); })
        ->gameObject()
        ->FindChild("Label")
        ->GetComponent<Text>()
        ->color = Color::White();
    auto* apple = UiBuilder::Button(
        "AppleConnectButton", window,
        {.caption = "SIGN IN WITH APPLE", .position = {0, -160}, .size = {760, 130}, .color = C::Ink});
    apple->gameObject()->FindChild("Label")->GetComponent<Text>()->color = Color::White();
    Click(apple, [c] { c->AppleConnect(); });
    apple->gameObject()->AddComponent<showIfiOS>();
    Ref<GameObject> popup(suggestion);
    // The controller is told first, then the popup hides. The two connect buttons have no such
    // step: their handlers leave the popup open, and closing it is up to the controller.
    Click(UiBuilder::Button("FacebookDismissButton", window,
                            {.caption = "NOT NOW", .position = {0, -330}, .size = {560, 120}}),
          [c, popup] {
              c->FacebookDismiss();
              if (popup) popup->SetActive(false);
          });
    suggestion->SetActive(false);
    return suggestion;
}
}  // namespace

// The order matters: the controller exists before the handlers that capture it, and the layer
// before the steps placed in it. The controller sits on the canvas, not on the layer, so hiding
// the layer at the end does not switch it off.
OnboardingController* BuildOnboardingLayer(int sortingOrder, const OnboardingTargets& t) {
    auto* canvas = CreateCanvas("OnboardingCanvas", sortingOrder);
    OnboardingController* c = BuildController(canvas, t);
    auto* layer = UiBuilder::Stretch("Onboarding", canvas);
    c->onboardingParent = layer;
    TutorialSteps(c, layer, t);
    // The top bar's back button while the tutorial runs.
    auto* back = UiBuilder::Box("BackButtonBlocker", canvas, {-400, 870}, {240, 130}, Color::Clear());
    // A child of the canvas and not of the layer, so it is shown and hidden on its own; made after
    // the layer, it also lies above it.
    back->gameObject()->SetActive(false);
    c->backbuttonBlocker = back->gameObject();
    // Inside the layer, so it is seen only while both the layer and the popup are active.
    c->facebookPopup = LoginSuggestion(c, layer);
    layer->SetActive(false);
    return c;
}

// Makes a window with a strip of pages, a dot for each page and four buttons, and gives them to
// the Onboarding component. No press handlers are attached here: turning pages and closing are
// left to that component. Unlike the other builders here, it does not hide what it returns.
GameObject* BuildHelpPopup(GameObject* parent) {
    struct Page {
        const char* title;
        const char* text;
    };
    // The table's length sets the number of pages, dots and toggles, so a new row adds all three.
    static constexpr Page pages[] = {
        {"PICK YOUR LINE", "Choose 5 numbers from 1 to 48 and 2 bonus symbols, or tap RANDOM."},
        {"WATCH THE DRAW", "Draws run all day. Every line is checked against the drawn numbers and symbols."},
        {"WIN FOR FREE", "Match numbers to win tokens, cash or the jackpot. Entry is always free."},
    };
    auto* popup = PopupFadeIn::Panel("HelpPopup", parent, C::Dim);
    auto* help = popup->AddComponent<Onboarding>();
    auto* windowImage = UiBuilder::Box("HelpWindow", popup, {0, 0}, {960, 1300}, C::Panel);
    windowImage->sprite = PopupParts::WindowArt();
    auto* window = windowImage->gameObject();
    auto* viewport = UiBuilder::Rect("Viewport", window, {0, 150}, {900, 700});
    // Clips the pages beside the current one; the popup moves the strip itself.
    auto* clip = viewport->AddComponent<ScrollRect>();
    // With both axes off, a drag cannot move the strip away from the page the dots show.
    clip->horizontal = clip->vertical = false;
    auto* strip = UiBuilder::Stretch("Pages", viewport);
    help->_content = RectOf(strip);
    auto* dots = UiBuilder::Rect("PageDots", window, {0, -260}, {600, 60});
    for (int i = 0; i < static_cast<int>(std::size(pages)); ++i) {
        auto* page = UiBuilder::Stretch("Page" + std::to_string(i + 1), strip);
        // Anchors are fractions of the strip's width, which equals the viewport's 900, so each
        // page is one viewport wide: page 0 spans 0 to 900, page 2 spans 1800 to 2700. Moving the
        // strip left by 900 brings in the next page.
        RectOf(page)->SetAnchors({static_cast<float>(i), 0}, {static_cast<float>(i + 1), 1});
        UiBuilder::Label(
            "Title", page,
            {.text = pages[i].title, .position = {0, 200}, .size = {860, 110}, .fontSize = 72, .color = C::Purple})
            ->fontStyle = FontStyle::Bold;
        UiBuilder::Label(
            "Text", page,
            {.text = pages[i].text, .position = {0, -20}, .size = {820, 300}, .fontSize = 46, .color = C::Ink});
        // Dots stand at -80, 0 and 80. The fixed 1 centres the row for three pages only; a fourth
        // dot would land at 160 and leave the row off centre.
        auto* dot = UiBuilder::Box("Dot" + std::to_string(i + 1), dots, {(i - 1) * 80.0f, 0}, {40, 40},
                                   Color{0.7f, 0.7f, 0.75f, 1});
        auto* toggle = dot->gameObject()->AddComponent<Toggle>();
        toggle->interactable = false;  // the dots only show the page
        // The purple mark covers the grey dot when the toggle is on, so the grey shows for pages
        // that are not current.
        toggle->graphic = UiBuilder::Box("On", dot->gameObject(), {0, 0}, {40, 40}, C::Purple)->gameObject();
        toggle->graphic->GetComponent<Image>()->raycastTarget = false;
        // Pushed in page order, so index i in the list belongs to page i.
        help->_pageToggles.push_back(toggle);
    }
    help->_prevButton =
        UiBuilder::Button("HelpPrevButton", window, {.caption = "BACK", .position = {-240, -420}, .size = {380, 120}});
    help->_nextButton =
        UiBuilder::Button("HelpNextButton", window, {.caption = "NEXT", .position = {240, -420}, .size = {380, 120}});
    // PLAY has the same place and size as NEXT and is built later, so it covers it when both are
    // active; only one of the two should show at a time.
    help->_playButton =
        UiBuilder::Button("HelpPlayButton", window, {.caption = "PLAY", .position = {240, -420}, .size = {380, 120}});
    help->_skipButton = UiBuilder::Button(
        "HelpSkipButton", window,
        {.caption = "SKIP", .position = {0, -560}, .size = {300, 100}, .color = Color{0.8f, 0.8f, 0.84f, 1}});
    return popup;
}
