/*
 * Builds a draw card in code. Build registers the art, creates the root with its Draw component,
 * adds the logo, texts and entry buttons, and lays two covers over them, storing the pieces in
 * Draw's fields as it goes. The card, its entry buttons and the results cover all forward a press
 * to the same drawPressed, so what a press does is decided in Draw and not here. Only the starting
 * state is set: the covers and two of the three entry buttons begin hidden.
 */
#include "draws/screens/DrawCardPrefab.h"

#include "draws/Draw.h"
#include "draws/DrawsAssets.h"

#include "shell/kit/BouncyBtn.h"
#include "shell/kit/ReadableColors.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace DrawCardPrefab {

namespace {
constexpr Color Cover{0.05f, 0.06f, 0.15f, 1};  // the overlays hide the card's own texts

// A rounded cover over the whole card.
Image* CoverPanel(const std::string& name, GameObject* card) {
    auto* cover = UiBuilder::Panel(name, card, Cover);
    // The sprite is made for the first cover and then shared through the registry by later covers
    // and cards.
    if (!Sprites::Has("Draws/cover")) Sprites::Register("Draws/cover", ::Art::Panel(0.14f, false));
    cover->sprite = Sprites::Get("Draws/cover");
    return cover;
}

// Scales the colour channels only and sets alpha to 1, so a darker tint stays opaque: with k at
// 0.35, a channel of 0.8 becomes 0.28.
Color Tinted(const std::string& id, float k) {
    Color c = DrawsAssets::getDrawColor(id);
    return {c.r * k, c.g * k, c.b * k, 1};
}

// A button that presses the card's draw.
Engine::Button* EntryButton(const std::string& name, GameObject* card, Draw* draw, const std::string& caption,
                            Color color) {
    // The entry buttons share this position and size, so they would overlap if more than one were
    // active.
    auto* button = UiBuilder::Button(name, card,
                                     {.caption = caption, .position = {250, -130}, .size = {420, 110}, .color = color});
    // The listener holds a raw pointer; this works because the button is a child of the card that
    // carries the Draw, and is destroyed along with it.
    button->onClick.AddListener([draw] { draw->drawPressed(); });
    return button;
}

// A "3/10 LINES" text beside a button's caption.
Text* Amount(Engine::Button* button) {
    auto* label = button->gameObject()->FindChild("Label");
    // The caption moves 22 up and shrinks to make room for the amount 26 below the centre, so both
    // lines fit into the button's height of 110.
    RectOf(label)->SetAnchoredPosition({0, 22});
    label->GetComponent<Text>()->fontSize = 40;
    return UiBuilder::Label("Amount", button->gameObject(),
                            {.position = {0, -26}, .size = {400, 50}, .fontSize = 34, .color = C::Ink});
}

// Alpha rises from 0.2 to 0.9 at half a second and is back at 0.2 after one second. The first and
// last values must stay equal, or the loop would jump at each restart.
AnimationClip GlowClip() {
    AnimationClip clip("glowing", 1.0f, WrapMode::Loop);
    AnimationCurve pulse = AnimationCurve::Linear(0, 0.2f, 0.5f, 0.9f);
    pulse.AddKey(1.0f, 0.2f);
    // The empty path addresses the object that carries the Animation; CountdownOverlay puts the
    // CanvasGroup on that same object.
    clip.SetCurve("", AnimProperty::Alpha, pulse);
    return clip;
}
}  // namespace

