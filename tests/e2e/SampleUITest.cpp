// The framework's UI module in the sample cutter scene: docs/examples/sample-ui.txt on a fresh data
// folder, and the --sample option's refusals.
#include "tests/e2e/Programs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Strings at file scope initialise in the order written, so kMenu has to stay above the two built
// from it.
const std::string kMenu = "ZeltoUICanvas/MainMenuPanel/";
// A bare path, so it matches the button's own row and those of its children such as /Icon; one
// negative check then rules out all of them.
const std::string kSound = kMenu + "SettingsMenu/SoundButton";
const std::string kBadge = kMenu + "ShopButton/Badge  Image sprite=Cutter/Badge";
}  // namespace

// One run supplies all the checks: each finds an echoed command in the output and reads the screen
// or log printed after it, so rewording a command in the script means changing it here too.
TEST(SampleUI, PanelsFollowTheStateTheSettingsMenuTracksAndTheConsentCentreAndTheBadgeFollowItsEvents) {
    E2E::TempDir data, cwd;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--sample", "cutter", "--script",
                                   E2E::Source("docs/examples/sample-ui.txt")}),
                        120, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;
    using E2E::Has;

    // After the consent popup: the main-menu panel with the closed settings menu and a new session's badge.
    std::string menu = E2E::ScreenAfter(run.output, "until \"SETTINGS\" 30");
    EXPECT_TRUE(Has(menu, kMenu + "SettingsMenu/SettingsButton  Image Button [tap]")) << menu;
    EXPECT_TRUE(Has(menu, kMenu + "LevelProgress/CurrentLevel  Text \"1\"")) << menu;
    EXPECT_TRUE(Has(menu, kMenu + "LevelProgress/NextLevel  Text \"2\"")) << menu;
    EXPECT_TRUE(Has(menu, kBadge)) << menu;
    EXPECT_FALSE(Has(menu, kSound)) << menu;
    EXPECT_FALSE(Has(menu, "ConsentPopup_Halvo")) << menu;

    std::string open = E2E::ScreenAfter(run.output, "tap \"SETTINGS\"");
    EXPECT_TRUE(Has(open, kSound + "  Image Button [tap]")) << open;
    EXPECT_TRUE(Has(open, kSound + "/Icon  Image sprite=Cutter/SoundOn")) << open;
    EXPECT_TRUE(Has(open, kMenu + "SettingsMenu/DataProtectionButton  Image Button [tap]")) << open;
    EXPECT_TRUE(E2E::IsPng(cwd / "sample-ui-menu.png"));

    EXPECT_TRUE(
        Has(E2E::ScreenAfter(run.output, "tap \"SoundButton\""), kSound + "/Icon  Image sprite=Cutter/SoundOff"));
    // Cutting one past the line break keeps the last row's "\n", which the expected text ends
    // with. With no later prompt, npos + 1 wraps to 0 and the empty text fails the check.
    std::string sound = E2E::After(run.output, "> log TRACK\n");
    EXPECT_TRUE(Has(sound.substr(0, sound.find("\n> ") + 1), "[TRACK] TrackSettingsSoundClick: status=False\n"))
        << sound;

    // The consent centre on its canvas; the wait, the open with its reason, the dispatch.
    EXPECT_TRUE(Has(E2E::ScreenAfter(run.output, "tap \"DataProtectionButton\""),
                    "ConsentCanvas/ConsentManagementPopup/CentreBox/WelcomePage/AcceptAllButton  Image Button [tap]"));
    // The line break right after "log" keeps this from matching "> log TRACK".
    std::string log = E2E::After(run.output, "> log\n");
    log = log.substr(0, log.find("\n> ") + 1);
    const std::vector<std::string> inOrder = {
        "[TRACK] TrackSettingsGDPRClick\n",
        "[CONSENT EVENT] Waiting UI Module init to dispatch Consent Popup Open event.\n",
        "[TRACK] TrackConsentPopupOpened | Open Reason: UserInitiated\n",
        "[CONSENT EVENT] Consent Popup Open event dispatched.\n",
    };
    // Each search resumes where the previous line was found, so the same lines in another order
    // fail.
    size_t at = 0;
    for (const auto& line : inOrder) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << log;
    }

    // The shop tap hides the badge; a session renewed after time away shows it again.
    EXPECT_FALSE(Has(E2E::ScreenAfter(run.output, "tap \"SHOP\""), kBadge));
    EXPECT_TRUE(Has(E2E::ScreenAfter(run.output, "wait 1"), kBadge));
    // ScreenAfter takes the first match, which is the SETTINGS tap that opened the menu; dropping
    // all before the wait reaches the later tap, after which the menu is closed.
    std::string closed = E2E::ScreenAfter(E2E::After(run.output, "> wait 1\n"), "tap \"SETTINGS\"");
    EXPECT_TRUE(Has(closed, kMenu + "SettingsMenu/SettingsButton  Image Button [tap]")) << closed;
    EXPECT_FALSE(Has(closed, kSound)) << closed;
}

TEST(SampleUI, AnotherSampleOrNoneStopsNamingTheSamples) {
    struct Case {
        std::vector<std::string> args;
        const char* says;  // the first line
    };
    // Game puts these arguments last, so in the second case nothing follows --sample to serve as
    // its value.
    for (const auto& c :
         {Case{{"--sample", "draws"}, "trevolo: --sample: no sample named 'draws' (the samples: cutter)"},
          Case{{"--sample"}, "trevolo: --sample needs a value: a sample's name (cutter)"}}) {
        auto run = E2E::Run(E2E::Game(c.args));
        // Run gives -1 for a killed program and 127 for one that could not be executed, so 2 can
        // be told from both.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.says) << run.output;
    }
}
