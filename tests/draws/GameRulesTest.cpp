/*
 * Checks how the game rules are fetched, retried, refreshed and shown, with scripted replies and a
 * simulated clock. A test fills rulesQueue, whose replies are used first and in order, and
 * rulesReply, which answers once the queue is empty. It then calls IdentityReady, which starts the
 * fetch and runs a few frames, so the replies must be set before it. Call counts, popup events and
 * the number of OnInitComplete calls show the outcome. The later fixtures add labels or a prize
 * page and read their texts after an answer.
 */
#include "draws/GameRules.h"

#include "tests/draws/LobbyTestSupport.h"

#include "bonus/CurrencyController.h"
#include "draws/WinningCombosController.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace LobbyTest;
using Engine::GameObject;

namespace {

// Counts the completion events in completions, so a test can tell a loaded answer from a mere
// request.
class GameRulesTest : public LobbyFixture {
protected:
    GameRules* rules = nullptr;
    int completions = 0;
    Engine::Event<>::Handle onComplete = 0;

    void SetUp() override {
        LobbyFixture::SetUp();
        rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
        onComplete = GameRules::OnInitComplete.Add([this] { completions++; });
    }
    void TearDown() override {
        // The event is static and outlives the fixture. A listener left behind would write to a
        // destroyed completions in a later test.
        GameRules::OnInitComplete.Remove(onComplete);
        LobbyFixture::TearDown();
    }
    // Ten frames are enough for the first request and its two immediate retries, so a test can
    // expect three calls right after this.
    void IdentityReady() {
        AWS::OnTokenSaved.Raise();
        rt->RunFrames(10);
    }
    // maxLines serves as a mark: reading it back tells which of several answers was loaded.
    static std::string Good(int maxLines = 10) {
        GameRulesResponse r = Rules();
        r.maxLines = maxLines;
        return Engine::Json::ToJson(r);
    }
};

// No identity event is raised, so nothing has been asked yet. Line count and cost have defaults,
// but the prize amounts are null and callers must check for that.
TEST_F(GameRulesTest, FallbacksBeforeTheFirstAnswer) {
    EXPECT_EQ(rules->getMaxLines(), 50);
    EXPECT_EQ(rules->getLinesCost(), 20000);
    EXPECT_EQ(rules->getPrizeAmounts(), nullptr);
}

TEST_F(GameRulesTest, RequestCarriesVersionPlayerAndAdvertisingId) {
    IdentityReady();
    ASSERT_EQ(Calls("Trevolo-getGameRules"), 1u);
    GameRules::GameRulesRequest request;
    ASSERT_TRUE(Engine::Json::FromJson(client->Of("Trevolo-getGameRules")[0].payload, request));
    EXPECT_EQ(request.version, Engine::Device::applicationVersion());
    EXPECT_EQ(request.UID, "device-1");
    // A position of 0 means the payload begins with the version, so the order of the keys is fixed
    // too.
    EXPECT_EQ(client->Of("Trevolo-getGameRules")[0].payload.find("{\"version\""), 0u);
}

TEST_F(GameRulesTest, TwoErrorsThenSuccessLoadTheRulesAndTheRefreshComesAfter1800RealSeconds) {
    // A fetch is one request and up to two retries, so the third reply is the last that can still
    // load the rules without the popup.
    rulesQueue = {ErrorReply(), ErrorReply(), Good()};
    IdentityReady();
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 3u);
    ASSERT_TRUE(rules->_rules);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ErrorShown());

    rulesReply = Good(12);
    rt->RunFor(1790);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 3u);
    // 1790 + 20 s pass the refresh at 1800 s, while the check before it shows that nothing was
    // sent early.
    rt->RunFor(20);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 4u);
    EXPECT_EQ(rules->getMaxLines(), 12);
    EXPECT_EQ(completions, 2);
}

TEST_F(GameRulesTest, AGoodAnswerGivesTheNextFetchItsRetriesAgain) {
    // Three replies for each of two fetches. If the retries used up by the first were not given
    // back, the second would stop before reaching Good(11).
    rulesQueue = {ErrorReply(), ErrorReply(), Good(10), ErrorReply(), ErrorReply(), Good(11)};
    IdentityReady();
    rt->RunFor(1801);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 6u);
    EXPECT_EQ(rules->getMaxLines(), 11);
    EXPECT_EQ(completions, 2);
}

