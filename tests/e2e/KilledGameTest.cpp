// A game killed at the lobby (kill -9) a little over a second after its last changes: the next start
// finds its preferences and its unsent events.
#include "tests/e2e/Programs.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// The value line that `prefs KEY` printed in the output: "KEY = VALUE" or "KEY is not set".
std::string prefsLine(const std::string& output, const std::string& key) {
    std::string after = E2E::After(output, "> prefs " + key + "\n");
    auto start = after.find(key, key.size() + 8);
    if (start == std::string::npos) return "";
    return after.substr(start, after.find('\n', start) - start);
}

}  // namespace

TEST(KilledGame, TheNextStartFindsThePreferencesAndEventsOfAllButTheLastSecond) {
    E2E::TempDir data;
    E2E::Console game({E2E::Program("trevolo"), "--headless", "--data", data.path()},
                      "tap \"ACCEPT\"\nuntil \"CHOOSE YOUR CURRENCY\" 30\ntap \"£ GBP\"\ntap \"PLAY\"\n"
                      "until \"NEXT DRAW AT\" 30\nwait 1\nprefs CurrencySet\nprefs DBID\nprefs BatchedEvents\n");
    // Read until the last answer is in; the game then waits for more commands.
    const std::string output =
        game.ReadUntil([](const std::string& o) { return !prefsLine(o, "BatchedEvents").empty(); });
    // The store saves once a second; three seconds leave room for a loaded machine's slow frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    game.Kill();
    ASSERT_EQ(prefsLine(output, "CurrencySet"), "CurrencySet = 1") << output;
    const std::string dbid = prefsLine(output, "DBID");
    ASSERT_NE(dbid.find("DBID = \""), std::string::npos) << output;
    ASSERT_NE(prefsLine(output, "BatchedEvents").find("Lobby_Ready"), std::string::npos) << output;

    {
        std::ofstream script(data / "again.txt");
        script << "prefs CurrencySet\nprefs DBID\nprefs BatchedEvents\nquit\n";
    }
    auto again = E2E::Run({E2E::Program("trevolo"), "--data", data.path(), "--script", data / "again.txt"});
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(prefsLine(again.output, "CurrencySet"), "CurrencySet = 1") << again.output;
    EXPECT_EQ(prefsLine(again.output, "DBID"), dbid) << again.output;
    EXPECT_NE(prefsLine(again.output, "BatchedEvents").find("Lobby_Ready"), std::string::npos) << again.output;
}
