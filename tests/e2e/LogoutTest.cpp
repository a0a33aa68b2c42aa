// A logout through the console, docs/examples/logout.txt with docs/examples/logout-social.json and
// the scripted results of docs/examples/results-draw.json: the Facebook player enters a line and
// logs out, the device's guest plays a line to its claim, the player logs in again to the first
// line's result and out again to the guest's account. Nothing is refused on the way.
#include "tests/e2e/Programs.h"

#include <gtest/gtest.h>
#include <string>

using E2E::After;
using E2E::Has;

TEST(LogoutRoad, TheDevicesGuestPlaysOnAndTheLoginComesBackToItsOwnResult) {
    E2E::TempDir data;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--social", E2E::Source("docs/examples/logout-social.json"),
                                   "--server-config", E2E::Source("docs/examples/results-draw.json"), "--script",
                                   E2E::Source("docs/examples/logout.txt")}),
                        280);
    ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 20000 ? run.output.size() - 20000 : 0);
    EXPECT_FALSE(Has(run.output, "OOPS!")) << "no call was refused, none failed";

    // After the logout the menu shows the device's own player id.
    std::string guest = After(run.output, "> tap \"NOT NOW\"");
    guest = After(guest, "Menu List/GameID  Text \"GAME ID: ");
    ASSERT_FALSE(guest.empty());
    guest = guest.substr(std::string("Menu List/GameID  Text \"GAME ID: ").size());
    guest = guest.substr(0, guest.find('"'));
    EXPECT_NE(guest, "1001");
    EXPECT_EQ(guest.size(), 36u) << guest;

    // The guest's six-hour line: its result, then its 500,000 tokens claimed.
    const std::string guestPart = After(run.output, "> clock +20460");
    const std::string results = guestPart.substr(0, guestPart.find("> tap \"ResultsContinueButton\""));
    EXPECT_TRUE(Has(results, "ResultsBiggestWin  Text \"500,000\"")) << results;
    const std::string claimed = E2E::ScreenAfter(run.output, "tap \"ReelClaimButton\"");
    EXPECT_TRUE(Has(claimed, "TopBar/Tokens/Amount  Text \"600,000\"")) << claimed;

    // Logged in again: the Facebook player's tokens and two-hour result.
    const std::string again = After(run.output, "> tap \"LOG IN WITH FACEBOOK\"");
    const std::string cash = E2E::ScreenAfter(again, "until \"CASH!\" 5");
    EXPECT_TRUE(Has(cash, "MoneyWinPopupAmount  Text \"£50 CASH!\"")) << cash;
    EXPECT_TRUE(Has(cash, "TopBar/Tokens/Amount  Text \"100,000\"")) << cash;

    // Logged out again: the guest's account as it was.
    const std::string last = E2E::ScreenAfter(run.output, "until \"600,000\"");
    EXPECT_TRUE(Has(last, "DrawsList/Draw twohours")) << last;

    const std::string store = data / "backend.db";
    EXPECT_EQ(E2E::StoreValue(store, "SELECT count(*) FROM events WHERE name = 'Error_Popup_Shown'"), "0");
    EXPECT_EQ(E2E::StoreValue(store, "SELECT tokens FROM players WHERE uid = '1001'"), "100000");
    EXPECT_EQ(E2E::StoreValue(store, ("SELECT tokens FROM players WHERE uid = '" + guest + "'").c_str()), "600000");
}
