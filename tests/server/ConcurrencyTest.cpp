// Sixteen threads adding lines, buying slots and claiming at once: no lost, duplicated or half-applied
// write. Run straight against the backend and over loopback HTTP (one kept-alive connection a thread).
#include "tests/server/ServerTestSupport.h"

#include "wire/draws/LinesRecords.h"
#include "wire/draws/PrizeTable.h"

#include <atomic>
#include <barrier>
#include <gtest/gtest.h>
#include <httplib.h>
#include <random>
#include <thread>

using namespace ServerTest;

namespace {

// Races many threads against one backend, then compares its tables with what the threads counted
// as accepted. The fixture hides the transport behind a function made for each thread, so the same
// race runs by direct call or as signed HTTP requests. Accepted calls raise shared atomic
// counters, which are checked once the threads have joined. The test goes in phases: players are
// set up, the two-hour draw is raced, the clock moves past its run, then claims on it overlap with
// play on the six-hour draw.
struct Result {
    bool ok = false;
    std::string body;
};
using Invoker = std::function<Result(const std::string& fn, const std::string& payload)>;

constexpr int kThreads = 16;
constexpr int kPlayers = 4;
// Must equal startingTokens in the fixture's settings below, since the balance checks count from
// it. At 20,000 a purchase it covers ten purchases per player, before winnings.
constexpr int kStartTokens = 200000;
constexpr int kCost = 20000;

class Concurrency : public ::testing::TestWithParam<Transport> {
protected:
    TestBackend tb{3, R"({"players":{"startingTokens":200000}})"};
    std::unique_ptr<Server::HttpServer> server;
    std::optional<Signer> signer;

    // One invoker per thread.
    Invoker MakeInvoker() {
        if (GetParam() == Transport::InProcess)
            return [b = tb.backend](const std::string& fn, const std::string& payload) {
                auto r = b->Invoke(fn, payload, "multidraw");
                return Result{!r.functionError, r.body};
            };
        // Held by shared pointer because std::function needs a copyable callable and an httplib
        // client cannot be copied.
        auto client = std::make_shared<httplib::Client>("127.0.0.1", server->Port());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        // One identity for every thread (set up once): a player id is bound to the identity acting for it.
        const std::string host = "127.0.0.1:" + std::to_string(server->Port());
        // The signer is copied, so an invoker made before Advance keeps the old credentials;
        // OnAllThreads makes new invokers on each run. Requests are signed with the backend's
        // clock, which the tests move.
        return [client, signer = *signer, host, b = tb.backend](const std::string& fn, const std::string& payload) {
            const std::string target = "/2015-03-31/functions/" + fn + "/invocations?Qualifier=multidraw";
            auto res = client->Post(target.c_str(), signer.Headers(host, target, payload, b->Now()), payload,
                                    "application/json");
            if (!res) return Result{false, "transport failure"};
            // Lambda reports an error raised by the function itself with status 200 and this
            // header, so the status alone does not show success.
            return Result{res->status == 200 && !res->has_header("X-Amz-Function-Error"), res->body};
        };
    }

    void SetUp() override {
        if (GetParam() == Transport::Http) {
            server = std::make_unique<Server::HttpServer>(tb.backend, Server::HttpServerSettings{});
            ASSERT_TRUE(server->Start());
            httplib::Client client("127.0.0.1", server->Port());
            signer = Signer::Obtain(client, tb.backend->Config().identity.poolId);
        }
    }

    // Moves the backend's clock on; the signer's credentials are renewed (they last an hour).
    void Advance(int64_t ms) {
        tb.Advance(ms);
        if (!signer) return;
        httplib::Client client("127.0.0.1", server->Port());
        signer->Renew(client);
    }

