/*
 * Draws one line of five numbers and two symbols in its different looks: empty, picked, scored
 * against a draw, or listed with a prize. Positions count from 1 throughout, and the small
 * look-ups turn a position into a widget or null, so a widget left unset is skipped. Number cells
 * are painted through paintNumber and symbol cells through setBonus or setBonusInactive, where a
 * null background keeps the sprite already there. The canvas group's alpha doubles as state: below
 * 1 means an empty line, which goToNumbers relies on.
 */
#include "draws/Line.h"

#include "draws/BonusSprites.h"
#include "draws/DrawsAssets.h"
#include "draws/LinesManager.h"
#include "draws/PickNumbers.h"

#include "wire/draws/LineRules.h"

#include "engine/Format.h"
#include "engine/anim/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>

using Engine::Color;
using Engine::Image;
using Engine::Text;

namespace {
constexpr Color Black{0, 0, 0, 1};

// The null test lets callers pass an unset scene reference or a failed look-up directly.
void Show(Engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Show(Engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) group->alpha = alpha;
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
bool Contains(const std::vector<BonusType>& v, BonusType x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace

// Pads a single digit to two places: "7" becomes "07", while "12", "?" and an empty text come back
// unchanged.
std::string Line::CellText(std::string number) {
    if (number.size() == 1 && number != "?") return "0" + number;
    return number;
}

// Out-of-range positions give null, so callers need only the one null test.
Text* Line::numberLabel(int position) const {
    switch (position) {
        case 1: return number1;
        case 2: return number2;
        case 3: return number3;
        case 4: return number4;
        case 5: return number5;
        default: return nullptr;
    }
}

Image* Line::numberBg(int position) const {
    switch (position) {
        case 1: return _bg1;
        case 2: return _bg2;
        case 3: return _bg3;
        case 4: return _bg4;
        case 5: return _bg5;
        default: return nullptr;
    }
}

Text* Line::bonusText(int position) const {
    return position == 1 ? bonus1_text : position == 2 ? bonus2_text : nullptr;
}
Image* Line::bonusImage(int position) const {
    return position == 1 ? bonus1_image : position == 2 ? bonus2_image : nullptr;
}
Image* Line::bonusBg(int position) const { return position == 1 ? _bgBonus1 : position == 2 ? _bgBonus2 : nullptr; }

// The outline is found by its child name "Outline"; a cell without such a child gives null and
// simply shows no outline.
Image* Line::outlineOf(Image* bg) {
    if (!bg) return nullptr;
    auto* outline = bg->gameObject()->FindChild("Outline");
    return outline ? outline->GetComponent<Image>() : nullptr;
}

void Line::setAsEmptyLine() {
    // Half alpha both dims the line and marks it as empty for goToNumbers; setVisible, setAllInfo
    // and setDrawResults put it back to 1.
    SetAlpha(_canvasGroup, 0.5f);
    for (int i = 1; i <= LineRules::Numbers; ++i)
        if (auto* t = numberLabel(i)) t->SetText("?");
    for (int i = 1; i <= LineRules::Symbols; ++i) {
        if (auto* t = bonusText(i)) {
            t->SetText("?");
            Show(t, true);
        }
        // A symbol cell shows either its icon or its "?" text, so the two are switched together
        // here and in setAllInfo, setBonus and setBonusInactive.
        Show(bonusImage(i), false);
    }
    Show(_active, false);
}

// Changes no numbers or symbols; it lifts the dimming and drops the check and border, which
// setColors still tints ready for their next showing.
void Line::setVisible() {
    SetAlpha(_canvasGroup, 1);
    Show(check, false);
    Show(outBorder, false);
    Show(_active, true);
    setColors();
}

void Line::setColors() {
    const Color c = LinesManager::selectedDrawColor();
    if (check) check->color = c;
    if (outBorder) outBorder->color = c;
}

// Swaps the check for the _inactive overlay. This is separate from _active, which setAsEmptyLine,
// setVisible and setAllInfo control. The check is tinted again because the selected draw may have
// changed since it was last shown.
void Line::SetActive(bool active) {
    if (check) {
        check->color = LinesManager::selectedDrawColor();
        Show(check, active);
    }
    Show(_inactive, !active);
}

void Line::showCheck() { Show(check, true); }
void Line::hideCheck() { Show(check, false); }

void Line::setLineNumber(int number) {
    if (line_number) line_number->SetText("LINE " + std::to_string(number));
}

// Accepts lists shorter than the line: with three numbers, cells 4 and 5 show "?", and a missing
// symbol shows its "?" text instead of an icon.
void Line::setAllInfo(int lineNumber, const std::vector<std::string>& numbersNew,
                      const std::vector<BonusType>& bonusNew) {
    setLineNumber(lineNumber);
    for (int i = 1; i <= LineRules::Numbers; ++i)
        if (auto* t = numberLabel(i))
            t->SetText(static_cast<size_t>(i) <= numbersNew.size() ? CellText(numbersNew[i - 1]) : "?");
    for (int i = 1; i <= LineRules::Symbols; ++i) {
        const bool has = static_cast<size_t>(i) <= bonusNew.size();
        if (auto* icon = bonusImage(i)) {
            if (has) icon->sprite = BonusSprites::Plain(bonusNew[i - 1]);
            Show(icon, has);
        }
        if (auto* t = bonusText(i)) {
            t->SetText("?");
            Show(t, !has);
        }
    }
    SetAlpha(_canvasGroup, 1);
    Show(_active, true);
    setColors();
}

// Returns every cell to the plain look, with the given background untinted and black text and
// icons. Texts and icon sprites are left alone.
void Line::resetLine(const Engine::SpritePtr& bg) {
    for (int i = 1; i <= LineRules::Numbers; ++i) {
        if (auto* b = numberBg(i)) {
            b->sprite = bg;
            b->color = Color::White();
        }
        if (auto* t = numberLabel(i)) t->color = Black;
    }
    for (int i = 1; i <= LineRules::Symbols; ++i) {
        if (auto* b = bonusBg(i)) {
            b->sprite = bg;
            b->color = Color::White();
        }
        if (auto* icon = bonusImage(i)) icon->color = Black;
    }
}

void Line::showRow(const ScoredLine& row, const Engine::SpritePtr& bg, const Engine::SpritePtr& drawnBg) {
    // Must come first: the cells that weren't drawn pass a null background below and so keep the
    // plain one set here. Without it a reused row would keep the drawn background of its earlier
    // content.
    resetLine(bg);
    setLineNumber(row.lineNumber);
    for (int i = 1; i <= LineRules::Numbers; ++i) {
        const ScoredLine::Number* n = static_cast<size_t>(i) <= row.numbers.size() ? &row.numbers[i - 1] : nullptr;
        // A drawn number is white on the row's own drawnColour; an undrawn or missing one is black
        // on white.
        if (n && n->drawn) paintNumber(i, std::to_string(n->value), Color::White(), drawnBg, row.drawnColour, nullptr);
        else paintNumber(i, n ? std::to_string(n->value) : "?", Black, nullptr, Color::White(), nullptr);
    }
    for (int i = 1; i <= LineRules::Symbols; ++i) {
        const ScoredLine::Symbol* s = static_cast<size_t>(i) <= row.symbols.size() ? &row.symbols[i - 1] : nullptr;
        // The last two arguments are opposites: a drawn symbol keeps its art's own colours on a
        // tinted cell, an undrawn one is blackened on a white cell.
        if (!s) setBonusInactive(i, nullptr);
        else setBonus(i, s->art, s->drawn ? drawnBg : nullptr, s->drawn, !s->drawn);
    }
    // Comes last to undo the dimming of an earlier empty state and hide the check and border.
    setVisible();
}

void Line::paintNumber(int position, std::string number, Color color, const Engine::SpritePtr& bg, Color cellColor,
                       const Engine::FontStyle* font) {
    if (position < 1 || position > LineRules::Numbers) return;
    if (Text* label = numberLabel(position)) {
        label->SetText(CellText(std::move(number)));
        label->color = color;
        // A null font leaves the label's current style.
        if (font) label->fontStyle = *font;
    }
    if (Image* cell = numberBg(position)) {
        // The sprite changes only when one is given, but the tint is written every time, so no
        // colour from an earlier draw remains.
        if (bg) cell->sprite = bg;
        cell->color = cellColor;
    }
}

// Picks the cell colour, then leaves the painting to paintNumber. An empty drawID means a white
// cell, which is how setDrawResults marks a number that wasn't drawn; a date of 0 stands for no
// date.
void Line::setNumber(int position, std::string number, Color color, const Engine::SpritePtr& bg,
                     const std::string& drawID, const Engine::FontStyle* font, int64_t date) {
    const Color cellColor = drawID.empty() ? Color::White()
                            : date != 0    ? DrawsAssets::getDrawColor(drawID, date)
                                           : DrawsAssets::getDrawColor(drawID);
    paintNumber(position, std::move(number), color, bg, cellColor, font);
}

void Line::setBonus(int position, const Engine::SpritePtr& type, const Engine::SpritePtr& bg, bool coloured,
                    bool blackbonus) {
    if (position < 1 || position > LineRules::Symbols) return;
    if (auto* icon = bonusImage(position)) {
        icon->sprite = type;
        // White leaves the sprite's own colours as they are, since the tint multiplies them; black
        // turns the icon into a silhouette.
        icon->color = blackbonus ? Black : Color::White();
        Show(icon, true);
    }
    Show(bonusText(position), false);
    if (auto* cell = bonusBg(position)) {
        if (bg) cell->sprite = bg;
        cell->color = coloured ? BonusColor : Color::White();
    }
}

// The counterpart of setBonus for a position without a symbol: "?" replaces the icon and the cell
// loses its tint.
void Line::setBonusInactive(int position, const Engine::SpritePtr& bg) {
    if (position < 1 || position > LineRules::Symbols) return;
    Show(bonusImage(position), false);
    if (auto* t = bonusText(position)) {
        t->SetText("?");
        Show(t, true);
    }
    if (auto* cell = bonusBg(position)) {
        if (bg) cell->sprite = bg;
        cell->color = Color::White();
    }
}

void Line::resetOutlines() {
    for (int i = 1; i <= LineRules::Numbers; ++i) Show(outlineOf(numberBg(i)), false);
}

void Line::resetOutlinesBonus() {
    for (int i = 1; i <= LineRules::Symbols; ++i) Show(outlineOf(bonusBg(i)), false);
}

// Only adds an outline; those of other positions stay until resetOutlines is called.
void Line::showOutline(int position) {
    if (auto* outline = outlineOf(numberBg(position))) {
        outline->color = LinesManager::selectedDrawColor();
        Show(outline, true);
    }
}

void Line::showOutlineBonus(int position) {
    if (auto* outline = outlineOf(bonusBg(position))) {
        // Symbol outlines use the fixed BonusColor, whereas number outlines follow the selected
        // draw.
        outline->color = BonusColor;
        Show(outline, true);
    }
}

void Line::Hide() {
    if (auto* a = GetComponent<Engine::Animation>()) a->Play(HideClip);
}

void Line::Appear() {
    if (auto* a = GetComponent<Engine::Animation>()) a->Play(AppearClip);
}

void Line::goToNumbers() {
    // Acts only on a dimmed, that is empty, line; a filled one has alpha 1 and the call does
    // nothing.
    if (_canvasGroup && _canvasGroup->alpha < 1 && PickNumbers::instance) PickNumbers::instance->goToState();
}

void Line::setDrawResults(const std::vector<int>& numbersNew, const std::vector<BonusType>& bonusNew,
                          const std::vector<int>& numbersDraw, const std::vector<BonusType>& bonusDraw, int prizeAmount,
                          int prizeType, const std::string& drawID) {
    SetAlpha(_canvasGroup, 1);
    // Entries past the fifth number are ignored, and with fewer the remaining cells keep what they
    // show.
    for (size_t i = 0; i < numbersNew.size() && i < LineRules::Numbers; ++i) {
        const int position = static_cast<int>(i) + 1;
        const std::string text = std::to_string(numbersNew[i]);
        // Matches by value, not by position: a 9 in the first cell is highlighted wherever 9
        // stands in the draw.
        if (Contains(numbersDraw, numbersNew[i]))
            setNumber(position, text, Color::White(), _correctNumber, drawID, nullptr, 0);
        else setNumber(position, text, Black, nullptr, "", nullptr, 0);
    }
    for (size_t i = 0; i < bonusNew.size() && i < LineRules::Symbols; ++i) {
        const int position = static_cast<int>(i) + 1;
        // A match takes the shadowed art on a tinted cell, any other symbol the plain art on
        // white; neither is blackened, unlike in showRow.
        if (Contains(bonusDraw, bonusNew[i]))
            setBonus(position, BonusSprites::Shadowed(bonusNew[i]), _correctBonus, true, false);
        else setBonus(position, BonusSprites::Plain(bonusNew[i]), nullptr, false, false);
    }
    // Shows the one label that fits the prize and hides none of the others, so it suits a freshly
    // made row. An amount of 20000 with type 1 reads "20,000", then "TOKENS!" on the next line;
    // the jackpot ignores the amount.
    switch (prizeType) {
        case 1:
            if (_prizeTokens) {
                _prizeTokens->SetText(Engine::Format::Grouped(prizeAmount) + "\nTOKENS!");
                Show(_prizeTokens, true);
            }
            break;
        case 2:
            if (_prizeMoney) {
                _prizeMoney->SetText(DrawsAssets::CurrencySymbol() + Engine::Format::Grouped(prizeAmount) + "\nCASH!");
                Show(_prizeMoney, true);
            }
            break;
        case 3: Show(_prizeJackpot, true); break;
        default: break;
    }
}
