// The popups after a draw show: the results popup's texts, sprites, colours and best line, the
// share text, the no-win popup, and continuing to the jackpot, cash or tokens popup with the
// coin shower.
#include "tests/draws/LinesTestSupport.h"

#include "bonus/CurrencyController.h"
#include "draws/DrawsAssets.h"
#include "draws/LinesManager.h"
#include "shell/PopupsManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/particles/ParticleSystem.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace LinesTest;

namespace {

// The stored date is one day before the one the popup prints: 20 March here appears as 21/03.
constexpr int64_t kMarch20 = 1805500800000;  // 2027-03-20 00:00 UTC

// A drawn entry: numbers, symbols, the stored date and the jackpot's winners (0: not shared).
LinesManager::DrawResponse Drawn(std::array<int, 5> numbers, const char* symbol1, const char* symbol2,
                                 int winners = 0) {
    LinesManager::DrawResponse d;
    d.number1 = numbers[0];
    d.number2 = numbers[1];
    d.number3 = numbers[2];
    d.number4 = numbers[3];
    d.number5 = numbers[4];
    d.bonus1 = symbol1;
    d.bonus2 = symbol2;
    d.date = kMarch20;
    // The jackpot flag follows from the winner count, so a drawn entry cannot have winners without
    // a jackpot or the reverse.
    d.jackpot = winners ? 1 : 0;
    d.jackpotWinners = winners;
    return d;
}

class ResultsPopups : public LinesFixture {
protected:
    CurrencyController* currency = nullptr;
    Engine::Text* claimAmount = nullptr;
    // Counts calls to the popups' reel callback, which SetUp replaces with a counter.
    int reelStarts = 0;

    void SetUp() override {
        LinesFixture::SetUp();
        currency = Engine::GameObject::Create("Currency")->AddComponent<CurrencyController>();
        // The results popup shows this sprite beside a money win, and one test checks for it by
        // name.
        currency->poundIcon = Engine::Sprites::Get("PoundIcon");
        rt->Frame();
        // The selected draw, not the drawn entry, decides the logo, the summary background and the
        // jackpot in the share text. Tests that need another draw change it before opening a
        // popup.
        lines()->selectedDraw = "twohours";
        // The cash claim's amount label comes with the claim popup.
        claimAmount = Engine::GameObject::Create("ClaimCashAmount")->AddComponent<Engine::Text>();
        popups->claimCash_amount = claimAmount;
        popups->startReelAnimation = [this] { ++reelStarts; };
    }
    void Results(std::optional<LineResponse> best, int lucky = 7, int biggest = 12500, bool money = false,
                 int winners = 0, int winningLines = 2) {
        const LinesManager::Scoring scored{.winningLines = winningLines,
                                           .bestLine = best,
                                           .bestLineNumber = 3,
                                           .biggestWin = biggest,
                                           .isBiggestWinMoney = money,
                                           .luckyNumber = lucky,
                                           .luckyNumberTimes = 2,
                                           .accuracy = 28};
        popups->showResults(lines()->ScoredDrawOf(Drawn({7, 12, 19, 33, 41}, "Star", "Car", winners), scored));
    }
    std::string Cell(int position) const { return popups->results_bestLine->numberLabel(position)->text; }
    // Positions in the line row count from 1, while the popup's results_number array counts from
    // 0.
    std::string CellBg(int position) const { return popups->results_bestLine->numberBg(position)->spriteName(); }
};

}  // namespace

