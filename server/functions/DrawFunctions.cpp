// The draw game's functions: rules, state, lines, slots, claims, history and winners.
#include "server/Draws.h"
#include "server/detail/Functions.h"
#include "server/detail/Scoring.h"

#include "wire/draws/BonusType.h"
#include "wire/draws/CashOutRecords.h"
#include "wire/draws/DrawResultsRecords.h"
#include "wire/draws/LineRules.h"
#include "wire/draws/LinesRecords.h"
#include "wire/draws/PickNumbersRecords.h"
#include "wire/draws/WinnersRecords.h"

#include "engine/Debug.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Server::detail {

namespace {

using LinesManagerRecords::DrawResponse;

// Relies on Refuse not returning, because the pointer is dereferenced right after it. The
// functions below use Refuse as an exit in the same way.
const DrawData& RequireDraw(Ctx& c, const std::string& id) {
    const DrawData* d = c.cfg.FindDraw(id);
    if (!d) Refuse("unknown draw '" + id + "'");
    return *d;
}

// cash, tokens and jackpot count only once scored is true. RequireResult makes sure of that before
// a claim reads them.
struct PendingEntry {
    int64_t atMs = 0;
    int64_t slots = 0;
    int64_t cash = 0;
    int64_t tokens = 0;
    bool jackpot = false;
    bool scored = false;
};

// The drawn, unclaimed entry of the player in a draw (at most one: no line enters a draw before its
// last result is claimed).
std::optional<PendingEntry> FindPending(Ctx& c, int64_t playerId, const std::string& drawId) {
    // An entry with slots but no lines has lines = 0 and so does not block its draw. INDEXED BY
    // makes SQLite reject the statement if entries_pending cannot serve it, so a change to these
    // conditions has to keep fitting that index.
    auto q = c.db.Prepare("SELECT at_ms, slots, cash, tokens, jackpot, scored FROM entries INDEXED BY entries_pending "
                          "WHERE player_id = ? AND draw_id = ? AND "
                          "claimed = 0 AND lines > 0 AND at_ms <= ? ORDER BY at_ms LIMIT 1");
    q->Bind(1, playerId).Bind(2, drawId).Bind(3, c.now);
    if (!q->Step()) return std::nullopt;
    // Filled by position: the SELECT's column order must stay the field order of PendingEntry,
    // with the two flags turned from 0/1 into bool.
    return PendingEntry{q->Int(0), q->Int(1), q->Int(2), q->Int(3), q->Int(4) != 0, q->Int(5) != 0};
}

// The pending result, drawn and scored, or a refusal.
PendingEntry RequireResult(Ctx& c, int64_t playerId, const std::string& drawId) {
    // Scoring happens on demand here, so a claim does not depend on an earlier state request
    // having scored the entry.
    auto e = FindPending(c, playerId, drawId);
    if (!e) Refuse("no unclaimed result in draw '" + drawId + "'");
    if (!e->scored) {
        ScoreOccurrence(c, drawId, e->atMs);
        // The first read is a copy taken before scoring, so the row is read again to get the
        // scored amounts. If it is still unscored the claim is refused rather than paid from unset
        // figures.
        e = FindPending(c, playerId, drawId);
        if (!e || !e->scored) Refuse("the result of draw '" + drawId + "' is not ready");
    }
    return *e;
}

// The player's entry in one occurrence; the starting slots and no lines when there is none.
struct Entry {
    // Tells a missing row from a row that has slots but no lines yet. Both have lines == 0, but
    // addLine and addMoreLines must insert for the first and update for the second.
    bool exists = false;
    int64_t slots = 0;
    int64_t lines = 0;
    std::string linesText = kNoLines;
};
// The LEFT JOIN keeps entries made by addMoreLines, which have no entry_lines row until their
// first line. The coalesce then gives them an empty list, the same shape as an entry with lines.
Entry EntryAt(Ctx& c, int64_t playerId, const std::string& drawId, int64_t atMs) {
    auto q =
        c.db.Prepare("SELECT e.slots, e.lines, coalesce(l.lines_json, '[]') FROM entries e LEFT JOIN entry_lines l "
                     "USING(player_id, draw_id, at_ms) WHERE e.player_id = ? AND e.draw_id = ? AND e.at_ms = ?");
    q->Bind(1, playerId).Bind(2, drawId).Bind(3, atMs);
    // linesText keeps its kNoLines default here, so callers can append to it or send it without
    // asking whether the entry exists.
    if (!q->Step()) return {false, c.cfg.players.startingSlots, 0};
    return {true, q->Int(0), q->Int(1), q->Text(2)};
}

// The occurrence new lines and slots of the draw go to, with the player's entry in it; refused while a
// drawn result waits for its claim.
struct OpenEntry {
    Player player;
    // A reference into the configuration, not a copy, so an OpenEntry must not outlive the
    // configuration it was made from.
    const DrawData& draw;
    int64_t atMs;
    Entry entry;
};
// The common gate of addLine and addMoreLines: both get their player, draw, time and entry from
// here, so they apply the same refusals and write to the same occurrence. The draw is looked up
// first, so an unknown id is refused before the player is read.
OpenEntry OpenEntryFor(Ctx& c, const std::string& uid, const std::string& drawId) {
    const DrawData& d = RequireDraw(c, drawId);
    Player p = RequirePlayer(c, uid);
    c.RequireWrite();
    if (FindPending(c, p.id, d.id)) Refuse("draw '" + d.id + "' has been drawn: claim its result first");
    int64_t at = NextOccurrence(d, c.now);
    // The next run by the schedule may already have its numbers on record. A line accepted then
    // would be picked after the numbers exist, so the occurrence is closed.
    if (FindOccurrence(c, d.id, at)) Refuse("draw '" + d.id + "' has already been drawn");
    Entry entry = EntryAt(c, p.id, d.id, at);
    return {std::move(p), d, at, entry};
}

// The player's unclaimed entries (the open ones, the drawn ones waiting for their claim, and those
// with slots only), by draw and time: everything a state shows, in one read.
struct Unclaimed {
    std::string draw;
    int64_t atMs, slots, lines, cash, tokens;
    bool jackpot, scored;
    std::string linesText;
    // The same test as the WHERE of FindPending, and the two must agree: a result shown as drawn
    // has to be claimable. An entry whose time is exactly now counts as drawn; one with slots but
    // no lines does not, however old it is.
    bool Drawn(int64_t now) const { return lines > 0 && atMs <= now; }
};
// Two callers lean on the order by draw and time: EntryView takes the first drawn entry as the
// earliest, and getState spots repeated draws by comparing with the previous one only.
std::vector<Unclaimed> UnclaimedEntries(Ctx& c, int64_t playerId) {
    std::vector<Unclaimed> out;
    auto q = c.db.Prepare(
        "SELECT e.draw_id, e.at_ms, e.slots, e.lines, e.cash, e.tokens, e.jackpot, e.scored, "
        "coalesce(l.lines_json, '[]') FROM entries e INDEXED BY entries_pending LEFT JOIN entry_lines l "
        "USING(player_id, draw_id, at_ms) WHERE e.player_id = ? AND e.claimed = 0 ORDER BY e.draw_id, e.at_ms");
    q->Bind(1, playerId);
    while (q->Step())
        out.push_back({q->Text(0), q->Int(1), q->Int(2), q->Int(3), q->Int(4), q->Int(5), q->Int(6) != 0,
                       q->Int(7) != 0, q->Text(8)});
    return out;
}

// A draw of the state; its lines stay as reply text.
struct DrawView {
    DrawResponse draw;
    std::string lines = kNoLines;
};

// The draw's drawn entry waiting for its claim (the earliest), else its entry in the next run
// (`rule`: the draw's rules; none for a draw the rules no longer list).
DrawView EntryView(Ctx& c, const std::vector<Unclaimed>& entries, const std::string& drawId, const DrawData* rule) {
    // Walks the sorted entries once. The first drawn one of this draw fills the view and ends the
    // search; an entry for the next run is just remembered, because a drawn one must win whichever
    // comes first.
    DrawView view;
    DrawResponse& r = view.draw;
    r.id = drawId;
    // Zero stands for no next run. Each later use of it is behind a test of rule, so it is not
    // mistaken for a real time.
    const int64_t next = rule ? NextOccurrence(*rule, c.now) : 0;
    const Unclaimed* open = nullptr;
    for (const auto& e : entries) {
        if (e.draw != drawId) continue;
        if (e.Drawn(c.now)) {
            // maxLines carries the slots this entry has, not the limit from the rules.
            r.maxLines = static_cast<int>(e.slots);
            view.lines = e.linesText;
            r.m = static_cast<int>(e.cash);
            r.t = static_cast<int>(e.tokens);
            r.jackpot = e.jackpot ? 1 : 0;
            r.date = e.atMs;
            // Without a recorded occurrence the numbers and symbols keep their defaults, while the
            // lines, amounts and date are still sent.
            if (auto o = FindOccurrence(c, drawId, e.atMs)) {
                r.jackpotWinners = static_cast<int>(o->jackpotWinners);
                r.number1 = o->numbers[0];
                r.number2 = o->numbers[1];
                r.number3 = o->numbers[2];
                r.number4 = o->numbers[3];
                r.number5 = o->numbers[4];
                r.bonus1 = o->bonus1;
                r.bonus2 = o->bonus2;
            }
            return view;
        }
        // Entries with slots only from an earlier run match neither test. With now = 2000, next =
        // 3000 and such an entry at 1000, Drawn is false and 1000 is not 3000, so the view falls
        // back to the starting slots.
        if (rule && e.atMs == next) open = &e;
    }
    if (rule) {
        // With no entry for the next run the player sees the starting slots, the same figure
        // EntryAt gives addLine, so the number shown is the number enforced.
        r.maxLines = static_cast<int>(open ? open->slots : c.cfg.players.startingSlots);
        if (open) view.lines = open->linesText;
        r.date = next;
    }
    return view;
}

// The reply is the configured rules for whoever asks. UID and version are checked but do not
// change it, and no player has to exist.
std::string getGameRules(Ctx& c, const Value& req) {
    auto r = ReadRequest<GameRulesRecords::GameRulesRequest>(req, {});
    CheckText(r.UID, 128, "UID");
    CheckText(r.version, 64, "version");
    return Reply(c.cfg.rules);
}

// The player a state request asks for: the key its reply is reused under.
std::string getStateKey(const Value& req) {
    auto r = ReadRequest<LinesManagerRecords::GetStateRequest>(req, {"FBid"});
    CheckPlayerId(r.FBid);
    return std::move(r.FBid);
}

std::string getState(Ctx& c, const Value& req) {
    const std::string uid = getStateKey(req);
    ActFor(c, uid);
    Player p = RequirePlayer(c, uid);
    auto entries = UnclaimedEntries(c, p.id);
    // Scoring runs just when a drawn entry still lacks it, which spares the common request that
    // work. The entries are then read again, since the vector holds copies made before scoring.
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.Drawn(c.now) && !e.scored; })) {
        DrawDueForPlayer(c, p.id);
        entries = UnclaimedEntries(c, p.id);
    }
    std::vector<DrawView> views;
    // One view for each listed draw, in the order of the rules, even where the player has no
    // entry.
    for (const auto& d : c.cfg.rules.draws) views.push_back(EntryView(c, entries, d.id, &d));
    // A drawn result of a draw the rules no longer list still waits for its claim.
    std::string listed;
    // Entries come sorted by draw, so remembering the last id is enough to add a draw once:
    // entries of a, a, b give one view for a and one for b. EntryView gets no rule here and
    // returns at the first drawn entry, which this condition has shown to exist.
    for (const auto& e : entries)
        if (e.Drawn(c.now) && e.draw != listed && !c.cfg.FindDraw(e.draw)) {
            listed = e.draw;
            views.push_back(EntryView(c, entries, e.draw, nullptr));
        }
    // The state changes only with a write of the player or at the next run of a draw (an open entry
    // is then drawn).
    int64_t until = std::numeric_limits<int64_t>::max();
    // The earliest next run decides: with draws due at 5000 and 3000 the reply may be reused until
    // 3000. With no draws listed, the limit stays at the largest value.
    for (const auto& d : c.cfg.rules.draws) until = std::min(until, NextOccurrence(d, c.now));
    c.ReuseUntil(until, p.id);
    LinesManagerRecords::GetStateResponse out;
    out.tokens = static_cast<int>(p.tokens);
    std::string text;
    // A size estimate of about 80 characters a line. Too small a guess costs a reallocation, not a
    // wrong reply.
    text.reserve(512 + 80 * views.size() * static_cast<size_t>(c.cfg.rules.maxLines));
    // out's own list of draws stays empty: the callback recognises that field by its type and
    // writes the views in its place. Returning true says the field has been written, false leaves
    // it to AppendRecord. The stored line text is thus put into the reply without being parsed and
    // written again.
    AppendRecord(text, out, [&](std::string& o, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<DrawResponse>>) {
            o += '[';
            for (size_t i = 0; i < views.size(); ++i) {
                if (i) o += ',';
                AppendWithLines(o, views[i].draw, views[i].lines);
            }
            o += ']';
            return true;
        } else {
            return false;
        }
    });
    return text;
}

