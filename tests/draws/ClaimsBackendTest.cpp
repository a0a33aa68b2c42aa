// The claims against the local backend in-process: the backend pays a token claim and a multiply by
// its own figures, refuses a second claim of a result, and a no-win claim settles its draw.
#include "tests/draws/ClaimsTestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "server/InProcessFunctionClient.h"

#include "wire/draws/PickNumbersRecords.h"

#include <gtest/gtest.h>

using namespace ClaimsTest;

namespace {

// Every draw's next result is 7 12 23 34 45 with Star and Car.
const char* const kConfig = R"({"scriptedDraws": {
    "twohours": [{"numbers": [7, 12, 23, 34, 45], "bonus": ["Star", "Car"]}],
    "sixhours": [{"numbers": [7, 12, 23, 34, 45], "bonus": ["Star", "Car"]}],
    "twelvehours": [{"numbers": [7, 12, 23, 34, 45], "bonus": ["Star", "Car"]}]}})";

class ClaimsOnTheBackend : public ClaimsFixture {
protected:
    ServerTest::TestBackend backend{7, kConfig};
    std::shared_ptr<Sdk::Functions::IFunctionClient> functionClient() override {
        return std::make_shared<Server::InProcessFunctionClient>(backend.backend);
    }
    void SetUp() override {
        scriptedLobby = false;
        ClaimsFixture::SetUp();
        rules().multipliers = {1, 2, 3, 5, 10};
        rules().multiply = true;
        ASSERT_TRUE(StartUpChecked());
        Reload();
    }
    void Reload() {
        lines()->getState();
        ASSERT_TRUE(rt->RunUntil([&] { return !lines()->gettingState; }, 5));
    }
    // A line in the draw, then its draw run and scored.
    void EnterAndDraw(const std::string& id, std::vector<int> numbers, std::vector<std::string> bonus,
                      int64_t hoursLater) {
        std::optional<AWS::ErrorText> saved;
        aws->CallLambdaFunctionWithTypedCallback<PickNumbersRecords::SaveLineResponse>(
            "Trevolo-addLine",
            PickNumbersRecords::SaveLineRequest{FacebookManager::FBid(), std::move(numbers), std::move(bonus), id},
            [&](const AWS::ErrorText& e, const PickNumbersRecords::SaveLineResponse&) { saved = e; });
        ASSERT_TRUE(rt->RunUntil([&] { return saved.has_value(); }, 5));
        ASSERT_FALSE(AWS::IsError(*saved)) << **saved;
        backend.Advance(hoursLater * ServerTest::kHourMs);
        Reload();
        lines()->DrawSelected(id);
        lines()->showResults(*lines()->FindDraw(id));
    }
    // A claim and its answer, with the state reload that follows a success.
    void Claimed(const std::function<void()>& claim) {
        claim();
        ASSERT_TRUE(rt->RunUntil([&] { return !form->claimInFlight && !lines()->gettingState; }, 5));
    }
};

TEST_F(ClaimsOnTheBackend, TokensAreCreditedOnceAndMultipliedByTheServersMultiplier) {
    const int start = lines()->tokens;
    EnterAndDraw("twohours", {7, 12, 23, 30, 31}, {"Star", "Car"}, 2);  // 3 + 2: 500,000 tokens
    ASSERT_EQ(Stored("winningsT"), 500000);
    popups->ContinueResults();
    ASSERT_TRUE(Shown(popups->tokensWinMultiplyPopup));
    // The plain claim from the reel.
    rt->RunFor(5.1);
    ASSERT_TRUE(reel->claimButton->activeSelf());
    Claimed([&] { reel->claimButton->GetComponent<Engine::Button>()->Press(); });
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(lines()->tokens, start + 500000);
    // The same result again: refused, and the balance stays.
    Engine::PlayerPrefs::SetInt("winningsT", 500000);
    Claimed([&] { form->SendClaimTokensRequest(); });
    EXPECT_TRUE(ErrorShown());
    PressErrorOk();
    Reload();
    EXPECT_EQ(lines()->tokens, start + 500000);

    // A boosted win: the reel lands on the multiplier the server chose and paid.
    UseProvider().rewarded.loaded = true;
    provider->rewarded.showSeconds = 0.5;
    EnterAndDraw("sixhours", {7, 12, 23, 30, 31}, {"Star", "Car"}, 3);
    popups->ContinueResults();
    rt->RunFor(2.6);
    reel->boostButton->GetComponent<Engine::Button>()->Press();
    ASSERT_TRUE(rt->RunUntil([&] { return reel->claimMultipliedButton->activeSelf(); }, 30));
    const int multiplier = reel->multiplierToWin;
    EXPECT_GE(multiplier, 1);
    EXPECT_EQ(reel->CellAt(ReelAnimation::SlotCentre)->text, "x" + std::to_string(multiplier));
    Claimed([&] { reel->claimMultipliedButton->GetComponent<Engine::Button>()->Press(); });
    EXPECT_EQ(lines()->tokens, start + 500000 + 500000 * multiplier);
}

TEST_F(ClaimsOnTheBackend, TheNoWinClaimSettlesTheDraw) {
    EnterAndDraw("twohours", {1, 2, 3, 4, 5}, {"Paw", "Tree"}, 2);  // nothing matched
    ASSERT_TRUE(Shown(popups->resultsNoWinPopup));
    // The draw waits for its result's claim: no line enters it.
    PickNumbersRecords::SaveLineRequest next{FacebookManager::FBid(), {1, 2, 3, 4, 6}, {"Paw", "Tree"}, "twohours"};
    std::optional<AWS::ErrorText> refused;
    aws->CallLambdaFunctionWithTypedCallback<PickNumbersRecords::SaveLineResponse>(
        "Trevolo-addLine", next,
        [&](const AWS::ErrorText& e, const PickNumbersRecords::SaveLineResponse&) { refused = e; });
    ASSERT_TRUE(rt->RunUntil([&] { return refused.has_value(); }, 5));
    EXPECT_TRUE(AWS::IsError(*refused));

    Claimed([&] {
        popups->resultsNoWinPopup->FindPath("ResultsNoWinPopupWindow/ResultsNoWinCloseButton")
            ->GetComponent<Engine::Button>()
            ->Press();
    });
    EXPECT_FALSE(ErrorShown());
    EXPECT_FALSE(Shown(popups->resultsNoWinPopup));
    std::optional<AWS::ErrorText> entered;
    aws->CallLambdaFunctionWithTypedCallback<PickNumbersRecords::SaveLineResponse>(
        "Trevolo-addLine", next,
        [&](const AWS::ErrorText& e, const PickNumbersRecords::SaveLineResponse&) { entered = e; });
    ASSERT_TRUE(rt->RunUntil([&] { return entered.has_value(); }, 5));
    EXPECT_FALSE(AWS::IsError(*entered)) << **entered;
}

}  // namespace
