// A draw occurrence drawn once with a fixed seed, its lines scored by the prize table, paid once.
#include "tests/server/ServerTestSupport.h"

#include "server/Draws.h"

#include "wire/draws/BonusType.h"
#include "wire/draws/CashOutRecords.h"
#include "wire/draws/DrawResultsRecords.h"
#include "wire/draws/LinesRecords.h"
#include "wire/draws/PrizeTable.h"
#include "wire/draws/WinnersRecords.h"

#include "engine/Debug.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace ServerTest;

namespace {

// Checks a draw from picking its numbers to paying its prizes. The first tests call the prize
// table, the number generator and the schedule directly. The fixture tests play whole rounds on a
// backend with a known seed: a second generator with that seed tells the result in advance, so
// lines can be built to hit chosen tiers. A round has a fixed order: set up the player, enter
// lines, move the clock past the run, read the state, claim. The last test feeds in configured
// results and compares the stored rows with expected text.
TEST(PrizeTable, EntryForMatches) {
    struct Case {
        int numbers, symbols, entry;
    };
    // All 18 pairs of 0-5 numbers and 0-2 symbols are listed. Entry 0 means no prize from the
    // table: 1+0, 0+1 and 0+0 win nothing, while 5+2 is the jackpot, which IsJackpot reports. The
    // first element names Case so that the list's type can be deduced.
    for (auto c : {Case{5, 1, 1},
                   {5, 0, 2},
                   {4, 2, 3},
                   {4, 1, 4},
                   {3, 2, 5},
                   {4, 0, 6},
                   {2, 2, 7},
                   {3, 1, 8},
                   {3, 0, 9},
                   {1, 2, 10},
                   {0, 2, 11},
                   {2, 1, 12},
                   {2, 0, 13},
                   {1, 1, 14},
                   {1, 0, 0},
                   {0, 1, 0},
                   {0, 0, 0},
                   {5, 2, 0}})
        EXPECT_EQ(PrizeTable::EntryFor(c.numbers, c.symbols), c.entry) << c.numbers << "+" << c.symbols;
    EXPECT_TRUE(PrizeTable::IsJackpot(5, 2));
}

TEST(Draws, NumbersAndSymbolsAreDistinctAndInRange) {
    // The fixed seed makes the 2000 draws repeatable, so the check that all 48 numbers come up
    // cannot fail by chance on some runs.
    auto random = Server::SeededRandom(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        auto d = Server::DrawNumbers(*random);
        // The set drops duplicates, so a size of 5 means five different numbers, and its ends are
        // the lowest and highest.
        std::set<int> n(d.numbers.begin(), d.numbers.end());
        EXPECT_EQ(n.size(), 5u);
        EXPECT_GE(*n.begin(), 1);
        EXPECT_LE(*n.rbegin(), 48);
        seen.insert(n.begin(), n.end());
        EXPECT_NE(d.symbols[0], d.symbols[1]);
        EXPECT_TRUE(BonusTypes::TryParse(d.symbols[0]) && BonusTypes::TryParse(d.symbols[1]));
    }
    EXPECT_EQ(seen.size(), 48u);  // every number comes up
}

TEST(Draws, NextOccurrenceIsTheFirstRunAfterNow) {
    // The hours are not in ascending order, so the earliest later run has to be searched for, not
    // taken from the list's order.
    DrawData d{"sixhours", {21, 3, 9, 15}, 0};
    const int64_t day = 1709251200000;  // 2024-03-01 00:00 UTC
    struct Case {
        int64_t now, next;
    };
    // One millisecond before 03:00 still gives 03:00, while 03:00 itself gives 09:00. At 22:00 the
    // last run, 21:00, is over, so the answer is hour 27, 03:00 on the next day.
    for (auto c : {Case{day, day + 3 * kHourMs},
                   {day + 3 * kHourMs - 1, day + 3 * kHourMs},
                   {day + 3 * kHourMs, day + 9 * kHourMs},  // the run's own hour has passed
                   {day + 22 * kHourMs, day + 27 * kHourMs}})
        EXPECT_EQ(Server::NextOccurrence(d, c.now), c.next) << c.now;
}

class DrawScoring : public ::testing::Test {
protected:
    TestBackend tb{42};
    Server::Backend& b = *tb.backend;

