/*
 * Builds the whole draw show in code. Build registers the art, puts the controller on the parent,
 * then makes the popup and passes both to helpers, which store the parts they create in the
 * controller's fields. The controller thus holds the links it needs to run the show, and the
 * buttons just call back into it. Sprites are looked up by name, so registration has to come
 * before the first circle. Rows and balls needed during the show come from template functions left
 * in the controller.
 */
#include "draws/screens/DrawShowPopup.h"

#include "draws/screens/LinePrefab.h"

#include "draws/DrawAnimationController.h"
#include "draws/DrawBall.h"
#include "draws/Line.h"

#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace DrawShowPopup {
namespace {

// With the radius of 330 the drum spans y from -180 to 480, which leaves 22 units above the
// continue button, whose top is at -202.
constexpr Vector2 DrumCentre{0, 150};
// The panel is 560 high, so here it covers y from -980 to -420.
constexpr float PanelDownY = -700;  // the best line only
// At -600 the panel's top edge is at -320, 18 units under the continue button's lower edge at
// -302; raising the value by more than that makes them overlap.
constexpr float PanelUpY = -600;    // every row, below the continue button

void RegisterArt() {
    // The ball sprite stands for the whole set: nothing returns between the registrations, so
    // finding it means the others were made too. Build and BuildBall both call this, and repeats
    // end here.
    if (Sprites::Has("DrawShow/Ball")) return;
    auto circle = [](const char* name, Color color) {
        PlaceholderArt art;
        art.shape = SpriteShape::Circle;
        art.color = color;
        Sprites::Register(name, art, {100, 100});
    };
    Sprites::Register("DrawShow/Ball", Art::Disc(Art::DeepLight));
    circle("DrawShow/Shine1", Color{1, 1, 1, 0.35f});
    circle("DrawShow/Shine2", Color{1, 1, 1, 0.2f});
    circle("DrawShow/Shine3", Color{0, 0, 0, 0.15f});
    circle("DrawShow/Drum", Color{1, 1, 1, 0.08f});
    circle("DrawShow/Effect", Color{1, 1, 1, 0.18f});
}

Image* Circle(const std::string& name, GameObject* parent, Vector2 position, float diameter, const char* sprite) {
    auto* image = UiBuilder::Box(name, parent, position, {diameter, diameter}, Color::White());
    image->SetSprite(sprite);
    // Circles are pictures only, so pointer hits pass through to what lies behind.
    image->raycastTarget = false;
    return image;
}

// A reveal slot: a ball-coloured circle with a "Number" label or a "Bonus" icon; it pops in.
GameObject* Slot(const std::string& name, GameObject* parent, float x, bool bonus) {
    auto* slot = Circle(name, parent, {x, 620}, 110, "DrawShow/Ball")->gameObject();
    if (bonus) Circle("Bonus", slot, {0, 0}, 90, "DrawShow/Ball");
    else
        UiBuilder::Label("Number", slot,
                         {.position = {0, 0}, .size = {110, 110}, .fontSize = 52, .color = Color::White()});
    auto* anim = slot->AddComponent<Animation>();
    AnimationClip appear("SlotAppear", 0.25f);
    // Scaling the slot scales its label or icon with it, as that is a child. Halfway, at 0.125 s,
    // the scale is 0.6.
    appear.SetCurve("", AnimProperty::ScaleX, AnimationCurve::Linear(0, 0.2f, 0.25f, 1))
        .SetCurve("", AnimProperty::ScaleY, AnimationCurve::Linear(0, 0.2f, 0.25f, 1));
    anim->AddClip(appear);
    // The clip has to be started explicitly once the slot has been switched on.
    anim->playAutomatically = false;
    slot->SetActive(false);
    return slot;
}

void LinesPanel(GameObject* popup, DrawAnimationController* show) {
    auto* panel = UiBuilder::Box("LinesBG", popup, {0, PanelDownY}, {1040, 560}, C::Panel);
    auto* anim = panel->gameObject()->AddComponent<Animation>();
    AnimationClip hide("HideToBottom", 0.3f), appear("AppearFromBottom", 0.3f);
    // The keys are absolute positions, and each clip starts where the other ends. Played from the
    // wrong end, a clip would first jump the panel by 100 units.
    hide.SetCurve("", AnimProperty::AnchoredPositionY, AnimationCurve::Linear(0, PanelUpY, 0.3f, PanelDownY));
    appear.SetCurve("", AnimProperty::AnchoredPositionY, AnimationCurve::Linear(0, PanelDownY, 0.3f, PanelUpY));
    anim->AddClip(hide);
    anim->AddClip(appear);
    anim->playAutomatically = false;
    show->LinesBG = anim;

    UiBuilder::Label(
        "WinningLinesTitle", panel->gameObject(),
        {.text = "WINNING LINES", .position = {-300, 230}, .size = {400, 70}, .fontSize = 40, .color = C::Ink});
    show->winningLinesText = UiBuilder::Label(
        "WinningLinesText", panel->gameObject(),
        {.text = "0/0", .position = {-40, 230}, .size = {200, 70}, .fontSize = 44, .color = C::Purple});
    // The two buttons share one place and one handler, so just one should be visible at a time;
    // the second starts hidden because the panel opens on the best line.
    auto* showAll = UiBuilder::Button("ShowAllButton", panel->gameObject(),
                                      {.caption = "ALL LINES", .position = {330, 230}, .size = {320, 90}});
    auto* hideAll = UiBuilder::Button("HideAllButton", panel->gameObject(),
                                      {.caption = "BEST LINE", .position = {330, 230}, .size = {320, 90}});
    // The handlers test this reference before the call, so a tap does nothing once it is empty.
    Ref<DrawAnimationController> self(show);
    for (auto* b : {showAll, hideAll})
        b->onClick.AddListener([self] {
            if (self) self->showOrHideAllLines();
        });
    hideAll->gameObject()->SetActive(false);
    show->showAll = showAll->gameObject();
    show->hideAll = hideAll->gameObject();

    auto* best = UiBuilder::Rect("BestLine", panel->gameObject(), {0, 90}, {1000, 160});
    // The best row and the full list overlap, both with their upper edge at y 170 (90 + 80 and -40
    // + 210). The alpha of their canvas groups decides which one is seen: the best line at first.
    best->AddComponent<CanvasGroup>()->alpha = 1;
    show->Bestline = LinePrefab::BuildRow("Bestline", best);
    show->Bestline->setAsEmptyLine();

    auto* all = UiBuilder::Rect("All Lines", panel->gameObject(), {0, -40}, {1000, 420});
    all->AddComponent<CanvasGroup>()->alpha = 0;
    auto* content = UiBuilder::Rect("LinesContainer", all, {0, 0}, {0, 0});
    auto* rect = RectOf(content);
    // Stretched along the area's upper edge with the pivot at its top, the container takes the
    // area's width, and its rows extend downwards.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = TextAnchor::UpperCenter;
    // Without forced expansion the rows aren't spread out to fill the container; at a height of
    // 140 and a spacing of 8 they follow each other every 148 units.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    show->_linesContainer = content;
    // These rows come from BuildRow, so unlike those of LinePrefab::Build they have no tap action.
    show->lineTemplate = [](GameObject* parent) { return LinePrefab::BuildRow("Line", parent)->gameObject(); };
    show->gradientBg = LinePrefab::GradientBg();
    show->whiteBg = LinePrefab::WhiteBg();
}

}  // namespace

