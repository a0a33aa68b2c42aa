// VIP and the no-ads period through the local store: docs/examples/vip.txt with
// docs/examples/store.json on a fresh data folder, then docs/examples/vip-again.txt a day and eight
// days later on the same folder; and the --store files that stop the program.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

const char* const kDrawsHeader = "Draws/DrawsHeader/headerButtonsLayout_draws/";
const char* const kStore = "docs/examples/store.json";

std::vector<std::string> Again(const std::string& data, const char* start) {
    return {E2E::Program("trevolo"),
            "--start",
            start,
            "--data",
            data,
            "--store",
            E2E::Source(kStore),
            "--script",
            E2E::Source("docs/examples/vip-again.txt")};
}

using E2E::Has;

// Not VIP: the VIP buttons in both headers, the two VIP features dimmed, the lines page's offer.
void ExpectNotVIP(const std::string& output) {
    std::string draws = E2E::ScreenAfter(output, "until \"NEXT DRAW AT\" 30");
    EXPECT_TRUE(Has(draws, std::string(kDrawsHeader) + "VIPButton_draws  Image Button [tap]")) << draws;
    EXPECT_TRUE(Has(draws, std::string(kDrawsHeader) + "noAdsHeaderButton  Image Button sprite=VIP/noAds [tap]"));
    std::string lines = E2E::ScreenAfter(output, "until \"DRAW CLOSES AT\"");
    EXPECT_TRUE(Has(lines, "LinesHeader/headerButtonsLayout_lines/VIPButton_lines  Image Button [tap]")) << lines;
    EXPECT_TRUE(Has(lines, "My Lines/AutoLinesButton  Image Button [tap] alpha=0.4")) << lines;
    EXPECT_TRUE(Has(lines, "My Lines/vipBanner  Image Button [tap]")) << lines;
    EXPECT_TRUE(Has(E2E::ScreenAfter(output, "until \"RANDOM\""), "LuckyLinesButton  Image Button [tap] alpha=0.4"));
}

// The no-ads offer; a cancelled purchase leaves it; the bought period shows in the panel.
void ExpectNoAdsBought(const std::string& output) {
    EXPECT_TRUE(Has(E2E::ScreenAfter(output, "until \"BUY\""), "NoAdsOffer/NoAdsBuyButton  Image Button [tap]"));
    std::string cancelled = E2E::ScreenAfter(output, "tap \"NoAdsBuyButton\"");
    EXPECT_TRUE(Has(cancelled, "NoAdsOffer/NoAdsBuyButton  Image Button [tap]")) << cancelled;
    EXPECT_FALSE(Has(cancelled, "noAdsBought")) << cancelled;
    EXPECT_FALSE(Has(cancelled, "LoadingPopup")) << cancelled;
    std::string period = E2E::ScreenAfter(output, "until \"FOR ANOTHER\" 5");
    EXPECT_TRUE(Has(period, "noAdsBought/noAdsRemainingDays  Text \"FOR ANOTHER 6 DAYS!\"")) << period;
    EXPECT_TRUE(Has(period, "noAdsHeaderButton  Image Button sprite=VIP/noAdsPurchased")) << period;
    EXPECT_FALSE(Has(period, "NoAdsOffer")) << period;
}

// Subscribed past the run's first 30 s: the confirmation popup, the sign-up bonus counted in, the
// VIP buttons gone, both features at full opacity, auto lines filling the slots.
void ExpectBecameVIP(const std::string& output) {
    std::string confirmed = E2E::ScreenAfter(output, "until \"YOU'RE A VIP!\" 5");
    EXPECT_TRUE(Has(confirmed, "VIPConfirmationPopup/VIPConfirmationPopupWindow/VIPShareButton  Image Button [tap]"))
        << confirmed;
    std::string vip = E2E::ScreenAfter(output, "tap \"VIPConfirmationOkButton\"");
    EXPECT_TRUE(Has(vip, "TopBar/Tokens/Amount  Text \"200,000\"")) << vip;
    EXPECT_FALSE(Has(vip, "VIPButton_draws")) << vip;
    EXPECT_TRUE(Has(output, "VIPConfirmed = 1\n"));
    std::string lines = E2E::ScreenAfter(output, "until \"DRAW CLOSES AT\" 5");
    EXPECT_FALSE(Has(lines, "VIPButton_lines")) << lines;
    EXPECT_FALSE(Has(lines, "vipBanner")) << lines;
    EXPECT_TRUE(Has(lines, "My Lines/AutoLinesButton  Image Button [tap]\n")) << lines;
    EXPECT_TRUE(Has(E2E::ScreenAfter(output, "until \"LUCKY LINES\" 5"), "LuckyLinesButton  Image Button [tap]\n"));
    std::string filled = E2E::ScreenAfter(output, "until \"You've entered 5/50 lines\" 20");
    EXPECT_TRUE(Has(filled, "LinesContainer/Line 5/Active/LineNumber  Text \"LINE 5\"")) << filled;
}

}  // namespace