    static std::string Uid(int p) { return "player-" + std::to_string(p); }
    // The step is 5 while there are 10 slots or fewer, then 10, capped at 50: 0 to 6 purchases
    // give 5, 10, 15, 25, 35, 45, 50.
    static int ExpectedSlots(int purchases) {
        int s = 5;
        for (int i = 0; i < purchases; ++i) s = std::min(s + (s > 10 ? 10 : 5), 50);
        return s;
    }
    // Runs body(thread, invoker) on every thread, started together.
    void OnAllThreads(const std::function<void(int, Invoker&)>& body) {
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                Invoker invoke = MakeInvoker();
                // The barrier opens only when kThreads threads have arrived, so a thread with
                // nothing to do must still come here first and return from its body afterwards.
                start.arrive_and_wait();
                body(t, invoke);
            });
        for (auto& th : threads) th.join();
    }
    static std::string RandomLine(std::mt19937& rng, int p, const std::string& draw) {
        std::vector<int> pool(48);
        std::iota(pool.begin(), pool.end(), 1);
        std::shuffle(pool.begin(), pool.end(), rng);
        static const char* names[] = {"Paw", "Tree", "Car", "Bear", "Crown", "Star", "Dolphin", "Plane"};
        // The offset of 1 to 7 keeps the second symbol different from the first: s1 = 7 and an
        // offset of 3 give 10 % 8 = 2.
        int s1 = static_cast<int>(rng() % 8), s2 = static_cast<int>((s1 + 1 + rng() % 7) % 8);
        // Few distinct lines, so that threads also race to enter the same line.
        std::sort(pool.begin(), pool.begin() + 3);
        // The three picks land in 1-6, 7-12 and 13-18, so the five numbers are distinct whatever
        // the shuffle gives: 5, 20 and 33 become 6, 9, 16, 30, 40.
        return R"({"FBid":")" + Uid(p) + R"(","numbers":[)" + std::to_string(pool[0] % 6 + 1) + "," +
               std::to_string(pool[1] % 6 + 7) + "," + std::to_string(pool[2] % 6 + 13) + ",30,40]," + R"("bonus":[")" +
               names[s1] + R"(",")" + names[s2] + R"("],"id":")" + draw + R"("})";
    }
    void Race(const std::string& draw, std::array<std::atomic<int>, kPlayers>& lines,
              std::array<std::atomic<int>, kPlayers>& buys, int threadsFrom, int step) {
        OnAllThreads([&](int t, Invoker& invoke) {
            // With step 1 all sixteen threads play, four to a player. With threadsFrom 1 and step
            // 2 only the odd ones do, two to a player: threads 1 and 9 both act for player 0.
            if (t % step != threadsFrom) return;
            std::mt19937 rng(static_cast<unsigned>(t));
            const int p = (t / step) % kPlayers;
            for (int i = 0; i < 40; ++i) {
                // About a quarter of the tries are purchases. In the first race that makes some 40
                // purchases and 120 lines tried per player, against ten affordable purchases and
                // 50 slots, so refusals are expected and only successes count.
                if (rng() % 4 == 0) {
                    if (invoke("Trevolo-addMoreLines",
                               R"({"FBid":")" + Uid(p) + R"(","fromTokens":true,"id":")" + draw + R"("})")
                            .ok)
                        ++buys[p];
                } else if (invoke("Trevolo-addLine", RandomLine(rng, p, draw)).ok) {
                    ++lines[p];
                }
            }
        });
    }
    void ExpectCounts(const std::string& draw, std::array<std::atomic<int>, kPlayers>& lines,
                      std::array<std::atomic<int>, kPlayers>& buys) {
        for (int p = 0; p < kPlayers; ++p) {
            const std::string who = "(SELECT id FROM players WHERE uid = '" + Uid(p) + "')";
            const std::string where = " WHERE player_id = " + who + " AND draw_id = '" + draw + "'";
            // The rows and the entry's own counter are checked separately, so a line stored
            // without its counter update, or the reverse, shows up.
            EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM lines" + where), lines[p]) << Uid(p);
            EXPECT_EQ(tb.Scalar("SELECT lines FROM entries" + where), lines[p]) << Uid(p);
            EXPECT_EQ(tb.Scalar("SELECT slots FROM entries" + where), ExpectedSlots(buys[p])) << Uid(p);
            EXPECT_LE(lines[p], ExpectedSlots(buys[p])) << Uid(p);
            // Without this, a run in which every line was refused could pass.
            EXPECT_GT(lines[p], 0) << Uid(p);
        }
    }
};

