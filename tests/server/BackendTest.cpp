// The backend's configuration, store, reply reuse, event quota and static files.
#include "tests/server/ServerTestSupport.h"

#include "server/Embedded.h"
#include "server/detail/ReplyCache.h"
#include "server/platform/PlatformStore.h"

#include "sdk/common/Crypto.h"
#include "sdk/store/Receipts.h"

#include "wire/backend/AWSRecords.h"
#include "wire/backend/StatusRecords.h"
#include "wire/bonus/BannersRecords.h"
#include "wire/bonus/VIPRecords.h"
#include "wire/draws/LinesRecords.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/Http.h"
#include "engine/Runtime.h"
#include "engine/ui/Sprite.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>

using namespace ServerTest;

namespace {

TEST(ServerConfig, OverridesMergeOverTheShippedDefaults) {
    Server::ServerConfig c;
    std::string error;
    // The raw string names two rules and the country; whatever it leaves out has to come from the
    // shipped configuration.
    ASSERT_TRUE(
        Server::LoadConfig(R"({"rules": {"maxLines": 30, "multipliers": [2, 4]}, "geoCountry": "US"})", c, error))
        << error;
    EXPECT_EQ(c.rules.maxLines, 30);
    EXPECT_EQ(c.rules.multipliers, (std::vector<int>{2, 4}));  // lists replace
    EXPECT_EQ(c.rules.draws.size(), 3u);                       // the rest stays
    EXPECT_EQ(c.rules.buyLinesCost, 20000);
    EXPECT_EQ(c.geoCountry, "US");
    EXPECT_NE(c.info.find("[HEADER]"), std::string::npos);  // the shipped information text

    // The shipped prize table agrees with the history page's fixed amounts.
    ASSERT_TRUE(Server::LoadConfig("", c, error));
    EXPECT_EQ(c.rules.prizeAmounts,
              (std::vector<int>{0, 100, 50, 5, 2, 500000, 250000, 100000, 50000, 20000, 10000, 5000, 2000, 1000, 500}));

    struct Case {
        const char* json;
        const char* error;
    };
    // Each entry pairs a configuration with a fragment that the message must contain. The scripted
    // draws cover four numbers instead of five, a repeated 4, the out-of-range 0 and 49, a
    // repeated symbol, "paw" beside "Paw", and a single symbol.
    for (auto k : {Case{"[1]", "expected a JSON object"}, Case{"{", "malformed JSON"},
                   Case{R"({"rules": {"maxLines": "many"}})", "rules.maxLines"},
                   Case{R"({"rules": {"prizeAmounts": [1, 2, 3]}})", "rules.prizeAmounts"},
                   Case{R"({"rules": {"draws": [{"id": "a", "times": [24], "jackpot": 1}]}})", "times"},
                   Case{R"({"players": {"startingSlots": 60}})", "startingSlots"},
                   Case{R"({"qualifiers": []})", "qualifiers"}, Case{R"({"appStore": {"receiptKey": ""}})", "appStore"},
                   Case{R"({"appStore": {"noAdsProduct": "trevolo.vip.monthly"}})", "appStore"},
                   Case{R"({"scriptedDraws": {"nosuch": []}})", "scriptedDraws[nosuch]: no such draw"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4], "bonus": ["Paw", "Car"]}]}})",
                        "five distinct numbers"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4, 4], "bonus": ["Paw", "Car"]}]}})",
                        "five distinct numbers"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [0, 2, 3, 4, 5], "bonus": ["Paw", "Car"]}]}})",
                        "five distinct numbers"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4, 49], "bonus": ["Paw", "Car"]}]}})",
                        "five distinct numbers"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4, 5], "bonus": ["Paw", "Paw"]}]}})",
                        "two distinct known symbols"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4, 5], "bonus": ["Paw", "paw"]}]}})",
                        "two distinct known symbols"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4, 5], "bonus": ["Paw"]}]}})",
                        "two distinct known symbols"}}) {
        // Declared inside the loop, so a message left from the previous case cannot satisfy this
        // one.
        std::string why;
        EXPECT_FALSE(Server::LoadConfig(k.json, c, why)) << k.json;
        EXPECT_NE(why.find(k.error), std::string::npos) << k.json << ": " << why;
    }
}

