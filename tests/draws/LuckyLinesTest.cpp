// Lucky lines: the panel by the stored lines and the line in progress, the stored form, selecting,
// deleting, and what a broken store reads as.
#include "tests/draws/LinesTestSupport.h"

#include "draws/LuckyLineScript.h"
#include "shell/PopupsManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace LinesTest;
using Engine::GameObject;
using Engine::PlayerPrefs;

namespace {

// Fixture for the lucky lines panel: SetUp leaves the picker open on a draw of five free slots
// with the player a VIP. The tests write the store in PlayerPrefs directly or through the picker,
// press for the panel, run a frame and then read back its children, height and rows.
class LuckyLines : public LinesFixture {
protected:
    void SetUp() override {
        LinesFixture::SetUp();
        OpenDraw("twohours", {EntryWith("twohours", 5, {})});
        OpenPicker();
        vip->isVIP = true;
    }
    GameObject* body() const { return picker()->MyLuckyLinesContainer; }
    // Names come back in this fixed order whatever the layout, so an expected list must name
    // "Save" before "SaveLine".
    std::vector<std::string> ShownChildren() const {
        std::vector<std::string> out;
        for (const char* name : {"No Lines", "No Lines Short", "All lines", "Save", "SaveLine"})
            if (body()->FindChild(name)->activeSelf()) out.push_back(name);
        return out;
    }
    float Height() const { return Engine::RectOf(body())->sizeDelta().y; }
    // A deleted row may still hang in the list as a destroyed child, and children without the
    // script are not rows; both are left out so that the size equals the lines shown.
    std::vector<LuckyLineScript*> Rows() const {
        std::vector<LuckyLineScript*> out;
        auto* list = picker()->LuckyLinesScrollContainer;
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* row = list->GetChild(i)->GetComponent<LuckyLineScript>();
                row && !list->GetChild(i)->IsDestroyed())
                out.push_back(row);
        return out;
    }
    // n stored lines: 1 2 3 4 5+i with Tree, Bear.
    static void Store(int n) {
        // Replaces the whole store, so a later call does not add to an earlier one. Only the fifth
        // number tells the lines apart: Store(3) ends in 5, 6 and 7.
        PickNumbers::LuckyLines stored;
        for (int i = 0; i < n; ++i) stored.lines.push_back({{1, 2, 3, 4, 5 + i}, {"Tree", "Bear"}});
        PlayerPrefs::SetString("LuckyLines", Engine::Json::ToJson(stored));
    }
};

TEST_F(LuckyLines, ThePanelByStoredLinesAndTheLineInProgress) {
    enum class Picks { Incomplete, New, Stored };
    struct Case {
        int stored;
        Picks picks;
        std::vector<std::string> shown;
        float height;
    };
    // Heights follow the rows: with one to four stored lines the panel is 300 plus 100 a line, and
    // the save block adds 50, so two stored lines give 500 without it and 550 with it. An empty
    // store gives 350 either way. Five lines give 800 and hide the save block even for a new line.
    const Case cases[] = {
        {0, Picks::Incomplete, {"No Lines"}, 350},
        {1, Picks::Incomplete, {"No Lines Short"}, 400},
        {4, Picks::Incomplete, {"No Lines Short"}, 700},
        {5, Picks::Incomplete, {"All lines"}, 800},
        {0, Picks::New, {"Save", "SaveLine"}, 350},
        {2, Picks::New, {"Save", "SaveLine"}, 550},
        {4, Picks::New, {"Save", "SaveLine"}, 750},
        {5, Picks::New, {"All lines"}, 800},
        // Stored with the symbols the other way round: still the same line.
        {2, Picks::Stored, {"No Lines Short"}, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, picks " + std::to_string(static_cast<int>(c.picks)));
        Store(c.stored);
        // The cases share one picker, so the picks of the case before must go first; otherwise
        // Pick would add to them.
        picker()->resetAll();
        if (c.picks == Picks::Incomplete) Pick({"01", "02"}, {});
        if (c.picks == Picks::New) Pick({"10", "20", "30", "40", "48"}, {BonusType::Car, BonusType::Paw});
        if (c.picks == Picks::Stored) Pick({"05", "04", "03", "02", "01"}, {BonusType::Bear, BonusType::Tree});
        picker()->LuckyLinesPressed();
        rt->Frame();
        EXPECT_EQ(ShownChildren(), c.shown);
        EXPECT_FLOAT_EQ(Height(), c.height);
        EXPECT_EQ(Rows().size(), static_cast<size_t>(c.stored));
        EXPECT_TRUE(body()->parent()->activeSelf());
    }
    // The preview shows the line in progress.
    EXPECT_EQ(picker()->LuckyLinesSaveLine_number1->text, "10");
    EXPECT_EQ(picker()->LuckyLinesSaveLine_bonus1->spriteName(), "Bonus/CarShadow");
}

TEST_F(LuckyLines, StoredSecondSymbolFirstAndSelectedInThatOrder) {
    // Picked as Paw, Car and stored as Car, Paw. The numbers are stored as plain integers, 03 as
    // 3, and get their leading zero back when a row shows them.
    Pick({"03", "17", "22", "40", "48"}, {BonusType::Paw, BonusType::Car});
    picker()->saveLuckyLine();
    EXPECT_EQ(PlayerPrefs::GetString("LuckyLines"), R"({"lines":[{"numbers":[3,17,22,40,48],"bonus":["Car","Paw"]}]})");
    rt->Frame();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->number1->text, "03");
    EXPECT_EQ(Rows()[0]->bonus1_image->spriteName(), "Bonus/CarShadow");

    // A random fill, then a stored line: the line counts as random; the number 7 is "07".
    Store(1);  // 1 2 3 4 5, Tree Bear
    PickNumbers::LuckyLines stored;
    stored.lines.push_back({{7, 12, 30, 41, 2}, {"Car", "Paw"}});
    PlayerPrefs::SetString("LuckyLines", Engine::Json::ToJson(stored));
    // Sets the randomized flag and fills the line, so that selecting has both picks to replace and
    // a flag to leave standing.
    picker()->randomize();
    picker()->LuckyLinesPressed();
    rt->Frame();
    Rows()[0]->selected();
    rt->Frame();
    EXPECT_FALSE(body()->parent()->activeSelf());
    // The stored order is kept, not sorted: 41 stays before 02.
    EXPECT_EQ(picker()->_currentNumbers, (std::vector<std::string>{"07", "12", "30", "41", "02"}));
    EXPECT_EQ(picker()->_line->number1->text, "07");
    EXPECT_EQ(picker()->_line->bonus1_image->spriteName(), "Bonus/CarShadow");
    EXPECT_TRUE(picker()->randomized);
    EXPECT_TRUE(picker()->_submitButton->activeSelf());
    // Selecting must also light the picker's own button, not only fill the row; the button is
    // found by its two-digit text.
    bool lit = false;
    for (auto* n : picker()->PickNumbersScreen->gameObject()->GetComponentsInChildren<Number>(true))
        if (n->_number == "07") lit = n->active();
    EXPECT_TRUE(lit);
}

