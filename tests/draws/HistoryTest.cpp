/*
 * Checks the history page mostly by handing it ready-made replies, and its date and prize rules by
 * calling the static functions of DrawResults directly. Small builders put together a reply of two
 * parallel lists, draws and states, where equal indexes belong together. Reply passes it to the
 * page's own callback and runs a frame, after which the tests read the header, the paging buttons
 * and the rows. The page keeps its place in currentResult, which is -1 while there is no draw to
 * show. The last test goes through the scripted client instead, to see the request and an error
 * reply.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "draws/DrawResults.h"
#include "draws/DrawsAssets.h"
#include "draws/Line.h"

#include "engine/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::DateTime;
using History = DrawResults::GetHistoryResponse;

namespace {

// The defaults make a complete two-hour draw, and a nullopt id makes one without a draw name. The
// list n must hold at least five numbers, as it is indexed without a check.
DrawResults::DrawResponse PastDraw(int64_t dateMs, std::optional<std::string> id = "twohours",
                                   std::vector<int> n = {7, 14, 21, 28, 35}, std::string b1 = "Car",
                                   std::string b2 = "Star") {
    DrawResults::DrawResponse d;
    d.Date = dateMs;
    d.number1 = n[0], d.number2 = n[1], d.number3 = n[2], d.number4 = n[3], d.number5 = n[4];
    d.bonus1 = std::move(b1);
    d.bonus2 = std::move(b2);
    d.id = std::move(id);
    return d;
}

DrawResults::LineResponse LineOf(std::vector<int32_t> numbers, std::vector<std::string> bonus) {
    return {std::move(numbers), std::move(bonus), 0, 0};
}

// The page labels a draw with the day after its stored date, so a draw stored with this value
// reads 11/01/27.
const int64_t Jan10 = DateTime::FromParts(2027, 1, 10).ToUnixMs();

// A history of `count` draws a day apart; the last draw's state holds one jackpot line.
History HistoryOf(int count) {
    History h;
    for (int i = 0; i < count; ++i) {
        // The LL suffix makes the product 64-bit; in a 32-bit int it would overflow from i = 25
        // (25 * 86,400,000 = 2,160,000,000).
        h.draws.push_back(PastDraw(Jan10 + i * 86'400'000LL));
        DrawResults::StateResponse s;
        // The same numbers and symbols as PastDraw's defaults, hence 5 + 2. The earlier draws get
        // a state without lines, and a count of 0 leaves both lists empty.
        if (i == count - 1) s.lines.push_back(LineOf({7, 14, 21, 28, 35}, {"Car", "Star"}));
        h.states.push_back(s);
    }
    return h;
}

class HistoryPage : public LobbyTest::LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        // The page as the side menu shows it (its machine starts on the first frame it is shown).
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass switches everything on again, so the page ends up shown even if
            // starting the machine in the first frame hid part of it.
            for (auto* go = page()->gameObject(); go; go = go->parent()) go->SetActive(true);
            rt->Frame();
        }
    }
    DrawResults* page() const { return lobby.history; }
    // Calls the callback with no error and without any request, so the client's call counts stay
    // untouched.
    void Reply(const History& h) {
        page()->OnGetHistoryReturned(std::nullopt, h);
        rt->Frame();  // the old rows go at the end of the frame
    }
    // Skips rows that are marked destroyed but still hang under the content until the frame ends,
    // so a count taken after paging holds the new rows only.
    std::vector<Line*> Rows() const {
        std::vector<Line*> out;
        auto* content = page()->_scrollviewContent;
        for (int i = 0; i < content->childCount(); ++i)
            if (!content->GetChild(i)->IsDestroyed())
                out.push_back(content->GetChild(i)->FindChild("Line")->GetComponent<Line>());
        return out;
    }
    bool Shown(Engine::GameObject* go) const { return go->activeSelf(); }
};

}  // namespace

TEST_F(HistoryPage, OpensOnTheLastDrawAndPagesWithinTheReply) {
    // Before any reply paging does nothing.
    page()->showNext();
    page()->showPrevious();
    EXPECT_EQ(page()->currentResult, -1);

    struct Case {
        int draws;
        std::vector<std::pair<bool, bool>> buttons;  // (previous, next) on opening and after each previous
    };
    // With three draws the page opens on index 2, the newest, with only "previous". Two steps back
    // lead through 1 (both buttons) to 0 (only "next"), and the third finds nothing older and
    // stays on 0.
    for (const Case& c : {Case{0, {{false, false}}}, Case{1, {{false, false}}},
                          Case{3, {{true, false}, {true, true}, {false, true}, {false, true}}}}) {
        SCOPED_TRACE(c.draws);
        Reply(HistoryOf(c.draws));
        EXPECT_EQ(page()->currentResult, c.draws - 1);
        for (size_t step = 0; step < c.buttons.size(); ++step) {
            if (step > 0) {
                page()->showPrevious();
                rt->Frame();
            }
            EXPECT_EQ(Shown(page()->previousButton), c.buttons[step].first) << step;
            EXPECT_EQ(Shown(page()->nextButton), c.buttons[step].second) << step;
        }
        if (c.draws == 0) {
            EXPECT_EQ(page()->drawDate->text, "");
            // The no-lines marker comes a frame late, so one more frame is needed before it is
            // looked for.
            rt->Frame();
            EXPECT_TRUE(Shown(page()->noLines));
        }
    }
    // The first of three: the oldest date; next goes forward again, and stops at the last.
    EXPECT_EQ(page()->drawDate->text, "11/01/27");
    // Starts from index 0, where the last case ended: the first two calls reach 1 and 2, and the
    // third must not go past the end.
    page()->showNext();
    page()->showNext();
    page()->showNext();
    EXPECT_EQ(page()->currentResult, 2);

    // Lists of different lengths are read up to the shorter.
    History uneven = HistoryOf(3);
    // Three draws but two states leave two usable pairs, so the page opens on index 1 and offers
    // no "next", although draws[2] exists.
    uneven.states.pop_back();
    Reply(uneven);
    EXPECT_EQ(page()->currentResult, 1);
    EXPECT_FALSE(Shown(page()->nextButton));
}

TEST_F(HistoryPage, DatesLogosAndTheHeaderNumbers) {
    struct Case {
        DateTime stored;
        const char* label;
    };
    // The label is the day after the stored date, with the calendar carried along: over the year's
    // end, from 28 February to 1 March in 2027, and to 29 February in the leap year 2028.
    for (const Case& c : {Case{DateTime::FromParts(2026, 12, 31), "01/01/27"},
                          Case{DateTime::FromParts(2027, 2, 28, 23, 59), "01/03/27"},
                          Case{DateTime::FromParts(2028, 2, 28, 12), "29/02/28"}})
        EXPECT_EQ(DrawResults::DateLabel(c.stored.ToUnixMs()), c.label);

    History h;
    h.draws = {PastDraw(Jan10, std::nullopt), PastDraw(Jan10, "sixhours", {1, 2, 3, 40, 9})};
    h.states = {{}, {{LineOf({1, 2, 3, 4, 5}, {"Car", "Paw"})}, 0, {}}};
    Reply(h);
    // The logo is asked for with the stored date plus one day, the same shift as in the label.
    EXPECT_EQ(page()->drawLogo->sprite,
              DrawsAssets::instance->getDrawLogoWithCurrency("sixhours", "GBP", Jan10 + 86'400'000));
    std::vector<std::string> header;
    for (auto* t : {page()->results_number1, page()->results_number2, page()->results_number3, page()->results_number4,
                    page()->results_number5})
        header.push_back(t->text);
    EXPECT_EQ(header, (std::vector<std::string>{"01", "02", "03", "40", "09"}));
    ASSERT_EQ(Rows().size(), 1u);  // 3 numbers and 1 symbol
    EXPECT_TRUE(Rows()[0]->_prizeTokens->gameObject()->activeSelf());
    EXPECT_EQ(Rows()[0]->_prizeTokens->text, "50,000\nTOKENS!");

    page()->showPrevious();
    // A draw without an id has no logo of its own and falls back to oldDrawLogo.
    EXPECT_EQ(page()->drawLogo->sprite, page()->oldDrawLogo);
}

TEST(HistoryPrizes, TheFixedTableAndTheSort) {
    // PrizeFor takes the matched numbers, then the matched symbols. The types are 0 nothing, 1
    // tokens, 2 cash and 3 jackpot.
    EXPECT_EQ(DrawResults::PrizeFor(5, 2).type, 3);
    EXPECT_EQ(DrawResults::PrizeFor(1, 0).type, 0);
    EXPECT_EQ(DrawResults::PrizeFor(0, 1).type, 0);
    EXPECT_EQ(DrawResults::PrizeFor(0, 2).amount, 5000);

    const auto draw = PastDraw(Jan10, "twohours", {1, 2, 3, 4, 5}, "Car", "Zebra");
    DrawResults::StateResponse s;
    s.lines = {
        LineOf({1, 2, 3, 4, 40}, {}),                 // 4 + 0: 250000 tokens
        LineOf({1, 40, 41, 42, 43}, {"Dog"}),         // 1 + 0: nothing
        LineOf({1, 2, 3, 40, 41}, {"Car", "Zebra"}),  // 3 + 2: 500000 tokens (the unknown name matches as received)
        LineOf({1, 2, 3, 4, 5}, {"Car", "Zebra"}),    // 5 + 2: jackpot
        LineOf({1, 2, 3, 4, 5}, {}),                  // 5 + 0: 50 cash
        LineOf({1, 2, 3, 4, 41}, {"Car", "Zebra"}),   // 4 + 2: 5 cash
        LineOf({2, 1, 40, 41, 42}, {"Paw", "Car"}),   // 2 + 1: 2000 tokens
        LineOf({1, 2, 44, 45, 46}, {"Car"}),          // 2 + 1 again: keeps its place after the one above
    };
    std::vector<std::pair<int, int>> got;
    std::vector<int32_t> lastNumbers;
    for (const auto& w : DrawResults::WinningLines(draw, s)) {
        got.emplace_back(w._type, w._amount);
        lastNumbers = w._line.numbers;
    }
    // Seven of the eight lines pay. The type comes first and the amount second, both downwards:
    // the jackpot leads with amount 0, and 5 in cash stands before 500,000 tokens.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                       {3, 0}, {2, 50}, {2, 5}, {1, 500000}, {1, 250000}, {1, 2000}, {1, 2000}}));
    // Two lines tie at 2,000 tokens. The one that came later in the input must come out last,
    // which holds only if the sort keeps the order of equals.
    EXPECT_EQ(lastNumbers, (std::vector<int32_t>{1, 2, 44, 45, 46}));
}

TEST_F(HistoryPage, NoLinesShowsAFrameLaterAndAnErrorKeepsThePage) {
    Reply(HistoryOf(2));
    ASSERT_EQ(Rows().size(), 1u);
    // A draw without a winning line, paged to within a frame (as a tap or a reply lands).
    Engine::MainThreadQueue::Main().Post([this] { page()->showPrevious(); });
    // The posted call runs inside this frame, so the marker must still be hidden after it and may
    // show only after the next one.
    rt->Frame();
    EXPECT_FALSE(Shown(page()->noLines));
    rt->Frame();
    EXPECT_TRUE(Shown(page()->noLines));
    EXPECT_TRUE(Rows().empty());

    // Asked again through the backend: the loading popup, then an error reply.
    popups->hideLoading();
    // Reply never touched the client, so this is the first request for the history that the client
    // counts.
    page()->getHistoryResults();
    EXPECT_TRUE(popups->loadingPopup->activeSelf());
    ASSERT_EQ(Calls("Trevolo-getDrawHistory"), 1u);
    EXPECT_EQ(client->Of("Trevolo-getDrawHistory").back().payload, R"({"FBid":")" + FacebookManager::FBid() + R"("})");
    AnswerLast("Trevolo-getDrawHistory", LobbyTest::ErrorReply());
    rt->RunFrames(2);
    // An error reply shows the "empty" marker and closes the loading popup without raising the
    // error popup. The draw that was on show, index 0, keeps its place and its date.
    EXPECT_TRUE(Shown(page()->empty));
    EXPECT_FALSE(popups->loadingPopup->activeSelf());
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(page()->currentResult, 0);
    EXPECT_EQ(page()->drawDate->text, "11/01/27");
}