TEST(ServerStore, KeepsDataAcrossReopeningAndRefusesANewerSchema) {
    TestSupport::TempDir dir;
    Server::BackendSettings s;
    s.storePath = dir / "store.db";
    {
        // Each step has its own scope, so the backend closes the file before the next one opens
        // it.
        auto b = Server::Backend::Open(s);
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "").functionError);
    }
    {
        auto b = Server::Backend::Open(s);
        ASSERT_TRUE(b);
        auto r = b->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
        // The same call registered the player in the first run; newUser is false now because the
        // row was read back from the file.
        EXPECT_NE(r.body.find(R"("newUser":false)"), std::string::npos) << r.body;
    }
    {
        sqlite3* db = nullptr;
        sqlite3_open(s.storePath.c_str(), &db);
        // user_version is an integer SQLite keeps in the file for the application's use. Here it
        // holds the schema version, and 99 is newer than any this backend knows.
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string error;
    EXPECT_FALSE(Server::Backend::Open(s, &error));
    EXPECT_NE(error.find("schema version 99"), std::string::npos) << error;
    // Missing folders are not created on the way; opening fails and the message names the path.
    s.storePath = dir / "no/such/folder/store.db";
    EXPECT_FALSE(Server::Backend::Open(s, &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

// A store whose file is damaged, truncated or with garbage pages in its middle, is not served: opening
// it names the file and what to do, for the game's store as for the platform service's.
TEST(ServerStore, ADamagedStoreIsRefusedWithItsNameAndWhatToDo) {
    enum class Damage { GarbagePages, Truncated };
    // Two stores by two kinds of damage give four runs, and each gets a folder of its own.
    for (const bool platform : {false, true})
        for (const Damage damage : {Damage::GarbagePages, Damage::Truncated}) {
            TestSupport::TempDir dir;
            const std::string path = dir / (platform ? "platform.db" : "trevolo.db");
            {
                Server::BackendSettings s;
                s.storePath = path;
                // Just one of the two stores uses the path. For the platform run no game backend
                // is opened; for the game run the platform store lives in memory.
                auto b = platform ? nullptr : Server::Backend::Open(s);
                Server::Platform::PlatformStore store(platform ? path : ":memory:");
                sqlite3* db = nullptr;
                // A second, plain connection fills the tables whose layout the store has just
                // created.
                ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                // 3000 rows with 80 characters of filler hold at least 240,000 bytes, so the file
                // is large enough for half of it to be cut off or for three pages in its middle to
                // be overwritten.
                const char* fill =
                    platform ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO events(replay_id, user_id, session_id, name, received_ms) "
                               "SELECT 'r' || i, 'u' || i, 's', printf('%.80c', 'x'), 0 FROM n"
                             : "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                               "INSERT INTO players(uid, name, tokens, created_ms) "
                               "SELECT 'p' || i, printf('%.80c', 'x'), 0, 0 FROM n";
                ASSERT_EQ(sqlite3_exec(db, fill, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
                sqlite3_close(db);
            }  // the last connection closed: everything is in the file itself
            // With a write-ahead log left over, SQLite could take pages from the log, and the
            // damage done to the main file might not be seen.
            ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
            const auto size = std::filesystem::file_size(path);
            if (damage == Damage::Truncated) {
                std::filesystem::resize_file(path, size / 2);
            } else {
                // Opening for reading as well as writing matters: a stream opened just for writing
                // would empty the file first.
                std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                // The divisions round the middle down to a multiple of 4096. For a file of 300,000
                // bytes: 150,000 / 4096 = 36, and 36 * 4096 = 147,456.
                f.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
                const std::string garbage(3 * 4096, '\xA5');
                f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
            }
            std::string error;
            if (platform) {
                // The platform store reports trouble through Ok() and Problem() after
                // construction, whereas Backend::Open returns nothing and fills the error text.
                Server::Platform::PlatformStore store(path);
                EXPECT_FALSE(store.Ok());
                error = store.Problem();
            } else {
                Server::BackendSettings s;
                s.storePath = path;
                EXPECT_FALSE(Server::Backend::Open(s, &error));
            }
            // Names the combination in the failure output, since the four runs share the same
            // checks.
            const std::string what = std::string(platform ? "platform" : "game") +
                                     (damage == Damage::Truncated ? ", truncated: " : ", garbage pages: ") + error;
            EXPECT_NE(error.find("the store '" + path + "' is damaged"), std::string::npos) << what;
            EXPECT_NE(error.find("restore it from a copy"), std::string::npos) << what;
        }
}

TEST(ServerStore, KeepsNoMemoryStatistics) {
    // SQLite's memory statistics take a process-wide mutex on every allocation; they are off.
    TestBackend tb;
    tb.backend->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
    // Starting from -1 shows that the zeros below were written by the call. SQLite takes this
    // setting only before it is initialised, so the backend has to make it ahead of the first
    // database it opens.
    sqlite3_int64 used = -1, peak = -1;
    ASSERT_EQ(sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &peak, 0), SQLITE_OK);
    EXPECT_EQ(used, 0);
    EXPECT_EQ(peak, 0);
}

// Every earlier layout upgrades to the current one and keeps its lines: version 2 (no identities),
// version 3 (identities, lines only in their table), version 4 (no used purchase receipts, no
// signatures kept).
class ServerStoreUpgrade : public ::testing::TestWithParam<int> {};

// Builds the old file backwards: a current store is filled through the normal calls, then reduced
// with SQL to what the older version had, and opened again. What the player sees must be the same
// before and after.
TEST_P(ServerStoreUpgrade, KeepsTheLinesAndGoesOn) {
    const int from = GetParam();
    TestSupport::TempDir dir;
    Server::BackendSettings s;
    s.storePath = dir / "store.db";
    // A fixed clock keeps dates and draw runs equal, so the two state replies can be compared as
    // text.
    s.clock = [] { return kStartMs; };
    // The numbers are deliberately not ascending: the upgrade has to keep them in the order they
    // were entered.
    const std::string line1 = R"({"FBid":"p","numbers":[5,4,3,2,1],"bonus":["Paw","Car"],"id":"twohours"})";
    const std::string line2 = R"({"FBid":"p","numbers":[9,8,7,6,10],"bonus":["Star","Tree"],"id":"twohours"})";
    std::string before;
    {
        auto b = Server::Backend::Open(s);
        ASSERT_TRUE(b);
        b->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
        b->Invoke("Trevolo-addLine", line1, "");
        b->Invoke("Trevolo-addLine", line2, "");
        b->Invoke("Trevolo-addMoreLines", R"({"FBid":"p","id":"sixhours"})", "");  // slots, no lines
        before = b->Invoke("Trevolo-getState", R"({"FBid":"p"})", "").body;
    }
    {
        // Back to the version 4 layout: no used receipts and no signatures kept; for version 3 also the lines only in their
        // table, the indexes naming the line count; for version 2 without the identity tables too.
        sqlite3* db = nullptr;
        sqlite3_open(s.storePath.c_str(), &db);
        std::vector<std::string> sqls = {"DROP TABLE store_receipts", "DROP TABLE seen_signatures"};
        // The steps nest: version 4 takes the first group, version 3 adds this one, and version 2
        // adds the identity tables below as well.
        if (from < 4)
            sqls.insert(sqls.end(),
                        {"DROP TABLE entry_lines", "DROP TABLE event_quota",
                         "UPDATE entries SET scored = 0 WHERE lines = 0", "DROP INDEX entries_pending",
                         "DROP INDEX entries_unscored",
                         "CREATE INDEX entries_pending ON entries(player_id, draw_id, at_ms) WHERE claimed = 0 AND "
                         "lines > 0",
                         "CREATE INDEX entries_unscored ON entries(at_ms) WHERE scored = 0 AND lines > 0"});
        if (from < 3)
            for (const char* t : {"player_bindings", "credentials", "identity_logins", "identities"})
                sqls.push_back(std::string("DROP TABLE ") + t);
        // The version goes in last, after the tables match it. It is what Open reads to tell which
        // upgrade the file needs.
        sqls.push_back("PRAGMA user_version = " + std::to_string(from));
        for (const auto& sql : sqls)
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    auto b = Server::Backend::Open(s);
    ASSERT_TRUE(b);
    Server::IdentityError idError;
    // Asking for an identity needs the identity tables, which the version 2 file no longer had; it
    // fails if the upgrade did not create them.
    EXPECT_TRUE(b->Identities().GetId(b->Config().identity.poolId, {}, idError)) << idError.message;
    // Compares the whole reply, so lines, slots, tokens and dates must all have survived.
    EXPECT_EQ(b->Invoke("Trevolo-getState", R"({"FBid":"p"})", "").body, before);
    LinesManagerRecords::GetStateResponse state;
    ASSERT_TRUE(Engine::Json::FromJson(before, state));
    ASSERT_EQ(state.draws.at(0).lines.size(), 2u);
    EXPECT_EQ(state.draws[0].lines[0].numbers, (std::vector<int>{5, 4, 3, 2, 1}));
    // The upgraded store goes on: a third line joins the two, and the slot-only entry takes lines.
    auto added = b->Invoke("Trevolo-addLine",
                           R"({"FBid":"p","numbers":[11,12,13,14,15],"bonus":["Paw","Car"],"id":"twohours"})", "");
    EXPECT_EQ(Parse(added.body)["lines"].size(), 3u) << added.body;
    // This entry had slots but no line before the upgrade, the case in which the old layout marks
    // scoring differently.
    auto first =
        b->Invoke("Trevolo-addLine", R"({"FBid":"p","numbers":[1,2,3,4,5],"bonus":["Paw","Car"],"id":"sixhours"})", "");
    EXPECT_FALSE(first.functionError) << first.body;
    ASSERT_TRUE(Engine::Json::FromJson(b->Invoke("Trevolo-getState", R"({"FBid":"p"})", "").body, state));
    // The ten slots come from before the upgrade, and the new line fills one of them.
    EXPECT_EQ(state.draws[1].maxLines, 10);
    EXPECT_EQ(state.draws[1].lines.size(), 1u);
    // ...and keeps the purchase receipts used.
    const std::string receipt = Sdk::Store::SignReceipt({"t-1", VIPControllerRecords::VIPProductId, "p", kStartMs},
                                                        Sdk::Store::DefaultReceiptKey);
    const std::string vip = R"({"FBid":"p","start":1,"date":0,"receipt":")" + receipt + R"("})";
    EXPECT_FALSE(b->Invoke("Trevolo-VIPSignUpBonus", vip, "").functionError);
    // The first call recorded the receipt in a table that the reduced file did not have, so the
    // refusal proves that the table was made again.
    EXPECT_EQ(b->Invoke("Trevolo-VIPSignUpBonus", vip, "").body,
              R"({"errorMessage":"the purchase receipt has been used before"})");
}

// When the layout changes again, the version it replaces belongs in this list, together with the
// SQL above that takes a current file back to it.
INSTANTIATE_TEST_SUITE_P(FromEveryEarlierVersion, ServerStoreUpgrade, ::testing::Values(2, 3, 4));

TEST(ServerStore, ADrawTheRulesNoLongerListShowsItsResultUntilItIsClaimed) {
    TestSupport::TempDir dir;
    Server::BackendSettings s;
    s.storePath = dir / "store.db";
    // Held by a shared pointer because the clock function keeps its own copy; moving the value
    // here moves the time inside the backend.
    auto now = std::make_shared<std::atomic<int64_t>>(kStartMs);
    s.clock = [now] { return now->load(); };
    {
        auto b = Server::Backend::Open(s);
        ASSERT_TRUE(b);
        b->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
        b->Invoke("Trevolo-addLine", R"({"FBid":"p","numbers":[1,2,3,4,5],"bonus":["Paw","Car"],"id":"sixhours"})", "");
        b->Invoke("Trevolo-addMoreLines", R"({"FBid":"p","id":"twelvehours"})", "");  // slots only
    }
    *now = kStartMs + 5 * kHourMs;  // 15:30: the 15:00 six-hour draw has run
    // The new rules list one draw, so the player's six-hour and twelve-hour entries now belong to
    // draws that the configuration does not know.
    s.configJson = R"({"rules": {"draws": [{"id": "twohours", "times": [0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22],
                                            "jackpot": 1000}]}})";
    // The store is opened again with the new rules; the entry made under the old ones is still in
    // the file.
    auto b = Server::Backend::Open(s);
    ASSERT_TRUE(b);
    auto state = [&] {
        LinesManagerRecords::GetStateResponse r;
        EXPECT_TRUE(Engine::Json::FromJson(b->Invoke("Trevolo-getState", R"({"FBid":"p"})", "").body, r));
        return r;
    };
    auto drawn = state();
    ASSERT_EQ(drawn.draws.size(), 2u);  // the listed draw, then the unlisted one's waiting result
    EXPECT_EQ(drawn.draws[0].id, "twohours");
    EXPECT_EQ(drawn.draws[1].id, "sixhours");
    // The start is 10:30, and 4 h 30 min later is 15:00, the run that the line was entered for.
    // The twelve-hour entry held no line, so it has no result to show and does not appear.
    EXPECT_EQ(drawn.draws[1].date, kStartMs + (4 * 60 + 30) * 60000);
    ASSERT_EQ(drawn.draws[1].lines.size(), 1u);
    EXPECT_NE(drawn.draws[1].bonus1, "");
    // The numbers drawn decide whether the line won money, so the test picks the claim that fits:
    // m above zero is paid out as cash, anything else as tokens.
    EXPECT_FALSE(b->Invoke(drawn.draws[1].m > 0 ? "Trevolo-claimCashout" : "Trevolo-claimTokens",
                           R"({"FBid":"p","email":"p@example.com","id":"sixhours"})", "")
                     .functionError);
    // Once claimed, the unlisted draw is gone and the listed one remains.
    EXPECT_EQ(state().draws.size(), 1u);
}

