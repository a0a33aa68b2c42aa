// Each server function's main path, through the in-process client and over loopback HTTP.
#include "tests/server/ServerTestSupport.h"

#include "sdk/store/Receipts.h"

#include "wire/backend/AWSRecords.h"
#include "wire/backend/AccountRecords.h"
#include "wire/backend/LoadingRecords.h"
#include "wire/backend/MessageRecords.h"
#include "wire/bonus/ScratchRecords.h"
#include "wire/bonus/VIPRecords.h"
#include "wire/bonus/WalletRecords.h"
#include "wire/draws/CashOutRecords.h"
#include "wire/draws/DrawResultsRecords.h"
#include "wire/draws/LinesRecords.h"
#include "wire/draws/PickNumbersRecords.h"
#include "wire/draws/WinnersRecords.h"

#include "engine/Format.h"

#include <gtest/gtest.h>

using namespace ServerTest;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own backend
// and clock and may reuse ids such as "p". The members depend on their order: `link` is built from
// `tb.backend`, and `call` refers into `link`.
class Functions : public ::testing::TestWithParam<Transport> {
protected:
    TestBackend tb;
    Connected link{tb.backend, GetParam()};
    Caller& call = *link.caller;

    // Sends a request that must succeed and returns its parsed reply. `Reply` has to be named by
    // the caller, while `Request` is deduced. The checks are EXPECTs, so after a failure the
    // caller still gets a `Reply`, perhaps with empty lists; that is why tests assert a size
    // before they index.
    template <class Reply, class Request>
    Reply Ok(const std::string& function, const Request& request) {
        auto r = call.Send(function, request);
        EXPECT_TRUE(r.Replied()) << function << ": " << r.transportError;
        EXPECT_FALSE(r.functionError) << function << ": " << r.payload;
        EXPECT_EQ(ErrorOf(r), "") << function;
        Reply out;
        std::string why;
        EXPECT_TRUE(Engine::Json::FromJson(r.payload, out, &why)) << function << ": " << why << " in " << r.payload;
        return out;
    }
    // The counterpart of Ok: the request must reach the function and be turned down there. The
    // message is returned so that a test can compare the whole text, or just check that there is
    // one where the wording does not matter.
    template <class Request>
    std::string Refused(const std::string& function, const Request& request) {
        auto r = call.Send(function, request);
        EXPECT_TRUE(r.Replied()) << r.transportError;
        EXPECT_TRUE(r.functionError) << function << " answered " << r.payload;
        return ErrorOf(r);
    }

    // May be called again for a known id: the same function then answers with the stored account,
    // which tests use to read back the currency and the country.
    LoadingRecords::InitChecksResponse Register(const std::string& uid) {
        LoadingRecords::InitChecksRequest req;
        req.FBid = uid;
        req.email = "anna@example.com";
        req.version = "1.0.0";
        req.name = "Anna S";
        req.idfa = "idfa-1";
        return Ok<LoadingRecords::InitChecksResponse>("Trevolo-doInitChecks", req);
    }
    // The default draw is the one that State returns as draws[0], where the tests look for the
    // line.
    PickNumbersRecords::SaveLineRequest Line(const std::string& uid, std::vector<int> n, std::vector<std::string> b,
                                             const std::string& draw = "twohours") {
        return {uid, std::move(n), std::move(b), draw};
    }
    LinesManagerRecords::GetStateResponse State(const std::string& uid) {
        return Ok<LinesManagerRecords::GetStateResponse>("Trevolo-getState", LinesManagerRecords::GetStateRequest{uid});
    }
    // A receipt of the local store: a new purchase of `product` for `uid`.
    static std::string Bought(const std::string& product, const std::string& uid,
                              const std::string& key = Sdk::Store::DefaultReceiptKey) {
        // The new GUID makes each call a separate purchase, even for the same product and player;
        // to test a reused receipt, keep the string and send it twice. Another `key` gives a
        // receipt that is well formed but wrongly signed.
        return Sdk::Store::SignReceipt({Engine::Format::NewGuid(), product, uid, kStartMs}, key);
    }
    // Serves both the VIP and the no-ads function. `start` 1 reports a purchase and needs a
    // receipt; 0 asks for what is due or running under an earlier one. The date is sent as 0, so a
    // date in a reply cannot be an echo of the request.
    static VIPControllerRecords::CheckVIPRequest Check(const std::string& uid, int start,
                                                       const std::string& receipt = {}) {
        return {uid, start, 0, receipt};
    }
};

