// The line row: its empty state, filling, cells set one by one, outlines, a line shown against a
// drawn result with its prize label, and a scored line.
#include "draws/Line.h"

#include "draws/screens/LinePrefab.h"

#include "draws/DrawsAssets.h"

#include "shell/kit/UiBuilder.h"

#include "engine/Runtime.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Builds a single row on a bare canvas, without the lobby or a backend. The runtime is declared
// first because the canvas and the row are created while it exists.
struct LineRow : ::testing::Test {
    Runtime rt;
    Line* row = nullptr;
    void SetUp() override {
        auto* canvas = CreateCanvas("Canvas");
        row = LinePrefab::BuildRow("Row", canvas);
        // One frame lets the new row settle into its starting look before a test reads it.
        rt.Frame();
    }
    // Cells are numbered from 1 to 5, as in the row's own methods.
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (int i = 1; i <= 5; ++i) out.push_back(row->numberLabel(i)->text);
        return out;
    }
    // Looks at the object's own flag only, so a hidden parent does not change the answer.
    static bool Shown(const Component* c) { return c->gameObject()->activeSelf(); }
    Image* Outline(Image* bg) const { return bg->gameObject()->FindChild("Outline")->GetComponent<Image>(); }
};

const Color Black{0, 0, 0, 1};

TEST_F(LineRow, ANewRowIsAnEmptySlotAndFillingItShowsTheLine) {
    // Half opacity marks an empty slot; filling the row raises it to 1.
    EXPECT_FLOAT_EQ(row->_canvasGroup->alpha, 0.5f);
    EXPECT_EQ(Numbers(), (std::vector<std::string>(5, "?")));
    for (int i = 1; i <= 2; ++i) {
        // A symbol cell has a text and an image, of which one is shown at a time: the text with
        // "?" while empty, the image once a symbol is set.
        EXPECT_TRUE(Shown(row->bonusText(i)));
        EXPECT_EQ(row->bonusText(i)->text, "?");
        EXPECT_FALSE(Shown(row->bonusImage(i)));
    }
    EXPECT_FALSE(row->_active->activeSelf());

    row->setAllInfo(3, {"3", "17", "22", "40", "48"}, {BonusType::Car, BonusType::Paw});
    EXPECT_EQ(row->line_number->text, "LINE 3");
    // Single digits are padded on the way in: "3" is shown as "03".
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"03", "17", "22", "40", "48"}));
    EXPECT_EQ(row->bonus1_image->spriteName(), "Bonus/Car");
    EXPECT_EQ(row->bonus2_image->spriteName(), "Bonus/Paw");
    EXPECT_TRUE(Shown(row->bonus1_image));
    EXPECT_FALSE(Shown(row->bonus1_text));
    EXPECT_FLOAT_EQ(row->_canvasGroup->alpha, 1);
    EXPECT_TRUE(row->_active->activeSelf());

    // A line without five numbers or two symbols shows what it holds.
    row->setAllInfo(4, {"5", "9"}, {BonusType::Star});
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"05", "09", "?", "?", "?"}));
    EXPECT_TRUE(Shown(row->bonus1_image));
    // The line before had Paw here. A shorter line must clear the cells it does not fill, or the
    // row would show a mixture of two lines.
    EXPECT_FALSE(Shown(row->bonus2_image));
    EXPECT_TRUE(Shown(row->bonus2_text));
    EXPECT_EQ(row->bonus2_text->text, "?");
}

TEST_F(LineRow, SettingANumberCell) {
    auto gradient = LinePrefab::GradientBg();
    const FontStyle bold = FontStyle::Bold;
    struct Case {
        int position;
        std::string number;
        std::string draw;
        int64_t date;
        const char* shows;
        Color cell;
    };
    const Color blue = DrawsAssets::getDrawColor("twohours");
    // Without a draw name the cell is tinted white, and with one it takes that draw's colour. A
    // "?" is not padded as a digit would be.
    for (const auto& c : {Case{1, "7", "", 0, "07", Color::White()}, Case{2, "?", "twohours", 0, "?", blue},
                          Case{5, "48", "twohours", 1799141400000, "48", blue}}) {
        // The style goes in as a pointer and may be null, as the calls further down show.
        row->setNumber(c.position, c.number, Color::White(), gradient, c.draw, &bold, c.date);
        EXPECT_EQ(row->numberLabel(c.position)->text, c.shows) << c.position;
        EXPECT_EQ(row->numberLabel(c.position)->fontStyle, FontStyle::Bold);
        EXPECT_EQ(row->numberBg(c.position)->spriteName(), "Lines/gradientBg");
        EXPECT_EQ(row->numberBg(c.position)->color, c.cell) << c.position;
    }
    // No background given: the sprite stays; positions outside 1-5 change nothing.
    row->setNumber(1, "9", Black, nullptr, "", nullptr, 0);
    EXPECT_EQ(row->numberBg(1)->spriteName(), "Lines/gradientBg");
    const auto before = Numbers();
    // One position above the range and one below it.
    row->setNumber(6, "9", Black, nullptr, "", nullptr, 0);
    row->setNumber(0, "9", Black, nullptr, "", nullptr, 0);
    EXPECT_EQ(Numbers(), before);
}

