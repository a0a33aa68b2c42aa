// The headless game in the embedded default maps neither SDL (no window) nor libcurl (every request
// is answered in this process).
#include "tests/e2e/Programs.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

TEST(HeadlessGame, ReachesItsFirstChoiceWithoutMappingSdlOrLibcurl) {
    E2E::TempDir data;
    const std::string ready = "> until \"CHOOSE YOUR CURRENCY\" 30\nok";
    E2E::Console game({E2E::Program("trevolo"), "--headless", "--data", data.path()},
                      "tap \"ACCEPT\"\nuntil \"CHOOSE YOUR CURRENCY\" 30\n");  // past the consent
    const std::string output = game.ReadUntil([&](const std::string& o) { return o.find(ready) != std::string::npos; });
    std::ifstream mapsFile("/proc/" + std::to_string(game.Pid()) + "/maps");
    std::string maps((std::istreambuf_iterator<char>(mapsFile)), std::istreambuf_iterator<char>());
    game.Kill();
    ASSERT_NE(output.find("> until \"CHOOSE YOUR CURRENCY\" 30\nok"), std::string::npos) << output;  // logged in
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
    EXPECT_EQ(maps.find("libcurl"), std::string::npos);
}