TEST_P(Functions, RegistersPlayersAndLearnsTheirCountryFromTheGeoLookup) {
    auto first = Register("device-1");
    EXPECT_TRUE(first.newUser);
    EXPECT_EQ(first.currency, "");
    EXPECT_FALSE(first.DBID.empty());
    EXPECT_FALSE(first.country.has_value());  // absent: the game asks the geo lookup

    // Goes straight to the backend on both transports, as it is a plain HTTP path and not a
    // function call. The lookup also stores the country under the UID, which is how the second
    // registration comes to know it.
    auto geo = tb.backend->Static("POST", "/live/geo", R"({"UID":"device-1","gameName":"trevolo"})");
    EXPECT_EQ(geo.status, 200);
    EXPECT_EQ(Parse(geo.body)["country"], "GB");

    // Registering again must find the account rather than make a second one: the DBID stays, and
    // newUser turns false.
    auto again = Register("device-1");
    EXPECT_FALSE(again.newUser);
    EXPECT_EQ(again.DBID, first.DBID);
    EXPECT_EQ(again.country, "GB");
    EXPECT_NE(Register("device-2").DBID, first.DBID);
}

TEST_P(Functions, RulesAndANewPlayersState) {
    auto rules = call.Send("Trevolo-getGameRules", GameRulesRecords::GameRulesRequest{"1.0.0", "device-1", ""});
    GameRulesResponse r;
    ASSERT_TRUE(Engine::Json::FromJson(rules.payload, r));
    ASSERT_EQ(r.draws.size(), 3u);
    // One draw every two, six and twelve hours gives 12 + 4 + 2 = 18 times a day.
    EXPECT_EQ(r.draws[0].times.size() + r.draws[1].times.size() + r.draws[2].times.size(), 18u);
    EXPECT_EQ(r.prizeAmounts.size(), 15u);

    Register("device-1");
    auto s = State("device-1");
    EXPECT_EQ(s.tokens, 100000);
    ASSERT_EQ(s.draws.size(), 3u);
    // The test clock starts at 10:30, so the next draws are 90 minutes, 4.5 hours and 8.5 hours
    // away.
    const int64_t expected[] = {kStartMs + 90 * 60000, kStartMs + (4 * 60 + 30) * 60000,
                                kStartMs + (8 * 60 + 30) * 60000};  // 12:00, 15:00, 19:00
    // The state lists its draws in the order of the rules, so the two can be matched by index.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.draws[i].id, r.draws[i].id);
        EXPECT_EQ(s.draws[i].maxLines, 5);
        EXPECT_TRUE(s.draws[i].lines.empty());
        // An empty first symbol marks a draw that has not run yet; the claim test below relies on
        // the same sign.
        EXPECT_EQ(s.draws[i].bonus1, "");
        EXPECT_EQ(s.draws[i].date, expected[i]);
    }
}

TEST_P(Functions, LinesAndSlots) {
    Register("p");
    auto saved =
        Ok<PickNumbersRecords::SaveLineResponse>("Trevolo-addLine", Line("p", {3, 17, 22, 40, 48}, {"Star", "Paw"}));
    EXPECT_EQ(saved.maxLines, 5);
    ASSERT_EQ(saved.lines.size(), 1u);
    // The numbers come back in the order they were sent, although the duplicate check that follows
    // ignores order.
    EXPECT_EQ(saved.lines[0].numbers, (std::vector<int>{3, 17, 22, 40, 48}));
    EXPECT_EQ(saved.lines[0].bonus, (std::vector<std::string>{"Star", "Paw"}));
    // The same numbers and symbols in another order are the same line.
    EXPECT_EQ(Refused("Trevolo-addLine", Line("p", {48, 40, 22, 17, 3}, {"Paw", "Star"})),
              "line is already in the state");

    // Paid with tokens: five more slots for 20000, so the balance falls from 100000 to 80000.
    auto more = call.Send("Trevolo-addMoreLines", LinesManagerRecords::AddLinesRequest{"p", true, "twohours"});
    EXPECT_EQ(ErrorOf(more), "");
    auto s = State("p");
    EXPECT_EQ(s.tokens, 100000 - 20000);
    EXPECT_EQ(s.draws[0].maxLines, 10);
    EXPECT_EQ(s.draws[0].lines.size(), 1u);
    EXPECT_EQ(s.draws[1].maxLines, 5);  // slots belong to one draw
    // Paid by an ad instead, as `fromTokens` is false. The step depends on the slots held before
    // the call: 10 gives 5 more, making 15, and 15 then gives 10 more, making 25.
    Ok<LinesManagerRecords::GetStateResponse>("Trevolo-addMoreLines",
                                              LinesManagerRecords::AddLinesRequest{"p", false, "twohours"});
    EXPECT_EQ(State("p").draws[0].maxLines, 15);  // 10 slots are not above the threshold of 10
    Ok<LinesManagerRecords::GetStateResponse>("Trevolo-addMoreLines",
                                              LinesManagerRecords::AddLinesRequest{"p", false, "twohours"});
    EXPECT_EQ(State("p").draws[0].maxLines, 25);  // above it the larger step applies
    EXPECT_EQ(State("p").tokens, 80000);          // an ad-paid unlock costs nothing
    EXPECT_EQ(ErrorOf(call.Send("Trevolo-adCount", LinesManagerRecords::AdCountRequest{"p", 1, 0})), "");
    // Read from the database, as the reply to the ad count is checked for an error and nothing
    // else.
    EXPECT_EQ(tb.Scalar("SELECT ads_started FROM players WHERE uid = 'p'"), 1);
}