TEST(ServerReplies, ReusedStateFollowsWritesAndTheClock) {
    TestBackend tb;
    auto& b = *tb.backend;
    // Returns the first draw of a state read anew. The replies go through the backend's reuse,
    // which is what the steps below test.
    auto state = [&] {
        LinesManagerRecords::GetStateResponse s;
        EXPECT_TRUE(Engine::Json::FromJson(b.Invoke("Trevolo-getState", R"({"FBid":"p"})", "").body, s));
        return s.draws.at(0);
    };
    b.Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
    // This read also puts a reply in the cache, which the write that follows has to make stale.
    EXPECT_TRUE(state().lines.empty());
    b.Invoke("Trevolo-addLine", R"({"FBid":"p","numbers":[1,2,3,4,5],"bonus":["Paw","Car"],"id":"twohours"})", "");
    EXPECT_EQ(state().lines.size(), 1u);  // a write makes the kept reply stale
    *tb.now = kStartMs + 90 * 60000 - 1;  // 11:59:59.999
    // One millisecond before the draw the kept reply is still right: no bonus symbol has been
    // drawn yet.
    EXPECT_EQ(state().bonus1, "");
    *tb.now = kStartMs + 90 * 60000;  // 12:00: the draw has run
    // Nothing was written in between; the reply has to expire by the clock at the moment of the
    // draw.
    EXPECT_NE(state().bonus1, "");
    *tb.now = kStartMs;  // a clock set back is not served the later reply
    // A reply is bound to a span of time with a beginning as well as an end, so going back does
    // not show a result that has yet to be drawn.
    EXPECT_EQ(state().date, kStartMs + 90 * 60000);
    *tb.now = kStartMs + 2 * kHourMs;  // 12:30: the result waits for its claim
    auto drawn = state();
    // At 12:30 the 12:00 run is still shown although the next one is already open: an unclaimed
    // result holds its place.
    EXPECT_EQ(drawn.date, kStartMs + 90 * 60000);
    EXPECT_FALSE(b.Invoke(drawn.m > 0 ? "Trevolo-claimCashout" : "Trevolo-claimTokens",
                          R"({"FBid":"p","email":"p@example.com","id":"twohours"})", "")
                     .functionError);
    EXPECT_EQ(state().date, kStartMs + 90 * 60000 + 2 * kHourMs);  // claimed: the 14:00 run is open
}

