/*
 * Drives one token counter frame by frame and reads its label after every step. A count-up moves
 * the label by a thirty-first of the difference, truncated, at the call and again on each
 * following frame, then shows the exact target. tokensAmount takes the target only at that end, so
 * the tests use it to tell a running count-up from a finished one.
 */
#include "bonus/TokensAnimation.h"

#include "engine/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Counter : ::testing::Test {
    Runtime rt;
    Text* label = nullptr;
    TokensAnimation* tokens = nullptr;

    void SetUp() override {
        rt.Build([&] {
            auto* go = GameObject::Create<RectTransform>("Tokens");
            label = go->AddComponent<Text>();
            tokens = go->AddComponent<TokensAnimation>();
            tokens->_tokensText = label;
        });
    }

    // The label after the call, then after each frame until the count-up has ended.
    std::vector<std::string> countTo(int amount) {
        std::vector<std::string> shown;
        tokens->SetNewAmount(amount);
        shown.push_back(label->text);
        // The limit of 40 frames ends the loop even if the target is never reached; the size
        // checks then fail with 41 entries instead of hanging.
        for (int i = 0; i < 40 && tokens->tokensAmount != amount; ++i) {
            rt.Frame();
            shown.push_back(label->text);
        }
        return shown;
    }
};

}  // namespace

TEST_F(Counter, CountsInThirtyStepsThenShowsTheExactBalance) {
    EXPECT_EQ(TokensAnimation::instance, tokens);
    EXPECT_EQ(label->text, "0") << "the label shows the balance at creation";
    tokens->tokensAmount = 1000;

    auto up = countTo(1031);
    ASSERT_EQ(up.size(), 31u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(up[i], "1,0" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1));
    EXPECT_EQ(up.back(), "1,031");

    auto flat = countTo(1051);  // step 20 / 31 = 0
    ASSERT_EQ(flat.size(), 31u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(flat[i], "1,031");
    EXPECT_EQ(flat.back(), "1,051");

    // -62 / 31 = -2: 1051 - 2 = 1,049 at the call, 1051 - 60 = 991 after thirty steps, then the
    // target.
    auto down = countTo(1051 - 62);  // step -2
    EXPECT_EQ(down.front(), "1,049");
    EXPECT_EQ(down[29], "991");
    EXPECT_EQ(down.back(), "989");
}

TEST_F(Counter, ReadersSeeTheFinishedBalanceAndOverlapsBothFinish) {
    tokens->tokensAmount = 5000;
    tokens->SetNewAmount(8100);
    rt.RunFrames(10);
    EXPECT_EQ(tokens->getTokens(), 5000) << "during a count-up the old balance stays";
    tokens->SetNewAmount(2000);  // starts from 5000, the finished balance
    EXPECT_EQ(label->text, "4,904") << "5000 + (2000 - 5000) / 31, truncated";
    // 10 + 21 frames finish the first count-up, while the second has had only 21.
    rt.RunFrames(21);
    EXPECT_EQ(tokens->getTokens(), 8100);
    rt.RunFrames(10);
    EXPECT_EQ(tokens->getTokens(), 2000) << "the count-up that ends last leaves its target";
    EXPECT_EQ(label->text, "2,000");

    tokens->Add10000();
    rt.RunFrames(31);
    EXPECT_EQ(tokens->getTokens(), 12000);
}
