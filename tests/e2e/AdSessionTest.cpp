// The ad module's session-start resets end to end: docs/examples/ad-session.txt on a fresh data folder.
#include "tests/e2e/Programs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// The text between the echo of the n-th (0-based) `command` and the next command's echo.
std::string answer(const std::string& output, const std::string& command, int n) {
    // Each search starts one character past the previous echo, so after the last pass `at` stands
    // on the n-th one. With fewer than n + 1 echoes the result is empty, which fails the caller's
    // comparison.
    size_t at = std::string::npos, from = 0;
    for (int i = 0; i <= n; ++i) {
        at = output.find("> " + command + "\n", from);
        if (at == std::string::npos) return "";
        from = at + 1;
    }
    // The 3 covers "> " and the newline around the command: an echo of "quit" is 7 characters
    // long. The answer stops before the newline that precedes the next "> ", so it has no trailing
    // newline.
    size_t start = at + command.size() + 3;
    size_t end = output.find("\n> ", start);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The answer's reset lines (the ad loads after consent log their own lines between them).
std::string resets(const std::string& answer) {
    // The first line is kept whatever it says; it supplies the "ok" that kResets begins with.
    std::string out = answer.substr(0, answer.find('\n'));
    size_t from = 0;
    while ((from = answer.find('\n', from)) != std::string::npos) {
        // Stepping over the newline puts `from` on the line's first character, and the next search
        // then finds the newline that ends this line.
        size_t end = answer.find('\n', ++from);
        std::string line = answer.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (line.find("Start Prio SET") != std::string::npos || line.find("Impression Count SET") != std::string::npos)
            out += "\n" + line;
    }
    return out;
}

// Compared as one string, so the order counts too: the three priorities, then the three counts.
const char* const kResets = "ok\n"
                            "[MOPUB_AD_DATA] Start Prio SET:BannerAd:-1\n"
                            "[MOPUB_AD_DATA] Start Prio SET:RewardedAd:-1\n"
                            "[MOPUB_AD_DATA] Start Prio SET:InterstitialAd:-1\n"
                            "[MOPUB_AD_DATA] Impression Count SET:BannerAd:0\n"
                            "[MOPUB_AD_DATA] Impression Count SET:RewardedAd:0\n"
                            "[MOPUB_AD_DATA] Impression Count SET:InterstitialAd:0";

const char* const kRecord =
    "ok\nadvertisement_data = \"{\"uniqueLevelIds\":[],\"rewardedPriority\":-1,\"interstitialPriority\":-1,"
    "\"bannerPriority\":-1,\"lastRewardedNetwork\":\"\",\"lastInterstitialNetwork\":\"\",\"lastBannerNetwork\":\"\","
    "\"lastRewardedPrice\":-1,\"lastInterstitialPrice\":-1,\"lastBannerPrice\":-1,\"rewardedImpressionCount\":0,"
    "\"interstitialImpressionCount\":0,\"bannerImpressionCount\":0,\"lastRewardedRequestStatus\":true,"
    "\"lastInterstitialRequestStatus\":true,\"lastBannerRequestStatus\":true}\"";
}  // namespace

TEST(AdSession, EverySessionStartResetsPrioritiesAndImpressionCounts) {
    E2E::TempDir data;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/ad-session.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    for (int session = 0; session < 2; ++session) {
        // The second session is the telling one: in the first, a fresh data folder could hold
        // these values without a reset.
        EXPECT_EQ(resets(answer(run.output, "log MOPUB_AD_DATA", session)), kResets) << session << "\n" << run.output;
        EXPECT_EQ(answer(run.output, "prefs advertisement_data", session), kRecord) << session;
    }
}