TEST(ServerReplies, AStateIsReusedPerPlayerWhateverTheRequestTextAndOnlyItsWritesMakeItStale) {
    TestBackend tb;
    auto& b = *tb.backend;
    // The balance serves as a probe for the checks below: 100000 means a reused reply, and 7 means
    // one computed from the table.
    auto tokens = [&](const std::string& request) {
        LinesManagerRecords::GetStateResponse s;
        auto r = b.Invoke("Trevolo-getState", request, "");
        EXPECT_TRUE(Engine::Json::FromJson(r.body, s)) << r.body;
        return s.tokens;
    };
    for (const char* uid : {"p", "q"})
        b.Invoke("Trevolo-doInitChecks", std::string(R"({"FBid":")") + uid + R"("})", "");
    // The first read stores the reply that the later ones are expected to reuse.
    EXPECT_EQ(tokens(R"({"FBid":"p"})"), 100000);
    // Changed behind the backend's back: a reused reply still shows the old balance.
    tb.Exec("UPDATE players SET tokens = 7 WHERE uid = 'p'");
    // Other request texts for the same player are the same reply (a member the function ignores).
    for (int i = 0; i < 50; ++i) {
        // Fifty different texts of about 20,000 characters. A cache that used the request text as
        // its key would miss on each of them, read the table and show 7.
        const std::string pad = std::string(20000, static_cast<char>('a' + i % 26)) + std::to_string(i);
        EXPECT_EQ(tokens(R"({"FBid":"p","pad":")" + pad + R"("})"), 100000);
    }
    // Writes of another player and writes that touch no player keep it.
    b.Invoke("Trevolo-addLine", R"({"FBid":"q","numbers":[1,2,3,4,5],"bonus":["Paw","Car"],"id":"twohours"})", "");
    // Recording events writes to the store without changing the state of any player, so it must
    // not cost them their kept replies.
    b.Invoke("Framework-RecordEventBatch", R"({"events":[{"UID":"q","eventDescription":"App_Initialised"}]})", "");
    EXPECT_EQ(tokens(R"({"FBid":"p"})"), 100000);
    // The player's own write does not.
    b.Invoke("Trevolo-adCount", R"({"FBid":"p","start":1,"finished":0})", "");
    EXPECT_EQ(tokens(R"({"FBid":"p"})"), 7);
}

TEST(ServerReplies, TheReplyCacheStaysWithinItsBytes) {
    // 64 << 10 is 65,536 bytes. The thousand bodies of 1000 bytes put in below are some fifteen
    // times that, so the cache has to evict.
    Server::detail::ReplyCache cache(64 << 10);
    const std::string body(1000, 'x');
    for (int i = 0; i < 1000; ++i) {
        // The arguments after the epoch are the player, the time from which the reply holds, the
        // time at which it ends, and the text.
        cache.Put(std::to_string(i), cache.Epoch(), i, 0, 100, body);
        // Checked after each insertion, not just at the end: the bound may not be exceeded even
        // for a moment between two calls.
        ASSERT_LE(cache.Bytes(), cache.MaxBytes());
    }
    EXPECT_GE(cache.Bytes(), cache.MaxBytes() / 2);  // the bound is used, not just respected
    std::string got;
    EXPECT_TRUE(cache.Find("999", 50, got));  // the newest stays
    EXPECT_EQ(got, body);
    EXPECT_FALSE(cache.Find("0", 50, got));                                  // the oldest went first
    // The end is exclusive: a reply that holds from 0 to 100 is found at 50 and no longer at 100.
    EXPECT_FALSE(cache.Find("999", 100, got));                               // past its time
    // The body alone is as large as the whole budget. It is turned away, and room is not made for
    // it by breaking the bound.
    cache.Put("big", cache.Epoch(), 1, 0, 100, std::string(64 << 10, 'x'));  // more than its share: not kept
    EXPECT_FALSE(cache.Find("big", 50, got));
    EXPECT_LE(cache.Bytes(), cache.MaxBytes());

    // A commit makes the replies of the players it touched stale, and of all when it says so.
    cache.Put("a", cache.Epoch(), 1, 0, 100, "A");
    cache.Put("b", cache.Epoch(), 2, 0, 100, "B");
    // The first argument lists the players the commit touched; the second, when true, makes the
    // replies of all players stale.
    cache.Committed({1}, false);
    EXPECT_FALSE(cache.Find("a", 50, got));
    EXPECT_TRUE(cache.Find("b", 50, got));
    // Stands for a reply whose computation began before a commit and is stored after it. The epoch
    // taken at the start lets the cache tell whether that commit concerned the reply's player.
    const uint64_t before = cache.Epoch();
    cache.Committed({}, false);
    cache.Put("c", before, 3, 0, 100, "C");  // computed before that commit: stale only if it touched 3
    EXPECT_TRUE(cache.Find("c", 50, got));
    // With the second argument true the empty list does not matter: both b and c go, although
    // neither player is named.
    cache.Committed({}, true);
    EXPECT_FALSE(cache.Find("b", 50, got));
    EXPECT_FALSE(cache.Find("c", 50, got));

    // The setting bounds the backend's cache: with no bytes nothing is reused.
    TestBackend tb(7, R"({"limits":{"replyCacheBytes":0}})");
    tb.backend->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
    tb.backend->Invoke("Trevolo-getState", R"({"FBid":"p"})", "");
    tb.Exec("UPDATE players SET tokens = 7 WHERE uid = 'p'");
    EXPECT_EQ(Parse(tb.backend->Invoke("Trevolo-getState", R"({"FBid":"p"})", "").body)["tokens"], 7);
}

// One event of `uid` whose stored text is `bytes` long.
std::string EventOf(const std::string& uid, size_t bytes) {
    AWSRecords::EventInfo e;
    e.UID = uid;
    e.eventDescription = "Transition";
    const size_t bare = Engine::Json::ToJson(e).size();
    e.location = std::string(bytes > bare ? bytes - bare : 0, 'l');
    return Engine::Json::ToJson(e);
}
// Puts a comma before each event but the first; an empty list gives a valid batch with no events.
std::string BatchOf(const std::vector<std::string>& events) {
    std::string out = R"({"events":[)";
    for (size_t i = 0; i < events.size(); ++i) out += (i ? "," : "") + events[i];
    return out + "]}";
}

TEST(ServerEvents, AQuotaPerPlayerAndWindowRefusesTheExcessAndStoresNothingOfIt) {
    TestBackend tb(7, R"({"limits":{"eventQuota":{"windowSeconds":60,"events":10,"bytes":5000}}})");
    auto& b = *tb.backend;
    for (const char* uid : {"p", "q"})
        b.Invoke("Trevolo-doInitChecks", std::string(R"({"FBid":")") + uid + R"("})", "");
    // Returns the error text, or an empty string when the batch was accepted.
    auto record = [&](const std::vector<std::string>& events) {
        auto r = b.Invoke("Framework-RecordEventBatch", BatchOf(events), "");
        return r.functionError ? Parse(r.body)["errorMessage"].get<std::string>() : std::string();
    };
    const std::string refused = "event quota exceeded: at most 10 events and 5000 bytes a player in 60 s";
    // p: nine events and then the tenth reach the count; one more is refused.
    EXPECT_EQ(record(std::vector<std::string>(9, EventOf("p", 100))), "");
    // The tenth event reaches the limit of 10 exactly, which is still allowed.
    EXPECT_EQ(record({EventOf("p", 100)}), "");
    Engine::LogCapture log;
    // Taken after the accepted events, so any row the refused batch left behind would show as a
    // difference.
    std::string dump = tb.Dump();
    EXPECT_EQ(record({EventOf("p", 100)}), refused);
    EXPECT_EQ(tb.Dump(), dump);  // nothing of a refused batch is stored
    // The log names the refusal and the player by a hash, never by the id.
    ASSERT_EQ(log.Count("refused 1 events of player #"), 1);
    // The full id in the log would tie the entry to a person.
    EXPECT_EQ(log.Messages("refused")[0].find("player p:"), std::string::npos);
    // q has a quota of its own: its bytes reach the bound exactly, a byte more is refused.
    EXPECT_EQ(record({EventOf("q", 2500), EventOf("q", 2500)}), "");
    // Two events of 2500 bytes used up the 5000. This one asks for a single byte and comes out at
    // its bare size, which is over the bound in any case; the count of events is just 3, so the
    // bytes are what refuses it.
    EXPECT_EQ(record({EventOf("q", 1)}), refused);
    // Ids of no registered player share one quota: fabricated ids do not each get one.
    std::vector<std::string> strangers;
    // Ten made-up ids with one event each fill the shared quota of ten, so the eleventh id is
    // refused although it was never seen before.
    for (int i = 0; i < 10; ++i) strangers.push_back(EventOf("stranger-" + std::to_string(i), 100));
    EXPECT_EQ(record(strangers), "");
    EXPECT_EQ(record({EventOf("stranger-new", 100)}), refused);
    EXPECT_EQ(log.Count("refused 1 events of unregistered ids"), 1);
    // A batch with any player over the quota is refused whole.
    b.Invoke("Trevolo-doInitChecks", R"({"FBid":"r"})", "");
    // r has used nothing of its quota, but p is full. The batch is treated as a unit, so the event
    // of r is not stored either, as the count below shows.
    EXPECT_EQ(record({EventOf("r", 100), EventOf("p", 100)}), refused);
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM events WHERE uid = 'r'"), 0);
    // The next window starts afresh.
    tb.Advance(60'000);
    EXPECT_EQ(record(std::vector<std::string>(10, EventOf("p", 100))), "");
    // Ten from the first window and ten from the second; the refused batches in between added
    // nothing.
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM events WHERE uid = 'p'"), 20);
}

// The parameter is the way requests travel: directly to the backend in the process, or through a
// real local server. The same expectations hold for both.
class StaticFiles : public ::testing::TestWithParam<Transport> {};

TEST_P(StaticFiles, StatusBannersInformationPicturesTimeAndGeo) {
    // The space after \xe0 is needed: a hex escape takes as many hex digits as follow, so an "a"
    // right behind it would become part of the escape.
    const std::string jpeg = "\xff\xd8\xff\xe0 a picture's bytes";
    TestBackend tb(7, R"({"status": {"versions": {"0.9.0": {"isLive": "1", "mustUpdate": "1", "awsQualifier": ""}}},
                         "pictures": {"offer.jpg": ")" +
                          Sdk::Crypto::Base64UrlEncode(jpeg) + R"("}})");
    std::string base;
    // Declared outside the branches, so the server or the transport lives until the last request
    // has been answered.
    std::unique_ptr<Server::HttpServer> server;
    std::shared_ptr<Server::InProcessHttpTransport> transport;
    if (GetParam() == Transport::InProcess) {
        base = "https://static.trevolo.test/game";
        transport = std::make_shared<Server::InProcessHttpTransport>(tb.backend);
        Engine::Http::Route(base, transport);
    } else {
        server = std::make_unique<Server::HttpServer>(tb.backend, Server::HttpServerSettings{});
        ASSERT_TRUE(server->Start());
        // The address is known once the server has started, so it is read after Start.
        base = server->Address() + "/game";
    }
    // Makes the asynchronous Send look synchronous: it pumps until the answer has arrived. The
    // lambda writes to a local of this function, so the wait has to end before it returns. Without
    // an answer the test fails and an empty response is returned.
    auto fetch = [&](const std::string& method, const std::string& path, const std::string& body = "") {
        std::optional<Engine::HttpResponse> got;
        Engine::HttpRequest r;
        r.method = method;
        r.url = base + path;
        r.body = body;
        Engine::Http::Send(r, [&](const Engine::HttpResponse& res) { got = res; });
        EXPECT_TRUE(TestSupport::PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Engine::HttpResponse{});
    };

    Config status;
    // This version is not in the configuration above, so it gets the shipped default status; 0.9.0
    // further down gets the entry of its own.
    auto live = fetch("GET", "/status/config2.4.1.json");
    ASSERT_TRUE(Engine::Json::FromJson(live.body, status)) << live.body;
    EXPECT_TRUE(status.isGameLive());
    EXPECT_FALSE(status.UserMustUpdate());
    EXPECT_EQ(status.awsQualifier, "multidraw");
    ASSERT_TRUE(Engine::Json::FromJson(fetch("GET", "/status/config0.9.0.json").body, status));
    EXPECT_TRUE(status.UserMustUpdate());  // a version of its own

    BannersControllerRecords::BannersConfigs banners;
    ASSERT_TRUE(Engine::Json::FromJson(fetch("GET", "/configBanners.json").body, banners));
    ASSERT_TRUE(banners.Android.has_value());
    EXPECT_TRUE(banners.Android->showScratch);
    auto info = fetch("GET", "/ZOZInfo.csv");
    EXPECT_EQ(info.body, tb.backend->Config().info);
    auto placeholder = fetch("GET", "/pictures/placeholder.png");
    EXPECT_EQ(placeholder.Header("Content-Type"), "image/png");
    // Decodes the picture, so the body has to be a real image and not merely carry the right type.
    EXPECT_TRUE(Engine::Texture2D::LoadImage(placeholder.body));
    auto offer = fetch("GET", "/pictures/offer.jpg");
    // The bytes were configured under a .jpg name, and the content type follows from it.
    EXPECT_EQ(offer.Header("Content-Type"), "image/jpeg");
    EXPECT_EQ(offer.body, jpeg);
    // An unknown picture, a name that is not a picture, and an encoded slash that would lead out
    // of the folder get the same answer, so the reply does not tell them apart.
    for (const char* path : {"/pictures/other.png", "/pictures/config.json", "/pictures/..%2Fconfig.json"})
        EXPECT_EQ(fetch("GET", path).status, 404) << path;
    // The time is the backend's own clock, which the test holds at its start, not that of the
    // machine.
    EXPECT_EQ(Parse(fetch("GET", "/live/time").body)["time"], kStartMs);
    EXPECT_EQ(Parse(fetch("POST", "/live/geo", R"({"UID":"u","gameName":"trevolo"})").body)["country"], "GB");

    EXPECT_EQ(fetch("GET", "/nothing.txt").status, 404);
    EXPECT_EQ(fetch("GET", "/status/config..%2F.json").status, 404);
    // The path exists but not for this method, hence 405 and not the 404 of an unknown path.
    EXPECT_EQ(fetch("POST", "/live/time").status, 405);
    EXPECT_EQ(fetch("POST", "/live/geo", "not json").status, 400);
    // Routes belong to the whole process; left in place, they would send requests of later tests
    // to this backend.
    Engine::Http::ClearRoutes();
    Engine::Http::Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Transports, StaticFiles, ::testing::Values(Transport::InProcess, Transport::Http),
                         [](const auto& info) { return TransportName(info.param); });

TEST(ServerHttp, BoundsRequestBodies) {
    TestBackend tb;
    Server::HttpServerSettings s;
    s.maxBodyBytes = 1024;
    Server::HttpServer server(tb.backend, s);
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.Port());
    // 4096 bytes against a limit of 1024. The request carries no signature, and its size alone
    // decides the answer.
    auto big = client.Post("/2015-03-31/functions/Framework-RecordEventBatch/invocations", std::string(4096, ' '),
                           "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    auto signer = Signer::Obtain(client, tb.backend->Config().identity.poolId);
    const std::string target = "/2015-03-31/functions/Trevolo-getGameRules/invocations";
    // Host, target, body and time are part of the signature, so they must be those really sent:
    // the host with its port, the same "{}", and the time of the backend's clock, which is not the
    // wall clock.
    auto small = client.Post(
        target.c_str(), signer.Headers("127.0.0.1:" + std::to_string(server.Port()), target, "{}", tb.backend->Now()),
        "{}", "application/json");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
    // The status alone is not enough: a function that fails also answers 200 and says so in this
    // header.
    EXPECT_FALSE(small->has_header("X-Amz-Function-Error"));
}

TEST(EmbeddedBackend, RoutesTheGamesBaseAddressesInProcess) {
    TestSupport::TempDir dir;
    Server::BackendSettings s;
    s.storePath = dir / "embedded.db";
    Engine::DeviceClock::UseSimulated(kStartMs);
    // One address ends in a slash and the other does not; both have to lead to the embedded
    // transport.
    auto e = Server::EmbeddedBackend::Create(s, {"https://config.trevolo.test/", "https://time.trevolo.test"});
    ASSERT_TRUE(e.backend);
    Engine::DeviceClock::Advance(3600);
    // No clock was given in the settings, so the backend follows the device clock, and advancing
    // that by 3600 seconds moves it by an hour.
    EXPECT_EQ(e.backend->Now(), kStartMs + kHourMs);  // the device clock
    // The simulated clock applies to the whole process, so it is put back before the test goes on.
    Engine::DeviceClock::UseReal();
    EXPECT_EQ(Engine::Http::TransportFor("https://config.trevolo.test/configBanners.json"), e.http);
    EXPECT_EQ(Engine::Http::TransportFor("https://time.trevolo.test/live/time"), e.http);
    std::optional<Sdk::Functions::InvokeResult> got;
    e.functions->Invoke("Trevolo-getGameRules", "{}", "multidraw", [&](const auto& r) { got = r; });
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return got.has_value(); }));
    // Replied says that an answer came back at all; functionError says whether the function itself
    // failed.
    EXPECT_TRUE(got->Replied());
    EXPECT_FALSE(got->functionError);
    EXPECT_FALSE(e.functions->IdentityId().empty());  // the first call obtained an identity
    Engine::Http::ClearRoutes();
}

