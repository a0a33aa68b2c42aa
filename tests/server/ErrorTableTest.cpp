// Every refused request answers {"errorMessage": ...} as a function error and writes nothing.
#include "tests/server/ServerTestSupport.h"

#include "sdk/store/Receipts.h"

#include "wire/bonus/VIPRecords.h"
#include "wire/draws/CashOutRecords.h"
#include "wire/draws/LinesRecords.h"
#include "wire/draws/PickNumbersRecords.h"

#include "engine/Format.h"

#include <gtest/gtest.h>

using namespace ServerTest;

namespace {

// The parameter picks how the requests of the table reach the server. The fixture holds no
// backend, since the one test that uses it builds its own with a lower starting balance.
class ErrorTable : public ::testing::TestWithParam<Transport> {};

// Runs a setup step straight on the backend, past the transport under test. A refusal is reported
// with payload and reply but does not stop the test, so when setup breaks, look at the first
// reported step.
std::string Invoke(Server::Backend& b, const std::string& fn, const std::string& payload) {
    auto r = b.Invoke(fn, payload, "multidraw");
    EXPECT_FALSE(r.functionError) << fn << " " << payload << ": " << r.body;
    return r.body;
}

// `numbers` and `bonus` are pasted in as raw JSON, which lets a case send what a vector of ints
// could not hold, such as 1.5 or 4294967297. `uid` and `draw` go between quotes unescaped, so they
// must hold no quote or backslash.
std::string LineJson(const std::string& uid, const std::string& draw, const std::string& numbers,
                     const std::string& bonus) {
    return R"({"FBid":")" + uid + R"(","numbers":)" + numbers + R"(,"bonus":)" + bonus + R"(,"id":")" + draw + R"("})";
}

TEST_P(ErrorTable, RefusesWithAMessageAndWritesNothing) {
    // Starting balance below the price of more lines, so that a purchase is short.
    TestBackend tb(7, R"({"players":{"startingTokens":10000}})");
    auto& b = *tb.backend;
    for (const char* uid : {"p", "q"}) Invoke(b, "Trevolo-doInitChecks", std::string(R"({"FBid":")") + uid + R"("})");
    // p and q play the 12:00 two-hour draw; p also enters the 19:00 twelve-hour draw.
    Invoke(b, "Trevolo-addLine", LineJson("p", "twohours", "[1,2,3,4,5]", R"(["Paw","Tree"])"));
    // Left unclaimed, q's result is what makes the server refuse q a new line or more slots in
    // this draw later on.
    Invoke(b, "Trevolo-addLine", LineJson("q", "twohours", "[6,7,8,9,10]", R"(["Car","Bear"])"));
    // This draw stays open with one of its five slots used, so the malformed lines sent to it
    // below cannot be refused for a full or a drawn draw. The "line already entered" case repeats
    // these numbers and symbols in reverse order.
    Invoke(b, "Trevolo-addLine", LineJson("p", "twelvehours", "[11,12,13,14,15]", R"(["Star","Plane"])"));
    tb.Advance(2 * kHourMs);  // 12:30: the two-hour draw has run
    // p claims its result; q leaves it unclaimed.
    LinesManagerRecords::GetStateResponse state;
    // ASSERT rather than EXPECT, because draws[0] is read next and a failed parse may leave the
    // list empty.
    ASSERT_TRUE(Engine::Json::FromJson(Invoke(b, "Trevolo-getState", R"({"FBid":"p"})"), state));
    // Cash and tokens are claimed through different functions, so the choice is read from p's
    // state instead of being fixed here.
    const bool cash = state.draws[0].m > 0;
    const std::string claimFn = cash ? "Trevolo-claimCashout" : "Trevolo-claimTokens";
    // The same text is sent now and again as the duplicate claim. Its address is well formed, so
    // the second claim is refused for the missing result and not for the e-mail.
    const std::string claim = R"({"FBid":"p","amount":0,"email":"p@example.com","id":"twohours"})";
    Invoke(b, claimFn, claim);
    // p fills all five slots of the 15:00 six-hour draw.
    for (int i = 0; i < 5; ++i)
        Invoke(b, "Trevolo-addLine",
               LineJson("p", "sixhours", "[" + std::to_string(20 + i) + ",31,32,33,34]", R"(["Paw","Tree"])"));
    // q becomes VIP today, with the store's receipt of the purchase.
    const std::string receipt = Sdk::Store::SignReceipt(
        {Engine::Format::NewGuid(), VIPControllerRecords::VIPProductId, "q", kStartMs}, Sdk::Store::DefaultReceiptKey);
    // The sign-up counts as that day's bonus. q is therefore a VIP when the table asks for the
    // daily bonus, and the refusal comes from the date, not from a missing membership.
    Invoke(b, "Trevolo-VIPSignUpBonus", R"({"FBid":"q","start":1,"date":0,"receipt":")" + receipt + R"("})");

    struct Case {
        const char* what;
        std::string function;
        // Raw text, since some cases need a body that no request struct would produce: cut-off
        // JSON, an array, a field of the wrong type.
        std::string payload;
        std::string error;  // a part of the expected message
    };
    // Some numbers are chosen to catch silent wrapping: 4294967297 is 2^32 + 1 and would become 1
    // if cut to 32 bits, turning the line into the valid 1,2,3,4,5; -9223372036854775809 is one
    // below the smallest 64-bit integer. The expected text should name the rule under test, or a
    // request refused for another reason would pass.
    const Case cases[] = {
        {"bad JSON", "Trevolo-getState", R"({"FBid": "p")", "malformed JSON request"},
        {"not an object", "Trevolo-getState", "[1, 2]", "the request must be a JSON object"},
        {"missing field", "Trevolo-getState", "{}", "missing field 'FBid'"},
        {"mistyped field", "Trevolo-getState", R"({"FBid": 5})", "field 'FBid': expected string, got number"},
        {"blank player id", "Trevolo-doInitChecks", R"({"FBid": "   "})", "a player id is needed"},
        {"control character", "Trevolo-doInitChecks", R"({"FBid": "a\u0001b"})", "control characters"},
        {"unknown player", "Trevolo-getState", R"({"FBid": "nobody"})", "unknown player"},
        {"unknown player's line", "Trevolo-addLine", LineJson("nobody", "sixhours", "[1,2,3,4,5]", R"(["Paw","Tree"])"),
         "unknown player"},
        {"six-number line", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4,5,6]", R"(["Paw","Tree"])"),
         "a line needs five numbers, got 6"},
        {"four-number line", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4]", R"(["Paw","Tree"])"),
         "a line needs five numbers, got 4"},
        {"repeated number", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4,4]", R"(["Paw","Tree"])"),
         "4 repeats"},
        {"number above 48", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4,49]", R"(["Paw","Tree"])"),
         "from 1 to 48, got 49"},
        {"number 0", "Trevolo-addLine", LineJson("p", "twelvehours", "[0,2,3,4,5]", R"(["Paw","Tree"])"),
         "from 1 to 48, got 0"},
        {"number beyond 32 bits", "Trevolo-addLine",
         LineJson("p", "twelvehours", "[4294967297,2,3,4,5]", R"(["Paw","Tree"])"), "number out of range"},
        {"fractional number", "Trevolo-addLine", LineJson("p", "twelvehours", "[1.5,2,3,4,5]", R"(["Paw","Tree"])"),
         "expected integer"},
        {"unknown symbol", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4,5]", R"(["Paw","Unicorn"])"),
         "unknown symbol 'Unicorn'"},
        {"symbol in lower case", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4,5]", R"(["paw","Tree"])"),
         "unknown symbol 'paw'"},
        {"repeated symbol", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4,5]", R"(["Star","Star"])"),
         "symbols must be different"},
        {"three symbols", "Trevolo-addLine", LineJson("p", "twelvehours", "[1,2,3,4,5]", R"(["Paw","Tree","Car"])"),
         "a line needs two symbols"},
        {"unknown draw", "Trevolo-addLine", LineJson("p", "weekly", "[1,2,3,4,5]", R"(["Paw","Tree"])"),
         "unknown draw 'weekly'"},
        {"a full draw", "Trevolo-addLine", LineJson("p", "sixhours", "[1,2,3,4,5]", R"(["Paw","Tree"])"),
         "all 5 line slots of draw 'sixhours' are used"},
        {"a drawn draw", "Trevolo-addLine", LineJson("q", "twohours", "[1,2,3,4,5]", R"(["Paw","Tree"])"),
         "draw 'twohours' has been drawn: claim its result first"},
        {"slots for a drawn draw", "Trevolo-addMoreLines", R"({"FBid":"q","fromTokens":false,"id":"twohours"})",
         "has been drawn"},
        {"a line already entered", "Trevolo-addLine",
         LineJson("p", "twelvehours", "[15,14,13,12,11]", R"(["Plane","Star"])"), "line is already in the state"},
        {"a short balance", "Trevolo-addMoreLines", R"({"FBid":"p","fromTokens":true,"id":"sixhours"})",
         "not enough tokens"},
        {"a duplicate claim", claimFn, claim, "no unclaimed result in draw 'twohours'"},
        {"a claim before the draw", "Trevolo-claimTokens", R"({"FBid":"p","id":"sixhours"})",
         "no unclaimed result in draw 'sixhours'"},
        {"a cash claim without an address", "Trevolo-claimCashout", R"({"FBid":"q","email":"nobody","id":"twohours"})",
         "a valid e-mail address"},
        {"an amount beyond 32 bits", "Trevolo-claimTokens", R"({"FBid":"q","amount":99999999999,"id":"twohours"})",
         "field 'amount': number out of range"},
        {"ad count out of range", "Trevolo-adCount", R"({"FBid":"p","start":2,"finished":0})", "must be 0 or 1"},
        {"unknown currency", "Trevolo-setCurrency", R"({"FBid":"p","currency":"EUR"})", "unknown currency 'EUR'"},
        {"unknown scratch card", "Trevolo-BonusScratchDone", R"({"FBid":"p","cardId":12345,"tokens":0})",
         "unknown scratch card"},
        {"VIP start out of range", "Trevolo-VIPSignUpBonus", R"({"FBid":"p","start":7})", "start must be 0 or 1"},
        {"the daily VIP bonus on the sign-up day", "Trevolo-VIPSignUpBonus", R"({"FBid":"q","start":0,"date":0})",
         "no VIP bonus due"},
        {"a date beyond 64 bits", "Trevolo-NoAdsPurchased", R"({"FBid":"p","start":1,"date":-9223372036854775809})",
         "field 'date': number out of range"},
        {"a VIP date beyond 64 bits", "Trevolo-VIPSignUpBonus", R"({"FBid":"p","start":1,"date":-9223372036854775809})",
         "field 'date': number out of range"},
        {"unknown game", "Framework-Messages", R"({"gameName":"other","UID":"p"})", "unknown game 'other'"},
        {"events not a list", "Framework-RecordEventBatch", R"({"events":{}})", "expected array"},
        {"merge into an existing account", "Trevolo-GuestToFBLogin", R"({"FBid":"p","guestID":"q","email":""})",
         "an account already exists"},
        {"unknown function", "Trevolo-doEverything", "{}", "unknown function 'Trevolo-doEverything'"},
    };

    Connected link(tb.backend, GetParam());
    link.caller->Call("Trevolo-getGameRules", "{}");  // the client's credentials are issued first
    // Taken after that first call, so that anything stored while the client is set up does not
    // count as a write by the first case.
    const std::string before = tb.Dump();
    for (const auto& c : cases) {
        auto r = link.caller->Call(c.function, c.payload);
        // Without a reply there is no message to examine, so a transport failure ends the table;
        // the checks after it let the remaining cases run.
        ASSERT_TRUE(r.Replied()) << c.what << ": " << r.transportError;
        EXPECT_TRUE(r.functionError) << c.what;
        // A refusal is the function's own answer, so the call still succeeds at the HTTP level,
        // whichever transport carries it.
        EXPECT_EQ(r.status, 200) << c.what;
        EXPECT_NE(ErrorOf(r).find(c.error), std::string::npos) << c.what << ": " << r.payload;
        // The snapshot is from before the loop: once a case writes, the later ones fail here too,
        // and the first one named is the cause.
        EXPECT_EQ(tb.Dump(), before) << c.what << " wrote to the store";
    }
}