TEST_P(Functions, DrawnLinesAreClaimedOnceAndMoveToTheHistory) {
    Register("p");
    Ok<PickNumbersRecords::SaveLineResponse>("Trevolo-addLine", Line("p", {1, 2, 3, 4, 5}, {"Paw", "Tree"}));
    tb.Advance(2 * kHourMs);  // past 12:00
    // An unclaimed result holds its place: at 12:30 the state still shows the 12:00 draw and not
    // the one at 14:00. This copy is kept to compare with the history after the claim.
    auto drawn = State("p").draws[0];
    EXPECT_NE(drawn.bonus1, "");
    EXPECT_EQ(drawn.date, kStartMs + 90 * 60000);
    ASSERT_EQ(drawn.lines.size(), 1u);

    CashOutFormRecords::CashoutRequest claim;
    claim.FBid = "p";
    claim.id = "twohours";
    claim.email = " ";
    claim.amount = drawn.t;
    // The drawn numbers decide which claim applies, so the test has a branch for each and must
    // hold in both. Only the cash claim needs a real address; the token claim goes through with
    // the blank one set above.
    const bool cash = drawn.m > 0;
    if (cash) {
        claim.email = "p@example.com";
        Ok<CashOutFormRecords::CashoutResponse>("Trevolo-claimCashout", claim);
    } else {
        auto c = Ok<CashOutFormRecords::CashoutResponse>("Trevolo-claimTokens", claim);
        EXPECT_EQ(c.tokens, 100000 + drawn.t);
        EXPECT_EQ(c.multiplier, 1);
    }
    // The identical request a second time: the result is settled, so it must be refused and cannot
    // pay twice.
    EXPECT_NE(Refused(cash ? "Trevolo-claimCashout" : "Trevolo-claimTokens", claim), "");

    auto next = State("p").draws[0];  // the next occurrence is open again
    EXPECT_EQ(next.bonus1, "");
    EXPECT_TRUE(next.lines.empty());
    // 12:00 plus 120 minutes is 14:00. The claim is what moved the draw on, as the clock has stood
    // at 12:30 throughout.
    EXPECT_EQ(next.date, kStartMs + (90 + 120) * 60000);

    auto h = Ok<DrawResultsRecords::GetHistoryResponse>("Trevolo-getDrawHistory",
                                                        DrawResultsRecords::GetHistoryRequest{"p"});
    // The history keeps two lists, the drawn numbers in `draws` and the player's own lines and
    // winnings in `states`; one finished draw adds an entry to both.
    ASSERT_EQ(h.draws.size(), 1u);
    ASSERT_EQ(h.states.size(), 1u);
    EXPECT_EQ(h.draws[0].id, "twohours");
    EXPECT_EQ(h.draws[0].Date, drawn.date);
    EXPECT_EQ(h.draws[0].number1, drawn.number1);
    EXPECT_EQ(h.draws[0].bonus2, drawn.bonus2);
    EXPECT_EQ(h.states[0].lines[0].numbers, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(h.states[0].winnings.t, drawn.t);
}

TEST_P(Functions, AccountsMergeAGuestIntoASocialId) {
    Register("guest-device");
    // Gives the guest something to lose, so that the merge can be seen to carry it over.
    Ok<PickNumbersRecords::SaveLineResponse>("Trevolo-addLine", Line("guest-device", {5, 6, 7, 8, 9}, {"Car", "Bear"}));
    using namespace FacebookManagerRecords;
    EXPECT_TRUE(
        Ok<CheckAccountResponse>("Trevolo-CheckForFBAccount", CheckAccountRequest{"guest-device"}).accountFound);
    EXPECT_FALSE(Ok<CheckAccountResponse>("Trevolo-CheckForFBAccount", CheckAccountRequest{"fb-1"}).accountFound);
    // The target id comes first, then the guest. The target must not have an account yet, which
    // the check just before makes sure of.
    EXPECT_EQ(ErrorOf(call.Send("Trevolo-GuestToFBLogin", MergeAccountRequest{"fb-1", "guest-device", "a@b.co"})), "");
    EXPECT_TRUE(Ok<CheckAccountResponse>("Trevolo-CheckForFBAccount", CheckAccountRequest{"fb-1"}).accountFound);
    EXPECT_EQ(State("fb-1").draws[0].lines.size(), 1u);  // the guest's lines came along
    // The account is moved, not copied: the guest id is unknown afterwards, so the same balance
    // and lines cannot be used under two ids.
    EXPECT_EQ(Refused("Trevolo-getState", LinesManagerRecords::GetStateRequest{"guest-device"}), "unknown player");
    // Refused because fb-1 now has an account, so a second guest cannot overwrite it.
    EXPECT_NE(Refused("Trevolo-GuestToFBLogin", MergeAccountRequest{"fb-1", "other", ""}), "");
}

TEST_P(Functions, PushTokenCurrencyVipAndNoAds) {
    Register("p");
    EXPECT_EQ(ErrorOf(call.Send("Trevolo-savePushToken", setPushTokenRequest{"p", "token-123"})), "");
    EXPECT_EQ(ErrorOf(call.Send("Trevolo-setCurrency", CurrencyControllerRecords::CurrencyRequest{"p", "USD"})), "");
    // The currency was empty at the first registration; the stored one is now returned, and the
    // refused EUR below must not replace it.
    EXPECT_EQ(Register("p").currency, "USD");
    EXPECT_NE(Refused("Trevolo-setCurrency", CurrencyControllerRecords::CurrencyRequest{"p", "EUR"}), "");

    using namespace VIPControllerRecords;
    EXPECT_EQ(Refused("Trevolo-VIPSignUpBonus", Check("p", 0)), "no VIP bonus due");
    // The sign-up bonus is 100000, on top of the starting 100000.
    EXPECT_EQ(Ok<CheckVIPBonusResponse>("Trevolo-VIPSignUpBonus", Check("p", 1, Bought(VIPProductId, "p"))).tokens,
              200000);
    // A second subscription starts VIP again; the sign-up bonus was paid once.
    EXPECT_EQ(Ok<CheckVIPBonusResponse>("Trevolo-VIPSignUpBonus", Check("p", 1, Bought(VIPProductId, "p"))).tokens,
              200000);
    // The sign-up bonus is its day's bonus: the daily one is due from the next day (below).
    EXPECT_EQ(Refused("Trevolo-VIPSignUpBonus", Check("p", 0)), "no VIP bonus due");

    EXPECT_EQ(Refused("Trevolo-NoAdsPurchased", Check("p", 0)), "no running no-ads period");
    EXPECT_EQ(Ok<CheckNoAdsResponse>("Trevolo-NoAdsPurchased", Check("p", 1, Bought(NoAdsProductId, "p"))).date,
              kStartMs);
    // Tests both sides of the end of the period. Six days after the purchase it still runs, with
    // its first date; at exactly seven days it is over, so the end itself is not included.
    tb.Advance(6 * 24 * kHourMs);
    EXPECT_EQ(Ok<CheckNoAdsResponse>("Trevolo-NoAdsPurchased", Check("p", 0)).date, kStartMs);
    tb.Advance(24 * kHourMs);
    EXPECT_EQ(Refused("Trevolo-NoAdsPurchased", Check("p", 0)), "no running no-ads period");

    // Seven days have passed since the sign-up, yet one daily bonus of 10000 is paid: missed days
    // do not add up.
    EXPECT_EQ(Ok<CheckVIPBonusResponse>("Trevolo-VIPSignUpBonus", Check("p", 0)).tokens, 210000);
    EXPECT_EQ(Refused("Trevolo-VIPSignUpBonus", Check("p", 0)), "no VIP bonus due");  // once a day
}

// A VIP or no-ads start needs the store's receipt of its purchase: one that is missing, altered,
// signed with another key, for another player or product, or used before grants nothing.
TEST_P(Functions, PurchaseReceiptsAreCheckedAndUsedOnce) {
    using namespace VIPControllerRecords;
    Register("p");
    Register("q");
    // Made before the refusals but first sent after them, to show that failed attempts with other
    // receipts do not spoil a good one.
    const std::string usedVip = Bought(VIPProductId, "p"), usedNoAds = Bought(NoAdsProductId, "p");
    ASSERT_EQ(Ok<CheckVIPBonusResponse>("Trevolo-VIPSignUpBonus", Check("q", 1, Bought(VIPProductId, "q"))).tokens,
              200000);
    std::string altered = Bought(VIPProductId, "p");
    // Changes one character in the middle to a different one: 'A' replaces anything else, and an
    // 'A' becomes 'B', so the text is sure to differ from what was signed.
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        // One receipt for each of the two functions. Where the product matters they differ:
        // "another product" swaps them, so each function gets a correctly signed receipt for the
        // other purchase.
        std::string vipReceipt, noAdsReceipt;
        const char* error;
    };
    const Case cases[] = {
        {"missing", "", "", "a purchase receipt is needed"},
        {"altered", altered, altered, "the purchase receipt is not valid"},
        {"another key", Bought(VIPProductId, "p", "another key"), Bought(NoAdsProductId, "p", "another key"),
         "the purchase receipt is not valid"},
        {"another player", Bought(VIPProductId, "q"), Bought(NoAdsProductId, "q"),
         "the purchase receipt is for another player"},
        {"another product", Bought(NoAdsProductId, "p"), Bought(VIPProductId, "p"),
         "the purchase receipt is for another product"},
        {"not a receipt", "LST1.e30.x", "receipt", "the purchase receipt is not valid"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Refused("Trevolo-VIPSignUpBonus", Check("p", 1, c.vipReceipt)), c.error) << c.what;
        EXPECT_EQ(Refused("Trevolo-NoAdsPurchased", Check("p", 1, c.noAdsReceipt)), c.error) << c.what;
    }
    // Nothing was granted: no VIP, no period, the balance as it was.
    EXPECT_EQ(Refused("Trevolo-VIPSignUpBonus", Check("p", 0)), "no VIP bonus due");
    EXPECT_EQ(Refused("Trevolo-NoAdsPurchased", Check("p", 0)), "no running no-ads period");
    // Read from the database, so the check does not depend on a function that might itself change
    // the balance.
    EXPECT_EQ(tb.Scalar("SELECT tokens FROM players WHERE uid = 'p'"), 100000);

    // A good receipt works once; sent again (with a new request) it is refused and pays nothing.
    EXPECT_EQ(Ok<CheckVIPBonusResponse>("Trevolo-VIPSignUpBonus", Check("p", 1, usedVip)).tokens, 200000);
    EXPECT_EQ(Ok<CheckNoAdsResponse>("Trevolo-NoAdsPurchased", Check("p", 1, usedNoAds)).date, kStartMs);
    // Moves the clock so that a period wrongly restarted from the current time would show: its
    // date would be an hour past kStartMs.
    tb.Advance(kHourMs);
    EXPECT_EQ(Refused("Trevolo-VIPSignUpBonus", Check("p", 1, usedVip)), "the purchase receipt has been used before");
    EXPECT_EQ(Refused("Trevolo-NoAdsPurchased", Check("p", 1, usedNoAds)), "the purchase receipt has been used before");
    EXPECT_EQ(Ok<CheckNoAdsResponse>("Trevolo-NoAdsPurchased", Check("p", 0)).date, kStartMs) << "not restarted";
    // q's VIP purchase and p's VIP and no-ads purchases make three. Refused receipts are not
    // recorded, and a repeated one adds no second row.
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM store_receipts"), 3);
}

