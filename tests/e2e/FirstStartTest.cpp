#include "tests/e2e/Programs.h"

#include "server/Store.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Names of the events a backend store holds, oldest first.
std::vector<std::string> storedEvents(const std::string& storePath) {
    std::vector<std::string> names;
    Server::Connection db(storePath);
    auto q = db.Prepare("SELECT name FROM events ORDER BY id");
    while (q->Step()) names.push_back(q->Text(0));
    return names;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (auto& x : v)
        if (x == s) return true;
    return false;
}

}  // namespace

TEST(FirstStart, SplashThenMainSceneWithTheLoadingScreenAndAppInitialisedStored) {
    E2E::TempDir data;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/first-start.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    // The splash with the maker's logo, then the main scene with its loading screen on top.
    std::string splash = E2E::After(run.output, "> until \"HALVO\"");
    ASSERT_FALSE(splash.empty()) << run.output;
    EXPECT_NE(splash.find("SplashCanvas/Logo/LogoText  Text \"HALVO\""), std::string::npos) << run.output;
    std::string main = E2E::After(splash, "> until \"LOADING TREVOLO...\"");
    EXPECT_NE(main.find("StartupLoadingCanvas/LoadingScreen/LoadingScreenText  Text \"LOADING TREVOLO...\""),
              std::string::npos)
        << run.output;
    EXPECT_EQ(main.find("SplashCanvas"), std::string::npos) << "the splash was replaced\n" << run.output;
    // Sent at once and delivered: nothing waits in the stored log.
    EXPECT_NE(run.output.find("BatchedEvents is not set"), std::string::npos) << run.output;
    EXPECT_TRUE(contains(storedEvents(data / "backend.db"), "App_Initialised")) << run.output;
}

TEST(FirstStart, WithoutScriptOrTerminalItRunsTheStartUpPrintsTheScreenAndEnds) {
    E2E::TempDir data;
    auto run = E2E::Run(E2E::Game({"--headless", "--data", data.path()}), 60);
    ASSERT_EQ(run.status, 0) << run.output;
    // A new player's start-up stops at the consent popup over the splash.
    EXPECT_NE(run.output.find("SplashCanvas  Canvas\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ConsentPopup_Halvo/ConsentBox/AcceptButton/Label  Text \"ACCEPT\""), std::string::npos)
        << run.output;
}

TEST(FirstStart, AgainstABackendProcess) {
    E2E::TempDir serverData, gameData;
    E2E::Background server({E2E::Program("trevolo-server"), "--listen", "127.0.0.1:0", "--data", serverData.path()});
    std::string address = server.FirstLine();
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    auto run = E2E::Run(E2E::Game(
        {"--data", gameData.path(), "--backend", address, "--script", E2E::Source("docs/examples/first-start.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(contains(storedEvents(serverData / "trevolo.db"), "App_Initialised")) << run.output;
    EXPECT_FALSE(std::filesystem::exists(gameData / "backend.db"));  // nothing embedded ran
}

TEST(FirstStart, CommandLineErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    for (const auto& c : std::vector<Case>{
             {{"--help"}, 0, "--script FILE"},
             {{"--help"}, 0, "--start TIME"},
             {{"--bogus"}, 2, "unknown option '--bogus'"},
             {{"--data"}, 2, "--data needs a value"},
             {{"--backend", "http://192.0.2.1:8080"}, 2, "plain http is only for this machine"},
             {{"--backend", "http://127.0.0.1:8080@192.0.2.1/"}, 2, "user name or password before the host"},
             {{"--window", "1080"}, 2, "--window takes WxH"},
             {{"--script", "/nonexistent/script.txt"}, 2, "cannot read the script"},
             {{"--start"}, 2, "--start takes a UTC time such as 2027-01-05T09:30:00Z"},
             {{"--start", "2027-01-05T09:30:00"}, 2, "--start takes a UTC time"},  // no zone
             {{"--start", "2027-01-05 09:30:00Z"}, 2, "--start takes a UTC time"},
             {{"--start", "2027-02-29T09:30:00Z"}, 2, "--start takes a UTC time"},  // no such day
             {{"--start", "2027-01-05T24:00:00Z"}, 2, "--start takes a UTC time"},
         }) {
        std::vector<std::string> args{E2E::Program("trevolo")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = E2E::Run(args, 30);
        EXPECT_EQ(run.status, c.status) << c.args[0] << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args[0] << "\n" << run.output;
    }
}