    // A failure is recorded but does not stop the test, and the body is returned either way. Calls
    // that should be refused go to b.Invoke directly, since this would count the refusal as a
    // failure.
    std::string Ok(const std::string& fn, const std::string& payload) {
        auto r = b.Invoke(fn, payload, "multidraw");
        EXPECT_FALSE(r.functionError) << fn << " " << payload << ": " << r.body;
        return r.body;
    }
    void AddLine(const std::string& uid, std::vector<int> n, std::vector<std::string> s,
                 const std::string& draw = "twohours") {
        std::string nums;
        for (int x : n) {
            if (!nums.empty()) nums += ',';
            nums += std::to_string(x);
        }
        Ok("Trevolo-addLine", R"({"FBid":")" + uid + R"(","numbers":[)" + nums + R"(],"bonus":[")" + s[0] + R"(",")" +
                                  s[1] + R"("],"id":")" + draw + R"("})");
    }
    LinesManagerRecords::DrawResponse TwoHours(const std::string& uid) {
        LinesManagerRecords::GetStateResponse s;
        EXPECT_TRUE(Engine::Json::FromJson(Ok("Trevolo-getState", R"({"FBid":")" + uid + R"("})"), s));
        // The two-hour draw is taken to be the first in the answer; at() throws on an empty list
        // instead of reading past its end.
        return s.draws.at(0);
    }
};