TEST_F(ResultsPopups, TheResultsPopupShowsTheDrawAndItsFigures) {
    // Of this line's numbers 7, 19 and 41 are in the draw, while 2 and 40 are not. Car is the
    // draw's second symbol but the line's first, so the symbol match must not depend on position.
    Results(LineResponse{{7, 2, 19, 40, 41}, {"Car", "Paw"}});
    EXPECT_TRUE(Shown(popups->resultsPopup));
    const char* numbers[] = {"7", "12", "19", "33", "41"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(popups->results_number[i]->text, numbers[i]);
    EXPECT_EQ(popups->results_bonus1->spriteName(), "Bonus/StarShadow");
    EXPECT_EQ(popups->results_bonus2->spriteName(), "Bonus/CarShadow");
    EXPECT_EQ(popups->results_date->text, "DRAW DATE: 21/03");
    EXPECT_EQ(popups->resultsDrawLogo->spriteName(), "Draws/logoTwohours");
    EXPECT_EQ(popups->results_summaryBG->spriteName(), "Draws/bgTwohours_summary");
    EXPECT_EQ(popups->results_numberLines->text, "2");
    // A one-digit lucky number is padded to two digits, so 7 becomes "07"; the draw's own numbers
    // above are not padded.
    EXPECT_EQ(popups->results_luckyNumber->text, "07");
    EXPECT_EQ(popups->results_luckyNumberAmount->text, "x2");
    // The colour is looked up for the day after the stored date, the same day that the date label
    // prints. 86'400'000 is one day in milliseconds.
    EXPECT_EQ(popups->results_luckyNumberImage->color, DrawsAssets::getDrawColor("twohours", kMarch20 + 86'400'000));
    EXPECT_EQ(popups->results_accuracy->text, "28%");
    EXPECT_EQ(popups->results_biggestWin->text, "12,500");
    EXPECT_EQ(popups->results_biggestWinIcon->sprite, popups->tokensIcon);
    EXPECT_EQ(Transitions().back(), "VozovEdad_Results_Popup");

    // The best line: its number, its cells, the drawn ones on the gradient.
    Line* row = popups->results_bestLine;
    EXPECT_EQ(row->line_number->text, "LINE 3");
    // The row pads its numbers as well, and a matched symbol uses its Shadow sprite while the
    // unmatched Paw keeps the plain one.
    EXPECT_EQ(RowText(row), "LINE 3 07 02 19 40 41 CarShadow Paw");
    const bool matched[] = {true, false, true, false, true};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(CellBg(i), matched[i - 1] ? "Lines/gradientBg" : "Lines/whiteBg") << i;
    EXPECT_EQ(row->bonusBg(1)->spriteName(), "Lines/gradientBg");
    EXPECT_EQ(row->bonusImage(1)->spriteName(), "Bonus/CarShadow");
    EXPECT_EQ(row->bonusBg(2)->spriteName(), "Lines/whiteBg");

    // Money, a two-digit lucky number, then no best line: an empty row, nothing left from before.
    Results(std::nullopt, 12, 50, true, 3, 0);
    EXPECT_EQ(popups->results_luckyNumber->text, "12");
    EXPECT_EQ(popups->results_biggestWin->text, "50");
    EXPECT_EQ(popups->results_biggestWinIcon->spriteName(), "PoundIcon");
    EXPECT_EQ(RowText(row), "? ? ? ? ? ? ?");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(CellBg(i), "Lines/whiteBg") << i;
    // showResults keeps the winner count, and ContinueResults later uses it to choose the jackpot
    // popup.
    EXPECT_EQ(popups->_jackpotWinners, 3);
}

TEST_F(ResultsPopups, TheShareTextWithAndWithoutTheDrawsJackpot) {
    Results(std::nullopt, 7, 10, true, 0, 3);
    // The selected draw is still "twohours", which has a jackpot to quote. The count is the number
    // of winning lines, 3, not the accuracy or the biggest win.
    EXPECT_EQ(popups->shareString,
              "Check it out! I entered a £1000 lottery for FREE on TREVOLO and matched numbers on 3 of my lines! "
              "Join in and see how much you could win too!");
    // No draw goes by this name, so the text leaves out the amount and still reads as a whole
    // sentence. The count of 1 keeps the plural "lines".
    lines()->selectedDraw = "gone";
    Results(std::nullopt, 7, 10, true, 0, 1);
    EXPECT_EQ(popups->shareString,
              "Check it out! I entered a lottery for FREE on TREVOLO and matched numbers on 1 of my lines! "
              "Join in and see how much you could win too!");
}

TEST_F(ResultsPopups, TheNoWinPopupShowsTheDraw) {
    lines()->selectedDraw = "sixhours";
    // An empty scoring is enough, because this popup shows only the drawn numbers, symbols and
    // logo.
    popups->showResultsNoWin(lines()->ScoredDrawOf(Drawn({40, 41, 42, 43, 44}, "Bear", "Plane"), {}));
    EXPECT_TRUE(Shown(popups->resultsNoWinPopup));
    // The two result popups are separate: opening the no-win one must not open the other.
    EXPECT_FALSE(Shown(popups->resultsPopup));
    EXPECT_EQ(popups->resultsNoWin_number[0]->text, "40");
    EXPECT_EQ(popups->resultsNoWin_number[4]->text, "44");
    EXPECT_EQ(popups->resultsNoWin_bonus1->spriteName(), "Bonus/BearShadow");
    EXPECT_EQ(popups->resultsNoWin_bonus2->spriteName(), "Bonus/PlaneShadow");
    EXPECT_EQ(popups->resultsNoWinDrawLogo->spriteName(), "Draws/logoSixhours");
    EXPECT_EQ(Transitions().back(), "VozovEdad_Results_No_Win_Popup");
}

TEST_F(ResultsPopups, ContinueOpensTheWinPopupTheWinningsChoose) {
    struct Case {
        const char* what;
        int winners, m, t;
        bool multiply;
        // A pointer to a member, so that one loop can check whichever popup a case names.
        Engine::Ref<Engine::GameObject> PopupsManager::*popup;  // null: none
        Engine::Text* PopupsManager::*label;
        const char* text;
        const char* transition;
        const char* claim;
    };
    // The cases give the order of choice: shared jackpot, then cash, then tokens, then nothing.
    // The first has both 250 in money and 900 tokens, yet the jackpot popup wins; the second has
    // the same tokens and opens cash. Cash is printed without a thousands separator (£1250),
    // tokens with one (12,500).
    const Case cases[] = {
        {"jackpot", 3, 250, 900, false, &PopupsManager::jackpotWinPopup, &PopupsManager::jackpotWin_amountCash,
         "£250 CASH!", "VozovEdad_Jackpot_Win_Popup", "£250"},
        {"cash", 0, 1250, 900, false, &PopupsManager::moneyWinPopup, &PopupsManager::moneyWin_amount, "£1250 CASH!",
         "VozovEdad_Money_Win_Popup", "£1250"},
        {"tokens", 0, 0, 12500, false, &PopupsManager::tokensWinPopup, &PopupsManager::tokensWin_amount, "12,500",
         "VozovEdad_Tokens_Win_Popup", ""},
        {"tokens to multiply", 0, 0, 12500, true, &PopupsManager::tokensWinMultiplyPopup,
         &PopupsManager::tokensWinMultiply_amount, "12,500", "VozovEdad_Tokens_Win_Popup", ""},
        {"nothing", 0, 0, 0, false, nullptr, nullptr, "", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case leaves its popup open, so all four are closed before the next one.
        for (auto* p : {popups->jackpotWinPopup.get(), popups->moneyWinPopup.get(), popups->tokensWinPopup.get(),
                        popups->tokensWinMultiplyPopup.get()})
            p->SetActive(false);
        claimAmount->SetText("");
        reelStarts = 0;
        rules().multiply = c.multiply;
        Results(std::nullopt, 7, 10, true, c.winners);
        // The winnings come from these preferences, not from the scoring given to Results, whose
        // biggest win is 10 in each case. They must be set before ContinueResults picks a popup.
        Engine::PlayerPrefs::SetInt("winningsM", c.m);
        Engine::PlayerPrefs::SetInt("winningsT", c.t);
        // Results logs a transition of its own, so the count is taken after it and any growth
        // belongs to ContinueResults alone.
        const size_t logged = Transitions().size();
        popups->ContinueResults();

        // The results popup closes only when a win popup takes its place; with nothing won it
        // stays open.
        EXPECT_EQ(Shown(popups->resultsPopup), c.popup == nullptr);
        // In the "nothing" case c.popup is null and equals none of these members, so all four
        // popups must be hidden.
        for (auto member : {&PopupsManager::jackpotWinPopup, &PopupsManager::moneyWinPopup,
                            &PopupsManager::tokensWinPopup, &PopupsManager::tokensWinMultiplyPopup})
            EXPECT_EQ(Shown(popups->*member), member == c.popup);
        if (c.transition) {
            ASSERT_EQ(Transitions().size(), logged + 1);
            EXPECT_EQ(Transitions().back(), c.transition);
        } else {
            EXPECT_EQ(Transitions().size(), logged);
        }
        // The claim label is filled for jackpot and cash only. For tokens it keeps the empty text
        // set above.
        EXPECT_EQ(claimAmount->text, c.claim);
        // The reel starts only for the multiply popup, and once.
        EXPECT_EQ(reelStarts, c.multiply ? 1 : 0);
        if (c.winners) {
            EXPECT_EQ(popups->jackpotWin_amountPlayers->text, "YOU ARE ONE OF 3 WINNERS!");
        }
        // The coin shower in every case, for five seconds: coins falling in the win popup, behind
        // its texts.
        EXPECT_TRUE(Shown(popups->coinDrop));
        auto* coins = popups->coinDrop->GetComponentInChildren<Engine::ParticleSystem>();
        ASSERT_NE(coins, nullptr);
        if (c.popup) {
            Engine::GameObject* window = popups->coinDrop->parent();
            EXPECT_EQ(window->parent(), (popups->*c.popup).get());
            // As the window's first child the shower is drawn before its siblings, which puts it
            // behind the texts.
            EXPECT_EQ(window->GetChild(0), popups->coinDrop.get());
        }
        ASSERT_GT(coins->particleCount(), 0);
        // A copy, not a reference, since the particle list changes while the runtime runs.
        const Engine::Particle first = coins->particles().front();
        rt->RunFor(0.3);
        ASSERT_GT(coins->particleCount(), 0);
        EXPECT_LT(coins->particles().front().position.y, first.position.y - 50) << "falling";
        // That makes 4.9 seconds in all, just before the shower ends. The next 0.2 seconds reach
        // 5.1, just after it.
        rt->RunFor(4.6);
        EXPECT_TRUE(Shown(popups->coinDrop));
        rt->RunFor(0.2);
        EXPECT_FALSE(Shown(popups->coinDrop));
        // The amount, once it has counted up.
        if (c.label) {
            EXPECT_EQ((popups->*c.label)->text, c.text);
        }
        // Only the "nothing" case still has this popup open here; closing it gives the next
        // opening a clean start.
        popups->resultsPopup->SetActive(false);
    }
}

TEST_F(ResultsPopups, TheJackpotWinnersAreSpentByTheirPopup) {
    Results(std::nullopt, 7, 10, true, 3);
    Engine::PlayerPrefs::SetInt("winningsM", 250);
    popups->ContinueResults();
    EXPECT_TRUE(Shown(popups->jackpotWinPopup));
    // ContinueResults sets the count back to zero as it opens the jackpot popup. If the 3 stayed,
    // the £20 win below would open that popup again.
    EXPECT_EQ(popups->_jackpotWinners, 0);
    // A scratch card's win later: the cash popup, not this draw's jackpot again.
    popups->jackpotWinPopup->SetActive(false);
    Engine::PlayerPrefs::SetInt("winningsM", 20);
    popups->ContinueResults();
    EXPECT_FALSE(Shown(popups->jackpotWinPopup));
    EXPECT_TRUE(Shown(popups->moneyWinPopup));
    // The amount counts up frame by frame, so the final text is there only after these frames.
    rt->RunFrames(41);  // the amount's count-up
    EXPECT_EQ(popups->moneyWin_amount->text, "£20 CASH!");
}

TEST_F(ResultsPopups, TheResultsContinueButtonAndTheCloseControls) {
    Results(std::nullopt, 7, 10, true, 0);
    Engine::PlayerPrefs::SetInt("winningsM", 40);
    // The buttons are found by their path below the popup, so renaming a window or a button in the
    // hierarchy breaks this test.
    popups->resultsPopup->FindPath("ResultsPopupWindow/ResultsContinueButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_TRUE(Shown(popups->moneyWinPopup));
    popups->moneyWinPopup->FindPath("MoneyWinPopupWindow/MoneyWinPopupCloseButton")
        ->GetComponent<Engine::Button>()
        ->Press();
    EXPECT_FALSE(Shown(popups->moneyWinPopup));
}
