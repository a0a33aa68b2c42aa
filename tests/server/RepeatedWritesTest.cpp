// Writes sent again under their request id, texts that would read as error replies, and the test
// configuration's refusals.
#include "tests/server/ServerTestSupport.h"

#include "server/Store.h"

#include "wire/backend/AWSRecords.h"
#include "wire/backend/LoadingRecords.h"
#include "wire/backend/MessageRecords.h"
#include "wire/draws/LinesRecords.h"
#include "wire/draws/PickNumbersRecords.h"
#include "wire/draws/WinnersRecords.h"

#include <gtest/gtest.h>

using namespace ServerTest;

namespace {

// A request with a request id as its last member, as the game writes it.
template <class T>
std::string WithId(const T& record, const std::string& id) {
    // The id is added to the JSON value, not to the record, so one record can be sent under
    // several ids or, through Send, with none.
    auto v = Engine::Json::ToValue(record);
    v["requestId"] = id;
    return v.dump();
}

class RepeatedWrites : public ::testing::TestWithParam<Transport> {
protected:
    // Declared in the order of use: the link connects to tb's backend and `call` refers to the
    // link's caller. Destruction runs in reverse, so the link goes before the backend fixture it
    // was given.
    TestBackend tb;
    Connected link{tb.backend, GetParam()};
    Caller& call = *link.caller;

