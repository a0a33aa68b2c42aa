// The line road against the local backend in-process: a saved line and bought slots come back in
// the player's state, and a token purchase costs the server's price.
#include "tests/draws/LinesTestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "server/InProcessFunctionClient.h"

#include <gtest/gtest.h>

using namespace LinesTest;

namespace {

class LinesOnTheBackend : public LinesFixture {
protected:
    ServerTest::TestBackend backend;
    std::shared_ptr<Sdk::Functions::IFunctionClient> functionClient() override {
        return std::make_shared<Server::InProcessFunctionClient>(backend.backend);
    }
    void SetUp() override {
        LinesFixture::SetUp();
        ASSERT_TRUE(StartUpChecked());
        OpenDraw("twohours", {});
    }
    // The state reloaded from the backend.
    const LinesManager::DrawResponse& Reloaded() {
        lines()->getState();
        EXPECT_TRUE(rt->RunUntil([&] { return !lines()->gettingState; }, 5));
        return *lines()->FindDraw("twohours");
    }
};

TEST_F(LinesOnTheBackend, SavedLinesAndBoughtSlotsComeBackInTheState) {
    const int slots = Reloaded().maxLines;
    const int tokens = lines()->tokens;
    OpenPicker();
    Pick({"03", "17", "22", "40", "48"}, {BonusType::Car, BonusType::Paw});
    picker()->saveLine();
    ASSERT_TRUE(rt->RunUntil([&] { return lines()->_lines.size() == 1; }, 5));
    const auto& saved = Reloaded();
    ASSERT_EQ(saved.lines.size(), 1u);
    EXPECT_EQ(saved.lines[0].numbers, (std::vector<int>{3, 17, 22, 40, 48}));
    EXPECT_EQ(saved.lines[0].bonus, (std::vector<std::string>{"Car", "Paw"}));

    lines()->addMoreLines(true);
    ASSERT_TRUE(rt->RunUntil([&] { return lines()->_lineObjects.size() > static_cast<size_t>(slots); }, 5));
    const auto& bought = Reloaded();
    EXPECT_EQ(bought.maxLines, slots + rules().adRules.linesToAdd);
    EXPECT_EQ(lines()->tokens, tokens - rules().buyLinesCost);
    EXPECT_FALSE(ErrorShown());
}

}  // namespace