// Registers the art itself, so a ball can be made without Build having run. Any look other than 1
// or 2 gets the third shine.
GameObject* BuildBall(GameObject* parent, int look) {
    RegisterArt();
    auto* bg = Circle("Ball", parent, {0, 0}, 2 * BallRadius, "DrawShow/Ball");
    GameObject* ball = bg->gameObject();
    const char* shine = look == 1 ? "DrawShow/Shine1" : look == 2 ? "DrawShow/Shine2" : "DrawShow/Shine3";
    Circle("Shine", ball, {-15, 15}, 14, shine);  // a highlight clear of the number
    auto* text = UiBuilder::Label("Number", ball,
                                  {.position = {0, 0}, .size = {56, 56}, .fontSize = 26, .color = Color::White()});
    auto* icon = Circle("BonusIcon", ball, {0, 0}, 44, "DrawShow/Ball");
    // Number and icon share the ball's centre, so one has to be hidden; a new ball starts as a
    // number ball.
    icon->gameObject()->SetActive(false);
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetMass(1);
    body->SetDrag(0.5f);
    body->SetAngularDrag(0.5f);
    auto* collider = ball->AddComponent<CircleCollider2D>();
    // The collider matches the picture, 56 across, so balls meet where they appear to touch.
    collider->SetRadius(BallRadius);
    collider->SetSharedMaterial({0.2f, 0.5f});
    auto* info = ball->AddComponent<DrawBall>();
    info->numberText = text;
    info->bg = bg;
    info->bonusIcon = icon;
    return ball;
}

