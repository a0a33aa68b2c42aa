// A new player reaches the lobby: the draws page with its three cards, "Lobby_Ready" stored by the
// backend, a draw's lines page; a returning player's console start-up ends on the lobby. The clock
// starts at E2E::kStart (09:30 UTC), so every draw time and countdown is known.
#include "tests/e2e/Programs.h"

#include "server/Store.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Counts the stored events of one name. count(*) yields a row even when nothing matches, so an
// unknown name gives 0, and -1 means the query gave no row at all. Both fail a check for at least
// one event. Bind counts parameters from 1, Text counts columns from 0.
int countEvents(const std::string& storePath, const std::string& name) {
    Server::Connection db(storePath);
    auto q = db.Prepare("SELECT count(*) FROM events WHERE name = ?");
    q->Bind(1, name);
    return q->Step() ? std::stoi(q->Text(0)) : -1;
}

// Ends in a slash, so element names are appended to it directly.
const char* const kDrawsPage = "MainCanvas/SafeArea/HomeScreen/HomeScreens/Draws/";

}  // namespace

TEST(Lobby, NewPlayerReachesTheDrawsPageAndOpensADraw) {
    E2E::TempDir data;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/lobby.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;

    std::string lobby = E2E::After(run.output, "> wait 1");
    // After's text starts at the command it looked for. Cutting at the next tap leaves just the
    // screen printed before the draw is opened, so text from later pages cannot satisfy or break
    // the checks below.
    lobby = lobby.substr(0, lobby.find("> tap"));
    EXPECT_NE(lobby.find(std::string(kDrawsPage) + "DrawsHeader/Time  Text \"NEXT DRAW AT 10AM\"\n"), std::string::npos)
        << lobby;
    EXPECT_EQ(lobby.find("StartupLoadingCanvas/LoadingScreen"), std::string::npos) << lobby;
    // The next run of each draw, 30 minutes less the start-up's few seconds of game time away.
    struct Card {
        const char* id;
        const char* time;
        const char* countdown;
    };
    // The countdowns follow from the 09:30:00 start with 8 seconds of game time gone: 10:00 is
    // then 00:29:52 away, 15:00 is 05:29:52 and 19:00 is 09:29:52. A change in how long the
    // start-up or the script takes shifts all three.
    const Card cards[] = {{"twohours", "2 HOUR DRAW - 10AM", "DRAW IN 00:29:52"},
                          {"sixhours", "6 HOUR DRAW - 3PM", "DRAW IN 05:29:52"},
                          {"twelvehours", "12 HOUR DRAW - 7PM", "DRAW IN 09:29:52"}};
    // Offset 0 works as the starting value because the text opens with the "> wait 1" command, so
    // a card is found further on.
    size_t last = 0;
    for (const auto& c : cards) {
        const std::string card = std::string(kDrawsPage) + "DrawsList/Draw " + c.id;
        // The two spaces end the element's path, so the match is the card itself and not a child
        // such as its Time label. An assert follows because the offset is needed for the order
        // check.
        size_t at = lobby.find(card + "  Image Button");
        ASSERT_NE(at, std::string::npos) << card << "\n" << lobby;
        EXPECT_GT(at, last) << "cards in the order twohours, sixhours, twelvehours";
        last = at;
        EXPECT_NE(lobby.find(card + "/Time  Text \"" + c.time + "\"\n"), std::string::npos) << card << "\n" << lobby;
        EXPECT_NE(lobby.find(card + "/MainText  Text \"" + c.countdown + "\"\n"), std::string::npos) << card << "\n"
                                                                                                     << lobby;
    }
    EXPECT_GE(countEvents(data / "backend.db", "Lobby_Ready"), 1) << run.output;  // once per state load

    std::string lines = E2E::After(run.output, "> until \"DRAW CLOSES AT\"");
    lines = lines.substr(0, lines.find("> tap"));
    // 7PM is the closing time of the twelvehours card, which shows that this was the draw the
    // script opened.
    EXPECT_NE(lines.find("My Lines/LinesHeader/Time  Text \"DRAW CLOSES AT 7PM\"\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("My Lines/LineSlots"), std::string::npos) << lines;
    EXPECT_NE(lines.find("You've entered 0/50 lines"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("DrawsList/Draw"), std::string::npos) << "the draws page is left\n" << lines;
}

TEST(Lobby, AReturningPlayersConsoleStartUpEndsOnTheLobby) {
    E2E::TempDir data;
    // The first run leaves a guest login in the data folder. The second run gets the same folder
    // and no script, so it must come to the lobby by itself.
    auto first = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/guest-login.txt")}));
    ASSERT_EQ(first.status, 0) << first.output;
    auto run = E2E::Run(E2E::Game({"--headless", "--data", data.path()}), 60);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string(kDrawsPage) + "DrawsHeader/Time  Text \"NEXT DRAW AT 10AM\"\n"),
              std::string::npos)
        << run.output;
    // Here 7 seconds of game time have passed since 09:30:00, one less than in the scripted run,
    // hence 53 and not 52.
    EXPECT_NE(
        run.output.find(std::string(kDrawsPage) + "DrawsList/Draw twelvehours/MainText  Text \"DRAW IN 09:29:53\"\n"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("CHOOSE YOUR CURRENCY"), std::string::npos) << run.output;
}
