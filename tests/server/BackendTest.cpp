// The backend's configuration, store, reply reuse and static files.
#include <gtest/gtest.h>
#include <httplib.h>

#include "wire/backend/StatusRecords.h"
#include "wire/bonus/BannersRecords.h"
#include "wire/draws/LinesRecords.h"
#include "engine/DeviceClock.h"
#include "engine/Http.h"
#include "engine/Runtime.h"
#include "server/Embedded.h"
#include "tests/server/ServerTestSupport.h"

using namespace ServerTest;

namespace {

TEST(ServerConfig, OverridesMergeOverTheShippedDefaults) {
    Server::ServerConfig c;
    std::string error;
    ASSERT_TRUE(Server::LoadConfig(R"({"rules": {"maxLines": 30, "multipliers": [2, 4]}, "geoCountry": "US"})", c, error))
        << error;
    EXPECT_EQ(c.rules.maxLines, 30);
    EXPECT_EQ(c.rules.multipliers, (std::vector<int>{2, 4}));   // lists replace
    EXPECT_EQ(c.rules.draws.size(), 3u);                      // the rest stays
    EXPECT_EQ(c.rules.buyLinesCost, 20000);
    EXPECT_EQ(c.geoCountry, "US");
    EXPECT_NE(c.info.find("[HEADER]"), std::string::npos);   // the shipped information text

    // The shipped prize table agrees with the history page's fixed amounts.
    ASSERT_TRUE(Server::LoadConfig("", c, error));
    EXPECT_EQ(c.rules.prizeAmounts,
              (std::vector<int>{0, 100, 50, 5, 2, 500000, 250000, 100000, 50000, 20000, 10000, 5000, 2000, 1000, 500}));

    struct Case {
        const char* json;
        const char* error;
    };
    for (auto k : {Case{"[1]", "expected a JSON object"}, Case{"{", "malformed JSON"},
                   Case{R"({"rules": {"maxLines": "many"}})", "rules.maxLines"},
                   Case{R"({"rules": {"prizeAmounts": [1, 2, 3]}})", "rules.prizeAmounts"},
                   Case{R"({"rules": {"draws": [{"id": "a", "times": [24], "jackpot": 1}]}})", "times"},
                   Case{R"({"players": {"startingSlots": 60}})", "startingSlots"},
                   Case{R"({"qualifiers": []})", "qualifiers"}}) {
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
        auto b = Server::Backend::Open(s);
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "").functionError);
    }
    {
        auto b = Server::Backend::Open(s);
        ASSERT_TRUE(b);
        auto r = b->Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
        EXPECT_NE(r.body.find(R"("newUser":false)"), std::string::npos) << r.body;
    }
    {
        sqlite3* db = nullptr;
        sqlite3_open(s.storePath.c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string error;
    EXPECT_FALSE(Server::Backend::Open(s, &error));
    EXPECT_NE(error.find("schema version 99"), std::string::npos) << error;
    s.storePath = dir / "no/such/folder/store.db";
    EXPECT_FALSE(Server::Backend::Open(s, &error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

TEST(ServerReplies, ReusedStateFollowsWritesAndTheClock) {
    TestBackend tb;
    auto& b = *tb.backend;
    auto state = [&] {
        LinesManagerRecords::GetStateResponse s;
        EXPECT_TRUE(Engine::Json::FromJson(b.Invoke("Trevolo-getState", R"({"FBid":"p"})", "").body, s));
        return s.draws.at(0);
    };
    b.Invoke("Trevolo-doInitChecks", R"({"FBid":"p"})", "");
    EXPECT_TRUE(state().lines.empty());
    b.Invoke("Trevolo-addLine", R"({"FBid":"p","numbers":[1,2,3,4,5],"bonus":["Paw","Car"],"id":"twohours"})", "");
    EXPECT_EQ(state().lines.size(), 1u);   // a write makes the kept reply stale
    *tb.now = kStartMs + 90 * 60000 - 1;   // 11:59:59.999
    EXPECT_EQ(state().bonus1, "");
    *tb.now = kStartMs + 90 * 60000;       // 12:00: the draw has run
    EXPECT_NE(state().bonus1, "");
    *tb.now = kStartMs;                    // a clock set back is not served the later reply
    EXPECT_EQ(state().date, kStartMs + 90 * 60000);
    *tb.now = kStartMs + 2 * kHourMs;      // 12:30: the result waits for its claim
    auto drawn = state();
    EXPECT_EQ(drawn.date, kStartMs + 90 * 60000);
    EXPECT_FALSE(b.Invoke(drawn.m > 0 ? "Trevolo-claimCashout" : "Trevolo-claimTokens",
                          R"({"FBid":"p","email":"p@example.com","id":"twohours"})", "")
                     .functionError);
    EXPECT_EQ(state().date, kStartMs + 90 * 60000 + 2 * kHourMs);   // claimed: the 14:00 run is open
}

class StaticFiles : public ::testing::TestWithParam<Transport> {};

TEST_P(StaticFiles, StatusBannersInformationTimeAndGeo) {
    TestBackend tb(7, R"({"status": {"versions": {"0.9.0": {"isLive": "1", "mustUpdate": "1", "awsQualifier": ""}}}})");
    std::string base;
    std::unique_ptr<Server::HttpServer> server;
    std::shared_ptr<Server::InProcessHttpTransport> transport;
    if (GetParam() == Transport::InProcess) {
        base = "https://static.trevolo.test/game";
        transport = std::make_shared<Server::InProcessHttpTransport>(tb.backend);
        Engine::Http::Route(base, transport);
    } else {
        server = std::make_unique<Server::HttpServer>(tb.backend, Server::HttpServerSettings{});
        ASSERT_TRUE(server->Start());
        base = server->Address() + "/game";
    }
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
    auto live = fetch("GET", "/status/config2.4.1.json");
    ASSERT_TRUE(Engine::Json::FromJson(live.body, status)) << live.body;
    EXPECT_TRUE(status.isGameLive());
    EXPECT_FALSE(status.UserMustUpdate());
    EXPECT_EQ(status.awsQualifier, "multidraw");
    ASSERT_TRUE(Engine::Json::FromJson(fetch("GET", "/status/config0.9.0.json").body, status));
    EXPECT_TRUE(status.UserMustUpdate());   // a version of its own

    BannersControllerRecords::BannersConfigs banners;
    ASSERT_TRUE(Engine::Json::FromJson(fetch("GET", "/configBanners.json").body, banners));
    ASSERT_TRUE(banners.Android.has_value());
    EXPECT_TRUE(banners.Android->showScratch);
    auto info = fetch("GET", "/ZOZInfo.csv");
    EXPECT_EQ(info.body, tb.backend->Config().info);
    EXPECT_EQ(Parse(fetch("GET", "/live/time").body)["time"], kStartMs);
    EXPECT_EQ(Parse(fetch("POST", "/live/geo", R"({"UID":"u","gameName":"trevolo"})").body)["country"], "GB");

    EXPECT_EQ(fetch("GET", "/nothing.txt").status, 404);
    EXPECT_EQ(fetch("GET", "/status/config..%2F.json").status, 404);
    EXPECT_EQ(fetch("POST", "/live/time").status, 405);
    EXPECT_EQ(fetch("POST", "/live/geo", "not json").status, 400);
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
    auto big = client.Post("/2015-03-31/functions/Framework-RecordEventBatch/invocations", std::string(4096, ' '),
                           "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    auto signer = Signer::Obtain(client, tb.backend->Config().identity.poolId);
    const std::string target = "/2015-03-31/functions/Trevolo-getGameRules/invocations";
    auto small = client.Post(target.c_str(), signer.Headers("127.0.0.1:" + std::to_string(server.Port()), target, "{}",
                                                            tb.backend->Now()),
                             "{}", "application/json");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
    EXPECT_FALSE(small->has_header("X-Amz-Function-Error"));
}

TEST(EmbeddedBackend, RoutesTheGamesBaseAddressesInProcess) {
    TestSupport::TempDir dir;
    Server::BackendSettings s;
    s.storePath = dir / "embedded.db";
    Engine::DeviceClock::UseSimulated(kStartMs);
    auto e = Server::EmbeddedBackend::Create(s, {"https://config.trevolo.test/", "https://time.trevolo.test"});
    ASSERT_TRUE(e.backend);
    Engine::DeviceClock::Advance(3600);
    EXPECT_EQ(e.backend->Now(), kStartMs + kHourMs);   // the device clock
    Engine::DeviceClock::UseReal();
    EXPECT_EQ(Engine::Http::TransportFor("https://config.trevolo.test/configBanners.json"), e.http);
    EXPECT_EQ(Engine::Http::TransportFor("https://time.trevolo.test/live/time"), e.http);
    std::optional<Sdk::Functions::InvokeResult> got;
    e.functions->Invoke("Trevolo-getGameRules", "{}", "multidraw", [&](const auto& r) { got = r; });
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->Replied());
    EXPECT_FALSE(got->functionError);
    EXPECT_FALSE(e.functions->IdentityId().empty());   // the first call obtained an identity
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
    Engine::Http::Get("https://time.trevolo.test/live/time", [&](const Engine::HttpResponse& r) {
        gotTime = r.status == 200;
    });
    EXPECT_FALSE(gotFunction || gotTime);
    rt.RunFrames(1);
    EXPECT_TRUE(gotFunction);
    EXPECT_TRUE(gotTime);
    EXPECT_EQ(Engine::MainThreadQueue::Main().OperationsInFlight(), 0);
    Engine::Http::ClearRoutes();
}

}  // namespace
