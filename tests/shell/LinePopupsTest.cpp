// The popups of the line road: line added with its titles and free slots, out of lines with its
// greyed token button, all lines added, and the switches; each popup's transition in the event log.
#include "tests/draws/LinesTestSupport.h"

#include "shell/PopupsManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <set>

using namespace LinesTest;

namespace {

class LinePopups : public LinesFixture {
protected:
    void SetUp() override {
        LinesFixture::SetUp();
        OpenDraw("twohours", {EntryWith("twohours", 5, {})});
    }
    // The selected draw with `entered` of `slots` lines in.
    void Slots(int slots, int entered) { lines()->SpawnLines(slots, LinesOf(entered), false); }
    void CloseAll() {
        for (auto* p : {popups->newLinePopup.get(), popups->allLinesPopup.get(), popups->outOfLinesPopup.get()})
            p->SetActive(false);
    }
};

TEST_F(LinePopups, LineAddedTitlesAndFreeSlots) {
    std::set<int> pairs;
    struct Case {
        int entered;
        const char* text;
    };
    for (int round = 0; round < 12; ++round)
        for (const auto& c : {Case{4, "1 EMPTY LINE REMAINING"}, Case{3, "2 EMPTY LINES REMAINING"}}) {
            Slots(5, c.entered);
            popups->showLineAddedPopup();
            EXPECT_TRUE(Shown(popups->newLinePopup));
            EXPECT_EQ(popups->newLine_emptylines->text, c.text);
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (popups->newLine_text1->text == PopupsManager::titles1[i]) index = i;
            ASSERT_GE(index, 0) << popups->newLine_text1->text;
            EXPECT_EQ(popups->newLine_text2->text, PopupsManager::titles2[index]);  // a pair
            pairs.insert(index);
            EXPECT_EQ(popups->newLineDrawLogo->spriteName(), "Draws/logoTwohours");
            CloseAll();
        }
    EXPECT_EQ(pairs.size(), 4u);
    EXPECT_EQ(Transitions().back(), "VozovEdad_Line_Submitted");

    // No free slot: out of lines below the rules' maximum, all lines added at it.
    Slots(5, 5);
    popups->showLineAddedPopup();
    EXPECT_TRUE(Shown(popups->outOfLinesPopup));
    EXPECT_FALSE(Shown(popups->newLinePopup));
    EXPECT_EQ(Transitions().back(), "VozovEdad_Out_Of_Lines_Popup");
    CloseAll();
    rules().maxLines = 5;
    popups->showLineAddedPopup();
    EXPECT_TRUE(Shown(popups->allLinesPopup));
    EXPECT_FALSE(Shown(popups->outOfLinesPopup));
    EXPECT_EQ(popups->allLinesDrawLogo->spriteName(), "Draws/logoTwohours");
}

TEST_F(LinePopups, TheTokenButtonIsGreyedAndInertBelowTheCost) {
    ScriptedAdvert& ad = UseProvider();
    struct Case {
        int tokens;
        bool interactable;
        float alpha;
    };
    for (const auto& c : {Case{19999, false, 0.5f}, Case{20000, true, 1}, Case{0, false, 0.5f}}) {
        TokensAnimation::instance->tokensAmount = c.tokens;
        popups->OutOfLines();
        EXPECT_TRUE(Shown(popups->outOfLinesPopup));
        EXPECT_EQ(popups->_outOfLinesTokensButton->IsInteractable(), c.interactable) << c.tokens;
        EXPECT_FLOAT_EQ(popups->_outOfLinesTokensCanvas->alpha, c.alpha) << c.tokens;
        popups->hideOutOfLines();
        EXPECT_FALSE(Shown(popups->outOfLinesPopup));
    }
    EXPECT_GT(ad.interstitial.loads, 0);  // the popup preloads ads
    EXPECT_GT(ad.rewarded.loads, 0);
    EXPECT_EQ(Transitions().back(), "VozovEdad_Out_Of_Lines_Popup");
}

TEST_F(LinePopups, TheSwitches) {
    const auto before = Transitions().size();
    popups->showAllLinesAddedPopup();
    EXPECT_TRUE(Shown(popups->allLinesPopup));
    popups->showAlreadyIn();
    EXPECT_TRUE(Shown(popups->alreadyInPopup));
    popups->showVIP();
    EXPECT_TRUE(Shown(popups->vipPopup));
    EXPECT_EQ(Transitions().size(), before);  // none of them logs a transition
}

}  // namespace
