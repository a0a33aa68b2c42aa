/*
 * Looks up players by uid and changes their token balances within the caller's transaction. A
 * Player is a copy of its row and does not follow later writes, so ChangeTokens takes only the id
 * from it and reads the balance afresh. The new balance and its ledger row are written in the same
 * transaction.
 */
#include "server/detail/Context.h"

#include <algorithm>
#include <limits>

namespace Server::detail {

std::optional<Player> FindPlayer(Ctx& c, const std::string& uid) {
    auto q =
        c.db.Prepare("SELECT id, uid, name, profile_pic, currency, country, tokens, vip_until_ms, vip_signup_granted, "
                     "vip_bonus_day, no_ads_start_ms FROM players WHERE uid = ?");
    q->Bind(1, uid);
    if (!q->Step()) return std::nullopt;
    Player p;
    p.id = q->Int(0);
    p.uid = q->Text(1);
    p.name = q->Text(2);
    p.profilePic = q->Text(3);
    p.currency = q->Text(4);
    // A NULL country stays nullopt, distinct from an empty text.
    if (!q->IsNull(5)) p.country = q->Text(5);
    p.tokens = q->Int(6);
    p.vipUntilMs = q->Int(7);
    p.vipSignUpGranted = q->Int(8) != 0;
    p.vipBonusDay = q->Int(9);
    p.noAdsStartMs = q->Int(10);
    c.Touch(p.id);
    return p;
}

Player RequirePlayer(Ctx& c, const std::string& uid) {
    auto p = FindPlayer(c, uid);
    if (!p) Refuse("unknown player");
    return *p;
}

int64_t ChangeTokens(Ctx& c, const Player& p, int64_t delta, const char* reason) {
    c.RequireWrite();
    int64_t balance = 0;
    {
        auto q = c.db.Prepare("SELECT tokens FROM players WHERE id = ?");
        q->Bind(1, p.id);
        if (!q->Step()) Refuse("unknown player");
        balance = q->Int(0);
    }
    if (delta < 0 && balance + delta < 0) Refuse("not enough tokens");
    const int64_t cap = std::numeric_limits<int32_t>::max();
    // A credit stops at the cap: 2147483600 + 100 gives 2147483647. A balance already above the
    // cap is not cut down; it just gains nothing.
    int64_t next = std::min(balance + delta, std::max(cap, balance));
    // The ledger gets the change really made, 47 in that example, so its rows match the balance. A
    // change of 0 writes nothing.
    delta = next - balance;
    if (delta == 0) return balance;
    {
        auto q = c.db.Prepare("UPDATE players SET tokens = ? WHERE id = ?");
        q->Bind(1, next).Bind(2, p.id).Run();
    }
    {
        auto q = c.db.Prepare("INSERT INTO ledger(player_id, delta, reason, at_ms) VALUES(?, ?, ?, ?)");
        q->Bind(1, p.id).Bind(2, delta).Bind(3, reason).Bind(4, c.now).Run();
    }
    return next;
}

std::string CashCurrency(const ServerConfig& cfg, const std::string& playerCurrency) {
    if (!playerCurrency.empty()) return playerCurrency;
    // GBP applies only when neither the player nor the rules name a currency.
    return cfg.rules.currencies.empty() ? std::string("GBP") : cfg.rules.currencies.front().name;
}

}  // namespace Server::detail