// A line's identity within a draw: its numbers and its symbols, each as a set.
std::string Canonical(std::vector<int> numbers, std::vector<std::string> symbols) {
    std::sort(numbers.begin(), numbers.end());
    std::sort(symbols.begin(), symbols.end());
    std::string s;
    for (int n : numbers) s += std::to_string(n) + ",";
    return s + "|" + symbols[0] + "," + symbols[1];
}

// Checks the whole request before it touches the draw, then records the line in three places: the
// count in entries, the reply text in entry_lines and a row in lines. These have to change
// together, since the count decides which branch the next call takes.
std::string addLine(Ctx& c, const Value& req) {
    auto r = ReadRequest<PickNumbersRecords::SaveLineRequest>(req, {"FBid", "numbers", "bonus", "id"});
    ActFor(c, r.FBid);
    // The exact size matters further down, where the five numbers are bound by index without
    // another check.
    if (r.numbers.size() != LineRules::Numbers)
        Refuse("a line needs five numbers, got " + std::to_string(r.numbers.size()));
    std::set<int> distinct;
    for (int n : r.numbers) {
        if (!LineRules::IsNumber(n)) Refuse("line numbers must be from 1 to 48, got " + std::to_string(n));
        if (!distinct.insert(n).second) Refuse("line numbers must be different, " + std::to_string(n) + " repeats");
    }
    if (r.bonus.size() != LineRules::Symbols) Refuse("a line needs two symbols, got " + std::to_string(r.bonus.size()));
    for (const auto& b : r.bonus)
        if (!BonusTypes::TryParse(b)) Refuse("unknown symbol '" + b.substr(0, 32) + "'");
    if (r.bonus[0] == r.bonus[1]) Refuse("line symbols must be different, " + r.bonus[0] + " repeats");
    auto [p, d, at, entry] = OpenEntryFor(c, r.FBid, r.id);
    const int64_t slots = entry.slots;
    const bool exists = entry.exists;
    // With 3 slots, an entry holding 2 lines takes one more and an entry holding 3 is refused.
    if (entry.lines >= slots) Refuse("all " + std::to_string(slots) + " line slots of draw '" + d.id + "' are used");
    std::string canon = Canonical(r.numbers, r.bonus);
    {
        // Compares the canonical text, so the same numbers and symbols in another order count as
        // the same line. The check covers this player, draw and run; the line may be played again
        // in a later run.
        auto q = c.db.Prepare("SELECT 1 FROM lines WHERE player_id = ? AND draw_id = ? AND at_ms = ? AND canon = ?");
        q->Bind(1, p.id).Bind(2, d.id).Bind(3, at).Bind(4, canon);
        if (q->Step()) Refuse("line is already in the state");
    }
    // Built once and used for both the stored text and the reply, so the player sees exactly what
    // was saved.
    const std::string lines = AppendLine(entry.linesText, {r.numbers, r.bonus});
    // Three cases: no row yet, a row made by addMoreLines with slots only, and a row that already
    // has lines. A new row stores the starting slots, which fixes them for this run even if the
    // configuration changes later.
    if (!exists) {
        auto q = c.db.Prepare(
            "INSERT INTO entries(player_id, draw_id, at_ms, slots, lines, created_ms) VALUES(?, ?, ?, ?, 1, ?)");
        q->Bind(1, p.id).Bind(2, d.id).Bind(3, at).Bind(4, slots).Bind(5, c.now).Run();
    } else if (entry.lines == 0) {
        // Its first line: the entry now has something to score.
        auto q =
            c.db.Prepare("UPDATE entries SET lines = 1, scored = 0 WHERE player_id = ? AND draw_id = ? AND at_ms = ?");
        q->Bind(1, p.id).Bind(2, d.id).Bind(3, at).Run();
    } else {
        auto q = c.db.Prepare("UPDATE entries SET lines = lines + 1 WHERE player_id = ? AND draw_id = ? AND at_ms = ?");
        q->Bind(1, p.id).Bind(2, d.id).Bind(3, at).Run();
    }
    // entry.lines is the count before this line. Zero covers both the new row and the one with
    // slots only, and neither has an entry_lines row to update.
    if (entry.lines == 0) {
        auto q = c.db.Prepare("INSERT INTO entry_lines(player_id, draw_id, at_ms, lines_json) VALUES(?, ?, ?, ?)");
        q->Bind(1, p.id).Bind(2, d.id).Bind(3, at).Bind(4, lines).Run();
    } else {
        auto q =
            c.db.Prepare("UPDATE entry_lines SET lines_json = ? WHERE player_id = ? AND draw_id = ? AND at_ms = ?");
        q->Bind(1, lines).Bind(2, p.id).Bind(3, d.id).Bind(4, at).Run();
    }
    {
        auto q = c.db.Prepare(
            "INSERT INTO lines(player_id, draw_id, at_ms, seq, n1, n2, n3, n4, n5, b1, b2, canon, created_ms) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The old count serves as a zero-based position: the first line gets seq 0, the second 1.
        q->Bind(1, p.id).Bind(2, d.id).Bind(3, at).Bind(4, entry.lines);
        // Numbers take parameters 5 to 9 (i = 4 binds 9), and the symbols follow at 10 and 11.
        // Adding a column before them shifts all of these.
        for (int i = 0; i < 5; ++i) q->Bind(5 + i, r.numbers[i]);
        q->Bind(10, r.bonus[0]).Bind(11, r.bonus[1]).Bind(12, canon).Bind(13, c.now).Run();
    }
    PickNumbersRecords::SaveLineResponse out;
    out.maxLines = static_cast<int>(slots);
    std::string text;
    AppendWithLines(text, out, lines);
    return text;
}

// Slots belong to one run of one draw: they are written to the entry of the next occurrence and
// not to the player. The reply repeats the lines already entered, so it has the same form as that
// of addLine.
std::string addMoreLines(Ctx& c, const Value& req) {
    auto r = ReadRequest<LinesManagerRecords::AddLinesRequest>(req, {"FBid", "id"});
    ActFor(c, r.FBid);
    auto [p, d, at, entry] = OpenEntryFor(c, r.FBid, r.id);
    const int64_t slots = entry.slots;
    const bool exists = entry.exists;
    const auto& rules = c.cfg.rules;
    if (slots >= rules.maxLines) Refuse("draw '" + d.id + "' already has the most line slots");
    // The threshold itself still uses the first set of rules. With a threshold of 10, 10 slots
    // take adRules and 11 take adRulesAfterThreshold.
    const AdRules& set = slots > rules.linesThreshold ? rules.adRulesAfterThreshold : rules.adRules;
    if (set.linesToAdd <= 0) Refuse("no line slots can be added");
    // Capped at the most a draw may have: 9 slots plus 3 with a limit of 10 gives 10. The check
    // above makes sure at least one slot is left to gain.
    int64_t next = std::min<int64_t>(slots + set.linesToAdd, rules.maxLines);
    // The cost is one flat amount for the step, also when the cap makes the step smaller. It is
    // charged after all the refusals above, so a draw that takes no more slots costs nothing.
    if (r.fromTokens) ChangeTokens(c, p, -static_cast<int64_t>(rules.buyLinesCost), "more lines");
    if (exists) {
        auto q = c.db.Prepare("UPDATE entries SET slots = ? WHERE player_id = ? AND draw_id = ? AND at_ms = ?");
        q->Bind(1, next).Bind(2, p.id).Bind(3, d.id).Bind(4, at).Run();
    } else {
        // Created with scored = 1 because an entry without lines has nothing to score. addLine
        // sets it back to 0 with the first line; without that the entry would be passed over as
        // already scored.
        auto q = c.db.Prepare("INSERT INTO entries(player_id, draw_id, at_ms, slots, lines, created_ms, scored) "
                              "VALUES(?, ?, ?, ?, 0, ?, 1)");
        q->Bind(1, p.id).Bind(2, d.id).Bind(3, at).Bind(4, next).Bind(5, c.now).Run();
    }
    PickNumbersRecords::SaveLineResponse out;
    out.maxLines = static_cast<int>(next);
    std::string text;
    AppendWithLines(text, out, entry.linesText);
    return text;
}

std::string adCount(Ctx& c, const Value& req) {
    auto r = ReadRequest<LinesManagerRecords::AdCountRequest>(req, {"FBid"});
    ActFor(c, r.FBid);
    // Both values are added straight to the counters, so this bound keeps one request to at most
    // one started and one finished ad.
    if (r.start < 0 || r.start > 1 || r.finished < 0 || r.finished > 1) Refuse("start and finished must be 0 or 1");
    Player p = RequirePlayer(c, r.FBid);
    c.RequireWrite();
    auto q =
        c.db.Prepare("UPDATE players SET ads_started = ads_started + ?, ads_finished = ads_finished + ? WHERE id = ?");
    q->Bind(1, r.start).Bind(2, r.finished).Bind(3, p.id).Run();
    return EmptyReply();
}

// The claimed = 0 condition makes this both the test and the mark: of two claims for one result,
// one changes the row and the other changes none and is refused. Claim functions must call it
// before they credit tokens or record cash, so that a repeated claim stops before any payment.
void MarkClaimed(Ctx& c, int64_t playerId, const std::string& drawId, int64_t atMs, const char* kind,
                 int64_t multiplier, int64_t credited) {
    auto q =
        c.db.Prepare("UPDATE entries SET claimed = 1, claim_kind = ?, multiplier = ?, credited = ?, claimed_ms = ? "
                     "WHERE player_id = ? AND draw_id = ? AND at_ms = ? AND claimed = 0");
    q->Bind(1, kind).Bind(2, multiplier).Bind(3, credited).Bind(4, c.now).Bind(5, playerId).Bind(6, drawId);
    q->Bind(7, atMs).Run();
    if (c.db.Changes() != 1) Refuse("the result of draw '" + drawId + "' has already been claimed");
}

// Logs a difference and does nothing else. Callers go on to pay the figure from the database, and
// the amount in the request does not enter any sum.
void NoteClientAmount(const char* function, const std::string& uid, int64_t client, int64_t server) {
    if (client != server)
        Engine::Debug::LogWarning(std::string("[SERVER] ") + function + ": player " + LogId(uid) + " stated " +
                                  std::to_string(client) + ", the server's figure is " + std::to_string(server) +
                                  "; paying the server's figure");
}

// Settles a result that pays no cash. Claiming also reopens the draw, because OpenEntryFor refuses
// new lines while a drawn result waits.
std::string claimTokens(Ctx& c, const Value& req) {
    auto r = ReadRequest<CashOutFormRecords::CashoutRequest>(req, {"FBid", "id"});
    ActFor(c, r.FBid);
    CheckText(r.id, 64, "id");
    Player p = RequirePlayer(c, r.FBid);
    c.RequireWrite();
    PendingEntry e = RequireResult(c, p.id, r.id);
    // A result is claimed once as a whole. Settling one with cash here would close it with the
    // cash unpaid, so it is sent to claimCashout, which pays both parts.
    if (e.cash > 0) Refuse("the result of draw '" + r.id + "' pays cash: claim it with Trevolo-claimCashout");
    // Without multiply a result of zero tokens is accepted: it is marked "nothing" and credits 0,
    // which is how a losing entry gets out of the way of the next one.
    if (r.multiply && e.tokens <= 0) Refuse("the result of draw '" + r.id + "' has no tokens to multiply");
    NoteClientAmount("Trevolo-claimTokens", p.uid, r.amount, e.tokens);
    int64_t multiplier = 1;
    if (r.multiply) {
        const auto& m = c.cfg.rules.multipliers;
        // Picks a position in the configured list, so the list must not be empty. The factor comes
        // from the server, not from the request.
        multiplier = m[c.random.Below(static_cast<uint32_t>(m.size()))];
    }
    // 50 tokens with a multiplier of 3 credit 150; without multiply the factor stays 1 and 50 are
    // credited.
    int64_t credit = e.tokens * multiplier;
    MarkClaimed(c, p.id, r.id, e.atMs, r.multiply ? "multiply" : (e.tokens > 0 ? "tokens" : "nothing"), multiplier,
                credit);
    CashOutFormRecords::CashoutResponse out;
    // The reply carries the player's balance after the claim, not the amount won. With nothing to
    // credit it is the balance read at the start.
    out.tokens = static_cast<int32_t>(credit > 0 ? ChangeTokens(c, p, credit, "draw tokens") : p.tokens);
    out.multiplier = static_cast<int32_t>(multiplier);
    return Reply(out);
}

// Serves two kinds of cash claim, a won scratch card and a draw result. The contact details are
// checked before the split because both kinds store them.
std::string claimCashout(Ctx& c, const Value& req) {
    auto r = ReadRequest<CashOutFormRecords::CashoutRequest>(req, {"FBid", "email"});
    ActFor(c, r.FBid);
    if (!LooksLikeEmail(r.email)) Refuse("a valid e-mail address is needed for a cash claim");
    CheckPlayerText(r.email, 254, "email");
    CheckPlayerText(r.name, 100, "name");
    CheckText(r.id, 64, "id");
    Player p = RequirePlayer(c, r.FBid);
    c.RequireWrite();
    const std::string currency = CashCurrency(c.cfg, p.currency);
    CashOutFormRecords::CashoutResponse out;
    out.multiplier = 1;
    if (r.scratchWinner) {
        // The won card is the first open card of the player's latest batch.
        int64_t cardId = 0, prize = 0;
        bool win = false;
        {
            // Looks at one card only, the open one with the lowest id in the latest batch. If that
            // card did not win, the claim is refused even when a later card of the batch would
            // have. With no open card win stays false, so that case ends in the same refusal.
            auto q = c.db.Prepare(
                "SELECT id, win, prize FROM scratch_cards WHERE player_id = ? AND state = 0 AND period_ms = "
                "(SELECT MAX(period_ms) FROM scratch_cards WHERE player_id = ?) ORDER BY id LIMIT 1");
            q->Bind(1, p.id).Bind(2, p.id);
            if (q->Step()) {
                cardId = q->Int(0);
                win = q->Int(1) != 0;
                prize = q->Int(2);
            }
        }
        if (!win) Refuse("no won scratch card to claim");
        NoteClientAmount("Trevolo-claimCashout", p.uid, r.amount, prize);
        {
            // Leaving state 0 takes the card out of the query above, so the next claim looks at
            // the card after it.
            auto q = c.db.Prepare("UPDATE scratch_cards SET state = 2, done_ms = ? WHERE id = ? AND state = 0");
            q->Bind(1, c.now).Bind(2, cardId).Run();
        }
        {
            auto q = c.db.Prepare(
                "INSERT INTO cash_claims(player_id, kind, card_id, amount, currency, email, name, created_ms) "
                "VALUES(?, 'scratch', ?, ?, ?, ?, ?, ?)");
            q->Bind(1, p.id).Bind(2, cardId).Bind(3, prize).Bind(4, currency).Bind(5, r.email).Bind(6, r.name);
            q->Bind(7, c.now).Run();
        }
        {
            // This is the table GetWinners reads, and the text 'scratch' reaches the gallery in
            // the place of a draw's id.
            auto q = c.db.Prepare(
                "INSERT INTO winners(player_id, draw, amount, currency, date_ms) VALUES(?, 'scratch', ?, ?, ?)");
            q->Bind(1, p.id).Bind(2, prize).Bind(3, currency).Bind(4, c.now).Run();
        }
        out.tokens = static_cast<int32_t>(p.tokens);
        return Reply(out);
    }
    // Not among the required fields above because a scratch claim has no draw. It becomes
    // necessary once the claim is known to be for a draw.
    if (r.id.empty()) Refuse("missing field 'id'");
    PendingEntry e = RequireResult(c, p.id, r.id);
    if (e.cash <= 0) Refuse("the result of draw '" + r.id + "' pays no cash");
    NoteClientAmount("Trevolo-claimCashout", p.uid, r.amount, e.cash);
    // credited records the tokens, not the cash, which has its own row in cash_claims. Cash
    // results are not multiplied, so the multiplier is 1.
    MarkClaimed(c, p.id, r.id, e.atMs, "cash", 1, e.tokens);
    {
        auto q = c.db.Prepare(
            "INSERT INTO cash_claims(player_id, kind, draw_id, at_ms, amount, currency, email, name, created_ms) "
            "VALUES(?, 'draw', ?, ?, ?, ?, ?, ?, ?)");
        q->Bind(1, p.id).Bind(2, r.id).Bind(3, e.atMs).Bind(4, e.cash).Bind(5, currency).Bind(6, r.email);
        q->Bind(7, r.name).Bind(8, c.now).Run();
    }
    // The result's tokens are paid with its cash (the cash-out settles the whole result).
    out.tokens = static_cast<int32_t>(e.tokens > 0 ? ChangeTokens(c, p, e.tokens, "draw tokens") : p.tokens);
    return Reply(out);
}

std::string getDrawHistory(Ctx& c, const Value& req) {
    auto r = ReadRequest<DrawResultsRecords::GetHistoryRequest>(req, {"FBid"});
    ActFor(c, r.FBid);
    Player p = RequirePlayer(c, r.FBid);
    // Scores the player's due entries first; otherwise a draw that has just run would be missing,
    // since the query takes scored entries only. Claimed and unclaimed ones both appear.
    DrawDueForPlayer(c, p.id);
    struct Row {
        std::string draw;
        int64_t at, created, cash, tokens, jackpot;
    };
    std::vector<Row> rows;
    {
        // Sorting newest first makes LIMIT drop the oldest. With a limit of 2 and runs at 1000,
        // 2000 and 3000, this reads 3000 and 2000, and the reversal sends 2000, 3000.
        auto q = c.db.Prepare(
            "SELECT draw_id, at_ms, created_ms, cash, tokens, jackpot FROM entries WHERE player_id = ? AND lines > 0 "
            "AND scored = 1 ORDER BY at_ms DESC LIMIT ?");
        q->Bind(1, p.id).Bind(2, c.cfg.limits.historyDraws);
        while (q->Step()) rows.push_back({q->Text(0), q->Int(1), q->Int(2), q->Int(3), q->Int(4), q->Int(5)});
    }
    std::reverse(rows.begin(), rows.end());  // oldest first: the page opens on the last
    DrawResultsRecords::GetHistoryResponse out;
    for (const auto& row : rows) {
        auto o = FindOccurrence(c, row.draw, row.at);
        // draws and states are matched by position, so a run without recorded numbers must be left
        // out of both. Adding to one list alone would shift each later pair.
        if (!o) continue;
        DrawResultsRecords::DrawResponse d;
        d.bonus1 = o->bonus1;
        d.bonus2 = o->bonus2;
        d.Date = row.at;
        d.number1 = o->numbers[0];
        d.number2 = o->numbers[1];
        d.number3 = o->numbers[2];
        d.number4 = o->numbers[3];
        d.number5 = o->numbers[4];
        d.id = row.draw;
        DrawResultsRecords::StateResponse s;
        for (auto& l : LinesOf(c, p.id, row.draw, row.at))
            s.lines.push_back({std::move(l.numbers), std::move(l.bonus)});
        s.timeCreated = row.created;
        s.winnings = {static_cast<int32_t>(row.cash), static_cast<int32_t>(row.tokens),
                      static_cast<int32_t>(row.jackpot)};
        out.draws.push_back(std::move(d));
        out.states.push_back(std::move(s));
    }
    return Reply(out);
}

// Needs no player, since the gallery is the same for everyone. Due draws are run for all players
// first, because the list covers all of them.
std::string GetWinners(Ctx& c, const Value& req) {
    ReadRequest<WinnersGalleryControllerRecords::GetWinnersRequest>(req, {});
    DrawAllDue(c);
    WinnersGalleryControllerRecords::GetWinnersResponse out;
    {
        // The id settles ties between winners of the same moment, so the order stays the same from
        // one request to the next.
        auto q = c.db.Prepare("SELECT p.name, p.profile_pic, w.amount, w.currency, w.date_ms, w.draw FROM winners w "
                              "JOIN players p ON p.id = w.player_id ORDER BY w.date_ms DESC, w.id DESC LIMIT ?");
        q->Bind(1, c.cfg.limits.winners);
        while (q->Step()) {
            WinnersGalleryControllerRecords::WinnerData w;
            // A stored text that reads as an error reply would empty every player's gallery.
            const std::string name = q->Text(0), pic = q->Text(1);
            // An unusable name is replaced by a neutral one, while an unusable picture is left
            // unset, so the winner still appears.
            w.name = name.empty() || !Echoable(name) ? "Player" : name;
            if (!pic.empty() && Echoable(pic)) w.profilePic = pic;
            w.amount = static_cast<int32_t>(q->Int(2));
            w.currency = q->Text(3);
            w.date = q->Int(4);
            w.draw = q->Text(5);
            out.winners.push_back(std::move(w));
        }
    }
    {
        // Counts the whole table, so the total can be larger than the number of winners listed
        // under the limit.
        auto q = c.db.Prepare("SELECT COUNT(*) FROM winners");
        if (q->Step()) out.totalWinners = q->Int(0);
    }
    return Reply(out);
}

}  // namespace

void AddDrawFunctions(std::vector<FunctionDef>& out) {
    // getState alone also hands over a key function, in line with its ReuseUntil call.
    out.insert(out.end(), {
                              {"Trevolo-getGameRules", getGameRules, false},
                              {"Trevolo-getState", getState, false, getStateKey},
                              {"Trevolo-addLine", addLine, true},
                              {"Trevolo-addMoreLines", addMoreLines, true},
                              {"Trevolo-adCount", adCount, true},
                              {"Trevolo-claimTokens", claimTokens, true},
                              {"Trevolo-claimCashout", claimCashout, true},
                              {"Trevolo-getDrawHistory", getDrawHistory, false},
                              {"Trevolo-GetWinners", GetWinners, false},
                          });
}

}  // namespace Server::detail
