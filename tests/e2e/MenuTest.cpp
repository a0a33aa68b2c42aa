// The side menu through the console, docs/examples/menu.txt from the pinned start: the game id
// and version, the guest picture, the copied id on the clipboard, the terms and back with the page's exit, the
// settings rows and the sound switched off, the help popup paged to its end.
#include "tests/e2e/Programs.h"

#include <gtest/gtest.h>
#include <string>

namespace {
const char* const kPages = "MainCanvas/SafeArea/HomeScreen/HomeScreens/Empty/MenuPages/";
}

TEST(Menu, TheSideMenuItsPagesTheSettingsAndTheHelpPopup) {
    E2E::TempDir data;
    E2E::TempDir cwd;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/menu.txt")}), 240,
                        cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;

    std::string menu = E2E::ScreenAfter(run.output, "until \"GAME ID: \"");
    const size_t id = menu.find(std::string(kPages) + "Menu List/GameID  Text \"GAME ID: ");
    ASSERT_NE(id, std::string::npos) << menu;
    const std::string label = menu.substr(menu.find('"', id) + 1, menu.find('\n', id) - menu.find('"', id) - 2);
    EXPECT_GT(label.size(), std::string("GAME ID: ").size()) << label;
    EXPECT_NE(menu.find(std::string(kPages) + "Menu List/Version  Text \"v"), std::string::npos) << menu;
    EXPECT_NE(menu.find(std::string(kPages) + "Menu List/ProfilePicture  Image sprite=ProfileGuest\n"),
              std::string::npos)
        << "a guest has the guest picture\n"
        << menu;
    EXPECT_TRUE(E2E::IsPng(cwd / "menu.png"));

    // The clipboard holds the whole label; the notice shows.
    EXPECT_NE(run.output.find("> log SHARE\nok\n[SHARE] clipboard \"" + label + "\"\n"), std::string::npos)
        << run.output;
    EXPECT_NE(E2E::ScreenAfter(run.output, "log SHARE").find("CopiedNotice/Label  Text \"COPIED!\""),
              std::string::npos);

    // The terms, and 0.1 s into the back step the page is still leaving; then the list again.
    std::string terms = E2E::ScreenAfter(run.output, "until \"FAIR PLAY\"");
    EXPECT_NE(terms.find("Information/InformationPages/TC/TextView/Content/SectionTitle  Text \"ENTRY\""),
              std::string::npos)
        << terms;
    std::string leaving = E2E::ScreenAfter(run.output, "tap \"BackMenusButton\"");
    EXPECT_NE(leaving.find(std::string(kPages) + "Information/InformationPages/TC"), std::string::npos) << leaving;
    std::string back = E2E::ScreenAfter(run.output, "until \"WINNING COMBINATIONS\"");
    EXPECT_EQ(back.find(std::string(kPages) + "Information"), std::string::npos) << back;
    EXPECT_NE(back.find(std::string(kPages) + "Menu List/TermsEntry"), std::string::npos) << back;

    // The settings rows for a guest; the sound off.
    std::string settings = E2E::ScreenAfter(run.output, "until \"TARGETED ADS\"");
    EXPECT_NE(settings.find("Settings/LoginRow/Label  Text \"Log in\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("Settings/GDPRToggle  Image Button sprite=Settings/toggleOff"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("Settings/SoundToggle  Image Button sprite=Settings/toggleOn"), std::string::npos)
        << settings;
    std::string off = E2E::ScreenAfter(run.output, "tap \"SoundToggle\"");
    EXPECT_NE(off.find("Settings/SoundToggle  Image Button sprite=Settings/toggleOff"), std::string::npos) << off;
    EXPECT_NE(run.output.find("> prefs Audio\nok\nAudio = 0\n"), std::string::npos);

    // The help popup: next on its first page, play on its last.
    std::string first = E2E::ScreenAfter(run.output, "until \"PICK YOUR LINE\"");
    EXPECT_NE(first.find("HelpWindow/HelpNextButton  Image Button [tap]"), std::string::npos) << first;
    EXPECT_EQ(first.find("HelpWindow/HelpPlayButton"), std::string::npos) << first;
    std::string last = E2E::After(run.output, "> tap \"HelpNextButton\"\nok\n> wait 0.5\nok\n> tap \"HelpNextButton\"");
    last = E2E::ScreenAfter(last, "wait 0.5");
    EXPECT_NE(last.find("PageDots/Dot3  Image Toggle on"), std::string::npos) << last;
    EXPECT_NE(last.find("HelpWindow/HelpPlayButton  Image Button [tap]"), std::string::npos) << last;
    EXPECT_EQ(last.find("HelpWindow/HelpNextButton"), std::string::npos) << last;
    EXPECT_EQ(E2E::ScreenAfter(run.output, "tap \"HelpPlayButton\"").find("HelpPopup"), std::string::npos);
}

// docs/examples/facebook-profile.txt: a held Facebook session's picture and first name in the menu.
TEST(Menu, AFacebookPlayerSeesTheProfilePictureAndGreeting) {
    E2E::TempDir data;
    E2E::TempDir cwd;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--social", E2E::Source("docs/examples/facebook-social.json"),
                                   "--script", E2E::Source("docs/examples/facebook-profile.txt")}),
                        240, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;
    std::string menu = E2E::ScreenAfter(run.output, "wait 0.5");
    EXPECT_NE(menu.find(std::string(kPages) + "Menu List/GameID  Text \"GAME ID: 1001\""), std::string::npos) << menu;
    EXPECT_NE(menu.find(std::string(kPages) + "Menu List/Greeting  Text \"HEY, Anna!\""), std::string::npos) << menu;
    EXPECT_NE(menu.find(std::string(kPages) + "Menu List/ProfilePicture  Image sprite=Picture\n"), std::string::npos)
        << "the downloaded picture\n"
        << menu;
    EXPECT_TRUE(E2E::IsPng(cwd / "facebook-menu.png"));
}
