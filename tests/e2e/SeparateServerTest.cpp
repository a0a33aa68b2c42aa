// The game against a trevolo-server process on a free loopback port: every service the embedded
// default has, the platform included, and a start-up that gets past refused answers to the lobby.
#include "tests/e2e/Programs.h"

#include "server/Store.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// trevolo-server on a free port with its data in `dir`, and a configuration when given.
struct ServerProcess {
    // Declared before address because members initialise in this order and address is read from
    // the running process. Its destructor stops the server, and a ServerProcess declared after its
    // TempDir goes first, so the server has ended before the folder object is destroyed.
    E2E::Background process;
    std::string address;
    ServerProcess(const E2E::TempDir& dir, const std::string& config = {})
        : process(args(dir, config)), address(process.FirstLine()) {}
    // Static, as it runs in the initialiser list before any member exists.
    static std::vector<std::string> args(const E2E::TempDir& dir, const std::string& config) {
        // Port 0 has the system choose a free port, so the address is known only from the first
        // line the server prints.
        std::vector<std::string> a = {E2E::Program("trevolo-server"), "--listen", "127.0.0.1:0", "--data",
                                      dir / "server"};
        if (!config.empty()) {
            // The temporary stream closes at the end of this statement, so the file is written out
            // before the server starts.
            std::ofstream(dir / "config.json") << config;
            a.insert(a.end(), {"--config", dir / "config.json"});
        }
        return a;
    }
};

// A count(*) query gives a row even when nothing matches, so 0 means no matches and -1 no row at
// all.
int64_t count(const std::string& store, const std::string& sql) {
    Server::Connection db(store);
    auto q = db.Prepare(sql.c_str());
    return q->Step() ? q->Int(0) : -1;
}

}  // namespace

TEST(SeparateServer, TheGameHasThePlatformConnectedAndItsStoreIsInTheServersDataFolder) {
    E2E::TempDir dir;
    ServerProcess server(dir);
    // rfind at position 0 tests the prefix only, leaving the port open. FirstLine gives "" on a
    // time-out, which stops the test here rather than handing the game an empty address.
    ASSERT_EQ(server.address.rfind("http://127.0.0.1:", 0), 0u) << server.address;
    auto run = E2E::Run(E2E::Game({"--backend", server.address, "--data", dir / "game", "--script",
                                   E2E::Source("docs/examples/guest-login.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string end = E2E::After(run.output, "> wait 1");
    EXPECT_NE(end.find("StatusCanvas/ConnectionIndicator  Image sprite=PlatformConnected"), std::string::npos) << end;
    EXPECT_EQ(count(dir / "server/platform.db", "SELECT count(*) FROM users"), 1);
    EXPECT_EQ(count(dir / "server/trevolo.db", "SELECT count(*) FROM players"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "game/platform.db")) << "no platform service of its own";

    auto help = E2E::Run({E2E::Program("trevolo-server"), "--help"}, 10);
    EXPECT_NE(help.output.find("/platform/rpc"), std::string::npos) << help.output;
}

TEST(SeparateServer, RefusedStartUpAnswersEndInTheLobbyOnceTheBackendAnswers) {
    for (const char* config :
         {R"({"refuse": {"Trevolo-doInitChecks": 3}})", R"({"refuse": {"Trevolo-getGameRules": 5}})"}) {
        SCOPED_TRACE(config);
        // A new folder for each configuration keeps the event counts below to this one run.
        E2E::TempDir dir;
        ServerProcess server(dir, config);
        auto run = E2E::Run(E2E::Game({"--backend", server.address, "--data", dir / "game", "--script",
                                       E2E::Source("docs/examples/startup-retry.txt")}));
        ASSERT_EQ(run.status, 0) << run.output;
        // Everything from this command to the end is searched, so the absence checks below cover
        // later screens as well as the first.
        std::string lobby = E2E::After(run.output, "> wait 61");
        EXPECT_NE(lobby.find("Draws/DrawsHeader/Time  Text \"NEXT DRAW AT "), std::string::npos) << lobby;
        EXPECT_NE(lobby.find("DrawsList/Draw twohours"), std::string::npos) << lobby;
        EXPECT_EQ(lobby.find("ErrorPopup"), std::string::npos) << "the popup went with the failure\n" << lobby;
        EXPECT_EQ(lobby.find("LoadingScreen"), std::string::npos) << lobby;
        const std::string store = dir / "server/trevolo.db";
        EXPECT_EQ(count(store, "SELECT count(*) FROM events WHERE name = 'Error_Popup_Shown'"), 2)
            << "the first failure and the one the player asked for; the background retries are silent";
        EXPECT_GE(count(store, "SELECT count(*) FROM events WHERE name = 'Lobby_Ready'"), 1);
    }
}