TEST_F(GameRulesTest, ARefreshThatFailsKeepsTheRulesAndIsSentAgainQuietlyUntilAnAnswerComes) {
    rulesQueue = {Good(10)};
    rulesReply = ErrorReply();
    IdentityReady();
    rt->RunFor(1801);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 4u);  // the refresh and its two retries
    EXPECT_EQ(rules->getMaxLines(), 10);
    rt->RunFor(2);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 5u);  // 2 s later
    rt->RunFor(4);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 6u);  // then 4 s later
    rulesReply = Good(12);
    rt->RunFor(8);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 7u);
    EXPECT_EQ(rules->getMaxLines(), 12);
    EXPECT_FALSE(ErrorShown()) << "rules are loaded: no popup for a failed refresh";
    EXPECT_EQ(CountEvents("Error_Popup_Shown"), 0);
    rt->RunFor(600);
    // 600 s is well short of the next 1800 s refresh, so an extra call would mean that the quiet
    // retries had not stopped.
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 7u) << "the next fetch is the refresh";
}

TEST_F(GameRulesTest, AFailedFirstFetchShowsTheErrorPopupOnceAndGoesOnUntilTheRulesCome) {
    rulesReply = ErrorReply();
    IdentityReady();
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 3u);
    EXPECT_FALSE(rules->_rules);
    EXPECT_TRUE(ErrorShown());
    // In the background: 2 s, 4 s, 8 s, ... up to a minute between attempts, without a new popup.
    rt->RunFor(2.1);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 4u);
    rt->RunFor(4);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 5u);
    // The waits double from 2 to 32 s and are then held at 60, not 64: attempts at 2, 6, 14, 30
    // and 62 s, then one a minute.
    rt->RunFor(300);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 12u);  // at 14, 30, 62, 122, 182, 242, 302 s
    EXPECT_EQ(CountEvents("Error_Popup_Shown"), 1);
    // The popup's OK asks at once; when that attempt fails too, the popup says so again.
    PressErrorOk();
    rt->Frame();
    // One frame is enough, so the button does not wait for the next background attempt, which
    // could be up to a minute away.
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 13u);
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(CountEvents("Error_Popup_Shown"), 2);
    // Coming back to the app asks at once; the answer loads the rules and takes the popup down.
    rulesReply = Good();
    rt->SimulateTimeAway(5);
    rt->Frame();
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 14u);
    EXPECT_TRUE(rules->_rules);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ErrorShown());
    rt->RunFor(120);
    // Two minutes exceed the longest wait between attempts, so the background retries must have
    // ended with the answer.
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 14u);
    // A later identity-ready event fetches afresh.
    IdentityReady();
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 15u);
}

TEST_F(GameRulesTest, OnlyOneRefreshTimerRuns) {
    rulesReply = Good();
    IdentityReady();
    rt->RunFor(600);
    IdentityReady();  // a second login (a guest upgrade) answers too
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 2u);
    rt->RunFor(1300);  // 1900 s after the first answer: its timer was replaced
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 2u);
    // The second answer came at 600 s, so its refresh is due at 2400 s and this takes the clock to
    // 2410. The next is due 1800 s later, and a second timer would add a call to either count.
    rt->RunFor(510);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 3u);
    rt->RunFor(1800);
    EXPECT_EQ(Calls("Trevolo-getGameRules"), 4u);
}

TEST_F(GameRulesTest, ListenersSeeTheNewRecord) {
    int seen = -1;
    // Reads through the instance during the event, so the new record must be stored before the
    // event is raised. The -1 would remain if the listener were never called.
    auto h = GameRules::OnInitComplete.Add([&] { seen = GameRules::instance->getMaxLines(); });
    rulesReply = Good(7);
    IdentityReady();
    // The listener holds a reference to the local variable seen, so it must be gone before the
    // test returns.
    GameRules::OnInitComplete.Remove(h);
    EXPECT_EQ(seen, 7);
}

// Labels of the rules and menu pages.
class RulesLabelsTest : public GameRulesTest {
protected:
    Engine::Text* Label(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create<Engine::RectTransform>(name, parent)->AddComponent<Engine::Text>();
    }
};

