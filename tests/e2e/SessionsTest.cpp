// Framework sessions end to end: docs/examples/sessions.txt on a fresh data folder, then a later
// start on the same folder.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {
struct Session {
    int count = 0;
    std::string id;
};

// The session count and id of every `prefs tracking_data` answer, in order.
std::vector<Session> sessions(const std::string& output) {
    static const std::regex line(R"re(tracking_data = "\{"_sessionCountAllTime":(\d+),.*"_sessionID":(\d+),)re");
    std::vector<Session> found;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        found.push_back({std::stoi((*it)[1]), (*it)[2]});
    return found;
}

// The number of entries of the last `prefs session-container` answer.
int timelineEntries(const std::string& output) {
    auto at = output.rfind("session-container = ");
    if (at == std::string::npos) return -1;
    std::string line = output.substr(at, output.find('\n', at) - at);
    int n = 0;
    for (size_t p = line.find("_entryGUID"); p != std::string::npos; p = line.find("_entryGUID", p + 1)) ++n;
    return n;
}
}  // namespace

TEST(Sessions, ShortAbsencesKeepTheSessionLongOnesStartANewOneAndARestartGoesOn) {
    E2E::TempDir data;
    auto first = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/sessions.txt")}));
    ASSERT_EQ(first.status, 0) << first.output;
    auto seen = sessions(first.output);
    ASSERT_EQ(seen.size(), 3u) << first.output;
    EXPECT_EQ(seen[0].count, 1);
    EXPECT_EQ(seen[1].count, 1);  // 300 s away
    EXPECT_EQ(seen[1].id, seen[0].id);
    EXPECT_EQ(seen[2].count, 2);  // 700 s away
    EXPECT_NE(seen[2].id, seen[0].id);
    EXPECT_EQ(timelineEntries(first.output), 2) << first.output;
    EXPECT_NE(first.output.find("[ML] Total Data Size: 0\n"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("[ML] A session"), std::string::npos) << first.output;

    // An hour later on the same folder: the stored records go on, read back from the store.
    E2E::TempDir scripts;
    std::string again = scripts / "again.txt";
    std::ofstream(again) << "until \"NEXT DRAW AT\" 30\nprefs tracking_data\nprefs session-container\nlog ML\nquit\n";
    auto second = E2E::Run(
        {E2E::Program("trevolo"), "--start", "2027-01-05T10:30:00Z", "--data", data.path(), "--script", again});
    ASSERT_EQ(second.status, 0) << second.output;
    auto later = sessions(second.output);
    ASSERT_EQ(later.size(), 1u) << second.output;
    EXPECT_EQ(later[0].count, 3);
    EXPECT_EQ(timelineEntries(second.output), 3) << second.output;
    std::smatch size;
    ASSERT_TRUE(std::regex_search(second.output, size, std::regex(R"(\[ML\] Total Data Size: (\d+)\n)")))
        << second.output;
    EXPECT_GT(std::stoll(size[1]), 1000);
    EXPECT_EQ(second.output.find("cannot be read"), std::string::npos) << second.output;
}