TEST_P(Concurrency, LinesSlotsAndClaimsStayExact) {
    for (int p = 0; p < kPlayers; ++p)
        tb.backend->Invoke("Trevolo-doInitChecks", R"({"FBid":")" + Uid(p) + R"("})", "");

    std::array<std::atomic<int>, kPlayers> lines{}, buys{};
    Race("twohours", lines, buys, 0, 1);
    ExpectCounts("twohours", lines, buys);
    for (int p = 0; p < kPlayers; ++p)
        EXPECT_EQ(tb.Scalar("SELECT tokens FROM players WHERE uid = '" + Uid(p) + "'"), kStartTokens - kCost * buys[p]);

    // Past 12:00: even threads claim the drawn two-hour result (each player's four threads race for
    // it), odd threads play the six-hour draw meanwhile.
    Advance(2 * kHourMs);
    std::array<std::atomic<int>, kPlayers> claims{}, lines6{}, buys6{};
    // OnAllThreads blocks until its threads finish, so the claims need a thread of their own to
    // overlap with the Race call below.
    std::thread claimers([&] {
        OnAllThreads([&](int t, Invoker& invoke) {
            if (t % 2 != 0) return;
            // Threads 0 and 8 both act for player 0, and so on: two threads compete for each
            // player's result, and one claim may succeed.
            const int p = (t / 2) % kPlayers;
            auto state = invoke("Trevolo-getState", R"({"FBid":")" + Uid(p) + R"("})");
            LinesManagerRecords::GetStateResponse s;
            ASSERT_TRUE(Engine::Json::FromJson(state.body, s)) << state.body;
            // Cash decides the route: m = 105 goes to claimCashout stating 105, while m = 0 and t
            // = 5000 goes to claimTokens stating 5000.
            const bool cash = s.draws[0].m > 0;
            const int amount = cash ? s.draws[0].m : s.draws[0].t;
            auto r = invoke(cash ? "Trevolo-claimCashout" : "Trevolo-claimTokens",
                            R"({"FBid":")" + Uid(p) + R"(","amount":)" + std::to_string(amount) +
                                R"(,"email":"x@example.com","id":"twohours"})");
            if (r.ok) ++claims[p];
        });
    });
    Race("sixhours", lines6, buys6, 1, 2);
    claimers.join();

    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM occurrences"), 1);  // drawn once
    ExpectCounts("sixhours", lines6, buys6);
    // The test scores the lines itself against the stored draw and checks the balance to the token.
    for (int p = 0; p < kPlayers; ++p) {
        EXPECT_EQ(claims[p], 1) << Uid(p);
        const std::string who = "(SELECT id FROM players WHERE uid = '" + Uid(p) + "')";
        std::vector<int> drawn;
        for (const char* col : {"n1", "n2", "n3", "n4", "n5"})
            drawn.push_back(static_cast<int>(tb.Scalar(std::string("SELECT ") + col + " FROM occurrences")));
        int64_t tokens = 0;
        const std::string mine = " FROM lines WHERE draw_id = 'twohours' AND player_id = " + who;
        // Relies on seq running from 0 without gaps within a player's lines for the draw.
        for (int64_t seq = 0; seq < tb.Scalar("SELECT COUNT(*)" + mine); ++seq) {
            const std::string line = mine + " AND seq = " + std::to_string(seq);
            std::vector<int> n;
            for (const char* col : {"n1", "n2", "n3", "n4", "n5"})
                n.push_back(static_cast<int>(tb.Scalar(std::string("SELECT ") + col + line)));
            // Each IN test gives 1 or 0 and the order of symbols does not matter: a draw of Tree,
            // Car and a line of Car, Paw give 0 + 1 or 1 + 0, one match.
            int symbols = static_cast<int>(
                tb.Scalar("SELECT (b1 IN (SELECT b1 FROM occurrences UNION SELECT b2 FROM occurrences)) + "
                          "(b2 IN (SELECT b1 FROM occurrences UNION SELECT b2 FROM occurrences))" +
                          line));
            PrizeTable::Match m{0, symbols};
            for (int x : drawn) m.numbers += std::count(n.begin(), n.end(), x) > 0;
            tokens += PrizeTable::PrizeFor(m, tb.backend->Config().rules.prizeAmounts, false, 0, 0).tokens;
        }
        // Five purchases over both draws and 5,000 tokens won give 200,000 - 100,000 + 5,000 =
        // 105,000. A prize paid twice or a purchase not charged breaks the equality.
        EXPECT_EQ(tb.Scalar("SELECT tokens FROM players WHERE uid = '" + Uid(p) + "'"),
                  kStartTokens - kCost * (buys[p] + buys6[p]) + tokens)
            << Uid(p);
        // The starting tokens are added by hand because the ledger holds only later changes. This
        // catches a balance that moved without a matching ledger row.
        EXPECT_EQ(
            tb.Scalar("SELECT " + std::to_string(kStartTokens) + " + SUM(delta) FROM ledger WHERE player_id = " + who),
            tb.Scalar("SELECT tokens FROM players WHERE uid = '" + Uid(p) + "'"));
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, Concurrency, ::testing::Values(Transport::InProcess, Transport::Http),
                         [](const auto& info) { return TransportName(info.param); });

}  // namespace