TEST_F(RulesLabelsTest, LabelsFollowTheRules) {
    rules->_getLinesCost = Label("LinesCost");
    rules->_maxLinesPerDayHowTo = Label("HowTo");
    rules->_rulesText = Label("RulesText");
    // The cost label is a child of this object, and it is the parent that the rules show or hide,
    // so price and surroundings disappear together.
    auto* cards = GameObject::Create<Engine::RectTransform>("CardsCost");
    rules->_moreCardsCount = Label("Cost", cards);
    rules->bonusMenuButton = GameObject::Create<Engine::RectTransform>("BonusMenuButton");

    GameRulesResponse r = Rules();
    r.maxLines = 10;
    r.buyLinesCost = 20000;
    r.bonusScratch.buyCardsCost = 1234567;
    r.bonusScratch.buyWithTokens = false;
    r.bonusScratch.showBonusAndroid = false;
    rulesReply = Engine::Json::ToJson(r);
    IdentityReady();

    EXPECT_EQ(rules->_getLinesCost->text, "20,000");
    EXPECT_EQ(rules->_maxLinesPerDayHowTo->text, "You can play up to 10 lines in a single draw!");
    EXPECT_NE(rules->_rulesText->text.find("Maximum 10 entries per user per draw."), std::string::npos);
    EXPECT_EQ(rules->_rulesText->text.find("Google is not a sponsor"), 0u);
    // The price is written even though the block around it is hidden, so it is right when a later
    // answer shows the block.
    EXPECT_EQ(rules->_moreCardsCount->text, "1,234,567");
    EXPECT_FALSE(cards->activeSelf());
    EXPECT_FALSE(rules->bonusMenuButton->activeSelf());

    // A second answer with both flags turned on must bring the objects back, not only hide them.
    r.bonusScratch.buyWithTokens = true;
    r.bonusScratch.showBonusAndroid = true;
    rulesReply = Engine::Json::ToJson(r);
    IdentityReady();
    EXPECT_TRUE(cards->activeSelf());
    EXPECT_TRUE(rules->bonusMenuButton->activeSelf());
}

}  // namespace

namespace {

// The prize-table page: rows "Combo2" … "Combo15", each with its "Line/Prize" text.
class PrizePageTest : public GameRulesTest {
protected:
    WinningCombosController* page = nullptr;
    void SetUp() override {
        GameRulesTest::SetUp();
        auto* container = GameObject::Create<Engine::RectTransform>("Container");
        // Row n shows prize entry n - 1: "Combo2" has entry 1 and "Combo15" entry 14. Entry 0 has
        // no row here.
        for (int n = 2; n <= 15; ++n) {
            auto* row = GameObject::Create<Engine::RectTransform>("Combo" + std::to_string(n), container);
            auto* line = GameObject::Create<Engine::RectTransform>("Line", row);
            GameObject::Create<Engine::RectTransform>("Prize", line)->AddComponent<Engine::Text>()->text = "-";
        }
        auto* go = GameObject::Create("Page");
        // Inactive while it is put together, so the controller has its container before it first
        // becomes active.
        go->SetActive(false);
        page = go->AddComponent<WinningCombosController>();
        page->_container = container;
        go->SetActive(true);
    }
    std::string Row(int n) const {
        return page->_container->FindPath("Combo" + std::to_string(n) + "/Line/Prize")
            ->GetComponent<Engine::Text>()
            ->text;
    }
};

TEST_F(PrizePageTest, RowsShowCashWithTheCurrencySymbolAndTokensGrouped) {
    auto* currencies = GameObject::Create("Currency")->AddComponent<CurrencyController>();
    rt->Frame();
    currencies->currentCurrency = "USD";
    GameRulesResponse r = Rules();
    r.currencies = {{"GBP", "\u00a3"}, {"USD", "$"}};
    // Entry 2 is 2500 so that cash of four digits can show the lack of grouping, and the last
    // entry is 7 to tell it from the usual 250.
    r.prizeAmounts = {0, 100, 2500, 25, 10, 500000, 100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 7};
    page->setPrizes();
    EXPECT_EQ(Row(2), "-");  // no rules yet: the texts stay
    rulesReply = Engine::Json::ToJson(r);
    IdentityReady();  // the rules answer rewrites the page
    EXPECT_EQ(Row(2), "$100");
    EXPECT_EQ(Row(3), "$2500");  // cash in plain digits
    EXPECT_EQ(Row(6), "500,000");
    EXPECT_EQ(Row(15), "7");
    currencies->currentCurrency = "GBP";
    // Rewrites the rows from the rules already loaded, without a new request; only the symbol
    // changes.
    page->setPrizes();  // as the currency service does when the currency is set
    EXPECT_EQ(Row(2), "\u00a3100");
}

}  // namespace
