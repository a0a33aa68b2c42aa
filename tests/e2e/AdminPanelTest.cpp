// The developers' admin panel in the program: docs/examples/admin-panel.txt with --debug-panel on a
// fresh data folder, a run without the flag, and trevolo-server --debug-panel.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>

TEST(AdminPanel, ADebugLoginShowsTheButtonWhoseTabsListEventsTheSearchedLogAndTheModels) {
    // The script's pictures land in the working directory, so `cwd` keeps them apart from the
    // game's data.
    E2E::TempDir data, cwd;
    auto run = E2E::Run(
        E2E::Game({"--data", data.path(), "--debug-panel", "--script", E2E::Source("docs/examples/admin-panel.txt")}),
        120, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;

    std::string events = E2E::ScreenAfter(run.output, "until \"Successful : \" 10");
    EXPECT_TRUE(E2E::Has(events, "AdminPanelCanvas/AdminPanelButton  Image [tap]")) << events;
    EXPECT_TRUE(E2E::Has(events, "Text \"Analytics Event :SDKSession_Start Successful\"")) << events;
    std::smatch counts;
    // `[\s\S]*` also crosses line breaks, so the two counters may stand on different lines of the
    // screen dump. Group 2 is the number of successful events.
    ASSERT_TRUE(std::regex_search(events, counts, std::regex(R"(Requests : (\d+)\"[\s\S]*Successful : (\d+)\")")))
        << events;
    EXPECT_GT(std::stoi(counts[2]), 0);
    EXPECT_TRUE(E2E::Has(events, "Text \"Fails : 0\""));

    // Each shown entry: its kind's line, then the message.
    std::string log = E2E::ScreenAfter(run.output, "key Return");
    // The kind's label ends in a colon, a space and a newline, and group 1 takes the rest of the
    // following line. For "Log: " followed by "[TRACK] x" it holds "[TRACK] x".
    const std::regex entry(R"re(LogPage/Entries/Content/Entry  Text Button "[A-Za-z]+: \n([^\n]*))re");
    int shown = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), entry); it != std::sregex_iterator(); ++it, ++shown)
        EXPECT_TRUE(E2E::Has((*it)[1], "[TRACK]")) << (*it)[1];
    // Without this the loop above would also pass on a page that lists no entries.
    EXPECT_GT(shown, 0) << log;

    std::string mlData = E2E::ScreenAfter(run.output, "tap \"ML\"");
    EXPECT_TRUE(E2E::Has(mlData, "MLPage/Scroll/DataContent/Block  Text \"ID: ")) << mlData;
    std::string models = E2E::ScreenAfter(run.output, "tap \"Hardcore\"");
    EXPECT_TRUE(E2E::Has(models, "HardcoreRow/Pie/Wedge  Image")) << models;
    EXPECT_TRUE(E2E::Has(models, "HardcoreRow/Pie/RestWedge  Image"));
    EXPECT_TRUE(E2E::Has(models, "HardcoreRow/Title  Text \"Hardcore Probability\""));
    EXPECT_TRUE(E2E::IsPng(cwd / "admin-events.png"));
    EXPECT_TRUE(E2E::IsPng(cwd / "admin-models.png"));
}

TEST(AdminPanel, WithoutTheFlagNoPanelIsMade) {
    E2E::TempDir data;
    std::string script = data / "plain.txt";
    // The wait after the lobby appears gives a panel time to show up before the screen is dumped,
    // so its absence means something.
    std::ofstream(script) << "until \"ACCEPT\" 30\ntap \"ACCEPT\"\nuntil \"NEXT DRAW AT\" 30\nwait 3\nlog AdminPanel\n"
                             "screen\nquit\n";
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", script}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(E2E::Has(run.output, "[AdminPanel] Debug Mode false")) << run.output;
    EXPECT_FALSE(E2E::Has(run.output, "AdminPanelCanvas")) << run.output;

    // The flag is refused together with --backend: the program exits with status 2 and names the
    // flag. With a separate server, the server's own flag decides, as the next test shows.
    auto refused = E2E::Run(E2E::Game({"--backend", "http://127.0.0.1:1", "--debug-panel", "--script", script}));
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_TRUE(E2E::Has(refused.output, "--debug-panel")) << refused.output;
}

TEST(AdminPanel, ASeparateServerWithTheFlagMarksItsLoginsAsDevelopers) {
    E2E::TempDir dir;
    // Port 0 lets the system pick a free port, so the address is known only from the server's
    // first line, which must be read before the game starts.
    E2E::Background server(
        {E2E::Program("trevolo-server"), "--listen", "127.0.0.1:0", "--data", dir / "server", "--debug-panel"});
    std::string address = server.FirstLine();
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
    std::string script = dir / "admin.txt";
    // The game itself gets no debug flag. Only the exit status is checked afterwards, so the wait
    // for "ADMIN" carries the test.
    std::ofstream(script) << "until \"ACCEPT\" 30\ntap \"ACCEPT\"\nuntil \"ADMIN\" 30\nquit\n";
    auto run = E2E::Run(E2E::Game({"--backend", address, "--data", dir / "game", "--script", script}));
    EXPECT_EQ(run.status, 0) << run.output;
}