TEST_F(DrawScoring, AFixedSeedDrawIsScoredToTheRightTiersAndPaidOnce) {
    // The backend's first use of its random source is this draw, so the same seed predicts it.
    auto predicted = Server::DrawNumbers(*Server::SeededRandom(42));
    std::vector<int> drawn(predicted.numbers.begin(), predicted.numbers.end());
    // Collects the five lowest numbers not drawn: a draw of 2, 4, 6, 8, 10 gives 1, 3, 5, 7, 9.
    // Lines built from these miss on purpose-known numbers.
    std::vector<int> other;
    for (int n = 1; n <= 48 && other.size() < 5; ++n)
        if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) other.push_back(n);
    const std::string s1 = predicted.symbols[0], s2 = predicted.symbols[1];
    std::vector<std::string> miss;
    for (auto name : BonusTypes::Names)
        if (name != s1 && name != s2) miss.emplace_back(name);
    auto [a, b1, c, d, e] = std::tuple{drawn[0], drawn[1], drawn[2], drawn[3], drawn[4]};
    auto [x1, x2, x3, x4, x5] = std::tuple{other[0], other[1], other[2], other[3], other[4]};

    for (const char* uid : {"a", "b", "c", "d", "e"})
        Ok("Trevolo-doInitChecks", std::string(R"({"FBid":")") + uid + R"("})");
    // An entry starts with five slots and player a enters six lines, so the extra slots must come
    // first. They cost no tokens here: the balance checked below still counts from the full
    // 100,000.
    Ok("Trevolo-addMoreLines", R"({"FBid":"a","fromTokens":false,"id":"twohours"})");
    AddLine("a", {a, b1, c, d, e}, {s1, miss[0]});          // 5 + 1: entry 1, cash 100
    AddLine("a", {a, b1, c, d, x1}, {s2, s1});              // 4 + 2: entry 3, cash 5
    AddLine("a", {x1, b1, x2, c, e}, {s1, s2});             // 3 + 2: entry 5, 500,000 tokens
    AddLine("a", {a, b1, c, d, x2}, {miss[0], miss[1]});    // 4 + 0: entry 6, 250,000 tokens
    AddLine("a", {x1, x2, x3, x4, x5}, {s2, s1});           // 0 + 2: entry 11, 5,000 tokens
    AddLine("a", {x1, x2, x3, x4, a}, {miss[0], miss[1]});  // 1 + 0: nothing
    // Numbers and symbols are in the reverse of c's order, yet both lines must count as full
    // matches.
    AddLine("b", {e, d, c, b1, a}, {s2, s1});               // 5 + 2: the jackpot, shared by b and c
    AddLine("c", {a, b1, c, d, e}, {s1, s2});
    AddLine("d", {x1, x2, x3, x4, x5}, {miss[0], miss[1]});  // wins nothing
    AddLine("e", {x1, x2, x3, x4, x5}, {s1, s2});            // tokens only: not a winner of the gallery

    tb.Advance(2 * kHourMs);  // past 12:00
    auto ra = TwoHours("a");
    EXPECT_EQ((std::vector<int>{ra.number1, ra.number2, ra.number3, ra.number4, ra.number5}), drawn);
    EXPECT_EQ(ra.bonus1, s1);
    EXPECT_EQ(ra.bonus2, s2);
    EXPECT_EQ(ra.m, 100 + 5);
    EXPECT_EQ(ra.t, 500000 + 250000 + 5000);
    EXPECT_EQ(ra.jackpot, 0);
    // A player who did not win the jackpot still sees how many did. The pot of 1000 is split
    // between b and c, 500 each.
    EXPECT_EQ(ra.jackpotWinners, 2);
    auto rb = TwoHours("b");
    EXPECT_EQ(rb.jackpot, 1);
    EXPECT_EQ(rb.m, 1000 / 2);
    // Drawn once: another read shows the same result, and the store holds one occurrence.
    EXPECT_EQ(TwoHours("a").number1, ra.number1);
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM occurrences"), 1);

    // The cash-out pays the server's figures (the stated amount is only logged) and settles the
    // result's tokens with it.
    Engine::LogCapture log;
    CashOutFormRecords::CashoutResponse paid;
    ASSERT_TRUE(Engine::Json::FromJson(
        Ok("Trevolo-claimCashout",
           R"({"FBid":"a","amount":999,"email":"a@example.com","name":"Ann A","id":"twohours"})"),
        paid));
    // The 100,000 starting tokens plus the 755,000 won. The 105 in cash stays out of the balance
    // and is recorded in cash_claims instead.
    EXPECT_EQ(paid.tokens, 100000 + 755000);
    // The player is named by a short hash of the id ("a"), never by the id.
    EXPECT_TRUE(log.Contains("player #ca978112ca1b stated 999, the server's figure is 105"));
    EXPECT_EQ(tb.Scalar("SELECT amount FROM cash_claims WHERE kind = 'draw'"), 105);
    auto again = b.Invoke("Trevolo-claimCashout", R"({"FBid":"a","email":"a@example.com","id":"twohours"})", "");
    EXPECT_TRUE(again.functionError);
    // The refused repeat must leave the balance where the first claim put it.
    EXPECT_EQ(tb.Scalar("SELECT tokens FROM players WHERE uid = 'a'"), 855000);
    // A token claim of a cash result is refused: the cash must go through the claim form.
    EXPECT_TRUE(b.Invoke("Trevolo-claimTokens", R"({"FBid":"b","id":"twohours"})", "").functionError);

    WinnersGalleryControllerRecords::GetWinnersResponse w;
    ASSERT_TRUE(Engine::Json::FromJson(Ok("Trevolo-GetWinners", "{}"), w));
    // Claiming makes no difference: a has been paid, while b and c have not claimed their shares.
    EXPECT_EQ(w.totalWinners, 3);  // a, b and c: cash winners only
    EXPECT_EQ(TwoHours("d").t + TwoHours("d").m, 0);
    EXPECT_EQ(TwoHours("e").t, 5000);
    DrawResultsRecords::GetHistoryResponse h;
    ASSERT_TRUE(Engine::Json::FromJson(Ok("Trevolo-getDrawHistory", R"({"FBid":"a"})"), h));
    ASSERT_EQ(h.states.size(), 1u);
    EXPECT_EQ(h.states[0].lines.size(), 6u);
    EXPECT_EQ(h.states[0].winnings.m, 105);
}

