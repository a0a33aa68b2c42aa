// The claims through the console, docs/examples/claims.txt with the scripted results of
// docs/examples/claims-draw.json and the ads of docs/examples/rewarded-ready.json: a cash-out
// through the claim form, a token claim from the reel, and a token win boosted by a rewarded ad.
#include "tests/e2e/Programs.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const char* const kForm = "PopupsCanvas/ClaimCashPopup/ClaimCashPopupWindow/";
const char* const kReel = "PopupsCanvas/TokensWinMultiplyPopup/TokensWinMultiplyPopupWindow/";

using E2E::Has;

// The grouped amount ("1,500,000") between `key` and the closing quote on a screen; -1 without `key`.
long AmountAfter(const std::string& screen, const std::string& key) {
    size_t at = screen.find(key);
    if (at == std::string::npos) return -1;
    std::string digits;
    for (at += key.size(); at < screen.size() && screen[at] != '"'; ++at)
        if (screen[at] != ',') digits += screen[at];
    return std::stol(digits);
}

// The token counter's amount on a screen.
long Tokens(const std::string& screen) { return AmountAfter(screen, "TopBar/Tokens/Amount  Text \""); }

}  // namespace

TEST(ClaimsRoad, CashOutTheReelsClaimAndABoostedWin) {
    E2E::TempDir data;
    E2E::TempDir cwd;
    auto run =
        E2E::Run(E2E::Game({"--data", data.path(), "--server-config", E2E::Source("docs/examples/claims-draw.json"),
                            "--ads", E2E::Source("docs/examples/rewarded-ready.json"), "--script",
                            E2E::Source("docs/examples/claims.txt")}),
                 300, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;

    // The cash popup's claim opens the form; a malformed e-mail shows the marker and hides the button.
    std::string malformed = E2E::ScreenAfter(run.output, "type \"ClaimCashPopupWindow/EmailField\" \"player@example\"");
    EXPECT_TRUE(Has(malformed, std::string(kForm) + "ClaimCashAmount  Text \"£50\"")) << malformed;
    EXPECT_TRUE(Has(malformed, std::string(kForm) + "EmailError  Text \"PLEASE ENTER A VALID E-MAIL ADDRESS\""))
        << malformed;
    EXPECT_FALSE(Has(malformed, std::string(kForm) + "CashOutButton")) << malformed;
    EXPECT_FALSE(Has(malformed, "PopupsCanvas/MoneyWinPopup/")) << malformed;
    // A good one sends: the success popup, the stored winnings cleared.
    std::string success = E2E::ScreenAfter(run.output, "until \"SUCCESS!\" 5");
    EXPECT_TRUE(
        Has(success, "CashOutSuccessPopup/CashOutSuccessPopupWindow/CashOutSuccessPopupTitle  Text \"SUCCESS!\""))
        << success;
    EXPECT_FALSE(Has(success, "PopupsCanvas/ClaimCashPopup/")) << success;
    std::string prefs = E2E::After(run.output, "> prefs winningsM");
    prefs = prefs.substr(0, prefs.find("> tap"));
    EXPECT_TRUE(Has(prefs, "winningsM = 0\n")) << prefs;
    EXPECT_TRUE(Has(prefs, "winningsT = 0\n")) << prefs;

    // The six-hour win on the reel: spinning under its "UP TO" label, the claim offered after 5 s.
    std::string spinning = E2E::After(run.output, "> snapshot reel-spinning.png");
    spinning = spinning.substr(0, spinning.find("> wait 3.5"));
    EXPECT_TRUE(Has(spinning, std::string(kReel) + "ReelUpTo  Text \"UP TO 10X\"")) << spinning;
    EXPECT_TRUE(Has(spinning, std::string(kReel) + "TokensWinMultiplyPopupAmount  Text \"500,000\"")) << spinning;
    EXPECT_FALSE(Has(spinning, std::string(kReel) + "ReelClaimButton")) << spinning;
    std::string offered = E2E::ScreenAfter(run.output, "wait 3.5");
    EXPECT_TRUE(Has(offered, std::string(kReel) + "ReelClaimButton/Label  Text \"CLAIM\"")) << offered;
    EXPECT_TRUE(Has(offered, std::string(kReel) + "BoostButton/Label  Text \"BOOST\"")) << offered;
    const long before = Tokens(offered);
    // The claim, the random interstitial's stand-in, then the counter grown by the win.
    EXPECT_TRUE(
        Has(E2E::ScreenAfter(run.output, "until \"ADVERT\" 10"), "AdCanvas/StandInAd/AdKind  Text \"INTERSTITIAL\""));
    std::string claimed = E2E::ScreenAfter(run.output, "wait 4");
    EXPECT_EQ(Tokens(claimed), before + 500000) << claimed;
    EXPECT_FALSE(Has(claimed, "PopupsCanvas/TokensWinMultiplyPopup")) << claimed;
    EXPECT_FALSE(Has(claimed, "AdCanvas/")) << claimed;

    // The twelve-hour win boosted: the rewarded stand-in plays, the reel lands, the prize counts up
    // to the multiplied amount, and the claim reloads the state with the server's figure.
    std::string ad = E2E::ScreenAfter(run.output, "until \"ADVERT\" 5");
    EXPECT_TRUE(Has(ad, "AdCanvas/StandInAd/AdKind  Text \"REWARDED\"")) << ad;
    std::string landed = E2E::After(run.output, "> snapshot reel-landed.png");
    landed = landed.substr(0, landed.find("> tap"));
    EXPECT_TRUE(Has(landed, std::string(kReel) + "ClaimMultipliedButton/Label  Text \"CLAIM\"")) << landed;
    for (const char* hidden : {"BoostButton", "ReelClaimButton", "ReelWindow/ReelStrip/Cell"})
        EXPECT_FALSE(Has(landed, std::string(kReel) + hidden)) << hidden << "\n" << landed;
    const std::string amountKey = std::string(kReel) + "TokensWinMultiplyPopupAmount  Text \"";
    ASSERT_TRUE(Has(landed, amountKey)) << landed;
    const long multiplied = AmountAfter(landed, amountKey);
    const long multiplier = multiplied / 500000;
    EXPECT_EQ(multiplied % 500000, 0) << multiplied;
    EXPECT_TRUE(multiplier == 1 || multiplier == 2 || multiplier == 3 || multiplier == 5 || multiplier == 10)
        << multiplied;
    std::string after = E2E::After(run.output, "> tap \"ClaimMultipliedButton\"");
    EXPECT_EQ(Tokens(after), Tokens(claimed) + multiplied) << after;
    EXPECT_FALSE(Has(after, "PopupsCanvas/TokensWinMultiplyPopup")) << after;

    for (const char* png : {"reel-spinning.png", "reel-landed.png"}) EXPECT_TRUE(E2E::IsPng(cwd / png)) << png;
}
