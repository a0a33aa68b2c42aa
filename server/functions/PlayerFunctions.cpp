// Players: registration, the guest-to-social merge, push token, currency, VIP and no-ads.
#include "server/detail/Functions.h"

#include "sdk/store/Receipts.h"

#include "wire/backend/AccountRecords.h"
#include "wire/backend/LoadingRecords.h"
#include "wire/backend/MessageRecords.h"
#include "wire/bonus/VIPRecords.h"
#include "wire/bonus/WalletRecords.h"

#include <cctype>
#include <string_view>

namespace Server::detail {

namespace {

bool IsHttpsAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// Registers a player on the first call and refreshes the profile on later ones. A new player gets
// a bare row first and then goes through the same UPDATE as a returning one, so the profile is
// written in a single place.
std::string doInitChecks(Ctx& c, const Value& req) {
    auto r = ReadRequest<LoadingRecords::InitChecksRequest>(req, {"FBid"});
    ActFor(c, r.FBid);
    CheckPlayerText(r.email, 254, "email");
    CheckText(r.version, 64, "version");
    CheckText(r.platform, 32, "platform");
    CheckText(r.idfa, 128, "idfa");
    const std::string sentPic = r.profilePic.value_or("");
    const std::string name = r.name.value_or("");
    CheckPlayerText(sentPic, 2048, "profilePic");
    // Every player's gallery downloads it: only an https address is kept.
    const std::string pic = IsHttpsAddress(sentPic) ? sentPic : std::string();
    CheckPlayerText(name, 100, "name");
    c.RequireWrite();
    // Read before the insert and kept for newUser below. Asking again afterwards would find a row
    // for everyone.
    auto existing = FindPlayer(c, r.FBid);
    if (!existing) {
        auto q = c.db.Prepare("INSERT INTO players(uid, tokens, created_ms) VALUES(?, ?, ?)");
        q->Bind(1, r.FBid).Bind(2, c.cfg.players.startingTokens).Bind(3, c.now).Run();
    }
    {
        // Profile values are kept as last sent; an unset (or refused) picture or an unset name keeps
        // the stored one.
        auto q = c.db.Prepare("UPDATE players SET email = ?, version = ?, platform = ?, idfa = ?, "
                              "profile_pic = CASE WHEN ? = '' THEN profile_pic ELSE ? END, "
                              "name = CASE WHEN ? = '' THEN name ELSE ? END WHERE uid = ?");
        // Picture and name are each bound twice, once for the CASE test and once as the value.
        // Email, version, platform and idfa have no such test, so an empty one replaces what was
        // stored.
        q->Bind(1, r.email).Bind(2, r.version).Bind(3, r.platform).Bind(4, r.idfa).Bind(5, pic).Bind(6, pic);
        q->Bind(7, name).Bind(8, name).Bind(9, r.FBid).Run();
    }
    // Read again after the writes, because a new player's id did not exist when existing was
    // looked up.
    Player p = RequirePlayer(c, r.FBid);
    LoadingRecords::InitChecksResponse out;
    out.currency = p.currency;
    out.newUser = !existing;
    out.DBID = std::to_string(p.id);
    // Built as a JSON value instead of going through Reply, so that the country key can be removed
    // entirely.
    auto v = Engine::Json::ToValue(out);
    if (p.country) v["country"] = *p.country;
    else v.erase("country");  // absent: the client asks the geo lookup
    return v.dump();
}

// Answers whether the id is taken and changes nothing. A positive answer also means GuestToFBLogin
// would refuse this id.
std::string CheckForFBAccount(Ctx& c, const Value& req) {
    auto r = ReadRequest<FacebookManagerRecords::CheckAccountRequest>(req, {"FBid"});
    CheckPlayerId(r.FBid);
    FacebookManagerRecords::CheckAccountResponse out;
    out.accountFound = FindPlayer(c, r.FBid).has_value();
    return Reply(out);
}

// Moves an account by renaming its row, not by copying it. The numeric id stays, so everything
// stored under player_id follows without being touched. This works only while the social id has no
// row of its own, which is why an existing one is refused.
std::string GuestToFBLogin(Ctx& c, const Value& req) {
    auto r = ReadRequest<FacebookManagerRecords::MergeAccountRequest>(req, {"FBid", "guestID"});
    CheckPlayerId(r.FBid);
    CheckPlayerId(r.guestID, "guestID");
    CheckPlayerText(r.email, 254, "email");
    if (r.FBid == r.guestID) Refuse("the social id and the guest id are the same");
    ActForMerge(c, r.FBid, r.guestID);
    if (FindPlayer(c, r.FBid)) Refuse("an account already exists for this social id");
    Player guest = RequirePlayer(c, r.guestID);
    c.RequireWrite();
    {
        // The guest's account (tokens, lines, claims, cards) becomes the social account.
        auto q = c.db.Prepare(
            "UPDATE players SET uid = ?, email = CASE WHEN trim(?) = '' THEN email ELSE ? END WHERE id = ?");
        // The address is bound twice, for the test and for the value. A blank one keeps the
        // guest's stored address.
        q->Bind(1, r.FBid).Bind(2, r.email).Bind(3, r.email).Bind(4, guest.id).Run();
    }
    {
        // This table is keyed by the text uid and not by the numeric id, so it does not follow the
        // renamed row and needs its own update.
        auto q = c.db.Prepare("UPDATE message_seen SET uid = ? WHERE uid = ?");
        q->Bind(1, r.FBid).Bind(2, r.guestID).Run();
    }
    {
        // Once the row is renamed, the players table no longer holds the guest id. This row keeps
        // the link between the two.
        auto q = c.db.Prepare("INSERT INTO merges(guest_uid, social_uid, email, merged_ms) VALUES(?, ?, ?, ?)");
        q->Bind(1, r.guestID).Bind(2, r.FBid).Bind(3, r.email).Bind(4, c.now).Run();
    }
    return EmptyReply();
}

std::string savePushToken(Ctx& c, const Value& req) {
    auto r = ReadRequest<setPushTokenRequest>(req, {"FBid", "pushToken"});
    ActFor(c, r.FBid);
    CheckText(r.pushToken, 4096, "pushToken");
    // An empty text would pass as a present field and overwrite a working token.
    if (r.pushToken.empty()) Refuse("field 'pushToken': a token is needed");
    Player p = RequirePlayer(c, r.FBid);
    c.RequireWrite();
    auto q = c.db.Prepare("UPDATE players SET push_token = ? WHERE id = ?");
    q->Bind(1, r.pushToken).Bind(2, p.id).Run();
    return EmptyReply();
}

std::string setCurrency(Ctx& c, const Value& req) {
    auto r = ReadRequest<CurrencyControllerRecords::CurrencyRequest>(req, {"FBid", "currency"});
    ActFor(c, r.FBid);
    CheckText(r.currency, 16, "currency");
    if (!c.cfg.HasCurrency(r.currency)) Refuse("unknown currency '" + r.currency + "'");
    Player p = RequirePlayer(c, r.FBid);
    // The currency can be chosen once. Sending the same one again is accepted, so a repeated
    // request succeeds instead of failing.
    if (!p.currency.empty() && p.currency != r.currency) Refuse("the player's currency is already chosen");
    c.RequireWrite();
    auto q = c.db.Prepare("UPDATE players SET currency = ? WHERE id = ?");
    q->Bind(1, r.currency).Bind(2, p.id).Run();
    return EmptyReply();
}

// Shared by VIPSignUpBonus and NoAdsPurchased. Since start can be only 0 or 1 after this, both can
// treat anything other than 1 as 0.
VIPControllerRecords::CheckVIPRequest readVipRequest(Ctx& c, const Value& req) {
    auto r = ReadRequest<VIPControllerRecords::CheckVIPRequest>(req, {"FBid"});
    ActFor(c, r.FBid);
    if (r.start != 0 && r.start != 1) Refuse("start must be 0 or 1");
    CheckText(r.receipt, 4096, "receipt");
    return r;
}

// A start needs the store's receipt of its purchase: signed with the store's key, for this player
// and product, and not used before. It is used up in the same transaction as the grant.
void SpendReceipt(Ctx& c, const VIPControllerRecords::CheckVIPRequest& r, const std::string& product) {
    if (r.receipt.empty()) Refuse("a purchase receipt is needed");
    auto receipt = Sdk::Store::ReadReceipt(r.receipt, c.cfg.appStore.receiptKey);
    if (!receipt) Refuse("the purchase receipt is not valid");
    if (receipt->accountId != r.FBid) Refuse("the purchase receipt is for another player");
    if (receipt->productId != product) Refuse("the purchase receipt is for another product");
    c.RequireWrite();
    // One statement both tests and records the use. A transaction id already stored makes the
    // insert do nothing, so zero changed rows means the receipt was spent earlier.
    auto q = c.db.Prepare("INSERT INTO store_receipts(transaction_id, uid, product, used_ms) VALUES(?, ?, ?, ?) "
                          "ON CONFLICT(transaction_id) DO NOTHING");
    q->Bind(1, receipt->transactionId).Bind(2, r.FBid).Bind(3, product).Bind(4, c.now).Run();
    if (c.db.Changes() == 0) Refuse("the purchase receipt has been used before");
}

// start 1: VIP begins (valid for a configured time); the sign-up bonus is paid once per player and
// is the bonus of its UTC day. start 0: the daily bonus of a valid VIP, once per UTC day, from the
// day after the sign-up bonus; otherwise "no VIP bonus due".
std::string VIPSignUpBonus(Ctx& c, const Value& req) {
    auto r = readVipRequest(c, req);
    Player p = RequirePlayer(c, r.FBid);
    c.RequireWrite();
    const auto& vip = c.cfg.vip;
    int64_t tokens = p.tokens;
    // A day number counted from the epoch, so bonuses follow calendar days and not 24-hour gaps:
    // one paid just before midnight UTC allows the next a few minutes later.
    const int64_t today = FloorDiv(c.now, DayMs);
    if (r.start == 1) {
        SpendReceipt(c, r, c.cfg.appStore.vipProduct);
        auto q = c.db.Prepare("UPDATE players SET vip_until_ms = ?, vip_signup_granted = 1 WHERE id = ?");
        // The period is counted from now, not from the end of one that may still be running.
        q->Bind(1, c.now + vip.validDays * DayMs).Bind(2, p.id).Run();
        // p was read before the update above set the flag, so this still sees the old value and
        // the first start gets its bonus. Reading the player again in between would lose it.
        if (!p.vipSignUpGranted && vip.signUpBonus > 0) {
            tokens = ChangeTokens(c, p, vip.signUpBonus, "VIP sign-up");
            // Marking today as paid is what keeps the daily bonus back until the day after
            // sign-up.
            auto paid = c.db.Prepare("UPDATE players SET vip_bonus_day = ? WHERE id = ?");
            paid->Bind(1, today).Bind(2, p.id).Run();
        }
    } else {
        // VIP ends at vipUntilMs itself, so a time equal to now is already over. The three cases
        // share one refusal, and the caller is not told which applied.
        if (p.vipUntilMs <= c.now || p.vipBonusDay == today || vip.dailyBonus <= 0) Refuse("no VIP bonus due");
        auto q = c.db.Prepare("UPDATE players SET vip_bonus_day = ? WHERE id = ?");
        q->Bind(1, today).Bind(2, p.id).Run();
        tokens = ChangeTokens(c, p, vip.dailyBonus, "VIP daily");
    }
    VIPControllerRecords::CheckVIPBonusResponse out;
    out.tokens = static_cast<int>(tokens);
    return Reply(out);
}

// start 1: a no-ads period begins now. start 0: the running period, or "no running no-ads period".
std::string NoAdsPurchased(Ctx& c, const Value& req) {
    auto r = readVipRequest(c, req);
    Player p = RequirePlayer(c, r.FBid);
    // A value of zero or less means no period was bought. Otherwise it runs until start plus
    // noAdsDays, that moment excluded: with 30 days, the last valid millisecond is the one before
    // day 30 is complete.
    int64_t start = p.noAdsStartMs;
    if (r.start == 1) {
        SpendReceipt(c, r, c.cfg.appStore.noAdsProduct);
        start = c.now;
        // Replaces any earlier start, so a new purchase counts its full length from now.
        auto q = c.db.Prepare("UPDATE players SET no_ads_start_ms = ? WHERE id = ?");
        q->Bind(1, start).Bind(2, p.id).Run();
    } else if (start <= 0 || start + c.cfg.vip.noAdsDays * DayMs <= c.now) {
        Refuse("no running no-ads period");
    }
    VIPControllerRecords::CheckNoAdsResponse out;
    // Sends the beginning of the period, not its end.
    out.date = start;
    return Reply(out);
}

}  // namespace

void AddPlayerFunctions(std::vector<FunctionDef>& out) {
    out.insert(out.end(), {
                              {"Trevolo-doInitChecks", doInitChecks, true},
                              {"Trevolo-CheckForFBAccount", CheckForFBAccount, false},
                              {"Trevolo-GuestToFBLogin", GuestToFBLogin, true},
                              {"Trevolo-savePushToken", savePushToken, true},
                              {"Trevolo-setCurrency", setCurrency, true},
                              {"Trevolo-VIPSignUpBonus", VIPSignUpBonus, true},
                              {"Trevolo-NoAdsPurchased", NoAdsPurchased, false},
                          });
}

}  // namespace Server::detail
