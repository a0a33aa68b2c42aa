// What the game relies on of each server function, through the backend client and the shape the
// game calls it with, against the local backend in-process: one player's road from the start-up
// checks to a claim.
#include "tests/backend/BackendTestSupport.h"

#include "backend/AWS.h"

#include "wire/backend/AccountRecords.h"
#include "wire/backend/LoadingRecords.h"
#include "wire/backend/MessageRecords.h"
#include "wire/draws/CashOutRecords.h"
#include "wire/draws/DrawResultsRecords.h"
#include "wire/draws/GameRulesRecords.h"
#include "wire/draws/LinesRecords.h"
#include "wire/draws/PickNumbersRecords.h"
#include "wire/draws/WinnersRecords.h"

#include <gtest/gtest.h>

using namespace BackendTest;

namespace {

class GameFunctions : public InProcessFixture {
protected:
    // A typed call, waited for: (error text, reply).
    template <class Reply, class Request>
    std::pair<AWS::ErrorText, Reply> Typed(const std::string& fn, const Request& req) {
        std::optional<std::pair<AWS::ErrorText, Reply>> got;
        aws->CallLambdaFunctionWithTypedCallback<Reply>(
            fn, req, [&](const AWS::ErrorText& e, const Reply& r) { got.emplace(e, r); });
        EXPECT_TRUE(rt->RunUntil([&] { return got.has_value(); }, 5)) << fn;
        return got.value_or(std::pair<AWS::ErrorText, Reply>{"no answer", Reply{}});
    }
    template <class Request>
    AWS::ErrorText ErrorOnly(const std::string& fn, const Request& req) {
        std::optional<AWS::ErrorText> got;
        aws->CallLambdaFunctionWithCallback(fn, req, [&](const AWS::ErrorText& e) { got = e; });
        EXPECT_TRUE(rt->RunUntil([&] { return got.has_value(); }, 5)) << fn;
        return got.value_or("no answer");
    }
    LinesManagerRecords::DrawResponse Draw(const std::string& id) {
        auto [error, state] =
            Typed<LinesManagerRecords::GetStateResponse>("Trevolo-getState", LinesManagerRecords::GetStateRequest{"p"});
        EXPECT_FALSE(AWS::IsError(error)) << *error;
        for (const auto& d : state.draws)
            if (d.id == id) return d;
        ADD_FAILURE() << "no draw " << id;
        return {};
    }
};

TEST_F(GameFunctions, OnePlayersRoadThroughTheFunctions) {
    LoadingRecords::InitChecksRequest init;
    init.FBid = "p";
    init.email = "guest";
    auto [initError, checks] = Typed<LoadingRecords::InitChecksResponse>("Trevolo-doInitChecks", init);
    ASSERT_FALSE(AWS::IsError(initError)) << *initError;
    EXPECT_TRUE(checks.newUser);
    EXPECT_FALSE(checks.DBID.empty());

    auto [rulesError, rules] =
        Typed<GameRulesResponse>("Trevolo-getGameRules", GameRulesRecords::GameRulesRequest{"1.0.0", "p", ""});
    ASSERT_FALSE(AWS::IsError(rulesError)) << *rulesError;
    EXPECT_EQ(rules.draws.size(), 3u);
    EXPECT_EQ(rules.prizeAmounts.size(), 15u);

    // A line is stored in the draw and answered with the draw's slots and lines; entered again, refused.
    PickNumbersRecords::SaveLineRequest line{"p", {4, 8, 15, 16, 23}, {"Paw", "Star"}, "twohours"};
    auto [lineError, saved] = Typed<PickNumbersRecords::SaveLineResponse>("Trevolo-addLine", line);
    ASSERT_FALSE(AWS::IsError(lineError)) << *lineError;
    EXPECT_EQ(saved.lines.size(), 1u);
    EXPECT_EQ(saved.maxLines, Draw("twohours").maxLines);
    auto again = Typed<PickNumbersRecords::SaveLineResponse>("Trevolo-addLine", line);
    EXPECT_EQ(again.first.value_or(""), "line is already in the state");

    // More slots for tokens: an error text only, then the state shows them.
    const int slots = Draw("sixhours").maxLines;
    EXPECT_FALSE(
        AWS::IsError(ErrorOnly("Trevolo-addMoreLines", LinesManagerRecords::AddLinesRequest{"p", true, "sixhours"})));
    EXPECT_GT(Draw("sixhours").maxLines, slots);
    aws->CallLambdaFunctionWithoutCallback("Trevolo-adCount", LinesManagerRecords::AdCountRequest{"p", 1, 1});

    // A second guest's account merged into a social id.
    using namespace FacebookManagerRecords;
    init.FBid = "guest-2";
    ASSERT_FALSE(AWS::IsError(Typed<LoadingRecords::InitChecksResponse>("Trevolo-doInitChecks", init).first));
    EXPECT_FALSE(
        Typed<CheckAccountResponse>("Trevolo-CheckForFBAccount", CheckAccountRequest{"fb-1"}).second.accountFound);
    EXPECT_FALSE(
        AWS::IsError(ErrorOnly("Trevolo-GuestToFBLogin", MergeAccountRequest{"fb-1", "guest-2", "g@example.com"})));
    EXPECT_TRUE(
        Typed<CheckAccountResponse>("Trevolo-CheckForFBAccount", CheckAccountRequest{"fb-1"}).second.accountFound);
    EXPECT_FALSE(AWS::IsError(ErrorOnly("Trevolo-savePushToken", setPushTokenRequest{"fb-1", "push-1"})));

    auto [messagesError, messages] =
        Typed<Halvo::UserMessage>("Framework-Messages", Halvo::MessagePayload{"trevolo", "fb-1"});
    EXPECT_FALSE(AWS::IsError(messagesError)) << *messagesError;
    aws->CallLambdaFunctionWithoutCallback("Framework-Messages", Halvo::MessageSeenPayload{"trevolo", "fb-1", 3});
    rt->Frame();  // the report is in before the next call
    EXPECT_EQ(Typed<Halvo::UserMessage>("Framework-Messages", Halvo::MessagePayload{"trevolo", "fb-1"})
                  .second.lastSeenMessageId,
              3);

    // After the draw has run: the drawn result in the state, the history, the winners and a claim.
    backend.Advance(2 * ServerTest::kHourMs);
    auto drawn = Draw("twohours");
    EXPECT_FALSE(drawn.bonus1.empty()) << "drawn symbols once drawn";
    EXPECT_GE(drawn.number1, 1);
    auto [historyError, history] = Typed<DrawResultsRecords::GetHistoryResponse>(
        "Trevolo-getDrawHistory", DrawResultsRecords::GetHistoryRequest{"p"});
    EXPECT_FALSE(AWS::IsError(historyError)) << *historyError;
    auto [winnersError, winners] = Typed<WinnersGalleryControllerRecords::GetWinnersResponse>(
        "Trevolo-GetWinners", WinnersGalleryControllerRecords::GetWinnersRequest{});
    EXPECT_FALSE(AWS::IsError(winnersError)) << *winnersError;
    CashOutFormRecords::CashoutRequest claim;
    claim.FBid = "p";
    claim.id = "twohours";
    claim.email = "p@example.com";
    auto [claimError, claimed] =
        Typed<CashOutFormRecords::CashoutResponse>(drawn.m > 0 ? "Trevolo-claimCashout" : "Trevolo-claimTokens", claim);
    EXPECT_FALSE(AWS::IsError(claimError)) << *claimError;
}

}  // namespace
