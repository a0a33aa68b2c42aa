/*
 * Builds the line rows and lucky-line rows and registers the art of their cells. BuildRow makes
 * the full row and fills the fields of its Line component; Build adds a tap to that row, while
 * BuildLuckyLine makes a smaller row around its own script. The functions that create rows or
 * return cell sprites register the art first, so callers need no set-up call. Parts that depend on
 * a line's state start hidden, and the component shows them later.
 */
#include "draws/screens/LinePrefab.h"

#include "draws/BonusSprites.h"
#include "draws/Line.h"
#include "draws/LuckyLineScript.h"

#include "shell/kit/BouncyBtn.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "wire/draws/LineRules.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace LinePrefab {

namespace {
constexpr float Cell = 96;
constexpr Color RowColor{0.13f, 0.17f, 0.38f, 0.92f};  // dark on every page, so the gold line number reads

SpritePtr RowArt() {
    if (!Sprites::Has("Lines/row")) Sprites::Register("Lines/row", Art::Panel(0.18f, false));
    return Sprites::Get("Lines/row");
}
// Centres are 106 apart, so cells of 96 have gaps of 10. The first cell starts at -308, clear of
// the caption column, which ends at -340.
constexpr float NumberX[LineRules::Numbers] = {-260, -154, -48, 58, 164};
// The first symbol is 126 from the last number, which widens the gap to 30 and separates the
// groups.
constexpr float BonusX[LineRules::Symbols] = {290, 396};

// A cell: its background, an "Outline" bar under it (hidden) and a label.
Image* CellBg(const std::string& name, GameObject* row, float x) {
    auto* bg = UiBuilder::Box(name, row, {x, 8}, {Cell, Cell}, Color::White());
    bg->sprite = WhiteBg();
    bg->raycastTarget = false;
    // The bar's centre is 62 below the cell's, which leaves 9 units between them. As the cell sits
    // 8 above the row's middle, the bar ends at -59, still inside the row's lower edge at -70.
    auto* outline = UiBuilder::Box("Outline", bg->gameObject(), {0, -Cell / 2 - 14}, {Cell - 10, 10}, Color::White());
    outline->raycastTarget = false;
    outline->gameObject()->SetActive(false);
    return bg;
}

Text* CellLabel(GameObject* cell) {
    // The question mark stands in until a value is written.
    auto* label =
        UiBuilder::Label("Label", cell, {.text = "?", .size = {Cell, Cell}, .fontSize = 44, .color = {0, 0, 0, 1}});
    label->fontStyle = FontStyle::Bold;
    return label;
}

AnimationClip HideClip() {
    AnimationClip clip(Line::HideClip, 0.05f);
    // Both keys are 0, so the clip does not shrink the row but holds it at no size. The object
    // stays active, and AppearClip starts from the same scale.
    clip.SetCurve("", AnimProperty::ScaleX, AnimationCurve::Linear(0, 0, 0.05f, 0))
        .SetCurve("", AnimProperty::ScaleY, AnimationCurve::Linear(0, 0, 0.05f, 0));
    return clip;
}

AnimationClip AppearClip() {
    // The row grows to 1.06 in 0.2 s and settles back to 1 by 0.3 s. The last key has to be 1, or
    // the row would stay at a wrong size after the clip.
    AnimationCurve grow = AnimationCurve::Linear(0, 0, 0.2f, 1.06f);
    grow.AddKey(0.3f, 1);
    AnimationClip clip(Line::AppearClip, 0.3f);
    clip.SetCurve("", AnimProperty::ScaleX, grow).SetCurve("", AnimProperty::ScaleY, grow);
    return clip;
}

// The prize labels made here share one position under the line number, so at most one should be
// visible at a time.
Text* Prize(const std::string& name, GameObject* row, const std::string& text, Color color) {
    auto* label = UiBuilder::Label(
        name, row, {.text = text, .position = {-420, -18}, .size = {160, 80}, .fontSize = 24, .color = color});
    label->fontStyle = FontStyle::Bold;
    label->gameObject()->SetActive(false);
    return label;
}
}  // namespace

