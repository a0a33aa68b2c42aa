/*
 * Draws occurrences that have come due and turns each entry's lines into cash and tokens. The two
 * DrawDue functions collect the due (draw, time) pairs and pass them through scoreAll to
 * ScoreOccurrence, which finds or draws the result, matches the lines, stores the occurrence and
 * then marks the entries scored. The `scored` column ties the steps together: the queries pick
 * entries where it is 0, so a scored entry is not paid again.
 */
#include "server/detail/Scoring.h"

#include "server/Draws.h"

#include "wire/draws/PrizeTable.h"

#include <utility>

namespace Server::detail {

// An empty result means the occurrence has not been drawn; ScoreOccurrence relies on this to
// choose between insert and update.
std::optional<Occurrence> FindOccurrence(Ctx& c, const std::string& drawId, int64_t atMs) {
    auto q = c.db.Prepare(
        "SELECT n1, n2, n3, n4, n5, b1, b2, jackpot, jackpot_winners FROM occurrences WHERE draw_id = ? AND "
        "at_ms = ?");
    q->Bind(1, drawId).Bind(2, atMs);
    if (!q->Step()) return std::nullopt;
    Occurrence o;
    for (int i = 0; i < 5; ++i) o.numbers[i] = static_cast<int>(q->Int(i));
    o.bonus1 = q->Text(5);
    o.bonus2 = q->Text(6);
    o.jackpot = q->Int(7);
    o.jackpotWinners = q->Int(8);
    return o;
}

std::vector<LinesManagerRecords::LineResponse> LinesOf(Ctx& c, int64_t playerId, const std::string& drawId,
                                                       int64_t atMs) {
    std::vector<LinesManagerRecords::LineResponse> out;
    auto q = c.db.Prepare(
        "SELECT n1, n2, n3, n4, n5, b1, b2 FROM lines WHERE player_id = ? AND draw_id = ? AND at_ms = ? ORDER BY seq");
    q->Bind(1, playerId).Bind(2, drawId).Bind(3, atMs);
    while (q->Step()) {
        LinesManagerRecords::LineResponse l;
        l.numbers.reserve(5);
        for (int i = 0; i < 5; ++i) l.numbers.push_back(static_cast<int>(q->Int(i)));
        l.bonus = {q->Text(5), q->Text(6)};
        out.push_back(std::move(l));
    }
    return out;
}

namespace {
// The draw's next scripted result while its list lasts (one per occurrence already drawn), then a
// random one.
DrawnResult NextResult(Ctx& c, const std::string& drawId) {
    auto it = c.cfg.scriptedDraws.find(drawId);
    if (it != c.cfg.scriptedDraws.end()) {
        auto q = c.db.Prepare("SELECT COUNT(*) FROM occurrences WHERE draw_id = ?");
        q->Bind(1, drawId);
        // The count of stored occurrences is the index into the script. With three scripted
        // results and two rows stored, index 2 is used; with three rows stored the draw turns
        // random. The occurrence being drawn must therefore not be stored yet.
        const int64_t drawn = q->Step() ? q->Int(0) : 0;
        if (drawn < static_cast<int64_t>(it->second.size())) {
            const auto& r = it->second[static_cast<size_t>(drawn)];
            DrawnResult out;
            for (size_t i = 0; i < out.numbers.size(); ++i) out.numbers[i] = r.numbers[i];
            out.symbols = {r.bonus[0], r.bonus[1]};
            return out;
        }
    }
    return DrawNumbers(c.random);
}
}  // namespace

std::string AppendLine(const std::string& lines, const LinesManagerRecords::LineResponse& line) {
    // A text of two characters or fewer is the empty array, so a new one is opened. Otherwise the
    // closing bracket gives way to a comma: "[a]" becomes "[a," and ends as "[a,b]".
    std::string out = lines.size() > 2 ? lines.substr(0, lines.size() - 1) + ',' : std::string("[");
    out += Engine::Json::ToJson(line);
    out += ']';
    return out;
}

void ScoreOccurrence(Ctx& c, const std::string& drawId, int64_t atMs) {
    c.RequireWrite();
    // Running result of one entry. The jackpot is only flagged here, because its share is unknown
    // until the winners of all entries are counted.
    struct Scored {
        int64_t playerId;
        std::string currency;
        int64_t cash = 0;
        int64_t tokens = 0;
        bool jackpotLine = false;
    };
    std::vector<Scored> entries;
    {
        // Entries are read into memory first, so this query is finished before the updates below
        // change the `scored` column it filters on.
        auto q = c.db.Prepare("SELECT e.player_id, p.currency FROM entries e JOIN players p ON p.id = e.player_id "
                              "WHERE e.draw_id = ? AND e.at_ms = ? AND e.scored = 0 AND e.lines > 0");
        q->Bind(1, drawId).Bind(2, atMs);
        while (q->Step()) {
            entries.push_back({q->Int(0), q->Text(1)});
            c.Touch(entries.back().playerId);
        }
    }
    auto existing = FindOccurrence(c, drawId, atMs);
    // More winners of a drawn occurrence change the share every entry of it shows.
    if (existing) c.TouchAll();
    Occurrence occ;
    // A drawn occurrence keeps its stored numbers and jackpot, so entries scored later meet the
    // same result even if the configured jackpot has changed since.
    if (existing) {
        occ = *existing;
    } else {
        DrawnResult drawn = NextResult(c, drawId);
        occ.numbers = drawn.numbers;
        occ.bonus1 = drawn.symbols[0];
        occ.bonus2 = drawn.symbols[1];
        const DrawData* rule = c.cfg.FindDraw(drawId);
        // A draw missing from the configuration is still drawn, with a jackpot of 0.
        occ.jackpot = rule ? rule->jackpot : 0;
    }
    const std::vector<int> drawnNumbers(occ.numbers.begin(), occ.numbers.end());
    const std::vector<std::string> drawnSymbols{occ.bonus1, occ.bonus2};
    const auto& amounts = c.cfg.rules.prizeAmounts;
    int64_t newJackpotWinners = 0;
    for (auto& e : entries) {
        for (const auto& line : LinesOf(c, e.playerId, drawId, atMs)) {
            auto m = PrizeTable::MatchLine(line.numbers, line.bonus, drawnNumbers, drawnSymbols);
            // A jackpot line skips the prize table and pays through the share below. The entry's
            // other lines still add their own prizes.
            if (PrizeTable::IsJackpot(m.numbers, m.symbols)) {
                e.jackpotLine = true;
                continue;
            }
            auto prize = PrizeTable::PrizeFor(m, amounts, false, 0, 0);
            e.cash += prize.cash;
            e.tokens += prize.tokens;
        }
        // Winners are counted by entry, not by line: two jackpot lines in one entry make one
        // winner and earn one share.
        if (e.jackpotLine) ++newJackpotWinners;
    }
    occ.jackpotWinners += newJackpotWinners;
    // Integer division rounds down: a jackpot of 1000 with 3 winners gives 333 each. The test
    // avoids dividing by zero when nobody has won.
    const int64_t share = occ.jackpotWinners > 0 ? occ.jackpot / occ.jackpotWinners : 0;
    if (existing) {
        auto q = c.db.Prepare("UPDATE occurrences SET jackpot_winners = ? WHERE draw_id = ? AND at_ms = ?");
        q->Bind(1, occ.jackpotWinners).Bind(2, drawId).Bind(3, atMs).Run();
    } else {
        auto q = c.db.Prepare(
            "INSERT INTO occurrences(draw_id, at_ms, n1, n2, n3, n4, n5, b1, b2, jackpot, jackpot_winners, drawn_ms) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q->Bind(1, drawId).Bind(2, atMs);
        // The five numbers fill parameters 3 to 7, which is why the next bind starts at 8.
        for (int i = 0; i < 5; ++i) q->Bind(3 + i, occ.numbers[i]);
        q->Bind(8, occ.bonus1).Bind(9, occ.bonus2).Bind(10, occ.jackpot).Bind(11, occ.jackpotWinners).Bind(12, c.now);
        q->Run();
    }
    // A second pass is needed because the share depends on the whole first pass. Entries that won
    // nothing are updated too; otherwise they would stay pending and come up again.
    for (auto& e : entries) {
        if (e.jackpotLine) e.cash += share;
        {
            auto q = c.db.Prepare(
                "UPDATE entries SET scored = 1, cash = ?, tokens = ?, jackpot = ? WHERE player_id = ? AND draw_id = ? "
                "AND at_ms = ?");
            q->Bind(1, e.cash).Bind(2, e.tokens).Bind(3, e.jackpotLine ? 1 : 0).Bind(4, e.playerId).Bind(5, drawId);
            q->Bind(6, atMs).Run();
        }
        // An entry that won only tokens gets no row here. The date stored is the time of the
        // occurrence, not of the scoring.
        if (e.cash > 0) {
            auto q =
                c.db.Prepare("INSERT INTO winners(player_id, draw, amount, currency, date_ms) VALUES(?, ?, ?, ?, ?)");
            q->Bind(1, e.playerId).Bind(2, drawId).Bind(3, e.cash).Bind(4, CashCurrency(c.cfg, e.currency));
            q->Bind(5, atMs).Run();
        }
    }
}

namespace {
void scoreAll(Ctx& c, std::vector<std::pair<std::string, int64_t>> due) {
    // Returning before the write check lets a caller without a write transaction pass when nothing
    // is due.
    if (due.empty()) return;
    c.RequireWrite();
    for (const auto& [draw, at] : due) ScoreOccurrence(c, draw, at);
}
}  // namespace

void DrawDueForPlayer(Ctx& c, int64_t playerId) {
    std::vector<std::pair<std::string, int64_t>> due;
    {
        // INDEXED BY makes SQLite reject the statement if that index cannot be used, instead of
        // quietly choosing another plan. An occurrence at exactly the current time counts as due.
        auto q = c.db.Prepare(
            "SELECT draw_id, at_ms FROM entries INDEXED BY entries_pending WHERE player_id = ? AND claimed = 0 AND "
            "lines > 0 AND scored = 0 AND at_ms <= ?");
        q->Bind(1, playerId).Bind(2, c.now);
        while (q->Step()) due.emplace_back(q->Text(0), q->Int(1));
    }
    // Scoring covers the whole occurrence, so other players' pending entries in it are settled as
    // well.
    scoreAll(c, std::move(due));
}

void DrawAllDue(Ctx& c) {
    std::vector<std::pair<std::string, int64_t>> due;
    {
        // DISTINCT gives one pair however many entries share an occurrence. Going oldest first
        // hands a draw's scripted results out in time order.
        auto q = c.db.Prepare(
            "SELECT DISTINCT draw_id, at_ms FROM entries WHERE scored = 0 AND lines > 0 AND at_ms <= ? ORDER BY at_ms");
        q->Bind(1, c.now);
        while (q->Step()) due.emplace_back(q->Text(0), q->Int(1));
    }
    scoreAll(c, std::move(due));
}

}  // namespace Server::detail
