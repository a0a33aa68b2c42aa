// The draw show through the console, docs/examples/draw-show.txt with the scripted result of
// docs/examples/scripted-draw.json, and the checks of `--server-config`.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Prefix of the show's objects on a screen. The checks join object paths to it, and its complete
// absence is the sign that the show has closed.
const char* const kPopup = "PopupsCanvas/DrawAnimPopup/";

}  // namespace

// Two lines entered by hand, the scripted 10:00 result (07 12 23 34 45, Star and Car), the results
// card opening the show, its reveals, the count and continue closing it.
TEST(DrawShowRoad, AScriptedDrawIsShownAndScoredLive) {
    E2E::TempDir data;
    // The pictures are looked for here at the end, apart from the game's data.
    E2E::TempDir cwd;
    auto run =
        E2E::Run(E2E::Game({"--data", data.path(), "--server-config", E2E::Source("docs/examples/scripted-draw.json"),
                            "--script", E2E::Source("docs/examples/draw-show.txt")}),
                 300, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;

    std::string card = E2E::ScreenAfter(run.output, "until \"RESULTS ARE IN!\" 30");
    // The results card is checked before the show's own objects, since it is what opens the show.
    EXPECT_NE(card.find("Draw twohours/Results  Image Button"), std::string::npos) << card;

    // The first ball has landed; the others are still to come.
    std::string first = E2E::ScreenAfter(run.output, "wait 0.35");
    // Numbers below ten are shown with a leading zero, so the scripted 7 reads "07". The two
    // absences that follow prove the screen was caught during the reveal and not after it.
    EXPECT_NE(first.find(std::string(kPopup) + "Number1/Number  Text \"07\""), std::string::npos) << first;
    EXPECT_EQ(first.find(std::string(kPopup) + "Number2/Number"), std::string::npos) << first;
    EXPECT_EQ(first.find(std::string(kPopup) + "ContinueButton"), std::string::npos) << first;

    // At the continue button: all seven slots, and both lines win (3 + 1 and 1 + 2).
    std::string done = E2E::ScreenAfter(run.output, "until \"CONTINUE\" 15");
    // Kept in the scripted order, since the slot is checked along with the number: i = 3 looks for
    // "34" in Number4.
    const char* numbers[] = {"07", "12", "23", "34", "45"};
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(
            done.find(std::string(kPopup) + "Number" + std::to_string(i + 1) + "/Number  Text \"" + numbers[i] + "\""),
            std::string::npos)
            << numbers[i] << "\n"
            << done;
    EXPECT_NE(done.find(std::string(kPopup) + "LinesBG/WinningLinesText  Text \"2/2\""), std::string::npos) << done;
    EXPECT_NE(done.find(std::string(kPopup) + "ContinueButton  Image Button [tap]"), std::string::npos) << done;

    // Continue closes the show.
    std::string closed = E2E::ScreenAfter(run.output, "tap \"CONTINUE\"");
    // The bare prefix is searched for, so any object left over from the show fails the check.
    EXPECT_EQ(closed.find(kPopup), std::string::npos) << closed;
    for (const char* png :
         {"draw-show-ball-on-its-way.png", "draw-show-first-ball.png", "draw-show-mid.png", "draw-show-continue.png"})
        EXPECT_TRUE(E2E::IsPng(cwd / png)) << png;
}

TEST(ServerConfigOption, ABadFileEndsTheProgramWithItsReason) {
    E2E::TempDir data;
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each case fails at a different depth: text that is no JSON, three numbers where five are
    // needed, then five good numbers with the unknown symbol Cat. The first expects just the
    // option's name in the output, the others the rule that was broken.
    for (auto c : {Case{"not json", "--server-config"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3], "bonus": ["Paw", "Car"]}]}})",
                        "five distinct numbers"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4, 5], "bonus": ["Paw", "Cat"]}]}})",
                        "two distinct known symbols"}}) {
        // Opening the stream truncates the file, so each case replaces the one before, and the
        // temporary closes it before the program starts.
        std::ofstream(data / "bad.json") << c.text;
        // The script is empty, so no console command can be the cause of the exit status.
        auto run =
            E2E::Run({E2E::Program("trevolo"), "--server-config", data / "bad.json", "--script", "/dev/null"}, 30);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    }
    // This name is never written in the folder, so the failure is in opening the file and not in
    // its content.
    auto missing =
        E2E::Run({E2E::Program("trevolo"), "--server-config", data / "none.json", "--script", "/dev/null"}, 30);
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
    // The file is the valid one from the draw show test, so the refusal comes from giving both
    // options together. Only the status is checked here, not the wording.
    auto both = E2E::Run({E2E::Program("trevolo"), "--server-config", E2E::Source("docs/examples/scripted-draw.json"),
                          "--backend", "http://127.0.0.1:1", "--script", "/dev/null"},
                         30);
    EXPECT_EQ(both.status, 2) << both.output;
}
