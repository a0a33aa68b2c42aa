// From the draw show to the results through the console, docs/examples/results.txt with the
// scripted results of docs/examples/results-draw.json: a draw won in cash and tokens, then one won
// by no line.
#include "tests/e2e/Programs.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const char* const kResults = "PopupsCanvas/ResultsPopup/ResultsPopupWindow/";

using E2E::Has;

}  // namespace

TEST(ResultsRoad, AWinningDrawLeadsToTheCashPopupAndALosingOneToTheNoWinPopup) {
    E2E::TempDir data;
    E2E::TempDir cwd;
    auto run =
        E2E::Run(E2E::Game({"--data", data.path(), "--server-config", E2E::Source("docs/examples/results-draw.json"),
                            "--script", E2E::Source("docs/examples/results.txt")}),
                 300, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;

    // The 10:00 draw of 5 January is shown dated the day after; line 1 (5 + 0) is the best line.
    std::string results = E2E::ScreenAfter(run.output, "until \"DRAW DATE:\" 5");
    for (const std::string line :
         {"ResultsDate  Text \"DRAW DATE: 06/01\"", "ResultsBall1/ResultsNumber1  Text \"7\"",
          "ResultsBall5/ResultsNumber5  Text \"45\"", "ResultsBonus1  Image sprite=Bonus/StarShadow",
          "ResultsNumberLines  Text \"2\"", "ResultsLuckyNumberImage/ResultsLuckyNumber  Text \"07\"",
          "ResultsLuckyNumberAmount  Text \"x2\"", "ResultsAccuracy  Text \"71%\"", "ResultsBiggestWin  Text \"50\"",
          "ResultsBiggestWinIcon  Image sprite=PoundIcon",
          "ResultsBestLineRow/ResultsBestLine/Active/LineNumber  Text \"LINE 1\"",
          "ResultsBestLineRow/ResultsBestLine/Number5  Image sprite=Lines/gradientBg",
          "ResultsBestLineRow/ResultsBestLine/Bonus1  Image sprite=Lines/whiteBg"})
        EXPECT_TRUE(Has(results, std::string(kResults) + line)) << line << "\n" << results;

    // The share: the results' share text, one blank and the install link, with the screenshot.
    std::string shared = E2E::After(run.output, "> log\nok\n");
    shared = shared.substr(0, shared.find("\n> ", 1));
    EXPECT_TRUE(Has(shared, "[SHARE] body \"Check it out! I entered a £")) << shared;
    EXPECT_TRUE(
        Has(shared, " lottery for FREE on TREVOLO and matched numbers on 2 of my lines! Join in and see how much you "
                    "could win too! https://trevolo.app.link/install\" file \"" +
                        data / "screenshot.png" + "\" type image/png chooser \"\""))
        << shared;
    EXPECT_TRUE(E2E::IsPng(data / "screenshot.png"));

    std::string cash = E2E::ScreenAfter(run.output, "until \"CASH!\" 5");
    EXPECT_TRUE(Has(cash, "MoneyWinPopupAmount  Text \"£50 CASH!\"")) << cash;
    EXPECT_FALSE(Has(cash, "PopupsCanvas/ResultsPopup")) << cash;
    // Coins falling in the cash popup, behind its texts (the shower comes first in its window).
    EXPECT_TRUE(Has(cash, "MoneyWinPopup/MoneyWinPopupWindow/CoinDrop/CoinEmitter  Particles ")) << cash;
    EXPECT_LT(cash.find("MoneyWinPopupWindow/CoinDrop"), cash.find("MoneyWinPopupAmount")) << cash;
    std::string won = E2E::After(run.output, "> prefs winningsM");
    EXPECT_TRUE(Has(won.substr(0, won.find("> log")), "winningsM = 50\n")) << won;
    EXPECT_TRUE(Has(won.substr(0, won.find("> log")), "winningsT = 500000\n")) << won;
    // The results popup's transition, the share, then the win popup's transition.
    const size_t results_at = shared.find("[TRANSITION] VozovEdad_Results_Popup\n");
    const size_t share_at = shared.find("[SHARE] body");
    const size_t win_at = shared.find("[TRANSITION] VozovEdad_Money_Win_Popup");
    EXPECT_LT(results_at, share_at) << shared;
    EXPECT_LT(share_at, win_at) << shared;
    EXPECT_NE(win_at, std::string::npos) << shared;

    // The six-hour draw: nothing won, and the totals overwritten with zeros.
    std::string none = E2E::ScreenAfter(run.output, "until \"NO WIN THIS TIME\" 5");
    EXPECT_TRUE(Has(none, "ResultsNoWinBall1/ResultsNoWinNumber1  Text \"40\"")) << none;
    EXPECT_TRUE(Has(none, "ResultsNoWinDrawLogo  Image sprite=Draws/logoSixhours")) << none;
    EXPECT_FALSE(Has(none, "PopupsCanvas/ResultsPopup/")) << none;
    std::string last = E2E::After(run.output, "> until \"NO WIN THIS TIME\" 5");
    EXPECT_TRUE(Has(last, "winningsM = 0\n")) << last;
    EXPECT_TRUE(Has(last, "winningsT = 0\n")) << last;
    EXPECT_TRUE(Has(last, "[TRANSITION] VozovEdad_Results_No_Win_Popup")) << last;
    for (const char* png : {"results-popup.png", "cash-popup.png"}) EXPECT_TRUE(E2E::IsPng(cwd / png)) << png;
}