TEST_F(DrawScoring, AMultipliedTokenClaimPaysTheChosenMultiplierOnce) {
    auto predicted = Server::DrawNumbers(*Server::SeededRandom(42));
    Ok("Trevolo-doInitChecks", R"({"FBid":"t"})");
    std::vector<int> line{predicted.numbers[0], predicted.numbers[1], predicted.numbers[2]};
    // Fills the line with the two lowest undrawn numbers, so that it matches exactly three and
    // cannot slip into a higher tier.
    for (int n = 1; line.size() < 5; ++n)
        if (std::find(predicted.numbers.begin(), predicted.numbers.end(), n) == predicted.numbers.end())
            line.push_back(n);
    AddLine("t", line, {predicted.symbols[1], predicted.symbols[0]});  // 3 + 2: 500,000 tokens
    tb.Advance(2 * kHourMs);
    EXPECT_EQ(TwoHours("t").t, 500000);
    CashOutFormRecords::CashoutResponse r;
    ASSERT_TRUE(Engine::Json::FromJson(
        Ok("Trevolo-claimTokens", R"({"FBid":"t","amount":500000,"id":"twohours","multiply":true})"), r));
    // The multiplier is not predicted, only required to be one of the configured values; the sums
    // then use the one returned. A multiplier of 3 would give 100,000 + 1,500,000 = 1,600,000, as
    // the starting tokens are not multiplied.
    const auto& m = tb.backend->Config().rules.multipliers;
    EXPECT_NE(std::find(m.begin(), m.end(), r.multiplier), m.end());
    EXPECT_EQ(r.tokens, 100000 + 500000 * r.multiplier);
    EXPECT_TRUE(b.Invoke("Trevolo-claimTokens", R"({"FBid":"t","amount":500000,"id":"twohours","multiply":true})", "")
                    .functionError);
    EXPECT_EQ(tb.Scalar("SELECT tokens FROM players WHERE uid = 't'"), 100000 + 500000 * r.multiplier);
    // The whole ledger can be summed because this test has one player. A second payout would show
    // here as an extra row, even if the balance looked right.
    EXPECT_EQ(tb.Scalar("SELECT SUM(delta) FROM ledger"), 500000 * r.multiplier);
}

}  // namespace

namespace {

// An occurrence's drawn result as "n1 n2 n3 n4 n5 b1 b2"; "" when it was not drawn.
std::string Drawn(const TestBackend& tb, const std::string& draw, int64_t atMs) {
    std::string out;
    for (const char* col : {"n1", "n2", "n3", "n4", "n5"}) {
        std::string sql = std::string("SELECT ") + col + " FROM occurrences WHERE draw_id = '" + draw +
                          "' AND at_ms = " + std::to_string(atMs);
        // The row is counted first, so an occurrence not yet drawn gives "" instead of numbers
        // read from a row that is not there.
        if (tb.Scalar("SELECT COUNT(*) FROM occurrences WHERE draw_id = '" + draw +
                      "' AND at_ms = " + std::to_string(atMs)) == 0)
            return "";
        out += std::to_string(tb.Scalar(sql)) + " ";
    }
    for (const char* col : {"b1", "b2"}) {
        int64_t found = 0;
        // Scalar gives numbers, not text, so the symbol is found by asking for each known name
        // whether the column equals it.
        for (int i = 0; i < BonusTypes::Count; ++i)
            if (tb.Scalar(std::string("SELECT COUNT(*) FROM occurrences WHERE draw_id = '") + draw + "' AND at_ms = " +
                          std::to_string(atMs) + " AND " + col + " = '" + std::string(BonusTypes::Names[i]) + "'")) {
                out += std::string(BonusTypes::Names[i]) + (col[1] == '1' ? " " : "");
                ++found;
            }
        // A stored value that is no known symbol leaves a "?" in the text, so it cannot pass for
        // an expected result.
        if (!found) out += "?";
    }
    return out;
}

// Uses the same layout as Drawn, so that a predicted result and a stored one compare as plain
// strings.
std::string Text(const Server::DrawnResult& r) {
    std::string out;
    for (int n : r.numbers) out += std::to_string(n) + " ";
    return out + r.symbols[0] + " " + r.symbols[1];
}

}  // namespace

