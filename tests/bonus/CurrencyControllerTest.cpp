// The player's money currency: look-ups, the one-time choice popup and the choice sent to the
// backend.
#include "bonus/CurrencyController.h"

#include "tests/backend/LoginTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

using namespace LoginTest;
using Engine::PlayerPrefs;

namespace {

const std::vector<Currency> Rules = {{"GBP", "£"}, {"USD", "$"}};

class CurrencyChoice : public LoginFixture {
protected:
    CurrencyController* currency = nullptr;
    Engine::Image* jackpotIcon = nullptr;
    int completed = 0;
    Engine::Event<>::Handle completeHandle = 0;

    void SetUp() override {
        LoginFixture::SetUp();
        completeHandle = CurrencyController::OnCurrencyComplete.Add([this] { ++completed; });
    }
    void TearDown() override {
        CurrencyController::OnCurrencyComplete.Remove(completeHandle);
        LoginFixture::TearDown();
    }
    // A new guest in the lobby: the start-up checks have answered (a new player has no currency).
    void playAsNewGuest() {
        Build();
        currency = login.currency;
        jackpotIcon = Engine::GameObject::Create<Engine::RectTransform>("JackpotIcon")->AddComponent<Engine::Image>();
        currency->jackpot_icon = jackpotIcon;
        RunToLoginDecision();
        rt->RunFor(1.5);
    }
    Engine::GameObject* row(const std::string& name) const { return currency->scrollViewContent->FindChild(name); }
    std::vector<AWS::EventInfo> events() const {
        std::vector<AWS::EventInfo> out;
        for (const auto& call : client->Of("Framework-RecordEventBatch")) {
            AWS::EventDataBatch batch;
            EXPECT_TRUE(Engine::Json::FromJson(call.payload, batch));
            out.insert(out.end(), batch.events.begin(), batch.events.end());
        }
        return out;
    }
};

}  // namespace

TEST_F(CurrencyChoice, LookUps) {
    Build();
    rt->Frame();
    currency = CurrencyController::instance;
    ASSERT_EQ(currency, login.currency) << "set at its first frame";
    EXPECT_EQ(currency->getCurrencySymbol(), "£") << "no currency, no list";
    currency->currentCurrency = "USD";
    EXPECT_EQ(currency->getCurrencySymbol(), "£") << "the list has not come yet";
    currency->setCurrencies({{"USD", "US$"}, {"GBP", "£"}, {"USD", "$"}});
    EXPECT_EQ(currency->getCurrencySymbol(), "US$") << "the first entry of that name";
    struct Case {
        const char* code;
        const char* symbol;
        const char* icon;
        const char* flag;
    };
    for (auto c : {Case{"USD", "US$", "DollarIcon", "FlagUSD"},
                   {"GBP", "£", "PoundIcon", "FlagGBP"},
                   {"EUR", "£", "PoundIcon", "FlagGBP"},
                   {"usd", "£", "PoundIcon", "FlagGBP"},
                   {"", "£", "PoundIcon", "FlagGBP"}}) {
        currency->currentCurrency = c.code;
        EXPECT_EQ(currency->getCurrencySymbol(), c.symbol) << c.code;
        EXPECT_EQ(currency->getCurrencyIcon()->name, c.icon) << c.code;
        EXPECT_EQ(currency->getFlag(c.code)->name, c.flag) << c.code;
    }
}

