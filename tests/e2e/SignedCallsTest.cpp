// The game against trevolo-server over HTTP: a new player reaches the lobby with every call signed,
// also with the device's clock an hour fast; no secret key, session token or login token appears in
// the log of the whole run (the game's and the server's).
#include "tests/e2e/Programs.h"

#include "server/Store.h"

#include "sdk/common/Crypto.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace {

std::set<std::string> column(const std::string& store, const char* sql) {
    Server::Connection db(store);
    std::set<std::string> out;
    auto q = db.Prepare(sql);
    while (q->Step()) out.insert(q->Text(0));
    return out;
}

std::string utc(int64_t unixMs) {
    std::time_t t = static_cast<std::time_t>(unixMs / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct Outcome {
    std::string game, server;  // each program's output
    std::string store;         // the server's store
};

Outcome runAgainstServer(const E2E::TempDir& serverData, const E2E::TempDir& gameData, int64_t deviceStartMs) {
    E2E::Background server({E2E::Program("trevolo-server"), "--listen", "127.0.0.1:0", "--data", serverData.path()});
    const std::string address = server.FirstLine();
    EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    auto run = E2E::Run({E2E::Program("trevolo"), "--start", utc(deviceStartMs), "--data", gameData.path(), "--backend",
                         address, "--script", E2E::Source("docs/examples/signed-lobby.txt")});
    EXPECT_EQ(run.status, 0) << run.output;
    return {run.output, server.Stop(), serverData / "trevolo.db"};
}

// "N signed calls answered, M refused" of the server's last log line.
std::pair<int, int> counts(const std::string& serverLog) {
    std::smatch m;
    if (!std::regex_search(serverLog, m, std::regex(R"(\[SERVER\] (\d+) signed calls answered, (\d+) refused)")))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

void expectLobbyAndEvents(const Outcome& o) {
    EXPECT_NE(E2E::After(o.game, "> screen").find("DrawsHeader/Time  Text \"NEXT DRAW AT"), std::string::npos)
        << o.game;
    auto events = column(o.store, "SELECT name FROM events");
    for (const char* e : {"App_Initialised", "Login_Guest", "Lobby_Ready"})
        EXPECT_TRUE(events.count(e)) << e << " did not reach the server\n" << o.game;
    EXPECT_EQ(column(o.store, "SELECT uid FROM players").size(), 1u);
    EXPECT_EQ(column(o.store, "SELECT identity_id FROM player_bindings").size(), 1u)
        << "one identity acts for the player";
}

// Secret keys are in the store; session tokens only as hashes, so every long token-like text of
// the logs is hashed and looked up.
void expectNoSecretsIn(const std::string& log, const std::string& store) {
    for (const auto& secret : column(store, "SELECT secret_key FROM credentials"))
        EXPECT_EQ(log.find(secret), std::string::npos) << "a secret key was logged";
    const auto tokenHashes = column(store, "SELECT session_token_sha256 FROM credentials");
    const std::regex tokenLike("[A-Za-z0-9_-]{64,}");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), tokenLike); it != std::sregex_iterator(); ++it)
        EXPECT_FALSE(tokenHashes.count(Sdk::Crypto::Sha256Hex(it->str()))) << "a session token was logged";
}

}  // namespace

TEST(SignedCalls, ANewPlayerReachesTheLobbyWithEveryCallSigned) {
    E2E::TempDir serverData, gameData;
    auto o = runAgainstServer(serverData, gameData, nowMs());
    expectLobbyAndEvents(o);
    auto [answered, refused] = counts(o.server);
    EXPECT_GE(answered, 8) << o.server;  // the start-up checks, the rules, the state, the event batches...
    EXPECT_EQ(refused, 0) << o.server;
    expectNoSecretsIn(o.game + o.server, o.store);
    EXPECT_EQ(column(o.store, "SELECT count(*) FROM credentials"), (std::set<std::string>{"1"}));
}

TEST(SignedCalls, ADeviceClockAnHourFastStillSignsOnTheServersTime) {
    E2E::TempDir serverData, gameData;
    auto o = runAgainstServer(serverData, gameData, nowMs() + 3'600'000);
    expectLobbyAndEvents(o);
    auto [answered, refused] = counts(o.server);
    EXPECT_GE(answered, 8) << o.server;
    // At most the calls made before the first answer of the server clock, kept and sent again.
    EXPECT_LE(refused, 2) << o.server;
    expectNoSecretsIn(o.game + o.server, o.store);
}
