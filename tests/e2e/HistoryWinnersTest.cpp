// docs/examples/history-winners.txt with docs/examples/messages.json on a fresh data folder: the
// operators' picture message over the draws page, a draw played to a cash win, the win in the
// winners gallery and on the history page, the ZOZ page's sections; the seen message id and the
// push token end up in the backend's store.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using E2E::Has;

}  // namespace

TEST(HistoryWinners, TheMessageTheGalleryTheHistoryAndTheZOZPage) {
    E2E::TempDir data;
    E2E::TempDir cwd;
    auto run = E2E::Game({"--data", data.path(), "--server-config", E2E::Source("docs/examples/messages.json"),
                          "--script", E2E::Source("docs/examples/history-winners.txt")});
    auto result = E2E::Run(run, 300, cwd.path());
    ASSERT_EQ(result.status, 0) << result.output;

    // The newest unseen full-screen picture message, over the draws page; its button closes it.
    const std::string popup = "MainCanvas/SafeArea/Messages/MessagePopup/";
    std::string message = E2E::ScreenAfter(result.output, "wait 2");
    EXPECT_TRUE(Has(message, popup + "Picture  Image Button sprite=Picture [tap]")) << message;
    EXPECT_TRUE(Has(message, "HomeScreens/Draws")) << message;
    std::string winners = E2E::ScreenAfter(result.output, "tap \"WINNERS\"");
    EXPECT_FALSE(Has(winners, popup)) << winners;

    // The gallery: the count and the player's card (a guest: the template picture).
    const std::string card = "WinnersGallery/WinnersList/Content/Winner/";
    for (const std::string& line :
         std::vector<std::string>{"WinnersGallery/TotalWinners  Text \"1\"", card + "Name  Text \"Player\"",
                                  card + "PrizeBG/Amount  Text \"£50\"", card + "Time  Text \"32m ago\"",
                                  card + "ProfilePic  Image sprite=Winners/profileTemplate",
                                  card + "DrawImage  Image sprite=Draws/logoTwohours"})
        EXPECT_TRUE(Has(winners, line)) << line << "\n" << winners;

    // The history page: the 5 January 10:00 draw, dated the day after, and the winning line.
    std::string history = E2E::ScreenAfter(result.output, "until \"YOUR WINNING LINES\" 5");
    const std::string page = "MenuPages/History/";
    for (const std::string& line :
         {page + "ResultHeader/DrawDate  Text \"06/01/27\"", page + "ResultHeader/Number1/Label  Text \"07\"",
          page + "ResultHeader/Bonus1  Image sprite=Bonus/StarShadow",
          page + "ResultHeader/DrawLogo  Image sprite=Draws/logoTwohours",
          page + "WinningLines/Content/WinningLine/Line/PrizeMoney  Text \"£50\nCASH!\""})
        EXPECT_TRUE(Has(history, line)) << line << "\n" << history;
    EXPECT_FALSE(Has(history, page + "PreviousButton")) << "one past draw: no paging";

    // The ZOZ page lists the sections of the shipped "ZOZInfo.csv".
    std::string zoz = E2E::ScreenAfter(result.output, "tap \"ZOZ INFO\"");
    const std::string content = "MenuPages/ZOZInfo/ZOZText/Content/";
    for (const char* title : {"How to play", "Draws", "Prizes"})
        EXPECT_TRUE(Has(zoz, content + "SectionTitle  Text \"" + title + "\"")) << title << "\n" << zoz;
    EXPECT_FALSE(Has(zoz, "Trevolo information")) << "the text before the first section is not shown";

    for (const char* png : {"message.png", "winners.png", "history.png"}) EXPECT_TRUE(E2E::IsPng(cwd / png)) << png;

    // The store: the message reported seen, the install's push token registered (never logged).
    const std::string store = data / "backend.db";
    EXPECT_EQ(E2E::StoreValue(store, "SELECT last_seen FROM message_seen"), "7");
    std::ifstream tokenFile(data / "push-token");
    std::string token;
    std::getline(tokenFile, token);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(E2E::StoreValue(store, "SELECT push_token FROM players"), token);
    EXPECT_FALSE(Has(result.output, token));
}
