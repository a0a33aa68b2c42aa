// The headless game in the embedded default maps neither SDL (no window) nor libcurl (every request
// is answered in this process).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/e2e/Programs.h"

TEST(HeadlessGame, ReachesItsFirstChoiceWithoutMappingSdlOrLibcurl) {
    E2E::TempDir data;
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = E2E::detail::spawn({E2E::Program("trevolo"), "--headless", "--data", data.path()}, in[0], out[1]);
    close(in[0]);
    close(out[1]);
    const std::string commands = "tap \"ACCEPT\"\nuntil \"CHOOSE YOUR CURRENCY\" 30\n";   // past the consent
    ASSERT_EQ(write(in[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    std::string output;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output.find("> until \"CHOOSE YOUR CURRENCY\" 30\nok") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<size_t>(n));
    }
    std::ifstream mapsFile("/proc/" + std::to_string(pid) + "/maps");
    std::string maps((std::istreambuf_iterator<char>(mapsFile)), std::istreambuf_iterator<char>());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(in[1]);
    close(out[0]);
    ASSERT_NE(output.find("> until \"CHOOSE YOUR CURRENCY\" 30\nok"), std::string::npos) << output;   // logged in
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
    EXPECT_EQ(maps.find("libcurl"), std::string::npos);
}
