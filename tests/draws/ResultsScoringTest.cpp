// Results scoring: the prize table over every match, the jackpot share, the best line, the lucky
// number and the accuracy; then the stored winnings and the popup a scoring opens.
#include "tests/draws/LinesTestSupport.h"

#include "bonus/BonusScratchController.h"

#include "wire/draws/PrizeTable.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace LinesTest;

namespace {

// Prize amounts are indexed by match, in the order of the first case table below: entry 1 pays 5
// numbers + 1 symbol, entry 5 pays 3 + 2, entry 14 pays 1 + 1. Entries 1 to 4 are cash, 5 to 14
// are tokens. Entry 0 holds 0, as 5 + 2 takes its cash from the jackpot. The expected totals in
// these tests are worked out from these values, so a change here reaches rows far below.
const std::vector<int> kAmounts = {0, 100, 50, 25, 10, 500000, 100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 250};

// Drawn 7 12 19 33 41 with Star and Car.
Entry Drawn(std::vector<LineResponse> lines, int jackpot = 0, int winners = 0) {
    Entry e = EntryWith("twohours", 5, std::move(lines));
    e.number1 = 7, e.number2 = 12, e.number3 = 19, e.number4 = 33, e.number5 = 41;
    e.bonus1 = "Star", e.bonus2 = "Car";
    // A nonzero flag lets a 5 + 2 line pay its share. With the default 0 such a line wins nothing,
    // whatever jackpot amount is passed to the scoring.
    e.jackpot = jackpot;
    e.jackpotWinners = winners;
    e.date = 1798761600000;  // 2027-01-01 UTC
    return e;
}

// A line holding the first `n` drawn numbers (then misses) and the first `s` drawn symbols.
LineResponse Holding(int n, int s) {
    // No miss may equal a drawn number, or a line would score more than asked. Holding(3, 1) gives
    // 7 12 19 4 5 with Star and Tree, which matches exactly 3 + 1.
    const int drawn[] = {7, 12, 19, 33, 41};
    const int misses[] = {1, 2, 3, 4, 5};
    LineResponse l;
    for (int i = 0; i < 5; ++i) l.numbers.push_back(i < n ? drawn[i] : misses[i]);
    const char* hit[] = {"Star", "Car"};
    const char* miss[] = {"Paw", "Tree"};
    for (int i = 0; i < 2; ++i) l.bonus.push_back(i < s ? hit[i] : miss[i]);
    return l;
}

}  // namespace

TEST(PrizeTable, EveryMatchWithTheJackpotSharedAndNot) {
    struct Case {
        int n, s, cash, tokens;
    };
    // Row k expects kAmounts[k], either as cash or as tokens, down to 1 + 1 at entry 14. The last
    // three rows have no entry and win nothing. The -1 marks the one row whose cash depends on the
    // sharing flag.
    const Case cases[] = {
        {5, 2, -1, 0},     {5, 1, 100, 0},   {5, 0, 50, 0},    {4, 2, 25, 0},    {4, 1, 10, 0},   {3, 2, 0, 500000},
        {4, 0, 0, 100000}, {2, 2, 0, 50000}, {3, 1, 0, 20000}, {3, 0, 0, 10000}, {1, 2, 0, 5000}, {0, 2, 0, 2000},
        {2, 1, 0, 1000},   {2, 0, 0, 500},   {1, 1, 0, 250},   {1, 0, 0, 0},     {0, 1, 0, 0},    {0, 0, 0, 0},
    };
    for (bool shared : {true, false})
        for (const auto& c : cases) {
            // A jackpot of 10000 among 3 winners gives 3333 to 5 + 2. The other rows must come out
            // the same with the flag on or off.
            PrizeTable::Prize p = PrizeTable::PrizeFor({c.n, c.s}, kAmounts, shared, 10000, 3);
            const int cash = c.cash >= 0 ? c.cash : (shared ? 3333 : 0);  // the share rounds down
            EXPECT_EQ(p.cash, cash) << c.n << "+" << c.s << " shared " << shared;
            EXPECT_EQ(p.tokens, c.tokens) << c.n << "+" << c.s;
        }
    // No winners counted: the player is the one winner.
    EXPECT_EQ(PrizeTable::PrizeFor({5, 2}, kAmounts, true, 10000, 0).cash, 10000);
    // Amounts that stop short pay nothing for the missing entries.
    const std::vector<int> shortAmounts = {0, 100, 50, 25, 10, 500000};
    // Six amounts reach index 5, so 3 + 2 is the last match that still pays. 4 + 0 would read
    // index 6, past the end, and has to give 0.
    EXPECT_EQ(PrizeTable::PrizeFor({3, 2}, shortAmounts, false, 0, 0).tokens, 500000);
    EXPECT_EQ(PrizeTable::PrizeFor({4, 0}, shortAmounts, false, 0, 0).tokens, 0);
    EXPECT_EQ(PrizeTable::PrizeFor({1, 1}, {}, false, 0, 0).tokens, 0);
}

