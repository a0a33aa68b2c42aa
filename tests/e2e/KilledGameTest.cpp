// A game killed at the lobby (kill -9) a little over a second after its last changes: the next start
// finds its preferences and its unsent events.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/Programs.h"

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
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = E2E::detail::spawn({E2E::Program("trevolo"), "--headless", "--data", data.path()}, in[0], out[1]);
    close(in[0]);
    close(out[1]);
    const std::string commands =
        "tap \"ACCEPT\"\nuntil \"CHOOSE YOUR CURRENCY\" 30\ntap \"£ GBP\"\ntap \"PLAY\"\nuntil \"NEXT DRAW AT\" 30\n"
        "wait 1\nprefs CurrencySet\nprefs DBID\nprefs BatchedEvents\n";
    ASSERT_EQ(write(in[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    // Read until the last answer is in; the game then waits for more commands.
    std::string output;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (prefsLine(output, "BatchedEvents").empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<size_t>(n));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(in[1]);
    close(out[0]);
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
