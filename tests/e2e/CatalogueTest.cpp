// The framework's catalogue and economy in the program: a fresh start reads the shipped catalogue
// without an error, stores one fresh draw entry per payout specification, and the next run loads
// the entry as it is; offer unlocks stay unstored while no offer is queried.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {
const std::string kFreshRecords =
    R"(payout_draw_records = "{"allDrawEnteries":[{"payoutContext":"Daily Spin","deck":[],"totalDrawCount":0,)"
    R"("totalDrawValue":0,"nthDraw":1}]}")"
    "\n";

void expectNoCatalogueError(const std::string& output) {
    for (const char* error : {"[GAME MOD]", "[GEM]", "framework settings cannot be read"})
        EXPECT_EQ(output.find(error), std::string::npos) << error << "\n" << output;
}
}  // namespace

TEST(Catalogue, AFreshStartStoresOneDrawEntryPerSpecificationAndTheNextRunLoadsIt) {
    E2E::TempDir data, scripts;
    auto first = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/catalogue.txt")}));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("NEXT DRAW AT"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(kFreshRecords), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("shop_offer_unlocks is not set"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("shop_offer_transactions is not set"), std::string::npos) << first.output;
    expectNoCatalogueError(first.output);

    std::string again = scripts / "again.txt";
    std::ofstream(again)
        << "until \"NEXT DRAW AT\" 30\nprefs payout_draw_records\nprefs shop_offer_unlocks\nlog\nquit\n";
    auto second = E2E::Run(E2E::Game({"--data", data.path(), "--script", again}));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find(kFreshRecords), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("shop_offer_unlocks is not set"), std::string::npos) << second.output;
    expectNoCatalogueError(second.output);
}