TEST(ResultsScore, BestLineLuckyNumberAndAccuracy) {
    struct Case {
        const char* what;
        std::vector<LineResponse> lines;
        int cash, tokens, winning, bestNumber, biggest;
        bool money;
        int lucky, times, accuracy;
    };
    // Accuracy is the matches out of seven per line, rounded down: 3 + 1 and 0 + 0 make 4 of 14,
    // 28.57, so 28. The short line is also measured against seven, 4 of 7 giving 57. With no match
    // at all the lucky number falls to 1, the lowest, with 0 times. Cash beats tokens for the best
    // line whatever their size, and between equal wins the earlier line stays.
    const Case cases[] = {
        {"no lines", {}, 0, 0, 0, 0, 0, false, 1, 0, 0},
        {"nothing matched", {Holding(0, 0)}, 0, 0, 0, 0, 0, false, 1, 0, 0},
        {"one number or one symbol wins nothing", {Holding(1, 0), Holding(0, 1)}, 0, 0, 0, 0, 0, false, 7, 1, 14},
        {"equal cash: the earlier", {Holding(4, 1), Holding(4, 1)}, 20, 0, 2, 1, 10, true, 7, 2, 71},
        {"cash after larger tokens", {Holding(3, 2), Holding(4, 1)}, 10, 500000, 2, 2, 10, true, 7, 2, 71},
        {"tokens after cash never", {Holding(4, 1), Holding(3, 2)}, 10, 500000, 2, 1, 10, true, 7, 2, 71},
        {"more tokens while no cash",
         {Holding(1, 1), Holding(3, 0), Holding(3, 0)},
         0,
         20250,
         3,
         2,
         10000,
         false,
         7,
         3,
         38},
        {"3 + 1 and 0 + 0", {Holding(3, 1), Holding(0, 0)}, 0, 20000, 1, 1, 20000, false, 7, 1, 28},
        {"lucky number: most matched",
         {{{7, 12, 20, 30, 40}, {"Paw", "Tree"}}, {{7, 19, 21, 22, 23}, {"Paw", "Tree"}}},
         0,
         1000,
         2,
         1,
         500,
         false,
         7,
         2,
         28},
        {"lucky number: lowest on a tie",
         {{{41, 33, 1, 2, 3}, {"Paw", "Tree"}}, {{12, 1, 2, 3, 4}, {"Paw", "Tree"}}},
         0,
         500,
         1,
         1,
         500,
         false,
         12,
         1,
         21},
        {"a short line: what it holds", {{{7, 12, 19}, {"Star"}}}, 0, 20000, 1, 1, 20000, false, 7, 1, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawn leaves the jackpot flag at 0 here, so the 10000 passed in must not show up in any
        // row's cash.
        LinesManager::Scoring s = LinesManager::Score(Drawn(c.lines), kAmounts, 10000);
        EXPECT_EQ(s.cash, c.cash);
        EXPECT_EQ(s.tokens, c.tokens);
        EXPECT_EQ(s.winningLines, c.winning);
        EXPECT_EQ(s.bestLineNumber, c.bestNumber);
        EXPECT_EQ(s.bestLine.has_value(), c.bestNumber > 0);
        // The best line number counts from 1 and 0 means no line won, hence the guard and the -1
        // on the index.
        if (c.bestNumber > 0) {
            EXPECT_EQ(s.bestLine->numbers, c.lines[c.bestNumber - 1].numbers);
        }
        EXPECT_EQ(s.biggestWin, c.biggest);
        EXPECT_EQ(s.isBiggestWinMoney, c.money);
        EXPECT_EQ(s.luckyNumber, c.lucky);
        EXPECT_EQ(s.luckyNumberTimes, c.times);
        EXPECT_EQ(s.accuracy, c.accuracy);
    }
}

TEST(ResultsScore, DrawnNumbersOutsideTheRangeNeverCount) {
    Entry e = Drawn({{{0, 49, 60, 1, 2}, {"Paw", "Tree"}}});
    // The line holds 0, 49 and 60, which are drawn here too, yet none is tallied. The tally stays
    // empty, so the lucky number falls back to 1 with 0 times.
    e.number1 = 0, e.number2 = 49, e.number3 = 60, e.number4 = -3, e.number5 = 1000;
    LinesManager::Scoring s = LinesManager::Score(e, kAmounts, 10000);
    EXPECT_EQ(s.luckyNumber, 1);
    EXPECT_EQ(s.luckyNumberTimes, 0);
}

TEST(ResultsScore, TheJackpotShareIsCash) {
    EXPECT_EQ(LinesManager::Score(Drawn({Holding(5, 2)}, 1, 3), kAmounts, 10000).cash, 3333);
    EXPECT_EQ(LinesManager::Score(Drawn({Holding(5, 2)}, 0, 3), kAmounts, 10000).cash, 0);
    LinesManager::Scoring alone = LinesManager::Score(Drawn({Holding(5, 2), Holding(5, 1)}, 1, 0), kAmounts, 10000);
    EXPECT_EQ(alone.cash, 10100);
    EXPECT_EQ(alone.bestLineNumber, 1);
}

namespace {

// Records the stored winnings when its popup opens.
class WinningsAtOpen : public Engine::Component {
public:
    // Empty until the popup is enabled, so a test can tell a popup that never opened from one that
    // opened on zero winnings.
    std::optional<std::pair<int, int>> seen;

protected:
    // Runs while the popup is being activated, so the pair shows what was stored at that moment.
    // Winnings written after the opening would leave older values here, even if the final stored
    // values were right.
    void OnEnable() override {
        seen = {{Engine::PlayerPrefs::GetInt("winningsM", -1), Engine::PlayerPrefs::GetInt("winningsT", -1)}};
    }
};

class ResultsScoring : public LinesFixture {
protected:
    WinningsAtOpen* atResults = nullptr;
    WinningsAtOpen* atNoWin = nullptr;
    BonusScratchController* scratch = nullptr;

    void SetUp() override {
        LinesFixture::SetUp();
        rules().prizeAmounts = kAmounts;
        atResults = popups->resultsPopup->AddComponent<WinningsAtOpen>();
        atNoWin = popups->resultsNoWinPopup->AddComponent<WinningsAtOpen>();
        scratch = Engine::GameObject::Create("Scratch")->AddComponent<BonusScratchController>();
        lines()->selectedDraw = "twohours";
    }
    void Reset() {
        // Popups are hidden before the snapshots are cleared, because OnEnable fires only when an
        // inactive object becomes active. One left open by the previous case would record nothing.
        for (auto* p : {popups->resultsPopup.get(), popups->resultsNoWinPopup.get()}) p->SetActive(false);
        atResults->seen.reset();
        atNoWin->seen.reset();
        // 77 is no expected result, so finding it in a snapshot means the popup opened before the
        // totals were stored.
        Engine::PlayerPrefs::SetInt("winningsM", 77);
        Engine::PlayerPrefs::SetInt("winningsT", 77);
        // Both flags start true so that the checks for false prove the scoring cleared them.
        scratch->winner = true;
        lines()->loadLines = true;
    }
};

}  // namespace

TEST_F(ResultsScoring, TheTotalsAreStoredBeforeThePopupTheStateChooses) {
    struct Case {
        const char* what;
        Entry draw;
        bool results;
        int m, t, winners;
    };
    // The results popup needs winnings or a jackpot flag: the 0 + 0 line with a jackpot shared by
    // 4 opens it with both totals at 0. With 5 + 2 and no winners counted, the player takes the
    // full 1000 and the popup is given 1 winner.
    const Case cases[] = {
        {"cash and tokens", Drawn({Holding(5, 0), Holding(3, 2)}), true, 50, 500000, 0},
        {"tokens only", Drawn({Holding(1, 1)}), true, 0, 250, 0},
        {"nothing", Drawn({Holding(1, 0), Holding(0, 0)}), false, 0, 0, 0},
        {"no lines", Drawn({}), false, 0, 0, 0},
        {"a jackpot share with no winning line", Drawn({Holding(0, 0)}, 1, 4), true, 0, 0, 4},
        {"the jackpot with no winners counted", Drawn({Holding(5, 2)}, 1, 0), true, 1000, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        lines()->showResults(c.draw);
        WinningsAtOpen* opened = c.results ? atResults : atNoWin;
        EXPECT_TRUE(Shown(c.results ? popups->resultsPopup : popups->resultsNoWinPopup));
        EXPECT_FALSE(Shown(c.results ? popups->resultsNoWinPopup : popups->resultsPopup));
        // An assertion rather than an expectation, since the next line dereferences the optional.
        ASSERT_TRUE(opened->seen.has_value());
        EXPECT_EQ(*opened->seen, std::make_pair(c.m, c.t));
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("winningsM", -1), c.m);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("winningsT", -1), c.t);
        if (c.results) {
            EXPECT_EQ(popups->_jackpotWinners, c.winners);
        }
        EXPECT_FALSE(scratch->winner);  // the claim that follows pays this draw
        EXPECT_FALSE(lines()->loadLines);
        EXPECT_FLOAT_EQ(lines()->jackpotAmount, 1000);
    }
}