// Names already in the registry are skipped, so this can run for each card built, and a sprite
// registered earlier under one of these names is kept.
void RegisterArt() {
    // This local type hides the art namespace of the same name, hence the leading :: in the calls
    // below.
    struct Art {
        const char* name;
        const char* id;
        // An empty label selects a plain card instead of a badge.
        const char* label;
        // Brightness factor for Tinted; the backgrounds use less than 1 to come out darker than
        // the logos.
        float k;
        Vector2 size;
    };
    const Art arts[] = {
        {"Draws/logoTwohours", "twohours", "2 HOUR \u00a3", 1, {300, 150}},
        {"Draws/logoSixhours", "sixhours", "6 HOUR \u00a3", 1, {300, 150}},
        {"Draws/logoTwelvehours", "twelvehours", "12 HOUR \u00a3", 1, {300, 150}},
        {"Draws/logoTwohours_dollars", "twohours", "2 HOUR $", 1, {300, 150}},
        {"Draws/logoSixhours_dollars", "sixhours", "6 HOUR $", 1, {300, 150}},
        {"Draws/logoTwelvehours_dollars", "twelvehours", "12 HOUR $", 1, {300, 150}},
        {"Draws/logo_scratch", "scratch", "SCRATCH", 1, {300, 150}},
        {"Draws/bgTwohours", "twohours", "", 0.35f, {1000, 420}},
        {"Draws/bgSixhours", "sixhours", "", 0.35f, {1000, 420}},
        {"Draws/bgTwelvehours", "twelvehours", "", 0.35f, {1000, 420}},
        {"Draws/bgTwohours_summary", "twohours", "", 0.5f, {1000, 600}},
        {"Draws/bgSixhours_summary", "sixhours", "", 0.5f, {1000, 600}},
        {"Draws/bgTwelvehours_summary", "twelvehours", "", 0.5f, {1000, 600}},
    };
    for (const auto& a : arts) {
        if (Sprites::Has(a.name)) continue;
        SpritePtr art = *a.label ? ::Art::Badge(a.label, Tinted(a.id, a.k)) : ::Art::Card(Tinted(a.id, a.k));
        // The size is set on a copy, so the sprite returned by the art function keeps its own.
        auto sized = std::make_shared<Sprite>(*art);
        sized->size = a.size;
        Sprites::Register(a.name, std::move(sized));
    }
}

namespace {
// The "RESULTS ARE IN!" cover of a drawn card; tapping it opens the draw show. Hidden.
void ResultsOverlay(GameObject* card, Draw* draw) {
    // This cover needs a button of its own, as it lies over the card's entry buttons when shown.
    auto* results = CoverPanel("Results", card);
    draw->results = results->gameObject();
    // Tapping a results card opens the draw show.
    results->gameObject()->AddComponent<Engine::Button>()->onClick.AddListener([draw] { draw->drawPressed(); });
    results->gameObject()->AddComponent<BouncyBtn>();
    draw->drawLogo_results = UiBuilder::Box("DrawLogo", draw->results, {-320, 60}, {300, 150}, Color::White());
    UiBuilder::Label(
        "Caption", draw->results,
        {.text = "RESULTS ARE IN!", .position = {160, 60}, .size = {600, 90}, .fontSize = 56, .color = C::Gold});
    draw->results->SetActive(false);
}

// The countdown cover before a draw runs: its glow, timer, loading bar and the lines entered. Hidden.
void CountdownOverlay(GameObject* card, Draw* draw) {
    auto* overlay = CoverPanel("Countdown", card);
    draw->_countdown = overlay->gameObject();
    auto* glow = UiBuilder::Panel("Glow", draw->_countdown, Color{1, 0.8f, 0.2f, 0.2f});
    // The decorative parts of this cover opt out of raycasts so that they do not intercept taps.
    glow->raycastTarget = false;
    // The clip animates this group's alpha; 0 keeps the glow invisible until the clip plays. The
    // group multiplies the panel's own alpha of 0.2, so the peak of 0.9 shows as 0.18.
    glow->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    draw->glow = glow->gameObject()->AddComponent<Animation>();
    // Otherwise activating the cover would start the glow by itself; this way it waits for an
    // explicit play.
    draw->glow->playAutomatically = false;
    draw->glow->AddClip(GlowClip());
    UiBuilder::Label("Caption", draw->_countdown,
                     {.text = "DRAW STARTS IN", .position = {0, 130}, .size = {900, 70}, .fontSize = 44});
    draw->_timer = UiBuilder::Label("Timer", draw->_countdown,
                                    {.position = {0, 40}, .size = {600, 110}, .fontSize = 96, .color = C::Gold});
    draw->_timer->fontStyle = FontStyle::Bold;
    auto* bar = UiBuilder::Box("Bar", draw->_countdown, {0, -60}, {900, 40}, Color{1, 1, 1, 0.25f});
    bar->raycastTarget = false;
    auto* mask = UiBuilder::Panel("LoadingBarMask", bar->gameObject(), C::Gold);
    mask->raycastTarget = false;
    // Draw is given the fill's rect transform, not its image, so it works on the bar through its
    // geometry.
    draw->loadingBarMask = mask->rectTransform();
    draw->_amountlines =
        UiBuilder::Label("AmountLines", draw->_countdown, {.position = {0, -140}, .size = {900, 60}, .fontSize = 36});
    draw->_countdown->SetActive(false);
}
}  // namespace

