// The player models end to end: docs/examples/player-models.txt on a fresh data folder, then a
// later start on the same folder.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {
// The value of the last `prefs KEY` answer ("" when none).
std::string pref(const std::string& output, const std::string& key) {
    const std::regex line(key + R"re( = "?([^"\n]*)"?\n)re");
    std::string value;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        value = (*it)[1];
    return value;
}
}  // namespace

TEST(PlayerModels, TheResultsGoOutTwoDaysAfterTheFirstStartAndNeverAgain) {
    E2E::TempDir data;
    auto first =
        E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/player-models.txt")}));
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string stamp = pref(first.output, "zelto_ml_module_installation_tstamp");
    ASSERT_FALSE(stamp.empty()) << first.output;
    EXPECT_GE(std::stoll(stamp), E2E::kStartMs);  // the device clock at the module's first start
    EXPECT_LT(std::stoll(stamp), E2E::kStartMs + 60000);
    EXPECT_NE(first.output.find("zelto_ml_module_hardcore_user_sent is not set"), std::string::npos) << first.output;
    EXPECT_EQ(pref(first.output, "zelto_ml_module_hardcore_user_sent"), "1") << first.output;
    EXPECT_EQ(pref(first.output, "zelto_ml_module_high_value_user_sent"), "1") << first.output;

    // Days later on the same folder: the stamp and the flags stay as they were.
    E2E::TempDir scripts;
    std::string again = scripts / "again.txt";
    std::ofstream(again)
        << "until \"NEXT DRAW AT\" 30\nwait 2\nprefs zelto_ml_module_installation_tstamp\n"
           "prefs zelto_ml_module_hardcore_user_sent\nprefs zelto_ml_module_high_value_user_sent\nquit\n";
    auto second = E2E::Run(
        {E2E::Program("trevolo"), "--start", "2027-01-10T09:30:00Z", "--data", data.path(), "--script", again});
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(pref(second.output, "zelto_ml_module_installation_tstamp"), stamp) << second.output;
    EXPECT_EQ(pref(second.output, "zelto_ml_module_hardcore_user_sent"), "1") << second.output;
    EXPECT_EQ(pref(second.output, "zelto_ml_module_high_value_user_sent"), "1") << second.output;
}