TEST_F(ResultsScoring, ADrawTheRulesNoLongerListHasNoJackpot) {
    Reset();
    Engine::LogCapture log;
    // The 5 + 2 line has a share of a jackpot of 0 and adds nothing, so 5 + 0 alone makes the
    // stored 50 and the biggest win.
    Entry gone = Drawn({Holding(5, 2), Holding(5, 0)}, 1, 1);
    gone.id = "gone";
    lines()->selectedDraw = "gone";
    lines()->showResults(gone);
    EXPECT_FLOAT_EQ(lines()->jackpotAmount, 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("winningsM", -1), 50);
    EXPECT_TRUE(log.Contains("gone is not in the rules"));
    EXPECT_TRUE(Shown(popups->resultsPopup));
    EXPECT_EQ(popups->results_biggestWin->text, "50");
}

TEST_F(ResultsScoring, TheDrawShowsContinueScoresTheSelectedDraw) {
    OpenDraw("twohours", {Drawn({Holding(4, 1)})});
    // Reset comes after the draw is opened, so the 77s are in place when the results are scored
    // and the 10 from the 4 + 1 line can only come from that scoring.
    Reset();
    lines()->goToResultsAfterDrawAnimation();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("winningsM", -1), 10);
    EXPECT_TRUE(Shown(popups->resultsPopup));
    EXPECT_EQ(Transitions().back(), "VozovEdad_Results_Popup");
}