GameObject* Build(GameObject* parent) {
    // Comes first so that the logo and background names are registered before the card's Draw
    // exists.
    RegisterArt();
    auto* card = UiBuilder::Rect("Draw", parent, {0, 0}, {Width, Height});
    auto* draw = card->AddComponent<Draw>();
    // The image has to be there before the button, which takes it as its target graphic. No sprite
    // is assigned to it here.
    draw->bg = card->AddComponent<Image>();
    draw->button = card->AddComponent<Engine::Button>();
    draw->button->targetGraphic = draw->bg;
    draw->button->onClick.AddListener([draw] { draw->drawPressed(); });
    card->AddComponent<BouncyBtn>();

    draw->drawLogo = UiBuilder::Box("DrawLogo", card, {-320, 110}, {300, 150}, Color::White());
    // Lets taps on the logo through to the card's button behind it.
    draw->drawLogo->raycastTarget = false;
    // The time is in the draw's colour: on a plate light or dark as that colour reads better on.
    auto* plate = UiBuilder::Box("TimePlate", card, {160, 150}, {100, 60}, Color::White());
    if (!Sprites::Has("Draws/plate")) Sprites::Register("Draws/plate", ::Art::Panel(0.5f, false));
    plate->sprite = Sprites::Get("Draws/plate");
    plate->raycastTarget = false;
    draw->time = UiBuilder::Label(
        "Time", card,
        {.position = {160, 150}, .size = {620, 70}, .fontSize = 40, .alignment = TextAnchor::MiddleRight});
    draw->time->fontStyle = FontStyle::Bold;
    draw->time->wrap = false;
    // The link needs the finished label, so it is made after the label although the plate itself
    // comes earlier.
    plate->gameObject()->AddComponent<ContrastPlate>()->text = draw->time;
    draw->countdown_mainText = UiBuilder::Label(
        "MainText", card,
        {.position = {190, 60}, .size = {560, 80}, .fontSize = 52, .alignment = TextAnchor::MiddleRight});

    draw->FreeEntryButton = EntryButton("FreeEntryButton", card, draw, "FREE ENTRY", C::Gold)->gameObject();
    // The button itself is kept here, not just its object, because Amount needs it to add the
    // second text line.
    auto* add = EntryButton("AddLinesButton", card, draw, "ADD LINES", C::Gold);
    draw->AddLinesButton = add->gameObject();
    draw->AddLinesAmount = Amount(add);
    auto* entered = EntryButton("EnteredButton", card, draw, "ENTERED", Color{0.42f, 0.83f, 0.01f, 1});
    draw->EnteredButton = entered->gameObject();
    draw->EnteredAmount = Amount(entered);
    // With these two hidden, a new card starts out offering the free entry.
    draw->AddLinesButton->SetActive(false);
    draw->EnteredButton->SetActive(false);

    // The covers come last so that they are drawn over the logo, texts and buttons; a child added
    // to the card after them would show on top. The countdown would cover the results if both were
    // active.
    ResultsOverlay(card, draw);
    CountdownOverlay(card, draw);
    return card;
}

}  // namespace DrawCardPrefab