void RegisterArt() {
    // Being registered last, the check mark proves that the steps before it were completed.
    if (Sprites::Has("Lines/check")) return;  // the last one registered
    BonusSprites::RegisterArt();
    // The white cell of a number not drawn; the deep ones take a draw's colour under white text.
    if (!Sprites::Has("Lines/whiteBg")) Sprites::Register("Lines/whiteBg", Art::Disc());
    // Three names get the same art, so each can be given a different look without touching the
    // others. A name already registered keeps its sprite.
    for (const char* cell : {"Lines/gradientBg", "Lines/correctNumber", "Lines/correctBonus"})
        if (!Sprites::Has(cell)) Sprites::Register(cell, Art::Disc(Art::DeepLight));
    Sprites::Register("Lines/check", Art::Tick());
}

// Registers on demand, so the sprite can be asked for before any row exists.
SpritePtr WhiteBg() {
    RegisterArt();
    return Sprites::Get("Lines/whiteBg");
}

SpritePtr GradientBg() {
    RegisterArt();
    return Sprites::Get("Lines/gradientBg");
}

Line* BuildRow(const std::string& name, GameObject* parent) {
    RegisterArt();
    auto* root = UiBuilder::Rect(name, parent, {0, 0}, {Width, Height});
    // The background is on the root itself, which lets Build use it as the graphic of its button.
    auto* bg = root->AddComponent<Image>();
    bg->color = RowColor;
    bg->sprite = RowArt();
    auto* line = root->AddComponent<Line>();
    line->_canvasGroup = root->AddComponent<CanvasGroup>();
    auto* animation = root->AddComponent<Animation>();
    animation->playAutomatically = false;
    animation->AddClip(HideClip());
    animation->AddClip(AppearClip());

    // Created before the cells, so they are drawn over it; it covers the full row and starts
    // hidden.
    line->outBorder = UiBuilder::Box("OutBorder", root, {0, 0}, {Width, Height}, Color::White());
    line->outBorder->raycastTarget = false;
    line->outBorder->gameObject()->SetActive(false);
    line->_active = UiBuilder::Rect("Active", root, {-420, 0}, {160, Height});
    line->line_number =
        UiBuilder::Label("LineNumber", line->_active,
                         {.text = "LINE", .position = {0, 30}, .size = {160, 50}, .fontSize = 30, .color = C::Gold});
    line->line_number->fontStyle = FontStyle::Bold;
    line->_active->SetActive(false);

    // Lists of field addresses let one loop fill the numbered members; their order must match
    // NumberX, from left to right.
    Image** numberBgs[] = {&line->_bg1, &line->_bg2, &line->_bg3, &line->_bg4, &line->_bg5};
    Text** numbers[] = {&line->number1, &line->number2, &line->number3, &line->number4, &line->number5};
    for (int i = 0; i < LineRules::Numbers; ++i) {
        *numberBgs[i] = CellBg("Number" + std::to_string(i + 1), root, NumberX[i]);
        *numbers[i] = CellLabel((*numberBgs[i])->gameObject());
    }
    Image** bonusBgs[] = {&line->_bgBonus1, &line->_bgBonus2};
    Image** icons[] = {&line->bonus1_image, &line->bonus2_image};
    Text** texts[] = {&line->bonus1_text, &line->bonus2_text};
    for (int i = 0; i < LineRules::Symbols; ++i) {
        *bonusBgs[i] = CellBg("Bonus" + std::to_string(i + 1), root, BonusX[i]);
        // The icon is made before the label, so the label is drawn on top of it in the same cell.
        auto* icon = UiBuilder::Box("Icon", (*bonusBgs[i])->gameObject(), {0, 0}, {80, 80}, Color::White());
        icon->raycastTarget = false;
        *icons[i] = icon;
        *texts[i] = CellLabel((*bonusBgs[i])->gameObject());
    }
    line->_correctNumber = Sprites::Get("Lines/correctNumber");
    line->_correctBonus = Sprites::Get("Lines/correctBonus");
    // The mark covers 444 to 500, exactly the space between the last symbol cell and the row's
    // right edge.
    line->check = UiBuilder::Box("Check", root, {472, 8}, {56, 56}, Color::White());
    line->check->sprite = Sprites::Get("Lines/check");
    line->check->raycastTarget = false;
    line->check->gameObject()->SetActive(false);
    line->_prizeTokens = Prize("PrizeTokens", root, "", C::Gold);
    line->_prizeMoney = Prize("PrizeMoney", root, "", C::Gold);
    line->_prizeJackpot = Prize("PrizeJackpot", root, "JACKPOT!", C::Gold);
    // Comes last, when the fields assigned above are all set; called earlier, it would meet a
    // half-built row.
    line->setAsEmptyLine();
    return line;
}

