/*
 * Runs the program twice on one data folder in each test: the first run answers the consent popup,
 * the second shows what that answer left behind. An acceptance must keep the popup away and the
 * open count at 1; a refusal must still let the player into the lobby, but bring the popup back
 * and raise the count to 2. The second run means nothing without the first, so the order and the
 * shared folder are part of the test.
 */
#include "tests/e2e/Programs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {
// Matched as plain text, so both flags must stand next to each other in this order, with no spaces
// between them.
const char* kAcceptedRecord = "\"_adConsent\":true,\"_analyticsConsent\":true";
const char* kDeclinedRecord = "\"_adConsent\":false,\"_analyticsConsent\":false";
}  // namespace

TEST(Consent, AcceptedOverTheSplashThenTheNextRunGoesStraightToTheLobby) {
    // One data folder serves both runs; the pictures go to a folder of their own, so that the
    // emptiness check below sees nothing but snapshots.
    E2E::TempDir data, pictures;
    auto first = E2E::Run(E2E::Game({"--data", data.path(), "--snapshot", pictures.path(), "--script",
                                     E2E::Source("docs/examples/consent-accept.txt")}));
    ASSERT_EQ(first.status, 0) << first.output;
    // The popup lies over the splash, with its texts and two buttons.
    std::string popup = E2E::After(first.output, "> screen");
    // Cut at the next echoed tap, so that a later screen cannot satisfy the checks on the popup.
    popup = popup.substr(0, popup.find("> tap"));
    EXPECT_NE(popup.find("SplashCanvas/Logo/LogoText  Text \"HALVO\""), std::string::npos) << popup;
    EXPECT_NE(popup.find("ConsentPopup_Halvo/ConsentBox/Title  Text \"YOUR PRIVACY\""), std::string::npos) << popup;
    EXPECT_NE(popup.find("AcceptButton  Image Button [tap]"), std::string::npos) << popup;
    EXPECT_NE(popup.find("DeclineButton/Label  Text \"DECLINE\""), std::string::npos) << popup;
    // The acceptance is in the platform's record, and the log shows the flags applied.
    std::string end = E2E::After(first.output, "> prefs zelto_platform_UserConsentData");
    EXPECT_NE(end.find(kAcceptedRecord), std::string::npos) << end;
    EXPECT_NE(end.find("\"_ATTPermittedForZelto\":true"), std::string::npos) << end;
    EXPECT_NE(end.find("[ZeltoATT] isAnalyticsConsentOn: True, isAdvertisementConsentOn : True, "), std::string::npos)
        << end;
    EXPECT_FALSE(std::filesystem::is_empty(pictures.path()));  // a picture of the popup among the screens

    auto again =
        E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/consent-again.txt")}));
    ASSERT_EQ(again.status, 0) << again.output;
    // The lobby text shows that the run got far enough for the missing popup on the next line to
    // mean something.
    EXPECT_NE(again.output.find("DrawsHeader/Time  Text \"NEXT DRAW AT"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("ConsentPopup_Halvo"), std::string::npos) << again.output;
    // Still 1 after two runs: the second did not open the popup again.
    EXPECT_NE(again.output.find("_zelto_att_popup_open_count = 1\n"), std::string::npos) << again.output;
}

TEST(Consent, DeclinedStillReachesTheLobbyAndTheNextRunAsksAgain) {
    E2E::TempDir data;
    auto first =
        E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/consent-decline.txt")}));
    ASSERT_EQ(first.status, 0) << first.output;
    std::string end = E2E::After(first.output, "> prefs zelto_platform_UserConsentData");
    // The match includes the ok on the line after the command, because the echoed command itself
    // already holds the words NEXT DRAW AT.
    EXPECT_NE(first.output.find("> until \"NEXT DRAW AT\" 30\nok\n"), std::string::npos) << first.output;  // the lobby
    EXPECT_NE(end.find(kDeclinedRecord), std::string::npos) << end;
    EXPECT_NE(end.find("\"_ATTPermittedForZelto\":false"), std::string::npos) << end;
    EXPECT_NE(end.find("_zelto_att_popup_open_count = 1\n"), std::string::npos) << end;
    EXPECT_NE(end.find("[ZeltoATT] isAnalyticsConsentOn: False, isAdvertisementConsentOn : False, "), std::string::npos)
        << end;

    auto again =
        E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/consent-again.txt")}));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("ConsentPopup_Halvo/ConsentBox/AcceptButton"), std::string::npos) << again.output;
    // One opening in each run on the same folder: 1 after the refusal, 2 now.
    EXPECT_NE(again.output.find("_zelto_att_popup_open_count = 2\n"), std::string::npos) << again.output;
}