TEST_F(LineRow, SymbolCellsAndOutlines) {
    auto shadow = Sprites::Get("Bonus/StarShadow");
    row->setBonus(2, shadow, LinePrefab::GradientBg(), true, true);
    EXPECT_TRUE(Shown(row->bonus2_image));
    EXPECT_EQ(row->bonus2_image->sprite, shadow);
    // A shadow sprite is drawn in black, while the cell behind it takes the bonus colour.
    EXPECT_EQ(row->bonus2_image->color, Black);
    EXPECT_FALSE(Shown(row->bonus2_text));
    EXPECT_EQ(row->_bgBonus2->color, Line::BonusColor);
    row->setBonus(3, shadow, nullptr, true, false);  // nothing
    // Undoes the highlight as a whole: the text returns in place of the image, and the background
    // gets both a new sprite and a white tint, as the old tint would otherwise colour the white
    // cell.
    row->setBonusInactive(2, LinePrefab::WhiteBg());
    EXPECT_FALSE(Shown(row->bonus2_image));
    EXPECT_TRUE(Shown(row->bonus2_text));
    EXPECT_EQ(row->_bgBonus2->color, Color::White());
    EXPECT_EQ(row->_bgBonus2->spriteName(), "Lines/whiteBg");

    row->showOutline(2);
    row->showOutlineBonus(1);
    EXPECT_TRUE(Outline(row->_bg2)->gameObject()->activeSelf());
    EXPECT_FALSE(Outline(row->_bg3)->gameObject()->activeSelf());
    EXPECT_EQ(Outline(row->_bgBonus1)->color, Line::BonusColor);
    // Number outlines and symbol outlines are cleared separately: after this call the outline of
    // symbol 1 is still on, and it takes resetOutlinesBonus to remove it.
    row->resetOutlines();
    EXPECT_FALSE(Outline(row->_bg2)->gameObject()->activeSelf());
    EXPECT_TRUE(Outline(row->_bgBonus1)->gameObject()->activeSelf());
    row->resetOutlinesBonus();
    EXPECT_FALSE(Outline(row->_bgBonus1)->gameObject()->activeSelf());

    // This is the row's own SetActive, which switches the check object and is not a call on the
    // game object.
    row->SetActive(true);
    EXPECT_TRUE(Shown(row->check));
    row->SetActive(false);
    EXPECT_FALSE(Shown(row->check));
}

TEST_F(LineRow, ALineAgainstADrawnResultAndItsPrizeLabel) {
    row->resetLine(LinePrefab::WhiteBg());
    // Numbers match by value, not by position: 17 and 40 stand in cells 2 and 4 of the line but
    // come first and second in the result. Likewise Paw is the line's second symbol and the first
    // one drawn.
    row->setDrawResults({3, 17, 22, 40, 48}, {BonusType::Car, BonusType::Paw}, {17, 40, 1, 2, 5},
                        {BonusType::Paw, BonusType::Star}, 0, 0, "twohours");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"03", "17", "22", "40", "48"}));
    EXPECT_EQ(row->number2->color, Color::White());
    EXPECT_EQ(row->_bg2->spriteName(), "Lines/correctNumber");
    EXPECT_EQ(row->_bg2->color, DrawsAssets::getDrawColor("twohours"));
    EXPECT_EQ(row->number1->color, Black);
    EXPECT_EQ(row->_bg1->spriteName(), "Lines/whiteBg");
    EXPECT_EQ(row->_bg1->color, Color::White());
    // A drawn symbol changes to its shadow sprite on a highlighted cell; one that was not drawn
    // keeps its plain sprite on white.
    EXPECT_EQ(row->bonus2_image->spriteName(), "Bonus/PawShadow");  // drawn
    EXPECT_EQ(row->_bgBonus2->spriteName(), "Lines/correctBonus");
    EXPECT_EQ(row->_bgBonus2->color, Line::BonusColor);
    EXPECT_EQ(row->bonus1_image->spriteName(), "Bonus/Car");
    EXPECT_EQ(row->_bgBonus1->color, Color::White());
    // Prize type 0 shows none of the three labels.
    for (auto* label : {row->_prizeTokens, row->_prizeMoney, row->_prizeJackpot}) EXPECT_FALSE(Shown(label));

    struct Case {
        int type;
        int amount;
        Text* label;
        const char* text;
    };
    // The type picks the label and the amount fills it in with thousands separators. The jackpot's
    // text has no amount, so the 0 does not show.
    for (const auto& c :
         {Case{1, 12500, row->_prizeTokens, "12,500\nTOKENS!"}, Case{2, 1500, row->_prizeMoney, "\u00a31,500\nCASH!"},
          Case{3, 0, row->_prizeJackpot, "JACKPOT!"}}) {
        row->setDrawResults({3}, {}, {}, {}, c.amount, c.type, "twohours");
        EXPECT_TRUE(Shown(c.label)) << c.type;
        EXPECT_EQ(c.label->text, c.text);
    }
}