TEST(EmbeddedBackend, RepliesLandOnTheNextSimulatedFrame) {
    // The in-process transports count as operations in flight: a simulated frame waits for them.
    TestBackend tb;
    Engine::Runtime rt;
    Server::InProcessFunctionClient functions(tb.backend);
    auto http = std::make_shared<Server::InProcessHttpTransport>(tb.backend);
    Engine::Http::Route("https://time.trevolo.test", http);
    bool gotFunction = false, gotTime = false;
    functions.Invoke("Trevolo-getGameRules", "{}", "multidraw", [&](const auto&) { gotFunction = true; });
    Engine::Http::Get("https://time.trevolo.test/live/time",
                      [&](const Engine::HttpResponse& r) { gotTime = r.status == 200; });
    // Neither callback may run inside the call that started it, since callers count on finishing
    // their own work first.
    EXPECT_FALSE(gotFunction || gotTime);
    // A single frame is enough because it waits for the operations in flight; without that count
    // the result would depend on how fast the backend's work was done.
    rt.RunFrames(1);
    EXPECT_TRUE(gotFunction);
    EXPECT_TRUE(gotTime);
    // Back to zero means that both operations signed off. One left over would hold up later
    // simulated frames.
    EXPECT_EQ(Engine::MainThreadQueue::Main().OperationsInFlight(), 0);
    Engine::Http::ClearRoutes();
}

}  // namespace