TEST_F(LuckyLines, NeverASixthAndDeletingReindexes) {
    Store(5);
    Pick({"10", "20", "30", "40", "48"}, {BonusType::Car, BonusType::Paw});
    // With five stored the save is refused. getLuckyLines then reads the store again, so the count
    // below is of what was stored and not of a list left in memory.
    picker()->saveLuckyLine();
    picker()->getLuckyLines();
    EXPECT_EQ(picker()->luckyLines.lines.size(), 5u);

    Store(3);
    picker()->LuckyLinesPressed();
    rt->Frame();
    // Takes away 1 2 3 4 5, so the line ending in 6 moves up to row 0. A row's number is its index
    // in the store; without renumbering, the next delete or selection would reach the wrong line.
    Rows()[0]->Delete();
    rt->Frame();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->number, 0);
    EXPECT_EQ(rows[1]->number, 1);
    EXPECT_EQ(rows[0]->number5->text, "06");
    picker()->getLuckyLines();
    EXPECT_EQ(picker()->luckyLines.lines.size(), 2u);
    // An index out of range does nothing.
    picker()->deleteLuckyLine(2);
    // Two lines are left, so index 2 is the first past the end and -1 lies just before the start.
    picker()->deleteLuckyLine(-1);
    picker()->luckyLineSelected(7);
    picker()->getLuckyLines();
    EXPECT_EQ(picker()->luckyLines.lines.size(), 2u);
}

TEST_F(LuckyLines, ABrokenStoreReadsAsNoStoredLines) {
    struct Case {
        const char* stored;
        size_t lines;
    };
    // The third store holds three lines: one short of a number, one short of a symbol, and one
    // complete with an unknown symbol name. The first two are dropped one by one and the third is
    // kept, hence 1.
    for (const auto& c :
         {Case{"not json", 0}, Case{R"({"lines":"x"})", 0},
          Case{R"({"lines":[{"numbers":[1,2,3,4],"bonus":["Paw","Car"]},)"
               R"({"numbers":[1,2,3,4,5],"bonus":["Paw"]},{"numbers":[1,2,3,4,5],"bonus":["Nope","Car"]}]})",
               1}}) {
        PlayerPrefs::SetString("LuckyLines", c.stored);
        picker()->LuckyLinesPressed();
        rt->Frame();
        EXPECT_EQ(Rows().size(), c.lines) << c.stored;
        EXPECT_EQ(ShownChildren(), (std::vector<std::string>{c.lines ? "No Lines Short" : "No Lines"})) << c.stored;
    }
    // A name that is not one of the eight reads as Paw.
    Rows()[0]->selected();
    // The row comes from the loop's last store. "Nope" turned into Paw in its own place, and Car
    // after it is untouched.
    EXPECT_EQ(picker()->_currentBonus, (std::vector<BonusType>{BonusType::Paw, BonusType::Car}));
}

TEST_F(LuckyLines, NotVIPGetsTheVIPPopup) {
    // SetUp opened the picker before it made the player a VIP, so the flag matters when the button
    // is pressed, not when the picker opens.
    vip->isVIP = false;
    picker()->LuckyLinesPressed();
    EXPECT_TRUE(Shown(popups->vipPopup));
    EXPECT_FALSE(body()->parent()->activeSelf());
}

}  // namespace