namespace {
// The drum: wall, propeller and its motion effect, the balls.
void Drum(GameObject* popup, DrawAnimationController* show) {
    auto* drum = Circle("Drum", popup, DrumCentre, 2 * DrumRadius, "DrawShow/Drum")->gameObject();
    // An edge collider is a line, not a filled shape, so balls can move inside it; a circle
    // collider would treat the interior as solid. With 64 edges each one is about 32 units long.
    drum->AddComponent<EdgeCollider2D>();
    auto* wall = drum->AddComponent<GenerateCollider>();
    wall->NumEdges = DrumEdges;
    wall->Radius = DrumRadius;
    drum->AddComponent<GravityController>();
    auto* effect = Circle("PropellerEffect", drum, {0, 0}, PropellerLength, "DrawShow/Effect");
    // Transparent but active, so a change of colour alone brings the effect into view.
    effect->color = Color{1, 1, 1, 0};
    show->propellerRotationEffect = effect;
    auto* propeller = UiBuilder::Box("Propeller", drum, {0, 0}, {PropellerLength, 36}, C::Gold);
    propeller->raycastTarget = false;
    auto* blade = propeller->gameObject()->AddComponent<Rigidbody2D>();
    // A kinematic body pushes the balls but is not moved by gravity or by their hits. The bar
    // reaches 250 from the centre and the wall is at 330, so a ball 56 across can pass its tip.
    blade->SetBodyType(RigidbodyType2D::Kinematic);
    propeller->gameObject()->AddComponent<BoxCollider2D>()->SetSize({PropellerLength, 36});
    auto* turning = propeller->gameObject()->AddComponent<Animator>();
    AnimationClip turn("propellersRotation", TurnSeconds, WrapMode::Loop);
    // The end angle of -360 looks the same as the start, so the loop shows no jump. At speed 1
    // this is 240 degrees a second, clockwise.
    turn.SetCurve("", AnimProperty::RotationZ, AnimationCurve::Linear(0, 0, TurnSeconds, -360));
    turning->AddState("propellersRotation", turn);
    // Speed 0 holds the bar still; 0.5 would give one turn in 3 s.
    turning->speed = 0;
    show->propellerRotate = turning;
    show->ballsContainer = UiBuilder::Rect("BallsContainer", drum, {0, -144}, {0, 0});
    show->ballTemplate1 = [](GameObject* p) { return BuildBall(p, 1); };
    show->ballTemplate2 = [](GameObject* p) { return BuildBall(p, 2); };
    show->ballTemplate3 = [](GameObject* p) { return BuildBall(p, 3); };
}

// The ball going down to its slot: a number or a symbol, hidden.
GameObject* GoDownBall(GameObject* popup) {
    // Starts on the drum's upper rim (150 + 330 = 480) with the slots' diameter. Unlike a slot, it
    // carries both label and icon, so one object can show either kind.
    auto* goDown = Circle("GoDownBall", popup, {0, 480}, 110, "DrawShow/Ball")->gameObject();
    UiBuilder::Label("Number", goDown,
                     {.position = {0, 0}, .size = {110, 110}, .fontSize = 52, .color = Color::White()});
    Circle("Bonus", goDown, {0, 0}, 90, "DrawShow/Ball")->gameObject()->SetActive(false);
    goDown->SetActive(false);
    return goDown;
}
}  // namespace

DrawAnimationController* Build(GameObject* parent) {
    RegisterArt();
    LinePrefab::RegisterArt();
    auto* show = parent->AddComponent<DrawAnimationController>();
    auto* popup = UiBuilder::Panel("DrawAnimPopup", parent, C::Navy)->gameObject();
    popup->SetSiblingIndex(0);  // below the host's other popups
    show->DrawAnimPopup = popup;

    show->jackpotLogo = UiBuilder::Box("JackpotLogo", popup, {0, 810}, {420, 190}, Color::White());
    show->jackpotLogo->raycastTarget = false;
    // Slots are 110 wide and 130 apart, which leaves gaps of 20; the seven together run from x
    // -445 to 445.
    show->Number1 = Slot("Number1", popup, -390, false);
    show->Number2 = Slot("Number2", popup, -260, false);
    show->Number3 = Slot("Number3", popup, -130, false);
    show->Number4 = Slot("Number4", popup, 0, false);
    show->Number5 = Slot("Number5", popup, 130, false);
    show->Bonus1 = Slot("Bonus1", popup, 260, true);
    show->Bonus2 = Slot("Bonus2", popup, 390, true);
    Drum(popup, show);
    show->goDownBall = GoDownBall(popup);
    LinesPanel(popup, show);

    auto* next =
        UiBuilder::Button("ContinueButton", popup, {.caption = "CONTINUE", .position = {0, -252}, .size = {520, 100}});
    Ref<DrawAnimationController> self(show);
    next->onClick.AddListener([self] {
        if (self) self->goToResults();
    });
    next->gameObject()->SetActive(false);
    show->continueButton = next->gameObject();
    popup->SetActive(false);
    return show;
}

}  // namespace DrawShowPopup
