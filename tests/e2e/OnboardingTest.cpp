// A new player's tutorial through the console, docs/examples/onboarding.txt from the pinned start:
// each step's overlay leaves only its control free, the first line goes in, and the login
// suggestion waits for the draws page; dismissing it answers it.
#include "tests/e2e/Programs.h"

#include <gtest/gtest.h>
#include <string>

namespace {
bool Reachable(const std::string& screen, const std::string& path) {
    return screen.find(path + "  Image Button [tap]") != std::string::npos;
}
const char* const kLayer = "OnboardingCanvas/Onboarding/";
const char* const kHome = "MainCanvas/SafeArea/HomeScreen/HomeScreens/";
}  // namespace

TEST(Onboarding, ANewPlayerWalksTheTutorialToTheFirstLineAndMeetsTheLoginSuggestion) {
    E2E::TempDir data;
    E2E::TempDir cwd;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/onboarding.txt")}),
                        240, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;

    // The draws overlay leaves the first card free and covers the second and the menu button.
    std::string draws = E2E::ScreenAfter(run.output, "until \"TAP THE DRAW\"");
    EXPECT_NE(draws.find(std::string(kLayer) + "BlockerDraws/Hint  Text \"TAP THE DRAW\""), std::string::npos) << draws;
    EXPECT_TRUE(Reachable(draws, std::string(kHome) + "Draws/DrawsList/Draw twohours/FreeEntryButton")) << draws;
    EXPECT_FALSE(Reachable(draws, std::string(kHome) + "Draws/DrawsList/Draw sixhours/FreeEntryButton")) << draws;
    EXPECT_FALSE(Reachable(draws, "MainCanvas/SafeArea/TopBar/MenuButton")) << draws;
    EXPECT_TRUE(E2E::IsPng(cwd / "onboarding-draws.png"));

    std::string lines = E2E::ScreenAfter(run.output, "until \"ADD YOUR FIRST LINE\"");
    EXPECT_TRUE(Reachable(lines, std::string(kHome) + "My Lines/AddLineButton")) << lines;
    EXPECT_FALSE(Reachable(lines, std::string(kHome) + "My Lines/AutoLinesButton")) << lines;
    std::string random = E2E::ScreenAfter(run.output, "until \"TRY A RANDOM LINE\"");
    EXPECT_TRUE(Reachable(random, std::string(kHome) + "Pick Numbers/RandomButton")) << random;
    EXPECT_FALSE(Reachable(random, std::string(kHome) + "Pick Numbers/Number 07")) << random;
    std::string submit = E2E::ScreenAfter(run.output, "until \"NOW SUBMIT IT\"");
    EXPECT_TRUE(Reachable(submit, std::string(kHome) + "Pick Numbers/SubmitButton")) << submit;
    EXPECT_FALSE(Reachable(submit, std::string(kHome) + "Pick Numbers/RandomButton")) << submit;

    // The line is in; the suggestion is owed until the draws page shows it and it is dismissed.
    std::string owed = E2E::After(run.output, "> prefs Onboarding\n");
    EXPECT_EQ(owed.find("> prefs Onboarding\nok\nOnboarding = 1\n> prefs FBSuggested\nok\nFBSuggested = 0\n"), 0u)
        << owed;
    std::string suggestion = E2E::ScreenAfter(run.output, "until \"SAVE YOUR PROGRESS\"");
    EXPECT_TRUE(
        Reachable(suggestion, std::string(kLayer) + "LoginSuggestionPopup/LoginSuggestionWindow/FacebookConnectButton"))
        << suggestion;
    EXPECT_NE(suggestion.find(std::string(kHome) + "Draws/DrawsHeader"), std::string::npos) << suggestion;
    EXPECT_NE(run.output.find("> prefs FBSuggested\nok\nFBSuggested = 1\n"), std::string::npos) << run.output;

    EXPECT_EQ(E2E::StoreValue(data / "backend.db", "SELECT count(*) FROM lines"), "1");
}