// Tokens buy the locked cards of the batch of the period holding now, and no others: a batch dealt
// in an earlier period is over once the next is due, whether it was dealt since or not.
TEST(ErrorTableScratch, CardsOfAnEarlierBatchAreNotSoldForTokens) {
    TestBackend tb;
    auto& b = *tb.backend;
    struct Case {
        const char* what;
        int cardsPlayed;  // of the batch dealt at the start
        int64_t laterMs;  // when the cards are bought
        bool stale;       // the batch is of an earlier period by then
    };
    // Counted from 10:30, 3 hours is 13:30 on the same day, 14 hours is 00:30 on the next, and 62
    // hours is 00:30 three days on.
    const Case cases[] = {
        {"a batch of today", 0, 3 * kHourMs, false},
        {"an untouched batch of yesterday", 0, 14 * kHourMs, true},
        {"yesterday's batch, partly played", 3, 14 * kHourMs, true},
        {"a batch of three days ago", 1, 62 * kHourMs, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new player for each case gets a newly dealt batch, untouched by what earlier cases
        // played or bought.
        const std::string uid = "player-" + std::to_string(n++);
        Invoke(b, "Trevolo-doInitChecks", R"({"FBid":")" + uid + R"("})");
        auto batch = Parse(Invoke(b, "Trevolo-GetBonusScratch", R"({"FBid":")" + uid + R"("})"))["cards"];
        for (int i = 0; i < c.cardsPlayed; ++i)
            Invoke(b, "Trevolo-BonusScratchDone",
                   R"({"FBid":")" + uid + R"(","cardId":)" + batch[i]["id"].dump() + R"(,"tokens":0})");
        tb.Advance(c.laterMs);
        // Taken after the cards are played and the clock is moved, so that only the purchase can
        // change it.
        const std::string before = tb.Dump();
        auto r = b.Invoke("Trevolo-SpendTokensForCards", R"({"FBid":")" + uid + R"("})", "multidraw");
        EXPECT_EQ(r.functionError, c.stale) << c.what << ": " << r.body;
        if (c.stale) {
            EXPECT_NE(r.body.find("a new batch is due"), std::string::npos) << c.what << ": " << r.body;
            EXPECT_EQ(tb.Dump(), before) << c.what << " wrote to the store";
        }
        // Puts the clock back to 10:30 for the next deal. Without this the third case would be
        // dealt at 03:30 and bought at 17:30 of the same day, and its batch would not be stale.
        tb.Advance(-c.laterMs);
    }
}

// Applies to ErrorTable alone; the scratch card test is a plain TEST and runs once, straight on
// the backend.
INSTANTIATE_TEST_SUITE_P(Transports, ErrorTable, ::testing::Values(Transport::InProcess, Transport::Http),
                         [](const auto& info) { return TransportName(info.param); });

}  // namespace