TEST_F(CurrencyChoice, NewPlayerChoosesInThePopup) {
    int reloads = 0;
    playAsNewGuest();
    currency->reloadState.Add([&] { ++reloads; });
    auto* popup = currency->currenciesPopup.get();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrencySet", -1), 0);
    rt->RunFor(1);
    EXPECT_FALSE(popup->activeSelf()) << "waits for the rules' currency list";
    EXPECT_FALSE(Logged("Transition") && events().back().location == "Currency_Popup");

    currency->setCurrencies(Rules);
    rt->Frame();
    ASSERT_TRUE(popup->activeSelf());
    EXPECT_EQ(events().back().location, "Currency_Popup");
    ASSERT_EQ(currency->scrollViewContent->childCount(), 2);
    EXPECT_EQ(row("GBP")->FindChild("Text")->GetComponent<Engine::Text>()->text, "£ GBP");
    EXPECT_EQ(row("USD")->FindChild("Text")->GetComponent<Engine::Text>()->text, "$ USD");
    EXPECT_EQ(row("USD")->FindChild("Flag")->GetComponent<Engine::Image>()->spriteName(), "FlagUSD");
    auto* play = currency->play.get();
    EXPECT_FALSE(play->IsInteractable()) << "nothing picked yet";

    std::string why;
    ASSERT_TRUE(Engine::EventSystem::Tap(row("GBP"), &why)) << why;
    rt->Frame();
    EXPECT_TRUE(row("GBP")->FindChild("Selected")->activeSelf());
    ASSERT_TRUE(Engine::EventSystem::Tap(row("USD"), &why)) << why;
    rt->Frame();
    EXPECT_FALSE(row("GBP")->FindChild("Selected")->activeSelf()) << "the mark moves";
    EXPECT_TRUE(row("USD")->FindChild("Selected")->activeSelf());
    EXPECT_TRUE(play->IsInteractable());

    ASSERT_TRUE(Engine::EventSystem::Tap(play->gameObject(), &why)) << why;
    rt->Frame();
    EXPECT_EQ(currency->currentCurrency, "USD");
    EXPECT_EQ(completed, 1);
    auto sent = client->Of("Trevolo-setCurrency");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(BackendTest::WithoutRequestId(sent[0].payload), R"({"FBid":"device-1","currency":"USD"})");
    auto selected = events();
    auto it = std::find_if(selected.begin(), selected.end(),
                           [](const auto& e) { return e.eventDescription == "Currency_Selected"; });
    ASSERT_NE(it, selected.end());
    EXPECT_EQ(it->location, "Currency Selection Page");
    EXPECT_EQ(it->eventDescription2, "USD");
    rt->RunFrames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrencySet"), 1);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(reloads, 1) << "the player's state is reloaded";
    EXPECT_EQ(jackpotIcon->spriteName(), "DollarIcon");

    // The backend holds the choice: the next start-up answer brings it.
    AWS::OnTokenSaved.Raise();
    rt->RunFrames(3);
    EXPECT_EQ(completed, 2) << "a known currency is complete at once";
}

TEST_F(CurrencyChoice, RefusedChoiceLeavesThePopupOpen) {
    playAsNewGuest();
    currency->setCurrencies({{"EUR", "€"}});  // not a currency the backend pays in
    rt->Frame();
    currency->setSetected("EUR");
    currency->currencyConfirmed();
    rt->RunFor(1);
    EXPECT_EQ(client->Of("Trevolo-setCurrency").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrencySet"), 0);
    EXPECT_TRUE(currency->currenciesPopup->activeSelf());
    // Confirming with nothing picked sends nothing.
    NewRun();
    playAsNewGuest();
    currency->currencyConfirmed();
    rt->Frame();
    EXPECT_TRUE(client->Of("Trevolo-setCurrency").empty());
}

TEST_F(CurrencyChoice, KnownCurrencyAndALaterFacebookSession) {
    playAsNewGuest();
    currency->setCurrency("USD");
    EXPECT_EQ(completed, 1) << "raised at once";
    rt->RunFor(1);
    EXPECT_EQ(jackpotIcon->spriteName(), "") << "the icons wait for the list";
    currency->setCurrencies(Rules);
    rt->RunFor(0.2);
    EXPECT_EQ(jackpotIcon->spriteName(), "DollarIcon");

    // A player who still has to choose gets the popup when a Facebook session becomes ready.
    PlayerPrefs::SetInt("CurrencySet", 0);
    FacebookManager::OnInitComplete.Raise();
    rt->Frame();
    EXPECT_TRUE(currency->currenciesPopup->activeSelf());
}