TEST_F(LineRow, AScoredLineShowsWhatItHoldsAndNothingOfTheRowBefore) {
    const Color blue = DrawsAssets::getDrawColor("twohours");
    auto shadow = Sprites::Get("Bonus/StarShadow");
    // The flag beside each number and symbol says whether it was drawn. The line is short on
    // purpose, with two numbers and one symbol, so that the unfilled cells are tested as well.
    ScoredLine scored{
        .lineNumber = 2, .numbers = {{5, true}, {9, false}}, .symbols = {{shadow, true}}, .drawnColour = blue};
    // The first background is for cells that were not drawn and the second for those that were;
    // drawnColour tints only the latter.
    row->showRow(scored, LinePrefab::WhiteBg(), LinePrefab::GradientBg());
    EXPECT_EQ(row->line_number->text, "LINE 2");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"05", "09", "?", "?", "?"}));
    EXPECT_EQ(row->number1->color, Color::White());
    EXPECT_EQ(row->_bg1->spriteName(), "Lines/gradientBg");
    EXPECT_EQ(row->_bg1->color, blue);
    EXPECT_EQ(row->number2->color, Black);
    EXPECT_EQ(row->_bg2->spriteName(), "Lines/whiteBg");
    EXPECT_EQ(row->bonus1_image->sprite, shadow);
    EXPECT_EQ(row->_bgBonus1->color, Line::BonusColor);
    EXPECT_FALSE(Shown(row->bonus2_image));
    EXPECT_TRUE(Shown(row->bonus2_text));
    EXPECT_FLOAT_EQ(row->_canvasGroup->alpha, 1);

    // The next line drawn on the row: no cell keeps the earlier highlight.
    scored.numbers = {{5, false}, {9, false}, {11, false}, {12, false}, {13, false}};
    scored.symbols = {{Sprites::Get("Bonus/Star"), false}, {Sprites::Get("Bonus/Car"), false}};
    // The drawn colour is still blue in the record, but no flag is set, so no cell may take it.
    // Text colour, sprite and tint must each be set back, since the first line changed all three
    // on cell 1.
    row->showRow(scored, LinePrefab::WhiteBg(), LinePrefab::GradientBg());
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"05", "09", "11", "12", "13"}));
    EXPECT_EQ(row->number1->color, Black);
    EXPECT_EQ(row->_bg1->spriteName(), "Lines/whiteBg");
    EXPECT_EQ(row->_bg1->color, Color::White());
    EXPECT_EQ(row->bonus1_image->color, Black);
    EXPECT_EQ(row->_bgBonus1->spriteName(), "Lines/whiteBg");
    EXPECT_EQ(row->_bgBonus1->color, Color::White());
    EXPECT_TRUE(Shown(row->bonus2_image));
}

TEST_F(LineRow, TheRowsClips) {
    // Hiding shows in the scale after the next frame, hence the frame before the check.
    row->Hide();
    rt.Frame();
    EXPECT_FLOAT_EQ(row->transform()->localScale.y, 0);
    row->Appear();
    // Longer than the appear clip, so the clip must have ended by itself and left the row at full
    // scale.
    rt.RunFor(0.5);
    auto* animation = row->GetComponent<Animation>();
    EXPECT_FALSE(animation->IsPlaying(Line::AppearClip));
    EXPECT_FLOAT_EQ(row->transform()->localScale.x, 1);
}

}  // namespace

// The drawn cells that take a draw's colour under a white number are deep enough for it to read
// at 4.5:1 on every draw's colour; the white cell under a black number too.
TEST(LineCells, NumbersReadOnTheirCellsInEveryDrawsColour) {
    const Engine::Color white = Engine::Color::White(), black = Engine::Color::Black();
    // Gives the colour as it reaches the screen: each channel of the cell's base colour times the
    // tint, at full opacity. A base of 0.8 under a tint of 0.5 gives 0.4. The cell must be a
    // vector sprite, since the base colour is read from there.
    auto shown = [](const Engine::SpritePtr& cell, Engine::Color tint) {
        const Engine::Color base = cell->vector->baseColor();
        return Engine::Color{base.r * tint.r, base.g * tint.g, base.b * tint.b, 1};
    };
    for (const char* id : {"twohours", "sixhours", "twelvehours", "scratch"}) {
        const Engine::Color colour = DrawsAssets::getDrawColor(id);
        // The tint can only darken the cell, so the draw's colour and the gradient's base colour
        // decide the contrast together; a change to either can fail here.
        EXPECT_GE(UiBuilder::Contrast(white, shown(LinePrefab::GradientBg(), colour)), 4.5f) << id;
    }
    EXPECT_GE(UiBuilder::Contrast(white, shown(LinePrefab::GradientBg(), Line::BonusColor)), 4.5f);
    // A white tint multiplies by 1, so this measures the plain cell under its black number.
    EXPECT_GE(UiBuilder::Contrast(black, shown(LinePrefab::WhiteBg(), white)), 4.5f);
}