    // Registers through the server function itself, with no request id, so it adds nothing under
    // the ids the tests count or reuse.
    void Register(const std::string& uid) {
        LoadingRecords::InitChecksRequest req;
        req.FBid = uid;
        req.email = "anna@example.com";
        EXPECT_EQ(ErrorOf(call.Send("Trevolo-doInitChecks", req)), "");
    }
    // Reads the balance from the store, so a test sees what was applied and not what a reply
    // claims. The uid is pasted into the SQL and must hold no quote.
    int64_t Tokens(const std::string& uid) { return tb.Scalar("SELECT tokens FROM players WHERE uid = '" + uid + "'"); }
};

TEST_P(RepeatedWrites, AWriteSentAgainUnderItsRequestIdAnswersTheFirstReplyAndAppliesOnce) {
    Register("p");
    const int64_t start = Tokens("p");
    const LinesManagerRecords::AddLinesRequest buy{"p", true, "twohours"};
    auto first = call.Call("Trevolo-addMoreLines", WithId(buy, "r-1"));
    auto again = call.Call("Trevolo-addMoreLines", WithId(buy, "r-1"));
    EXPECT_EQ(ErrorOf(first), "");
    // An equal reply alone would not prove a single purchase; the balance below does. One purchase
    // costs 20000, so a second one would leave start - 40000.
    EXPECT_EQ(again.payload, first.payload);
    EXPECT_EQ(Tokens("p"), start - 20000) << "paid once";

    const PickNumbersRecords::SaveLineRequest line{"p", {3, 17, 22, 40, 48}, {"Star", "Paw"}, "twohours"};
    auto added = call.Call("Trevolo-addLine", WithId(line, "r-2"));
    auto repeated = call.Call("Trevolo-addLine", WithId(line, "r-2"));
    EXPECT_EQ(ErrorOf(repeated), "") << "the same write, not a second line";
    EXPECT_EQ(repeated.payload, added.payload);
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM lines"), 1);
    // Without the id the same request is a new write.
    EXPECT_EQ(ErrorOf(call.Send("Trevolo-addLine", line)), "line is already in the state");
    // Sent without an id, this buys again: 20000 under r-1 and 20000 here make the 40000 checked
    // next.
    EXPECT_EQ(ErrorOf(call.Send("Trevolo-addMoreLines", buy)), "");
    EXPECT_EQ(Tokens("p"), start - 40000);

    // An event batch stored once, however often it is sent.
    AWSRecords::EventInfo e;
    e.UID = "p";
    e.eventDescription = "Lobby_Ready";
    // The batch holds the same event twice, so one stored batch gives two rows; three applied
    // sends would give six.
    const AWSRecords::EventDataBatch batch{{e, e}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ErrorOf(call.Call("Framework-RecordEventBatch", WithId(batch, "b-1"))), "");
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM events WHERE name = 'Lobby_Ready'"), 2);

    // An id is one request: with another request, another function or another player it is refused
    // and nothing is applied.
    const std::string before = tb.Dump();
    // Each case changes one thing against the first use of r-1: the draw, the function, the
    // player. The last shows that an id is not counted per player, since q is refused for an id
    // that p used. Only the first element spells out its type; the braced ones after it take the
    // same.
    for (auto [function, payload] :
         {std::pair<std::string, std::string>{
              "Trevolo-addMoreLines", WithId(LinesManagerRecords::AddLinesRequest{"p", true, "sixhours"}, "r-1")},
          {"Trevolo-addLine", WithId(buy, "r-1")},
          {"Trevolo-addMoreLines", WithId(LinesManagerRecords::AddLinesRequest{"q", true, "twohours"}, "r-1")}}) {
        EXPECT_EQ(ErrorOf(call.Call(function, payload)), "request id 'r-1' was used for another request") << payload;
    }
    EXPECT_EQ(tb.Dump(), before);
    // The request id must be a string. Only the presence of an error is checked here, not its
    // wording.
    EXPECT_NE(
        ErrorOf(call.Call("Trevolo-addMoreLines", R"({"FBid":"p","fromTokens":true,"id":"twohours","requestId":7})")),
        "");
}

TEST_P(RepeatedWrites, RequestIdsAreKeptForADayAndForThePlayersLatestWrites) {
    Register("p");
    // 205 writes against a limit of 200 push out id-0 to id-4 and leave id-5 to id-204. Token and
    // id differ on each pass, so none is answered as a repeat.
    for (int i = 0; i < 205; ++i) {
        std::string n = std::to_string(i), token = "t", id = "id-";
        auto r = call.Call("Trevolo-savePushToken", WithId(setPushTokenRequest{"p", token.append(n)}, id.append(n)));
        ASSERT_EQ(ErrorOf(r), "") << i;
    }
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM request_log WHERE player = 'p'"), 200);
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM request_log WHERE request_id = 'id-0'"), 0) << "the oldest go first";
    // The clock of the test backend moves, not the real one. The log is counted after one more
    // write, so the check holds whether old entries go as time passes or when that write arrives.
    tb.Advance(25 * kHourMs);
    EXPECT_EQ(ErrorOf(call.Call("Trevolo-savePushToken", WithId(setPushTokenRequest{"p", "late"}, "id-x"))), "");
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM request_log"), 1) << "a day on, only the latest is remembered";
}

TEST_P(RepeatedWrites, PlayerTextsThatReadAsAnErrorReplyAreRefusedAndNeverEchoed) {
    LoadingRecords::InitChecksRequest req;
    req.FBid = "p";
    req.email = "anna@example.com";
    for (auto [field, value] : {std::pair<const char*, const char*>{"name", "errorMessage X"},
                                {"email", "errorMessage@example.com"},
                                {"profilePic", "http://127.0.0.1/errorMessage.png"}}) {
        // Going through the JSON value lets the field be set by its name. Each pass starts from
        // the valid request, so exactly one field is at fault, and the error must name it.
        auto v = Engine::Json::ToValue(req);
        v[field] = value;
        EXPECT_EQ(ErrorOf(call.Call("Trevolo-doInitChecks", v.dump())),
                  std::string("field '") + field + "': must not contain \"errorMessage\"");
    }
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM players"), 0);

    // A name stored before the check: the winners gallery shows the default name for it.
    Register("p");
    {
        // The functions refuse such texts, as shown above, so they are planted with SQL over a
        // second connection. The block closes it before the gallery is asked for.
        Server::Connection db(tb.StorePath());
        db.Exec("UPDATE players SET name = 'errorMessage X', profile_pic = 'http://x/errorMessage' WHERE uid = 'p'");
        db.Exec("INSERT INTO winners(player_id, draw, amount, currency, date_ms) "
                "SELECT id, 'twohours', 100, 'GBP', 1 FROM players WHERE uid = 'p'");
    }
    auto r = call.Send("Trevolo-GetWinners", WinnersGalleryControllerRecords::GetWinnersRequest{});
    EXPECT_EQ(r.payload.find("errorMessage"), std::string::npos) << r.payload;
    WinnersGalleryControllerRecords::GetWinnersResponse winners;
    // Both assertions stop the test before winners[0] is read from a reply that did not parse or
    // an empty list.
    ASSERT_TRUE(Engine::Json::FromJson(r.payload, winners)) << r.payload;
    ASSERT_EQ(winners.winners.size(), 1u);
    EXPECT_EQ(winners.winners[0].name, "Player");
    EXPECT_EQ(winners.winners[0].profilePic.value_or(""), "");
}

TEST_P(RepeatedWrites, OnlyAnHttpsProfilePictureIsKept) {
    LoadingRecords::InitChecksRequest req;
    req.FBid = "p";
    req.email = "anna@example.com";
    // Opens the file anew on each call, so it sees what the last request committed. The text is
    // copied into v before sqlite3_finalize, which invalidates SQLite's pointer. No row gives an
    // empty string.
    auto stored = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(tb.StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT profile_pic FROM players WHERE uid = 'p'", -1, &st, nullptr);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    struct Case {
        const char* sent;
        const char* kept;
    };
    // The cases run in order on one player and build on each other. The http address is not kept,
    // the upper-case scheme is accepted and stored as sent, the next two leave that picture in
    // place, and the last replaces it. A picture that is not kept is no error: each request still
    // succeeds.
    for (const Case& c :
         {Case{"http://127.0.0.1/p.png", ""}, Case{"HTTPS://pics.example/p.png", "HTTPS://pics.example/p.png"},
          Case{"javascript:alert(1)", "HTTPS://pics.example/p.png"}, Case{"https://", "HTTPS://pics.example/p.png"},
          Case{"https://pics.example/q.png", "https://pics.example/q.png"}}) {
        req.profilePic = c.sent;
        auto r = call.Send("Trevolo-doInitChecks", req);
        EXPECT_EQ(ErrorOf(r), "") << c.sent;
        EXPECT_EQ(stored(), c.kept) << c.sent;
    }
}

// Runs each of the four tests above twice, once per transport, so both paths to the backend must
// behave alike.
INSTANTIATE_TEST_SUITE_P(Transports, RepeatedWrites, ::testing::Values(Transport::InProcess, Transport::Http),
                         [](const auto& info) { return TransportName(info.param); });

TEST(RefusingConfiguration, TheFirstCallsOfAFunctionAreRefusedThenItAnswers) {
    // With a count of 2 the first two calls fail as function errors and the third answers. The
    // count belongs to the named function, so getGameRules is untouched.
    TestBackend tb(7, R"({"refuse": {"Trevolo-doInitChecks": 2}})");
    const std::string req = R"({"FBid":"p","email":"anna@example.com"})";
    for (int i = 0; i < 2; ++i) {
        auto r = tb.backend->Invoke("Trevolo-doInitChecks", req, "multidraw");
        EXPECT_TRUE(r.functionError) << r.body;
    }
    EXPECT_FALSE(tb.backend->Invoke("Trevolo-doInitChecks", req, "multidraw").functionError);
    EXPECT_FALSE(tb.backend->Invoke("Trevolo-getGameRules", "{}", "multidraw").functionError)
        << "other functions answer";

    std::string error;
    Server::ServerConfig config;
    // A negative count is refused when the configuration is loaded, with an error that names the
    // setting.
    EXPECT_FALSE(Server::LoadConfig(R"({"refuse": {"Trevolo-doInitChecks": -1}})", config, error));
    EXPECT_NE(error.find("refuse"), std::string::npos) << error;
}

}  // namespace
