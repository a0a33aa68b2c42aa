// A new player reaches the lobby: the draws page with its three cards, "Lobby_Ready" stored by the
// backend, a draw's lines page; a returning player's console start-up ends on the lobby.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "server/Store.h"
#include "tests/e2e/Programs.h"

namespace {

int countEvents(const std::string& storePath, const std::string& name) {
    Server::Connection db(storePath);
    auto q = db.Prepare("SELECT count(*) FROM events WHERE name = ?");
    q->Bind(1, name);
    return q->Step() ? std::stoi(q->Text(0)) : -1;
}

// A draw far enough from its next run that its lines page stays open: the six-hour draw (3, 9, 15,
// 21 UTC) unless it runs within 20 minutes, else the twelve-hour draw (7, 19 UTC).
std::string drawToOpen() {
    using namespace std::chrono;
    auto minutes = duration_cast<std::chrono::minutes>(system_clock::now().time_since_epoch()).count() % (24 * 60);
    for (int hour : {3, 9, 15, 21, 27})
        if (hour * 60 > minutes) return hour * 60 - minutes <= 20 ? "twelvehours" : "sixhours";
    return "sixhours";
}

// The docs example with the draw to open.
std::string lobbyScript(const E2E::TempDir& dir) {
    std::ifstream in(E2E::Source("docs/examples/lobby.txt"));
    std::stringstream text;
    text << in.rdbuf();
    std::string script = std::regex_replace(text.str(), std::regex("Draw twelvehours/"), "Draw " + drawToOpen() + "/");
    std::ofstream(dir / "lobby.txt") << script;
    return dir / "lobby.txt";
}

}  // namespace

TEST(Lobby, NewPlayerReachesTheDrawsPageAndOpensADraw) {
    E2E::TempDir data;
    auto run = E2E::Run({E2E::Program("trevolo"), "--data", data.path(), "--script", lobbyScript(data)});
    ASSERT_EQ(run.status, 0) << run.output;

    std::string lobby = E2E::After(run.output, "> wait 1");
    lobby = lobby.substr(0, lobby.find("> tap"));
    EXPECT_NE(lobby.find("Draws/DrawsHeader/Time  Text \"NEXT DRAW AT "), std::string::npos) << lobby;
    EXPECT_EQ(lobby.find("StartupLoadingCanvas/LoadingScreen"), std::string::npos) << lobby;
    const std::pair<const char*, const char*> cards[] = {
        {"twohours", "2 HOUR DRAW"}, {"sixhours", "6 HOUR DRAW"}, {"twelvehours", "12 HOUR DRAW"}};
    size_t last = 0;
    for (const auto& [id, name] : cards) {
        const std::string card = std::string("DrawsList/Draw ") + id;
        size_t at = lobby.find(card + "  Image Button");
        ASSERT_NE(at, std::string::npos) << card << "\n" << lobby;
        EXPECT_GT(at, last) << "cards in the order twohours, sixhours, twelvehours";
        last = at;
        EXPECT_TRUE(std::regex_search(lobby, std::regex(card + "/Time  Text \"" + name + " - \\d{1,2}(AM|PM)\"")))
            << card << "\n" << lobby;
        EXPECT_TRUE(std::regex_search(lobby, std::regex(card + "/MainText  Text \"DRAW IN \\d\\d:\\d\\d:\\d\\d\"")))
            << card << "\n" << lobby;
    }
    EXPECT_GE(countEvents(data / "backend.db", "Lobby_Ready"), 1) << run.output;   // once per state load

    std::string lines = E2E::After(run.output, "> until \"DRAW CLOSES AT\"");
    lines = lines.substr(0, lines.find("> tap"));
    EXPECT_NE(lines.find("My Lines/LinesHeader/Time  Text \"DRAW CLOSES AT "), std::string::npos) << lines;
    EXPECT_NE(lines.find("My Lines/LineSlots"), std::string::npos) << lines;
    EXPECT_NE(lines.find("You've entered 0/50 lines"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("DrawsList/Draw"), std::string::npos) << "the draws page is left\n" << lines;
}

TEST(Lobby, AReturningPlayersConsoleStartUpEndsOnTheLobby) {
    E2E::TempDir data;
    auto first = E2E::Run({E2E::Program("trevolo"), "--data", data.path(), "--script",
                           E2E::Source("docs/examples/guest-login.txt")});
    ASSERT_EQ(first.status, 0) << first.output;
    auto run = E2E::Run({E2E::Program("trevolo"), "--headless", "--data", data.path()}, 60);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Draws/DrawsHeader/Time  Text \"NEXT DRAW AT "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("DrawsList/Draw twelvehours/MainText  Text \"DRAW IN "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("CHOOSE YOUR CURRENCY"), std::string::npos) << run.output;
}
