#pragma once
// One line row: five number cells, two symbol cells and the "LINE n" label. Every screen that shows
// a line uses it: the line slots, the picker's own row, and the screens that show a line against a
// drawn result (prize labels). An empty slot shows "?" at half opacity and opens the picker when
// tapped. The row's animation carries the clips "LineHide" and "LineAppear". Its builder sets the
// references and then calls setAsEmptyLine (the row's state when it is made).
#include "wire/draws/BonusType.h"

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

// A scored line as a row shows it: its cells, which of them the draw drew, its symbols' art.
struct ScoredLine {
    struct Number {
        int value = 0;
        bool drawn = false;
    };
    struct Symbol {
        Engine::SpritePtr art{};  // shadowed when drawn, else plain
        bool drawn = false;
    };
    int lineNumber = 0;
    std::vector<Number> numbers{};  // in the line's order; a cell past the last shows "?"
    std::vector<Symbol> symbols{};
    Engine::Color drawnColour = Engine::Color::White();  // a drawn number's cell
};

class Line : public Engine::Component {
public:
    static constexpr const char* HideClip = "LineHide";
    static constexpr const char* AppearClip = "LineAppear";
    static constexpr Engine::Color BonusColor{247 / 255.0f, 181 / 255.0f, 0, 1};  // 247, 181, 0, 255

    // Scene references (any may be unset).
    Engine::CanvasGroup* _canvasGroup = nullptr;  // 0.5 for an empty slot, 1 for a shown line
    Engine::Text* number1 = nullptr;
    Engine::Text* number2 = nullptr;
    Engine::Text* number3 = nullptr;
    Engine::Text* number4 = nullptr;
    Engine::Text* number5 = nullptr;
    Engine::Text* bonus1_text = nullptr;  // the "?" of an empty symbol cell
    Engine::Text* bonus2_text = nullptr;
    Engine::Image* bonus1_image = nullptr;
    Engine::Image* bonus2_image = nullptr;
    Engine::GameObject* _active = nullptr;  // filled-row decoration
    Engine::GameObject* _inactive = nullptr;
    Engine::Text* line_number = nullptr;
    Engine::Image* _bg1 = nullptr;  // cell backgrounds, each with a child "Outline" image
    Engine::Image* _bg2 = nullptr;
    Engine::Image* _bg3 = nullptr;
    Engine::Image* _bg4 = nullptr;
    Engine::Image* _bg5 = nullptr;
    Engine::Image* _bgBonus1 = nullptr;
    Engine::Image* _bgBonus2 = nullptr;
    Engine::SpritePtr _correctNumber;  // background of a drawn number
    Engine::SpritePtr _correctBonus;   // background of a drawn symbol
    Engine::Text* _prizeTokens = nullptr;
    Engine::Text* _prizeMoney = nullptr;
    Engine::Text* _prizeJackpot = nullptr;
    Engine::Image* outBorder = nullptr;
    Engine::Image* check = nullptr;

    void setAsEmptyLine();
    void setVisible();
    // Check mark and outer border in the selected draw's colour.
    void setColors();
    void SetActive(bool active);
    void showCheck();
    void hideCheck();
    void setLineNumber(int number);
    // Cells get what the line holds: a missing number shows "?", a missing symbol its empty cell.
    void setAllInfo(int lineNumber, const std::vector<std::string>& numbersNew, const std::vector<BonusType>& bonusNew);
    void resetLine(const Engine::SpritePtr& bg);
    // A scored line: every cell on `bg`, the drawn ones on `drawnBg` (numbers in white on the row's
    // colour, symbols shadowed on the symbol colour), the others in black.
    void showRow(const ScoredLine& row, const Engine::SpritePtr& bg, const Engine::SpritePtr& drawnBg);
    // Position 1-5; others do nothing. A null bg keeps the sprite; an empty drawID leaves the cell
    // white; a date other than 0 asks the draw's colour for that date.
    void setNumber(int position, std::string number, Engine::Color color, const Engine::SpritePtr& bg,
                   const std::string& drawID, const Engine::FontStyle* font, int64_t date);
    // Position 1 or 2; others do nothing.
    void setBonus(int position, const Engine::SpritePtr& type, const Engine::SpritePtr& bg, bool coloured,
                  bool blackbonus);
    void setBonusInactive(int position, const Engine::SpritePtr& bg);
    void resetOutlines();
    void resetOutlinesBonus();
    void showOutline(int position);
    void showOutlineBonus(int position);
    void Hide();
    void Appear();
    // Tapping the row: an empty slot opens the number picker.
    void goToNumbers();
    // The line against a drawn result; prizeType 1 tokens, 2 cash, 3 jackpot, else no label.
    void setDrawResults(const std::vector<int>& numbersNew, const std::vector<BonusType>& bonusNew,
                        const std::vector<int>& numbersDraw, const std::vector<BonusType>& bonusDraw, int prizeAmount,
                        int prizeType, const std::string& drawID);

    // Number cell 1-5 (label, background) and symbol cell 1-2 (text, icon, background); null outside.
    Engine::Text* numberLabel(int position) const;
    Engine::Image* numberBg(int position) const;
    Engine::Text* bonusText(int position) const;
    Engine::Image* bonusImage(int position) const;
    Engine::Image* bonusBg(int position) const;
    // A one-character number other than "?" gets a leading "0".
    static std::string CellText(std::string number);

private:
    static Engine::Image* outlineOf(Engine::Image* bg);
    // Position 1-5: the label's text and colour (and font, when given), the cell's sprite (a null bg
    // keeps it) and colour.
    void paintNumber(int position, std::string number, Engine::Color color, const Engine::SpritePtr& bg,
                     Engine::Color cellColor, const Engine::FontStyle* font);
};
