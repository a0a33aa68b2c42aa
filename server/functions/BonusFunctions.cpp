// The bonus scratch cards: the daily batch whose outcomes the server decides when it deals it.
#include "server/detail/Functions.h"

#include "wire/bonus/ScratchRecords.h"

#include "engine/Debug.h"

namespace Server::detail {

namespace {

using namespace BonusScratchControllerRecords;

// Start of the batch period that holds `now`: the last refresh hour at or before it.
int64_t PeriodStart(const ServerConfig& cfg, int64_t now) {
    // With a refresh hour of 6, 05:00 still belongs to the batch that began at 06:00 the day
    // before, while 06:00 sharp starts a new one.
    int64_t day = FloorDiv(now, DayMs) * DayMs + cfg.scratch.refreshHour * HourMs;
    return day <= now ? day : day - DayMs;
}

int64_t LatestPeriod(Ctx& c, int64_t playerId) {
    auto q = c.db.Prepare("SELECT MAX(period_ms) FROM scratch_cards WHERE player_id = ?");
    q->Bind(1, playerId);
    // MAX over no rows still returns one row, holding NULL. The minimum value stands for "no batch
    // yet" and lies before any period, so a new player's first request deals cards.
    return q->Step() && !q->IsNull(0) ? q->Int(0) : INT64_MIN;
}

std::vector<ScratchCard> OpenCards(Ctx& c, int64_t playerId, int64_t period) {
    std::vector<ScratchCard> out;
    auto q = c.db.Prepare(
        "SELECT id, win, prize, tokens_win FROM scratch_cards WHERE player_id = ? AND period_ms = ? AND state = 0 "
        "ORDER BY id");
    q->Bind(1, playerId).Bind(2, period);
    while (q->Step())
        out.push_back(
            {static_cast<int>(q->Int(0)), q->Int(1) != 0, static_cast<int>(q->Int(2)), static_cast<int>(q->Int(3))});
    return out;
}

// Walks the weights, subtracting each one passed. With weights 1 and 3 the pick is 0 to 3: 0 takes
// the first value, and 1 to 3 become 0 to 2 and take the second. Each value needs a weight, and
// the sum must fit 32 bits.
int WeightedPick(RandomSource& random, const std::vector<int>& values, const std::vector<int>& weights) {
    int64_t total = 0;
    for (int w : weights) total += w;
    auto pick = static_cast<int64_t>(random.Below(static_cast<uint32_t>(total)));
    for (size_t i = 0; i < values.size(); ++i) {
        if (pick < weights[i]) return values[i];
        pick -= weights[i];
    }
    return values.back();
}

// Replaces the player's open cards with a new batch. Of the card states, 0 is open, 1 is played
// and 3 is expired.
void Deal(Ctx& c, int64_t playerId, int64_t period) {
    c.RequireWrite();
    {
        // Cards left from an earlier batch expire with the new one.
        auto q = c.db.Prepare("UPDATE scratch_cards SET state = 3, done_ms = ? WHERE player_id = ? AND state = 0");
        q->Bind(1, c.now).Bind(2, playerId).Run();
    }
    const auto& s = c.cfg.scratch;
    for (int i = 0; i < c.cfg.rules.bonusScratch.maxCards; ++i) {
        bool win = c.random.Unit() < s.winChance;
        // A prize is picked for losing cards too, so `prize` alone does not mean a win; `win`
        // decides. Tokens go the other way: a winning card holds none.
        int prize = WeightedPick(c.random, s.prizes, s.prizeWeights);
        int tokens = win ? 0 : s.tokenPrizes[c.random.Below(static_cast<uint32_t>(s.tokenPrizes.size()))];
        // The state is left to the column's default, which has to be 0 for OpenCards to find the
        // new cards.
        auto q = c.db.Prepare(
            "INSERT INTO scratch_cards(player_id, period_ms, win, prize, tokens_win) VALUES(?, ?, ?, ?, ?)");
        q->Bind(1, playerId).Bind(2, period).Bind(3, win ? 1 : 0).Bind(4, prize).Bind(5, tokens).Run();
    }
}

std::string GetBonusScratch(Ctx& c, const Value& req) {
    auto r = ReadRequest<GetBonusScratchRequest>(req, {"FBid"});
    ActFor(c, r.FBid);
    Player p = RequirePlayer(c, r.FBid);
    int64_t period = PeriodStart(c.cfg, c.now);
    // The first request in a period deals, and later ones find the period already present and just
    // list what is still open. Played cards therefore do not bring a new batch before the next
    // refresh hour.
    if (LatestPeriod(c, p.id) < period) Deal(c, p.id, period);
    GetBonusScratchResponse out;
    out.cards = OpenCards(c, p.id, period);
    // This is the hour of the day, not a point in time.
    out.nextRefresh = c.cfg.scratch.refreshHour;
    return Reply(out);
}

std::string BonusScratchDone(Ctx& c, const Value& req) {
    auto r = ReadRequest<CardFinishedRequest>(req, {"FBid", "cardId"});
    ActFor(c, r.FBid);
    Player p = RequirePlayer(c, r.FBid);
    c.RequireWrite();
    // A state of -1 means no row was found. The query also matches the player, so someone else's
    // card looks unknown.
    int64_t state = -1, win = 0, tokens = 0;
    {
        auto q = c.db.Prepare("SELECT state, win, tokens_win FROM scratch_cards WHERE id = ? AND player_id = ?");
        q->Bind(1, r.cardId).Bind(2, p.id);
        if (q->Step()) {
            state = q->Int(0);
            win = q->Int(1);
            tokens = q->Int(2);
        }
    }
    if (state < 0) Refuse("unknown scratch card");
    if (state == 3) Refuse("the scratch card has expired");
    if (state != 0) Refuse("the scratch card has already been played");
    if (win) Refuse("a won scratch card is claimed with Trevolo-claimCashout");
    // A differing count from the request is logged and does not stop the call; the tokens stored
    // at dealing are what gets credited.
    if (r.tokens != tokens)
        Engine::Debug::LogWarning("[SERVER] Trevolo-BonusScratchDone: player " + LogId(p.uid) + " stated " +
                                  std::to_string(r.tokens) + " tokens, the card holds " + std::to_string(tokens));
    {
        // Testing the state again in the update makes finishing a card a one-time step, and it
        // comes before the tokens are credited, so a refusal here credits nothing.
        auto q = c.db.Prepare("UPDATE scratch_cards SET state = 1, done_ms = ? WHERE id = ? AND state = 0");
        q->Bind(1, c.now).Bind(2, r.cardId).Run();
        if (c.db.Changes() != 1) Refuse("the scratch card has already been played");
    }
    CardFinishedResponse out;
    out.tokens = static_cast<int>(tokens > 0 ? ChangeTokens(c, p, tokens, "scratch card") : p.tokens);
    // Read after the update, so the card just played is gone from the list. Using the latest dealt
    // period keeps the rest of its batch listed even when the refresh hour has passed and no new
    // batch is dealt yet.
    out.cards = OpenCards(c, p.id, LatestPeriod(c, p.id));
    return Reply(out);
}

// Pays for the locked cards of the current batch (the game unlocks them on its side).
std::string SpendTokensForCards(Ctx& c, const Value& req) {
    auto r = ReadRequest<GetBonusScratchRequest>(req, {"FBid"});
    ActFor(c, r.FBid);
    const auto& rules = c.cfg.rules.bonusScratch;
    if (!rules.buyWithTokens) Refuse("scratch cards cannot be bought with tokens");
    Player p = RequirePlayer(c, r.FBid);
    c.RequireWrite();
    // Only the batch of the period holding now has cards to unlock: an earlier batch's cards expire
    // with the one now due.
    const int64_t latest = LatestPeriod(c, p.id);
    // This also refuses a player who was never dealt cards, since the minimum value lies before
    // any period.
    if (latest < PeriodStart(c.cfg, c.now)) Refuse("no scratch cards left to unlock: a new batch is due");
    auto cards = OpenCards(c, p.id, latest);
    // Checked before the charge, so a player with no open cards pays nothing.
    if (cards.empty()) Refuse("no scratch cards left to unlock");
    CardFinishedResponse out;
    // The cost is passed as a negative change. The card rows stay as they are, and the reply
    // carries the new balance with the cards read above.
    out.tokens = static_cast<int>(ChangeTokens(c, p, -static_cast<int64_t>(rules.buyCardsCost), "scratch cards"));
    out.cards = std::move(cards);
    return Reply(out);
}

}  // namespace

void AddBonusFunctions(std::vector<FunctionDef>& out) {
    // The handlers live in an unnamed namespace, so this table is the way other code reaches them.
    out.insert(out.end(), {
                              {"Trevolo-GetBonusScratch", GetBonusScratch, false},
                              {"Trevolo-BonusScratchDone", BonusScratchDone, true},
                              {"Trevolo-SpendTokensForCards", SpendTokensForCards, true},
                          });
}

}  // namespace Server::detail