GameObject* Build(GameObject* parent) {
    Line* line = BuildRow("Line", parent);
    auto* button = line->gameObject()->AddComponent<Engine::Button>();
    button->targetGraphic = line->gameObject()->GetComponent<Image>();
    // The tap is passed on whatever the row holds, so the test for an empty line has to be in
    // goToNumbers. The pointer refers to a component on the button's own object.
    button->onClick.AddListener([line] { line->goToNumbers(); });
    line->gameObject()->AddComponent<BouncyBtn>();
    return line->gameObject();
}

GameObject* BuildLuckyLine(GameObject* parent) {
    RegisterArt();
    auto* row = UiBuilder::Box("LuckyLine", parent, {0, 0}, {900, 90}, Color{0.06f, 0.09f, 0.24f, 0.08f});
    auto* script = row->gameObject()->AddComponent<LuckyLineScript>();
    auto* select = row->gameObject()->AddComponent<Engine::Button>();
    select->targetGraphic = row;
    // Selecting and deleting are both left to the script on this row, which the handlers reach by
    // a plain pointer.
    select->onClick.AddListener([script] { script->selected(); });
    row->gameObject()->AddComponent<BouncyBtn>();
    Text** numbers[] = {&script->number1, &script->number2, &script->number3, &script->number4, &script->number5};
    for (int i = 0; i < LineRules::Numbers; ++i) {
        // Centres run from -360 to 24 in steps of 96, leaving gaps of 20. The white disc is tinted
        // purple by the box colour, so no extra sprite is needed.
        auto* cell = UiBuilder::Box("Number" + std::to_string(i + 1), row->gameObject(), {-360.0f + 96 * i, 0},
                                    {76, 76}, C::Purple);
        cell->sprite = WhiteBg();
        // Cells ignore the pointer, so a tap on a number still lands on the row.
        cell->raycastTarget = false;
        *numbers[i] = UiBuilder::Label("Label", cell->gameObject(), {.size = {76, 76}, .fontSize = 36});
    }
    Image** icons[] = {&script->bonus1_image, &script->bonus2_image};
    for (int i = 0; i < LineRules::Symbols; ++i) {
        auto* icon = UiBuilder::Box("Bonus" + std::to_string(i + 1), row->gameObject(), {130.0f + 96 * i, 0}, {76, 76},
                                    Color::White());
        icon->raycastTarget = false;
        // Symbols have no placeholder, so they stay hidden until the script has a sprite to show.
        icon->gameObject()->SetActive(false);
        *icons[i] = icon;
    }
    // The button spans 345 to 435, clear of the last symbol, which ends at 264, and inside the
    // row's edge at 450.
    UiBuilder::Button("DeleteButton", row->gameObject(),
                      {.caption = "X", .position = {390, 0}, .size = {90, 76}, .color = C::Red})
        ->onClick.AddListener([script] { script->Delete(); });
    return row->gameObject();
}

}  // namespace LinePrefab