TEST_P(Functions, ScratchCardsAreDealtOnceADayAndPaidOnce) {
    Register("p");
    using namespace BonusScratchControllerRecords;
    auto batch = Ok<GetBonusScratchResponse>("Trevolo-GetBonusScratch", GetBonusScratchRequest{"p"});
    ASSERT_EQ(batch.cards.size(), 10u);
    EXPECT_EQ(batch.nextRefresh, 0);
    // Asking again on the same day returns the batch already dealt, so a player cannot ask until
    // better cards come.
    auto again = Ok<GetBonusScratchResponse>("Trevolo-GetBonusScratch", GetBonusScratchRequest{"p"});
    EXPECT_EQ(again.cards[0].id, batch.cards[0].id);

    int64_t balance = 100000;
    size_t left = batch.cards.size();
    // Plays cards in order up to the first cash win, so `left` ends between 0 and 10 depending on
    // the deal. `balance` follows what the server should hold, and the checks after the loop build
    // on both values.
    for (const auto& card : batch.cards) {
        if (card.win) break;  // a won card waits for its cash claim
        // The card's own tokens are paid, whatever the client states.
        auto done = Ok<CardFinishedResponse>("Trevolo-BonusScratchDone", CardFinishedRequest{"p", card.id, 999999});
        balance += card.tokensWin;
        EXPECT_EQ(done.tokens, balance);
        EXPECT_EQ(done.cards.size(), --left);
        // Refused even with the right amount: what counts is that the card has been played, not
        // what the client states.
        EXPECT_EQ(Refused("Trevolo-BonusScratchDone", CardFinishedRequest{"p", card.id, card.tokensWin}),
                  "the scratch card has already been played");
    }
    // With every card played there is nothing left to unlock, so the purchase is tried only when
    // some remain. It costs 5000 and uses up no card.
    if (left > 0) {
        auto paid = Ok<CardFinishedResponse>("Trevolo-SpendTokensForCards", GetBonusScratchRequest{"p"});
        EXPECT_EQ(paid.tokens, balance - 5000);
        EXPECT_EQ(paid.cards.size(), left);
    }
    tb.Advance(14 * kHourMs);  // past midnight: a new batch
    auto next = Ok<GetBonusScratchResponse>("Trevolo-GetBonusScratch", GetBonusScratchRequest{"p"});
    // A full batch of ten, whatever was left of the old one: unplayed cards are not carried over.
    // Their ids are higher, so an old id cannot mean a new card.
    EXPECT_EQ(next.cards.size(), 10u);
    EXPECT_GT(next.cards[0].id, batch.cards.back().id);
}