TEST(VIP, SubscribedNoAdsBoughtAndBothHeldInTheNextRuns) {
    E2E::TempDir data, cwd;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--store", E2E::Source(kStore), "--script",
                                   E2E::Source("docs/examples/vip.txt")}),
                        240, cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectNotVIP(run.output);
    ExpectNoAdsBought(run.output);
    ExpectBecameVIP(run.output);
    EXPECT_TRUE(E2E::IsPng(cwd / "vip-no-ads.png"));
    EXPECT_TRUE(E2E::IsPng(cwd / "vip-confirmed.png"));
    const std::string store = data / "backend.db";
    EXPECT_EQ(E2E::StoreValue(store, "SELECT count(*) FROM store_receipts"), "2");

    // The next day (the sign-up bonus was the first day's): VIP from the store's subscription, the
    // day's bonus, no confirmation; the period holds.
    auto next = E2E::Run(Again(data.path(), "2027-01-06T10:30:00Z"), 120);
    ASSERT_EQ(next.status, 0) << next.output;
    std::string bonus = E2E::ScreenAfter(next.output, "until \"VIP BONUS\" 30");
    EXPECT_TRUE(Has(bonus, "PopupsCanvas/vipBonus/VIPBonusOkButton  Image Button [tap]")) << bonus;
    EXPECT_FALSE(Has(bonus, "VIPButton_draws")) << bonus;
    EXPECT_FALSE(Has(next.output, "YOU'RE A VIP!"));
    EXPECT_TRUE(Has(E2E::ScreenAfter(next.output, "until \"CLOSE\""), "Text \"FOR ANOTHER 5 DAYS!\""));
    EXPECT_EQ(E2E::StoreValue(store, "SELECT tokens FROM players"), "210000") << "the day's bonus";

    // Eight days after the purchase the period is over: the offer again.
    auto later = E2E::Run(Again(data.path(), "2027-01-13T10:30:00Z"), 120);
    ASSERT_EQ(later.status, 0) << later.output;
    std::string offer = E2E::ScreenAfter(later.output, "until \"CLOSE\"");
    EXPECT_TRUE(Has(offer, "NoAdsOffer/NoAdsBuyButton  Image Button [tap]")) << offer;
    EXPECT_FALSE(Has(offer, "noAdsBought")) << offer;
    EXPECT_TRUE(Has(offer, "noAdsHeaderButton  Image Button sprite=VIP/noAds\n")) << offer;
    EXPECT_EQ(E2E::StoreValue(store, "SELECT count(*) FROM store_receipts"), "2") << "no receipt used again";
}

TEST(VIP, AStoreFileThatCannotBeReadStopsTheProgram) {
    E2E::TempDir dir;
    struct Case {
        const char* text;  // null: no file
        const char* named;
    };
    const Case cases[] = {
        {nullptr, "cannot read the file"},
        {"{\"owned\": [", "not JSON"},
        {"{\"owned\": [], \"outcome\": []}", "unknown member 'outcome'"},
        {"{\"outcomes\": [\"bought\"]}", "member 'outcomes[0]'"},
        {"{\"outcomes\": [{\"fail\": \"x\", \"why\": 1}]}", "unknown member 'outcomes[0].why'"},
        {"{\"owned\": [7]}", "member 'owned[0]'"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = dir / ("store" + std::to_string(n++) + ".json");
        if (c.text) std::ofstream(path) << c.text;
        auto run = E2E::Run(E2E::Game({"--data", (dir / "data"), "--store", path, "--script",
                                       E2E::Source("docs/examples/vip-again.txt")}),
                            30);
        EXPECT_EQ(run.status, 2) << path << "\n" << run.output;
        EXPECT_TRUE(E2E::Has(run.output, "trevolo: --store " + path + ": ")) << run.output;
        EXPECT_TRUE(E2E::Has(run.output, c.named)) << run.output;
    }
}