// Scripted results are taken in order by the draw's next drawn occurrences, then the random
// source; another draw keeps drawing at random.
TEST(ScriptedDraws, AreTakenInOrderThenRandomOthersUnaffected) {
    TestBackend tb{42, R"({"scriptedDraws": {"twohours": [
        {"numbers": [1, 2, 3, 4, 5], "bonus": ["Tree", "Car"]},
        {"numbers": [48, 47, 46, 45, 44], "bonus": ["Plane", "Paw"]}]}})"};
    auto& b = *tb.backend;
    auto ok = [&](const std::string& fn, const std::string& payload) {
        auto r = b.Invoke(fn, payload, "multidraw");
        EXPECT_FALSE(r.functionError) << fn << ": " << r.body;
    };
    auto line = [&](const std::string& draw) {
        ok("Trevolo-addLine",
           R"({"FBid":"a","numbers":[10,11,12,13,14],"bonus":["Bear","Crown"],"id":")" + draw + R"("})");
    };
    // Both come from one generator, in order. They are expected at 15:00 and 16:00, after two
    // scripted draws, so taking a scripted result must not use up random values.
    auto random = Server::SeededRandom(42);
    const std::string firstRandom = Text(Server::DrawNumbers(*random));
    const std::string secondRandom = Text(Server::DrawNumbers(*random));
    const int64_t day = kStartMs - 10 * kHourMs - 30 * 60000;  // 2024-03-01 00:00 UTC
    auto state = [&] { ok("Trevolo-getState", R"({"FBid":"a"})"); };

    ok("Trevolo-doInitChecks", R"({"FBid":"a"})");
    line("twohours");         // 12:00
    line("sixhours");         // 15:00
    tb.Advance(2 * kHourMs);  // 12:30
    state();
    EXPECT_EQ(Drawn(tb, "twohours", day + 12 * kHourMs), "1 2 3 4 5 Tree Car");
    // The line of 10-14 with Bear and Crown matches nothing in either scripted result, so this
    // claims a result without winnings, and it must still be accepted.
    ok("Trevolo-claimTokens", R"({"FBid":"a","id":"twohours"})");
    line("twohours");         // 14:00
    tb.Advance(2 * kHourMs);  // 14:30
    state();
    EXPECT_EQ(Drawn(tb, "twohours", day + 14 * kHourMs), "48 47 46 45 44 Plane Paw");
    EXPECT_EQ(Drawn(tb, "sixhours", day + 15 * kHourMs), "");
    ok("Trevolo-claimTokens", R"({"FBid":"a","id":"twohours"})");
    line("twohours");     // 16:00
    // One hour, not two: this passes 15:00 but not 16:00, so the six-hour draw takes the first
    // random result and the two-hour draw is left with the second.
    tb.Advance(kHourMs);  // 15:30
    state();
    EXPECT_EQ(Drawn(tb, "sixhours", day + 15 * kHourMs), firstRandom);
    tb.Advance(kHourMs);  // 16:30: the list is used up
    state();
    EXPECT_EQ(Drawn(tb, "twohours", day + 16 * kHourMs), secondRandom);
}