TEST_P(Functions, EventsAndMessages) {
    AWSRecords::EventInfo e;
    e.UID = "p";
    e.eventDescription = "App_Initialised";
    // Three identical events must give three rows: the batch is stored as sent, without dropping
    // repeats.
    AWSRecords::EventDataBatch batch{{e, e, e}};
    EXPECT_EQ(ErrorOf(call.Send("Framework-RecordEventBatch", batch)), "");
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM events WHERE name = 'App_Initialised'"), 3);

    auto m = Ok<Halvo::UserMessage>("Framework-Messages", Halvo::MessagePayload{"trevolo", "p"});
    EXPECT_EQ(m.lastSeenMessageId, 0);
    ASSERT_FALSE(m.global.empty());
    // The same function also takes a seen mark, told apart by the extra id in the payload. A mark
    // of 4 arriving after 9 must not move it back, as that would show read messages as new.
    EXPECT_EQ(ErrorOf(call.Send("Framework-Messages", Halvo::MessageSeenPayload{"trevolo", "p", 9})), "");
    EXPECT_EQ(ErrorOf(call.Send("Framework-Messages", Halvo::MessageSeenPayload{"trevolo", "p", 4})), "");
    EXPECT_EQ(Ok<Halvo::UserMessage>("Framework-Messages", Halvo::MessagePayload{"trevolo", "p"}).lastSeenMessageId, 9);
}

// The two failures arise at different levels. An unknown qualifier is refused with 404 before any
// function answers, so Replied() is false; an unknown function name does get a reply, marked as a
// function error.
TEST_P(Functions, UnknownQualifierIsAServiceRefusalAndUnknownFunctionAnErrorReply) {
    auto r = call.Call("Trevolo-getGameRules", "{}", "beta");
    EXPECT_FALSE(r.Replied());
    EXPECT_EQ(r.status, 404);
    auto u = call.Call("Trevolo-nothing", "{}");
    EXPECT_TRUE(u.Replied());
    EXPECT_TRUE(u.functionError);
    EXPECT_EQ(u.functionErrorType, "Unhandled");
    EXPECT_EQ(ErrorOf(u), "unknown function 'Trevolo-nothing'");
}

// Runs each test above once in process and once over HTTP, with the transport's name in the test
// name.
INSTANTIATE_TEST_SUITE_P(Transports, Functions, ::testing::Values(Transport::InProcess, Transport::Http),
                         [](const auto& info) { return TransportName(info.param); });

}  // namespace
