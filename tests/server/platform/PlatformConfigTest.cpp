// The configuration the platform server hands out at login, read from JSON.
#include "server/platform/PlatformConfig.h"

#include <gtest/gtest.h>
#include <string>

using Server::Platform::ReadPlatformConfig;
namespace Oskel = ZeltoExternals::Oskel;

// Checks the JSON reader from both sides: a well-formed text must fill the Thrift structs under
// its wire names, and each malformed text must be refused with a reason. Both tests hand the
// reader a config and an error string to fill. The first test also looks at the built-in
// configuration, which needs no text.
TEST(PlatformConfig, ReadsModelWeightsAndLevelStatisticsByTheirWireNames) {
    Oskel::Config config;
    std::string why;
    ASSERT_TRUE(ReadPlatformConfig(R"({"mlConfig": {"b": {"stdDevLevelDuration": 45000,
        "avgLevelDurationAllUsersPerLevel": 60000, "featureConstants": {"k": 1.5},
        "Hardcore": {"intercept": -4, "H1_CompletedLevels": 0.25, "UnusedWeight": 9},
        "AdTolerator": {"PadChurnMax": 0.2}}, "a": {}}})",
                                   config, why))
        << why;
    ASSERT_EQ(config.mlConfig.size(), 2u);
    const Oskel::MLConfig& b = config.mlConfig.at("b");
    EXPECT_EQ(b.stdDevLevelDuration, 45000);
    EXPECT_EQ(b.avgLevelDurationAllUsersPerLevel, 60000);
    EXPECT_EQ(b.featureConstants.at("k"), 1.5);
    EXPECT_EQ(b.Hardcore.intercept, -4);
    EXPECT_EQ(b.Hardcore.H1_CompletedLevels, 0.25);
    EXPECT_EQ(b.Hardcore.UnusedWeight, 9);
    // The flag is true for a weight the text names and false for one it leaves out, so an absent
    // ScoreUpto can be told from one sent as 0.
    EXPECT_TRUE(b.Hardcore.__isset.H1_CompletedLevels);
    EXPECT_FALSE(b.Hardcore.__isset.ScoreUpto);
    EXPECT_EQ(b.AdTolerator.PadChurnMax, 0.2);
    EXPECT_TRUE(config.__isset.mlConfig);

    const auto shipped = Server::Platform::ShippedPlatformConfig();
    ASSERT_EQ(shipped.mlConfig.size(), 1u);
    // begin() may be dereferenced only because the assertion above has stopped the test on an
    // empty map.
    EXPECT_GT(shipped.mlConfig.begin()->second.SerialChurner.InterstitialCountUpto, 0);
}

TEST(PlatformConfig, RefusesTextOfAnotherForm) {
    for (const char* text : {
             "not json",
             R"({"mlConfig": {"a": {"Hardcore": {"Scoreupto": 1}}}})",       // no such weight
             R"({"mlConfig": {"a": {"Hardcore": {"ScoreUpto": "1"}}}})",     // not a number
             R"({"mlConfig": {"a": {"stdDevLevelDuration": 1.5}}})",         // not an integer
             R"({"mlConfig": {"a": {"stdDevLevelDuration": 3000000000}}})",  // past 32 bits
             R"({"mlConfig": {"a": {"Hardcor": {}}}})",
             R"({"mlConfig": []})",
             R"({"advertisementConfig": {}})",
         }) {
        // Both are new for each text, so a reason left by one case cannot satisfy the check of the
        // next.
        Oskel::Config config;
        std::string why;
        EXPECT_FALSE(ReadPlatformConfig(text, config, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}
