// How to win, rate us and the seasonal popup.
#include "tests/backend/BackendTestSupport.h"

#include "shell/screens/PopupsCanvas.h"

#include "backend/AWS.h"
#include "draws/GameRules.h"
#include "draws/LinesManager.h"
#include "shell/OnboardingController.h"
#include "shell/PopupsManager.h"
#include "shell/ShareScript.h"
#include "shell/UIRateUsPopup.h"
#include "shell/halloweenPopup.h"

#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>

using namespace Engine;

namespace {
// Plays through the popups as a player would meet them: a test calls the method behind a button,
// lets simulated time run, and checks what is visible, stored in the preferences, opened as a link
// or logged. The fixture creates the game rules before the popups canvas and then runs one frame.
// The How to Win tests fill in prize amounts before opening the popup, since its texts are made
// from them.
bool On(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

struct GamePopupsTest : BackendTest::GameFixture {
    PopupsManager* host = nullptr;
    GameRules* rules = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        CreateAWS();
        rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
        // The tests write prize amounts through this member, so it must hold a response first,
        // even an empty one.
        rules->_rules = GameRulesResponse{};
        host = BuildPopupsCanvas(100);
        rt->Frame();
    }
    int transitions(const std::string& location) const {
        int n = 0;
        for (const auto& e : BackendTest::SentEvents(*client, "Transition")) n += e.location == location;
        return n;
    }
    std::string prize(int i) const { return host->howToWin_prizes[i]->text; }
};
}  // namespace

TEST_F(GamePopupsTest, HowToWinShowsTheCashPrizesAfterAPauseAndLogsEveryOpening) {
    // The first amount is not shown: prize text 0 takes amount 1, here 10000. Prize text 3 would
    // need a fifth amount and falls back to £0.
    rules->_rules->prizeAmounts = {0, 10000, 250, 50};  // only three cash amounts
    host->showHowToWin();
    EXPECT_EQ(prize(0), "£10000 CASH");
    EXPECT_EQ(prize(2), "£50 CASH");
    EXPECT_EQ(prize(3), "£0 CASH");
    // Hidden at 0.2 seconds and visible at 0.4, so the pause ends between the two.
    rt->RunFor(0.2);
    EXPECT_FALSE(On(host->howToWinPopup));
    rt->RunFor(0.2);
    EXPECT_TRUE(On(host->howToWinPopup));

    // Ticked and closed: not shown again, still logged.
    host->toggleHowToWinCheck();
    host->hideHowToWin();
    EXPECT_EQ(PlayerPrefs::GetInt("HowToWin", 0), 1);
    host->showHowToWin();
    rt->RunFor(0.5);
    EXPECT_FALSE(On(host->howToWinPopup));
    rt->Frame();
    const std::string location = LinesManager::DrawLogName("") + "_How_To_Win";
    EXPECT_EQ(transitions(location), 2) << location;
}

TEST_F(GamePopupsTest, HowToWinStaysAwayDuringTheTutorialAndBehindTheOutOfLinesPopup) {
    rules->_rules->prizeAmounts = {0, 1, 2, 3, 4, 5};
    host->outOfLinesPopup->SetActive(true);  // up by the time the pause ends
    host->showHowToWin();
    rt->RunFor(0.5);
    EXPECT_FALSE(On(host->howToWinPopup));
    // The prize texts are filled in even though the popup itself stays hidden.
    EXPECT_EQ(prize(3), "£4 CASH");
    host->outOfLinesPopup->SetActive(false);

    auto* tutorial = GameObject::Create("Onboarding")->AddComponent<OnboardingController>();
    tutorial->isOnboarding = true;
    host->howToWin_prizes[0]->SetText("");
    host->showHowToWin();
    rt->RunFor(0.5);
    EXPECT_FALSE(On(host->howToWinPopup));
    EXPECT_EQ(prize(0), "") << "nothing at all while the tutorial runs";
    rt->Frame();
    // Only the call behind the out-of-lines popup is logged; the one during the tutorial adds
    // nothing.
    EXPECT_EQ(transitions(LinesManager::DrawLogName("") + "_How_To_Win"), 1);
}

TEST_F(GamePopupsTest, RateUsOpensTheInstallLinkAndHidesASecondLater) {
    host->rateUsPopup->SetActive(true);
    host->showRateUs();  // does nothing
    host->RatePressed();
    EXPECT_EQ(Device::OpenedURLs(), (std::vector<std::string>{ShareScript::url}));
    // Checks at 0.9 and 1.1 seconds enclose the delay of one second.
    rt->RunFor(0.9);
    EXPECT_TRUE(On(host->rateUsPopup));
    rt->RunFor(0.2);
    EXPECT_FALSE(On(host->rateUsPopup));
}

TEST_F(GamePopupsTest, TheRateUsAnswerOpensTheStoresHttpsPage) {
    auto* answer = GameObject::Create("RateUs")->AddComponent<UIRateUsPopup>();
    answer->OnRateUsRejected();
    EXPECT_TRUE(Device::OpenedURLs().empty());
    answer->OnRateUsAccepted();
    ASSERT_EQ(Device::OpenedURLs().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // link has this prefix.
    EXPECT_EQ(Device::OpenedURLs()[0].rfind("https://", 0), 0u) << Device::OpenedURLs()[0];
}

TEST_F(GamePopupsTest, TheSeasonalPopupShowsUntilClosedOnce) {
    auto* seasonal = halloweenPopup::instance;
    ASSERT_NE(seasonal, nullptr);
    seasonal->showPopup();
    EXPECT_TRUE(seasonal->popup->activeSelf());
    seasonal->hidePopup();
    EXPECT_FALSE(seasonal->popup->activeSelf());
    // Closing leaves this flag at 1, and the next showPopup keeps the popup hidden.
    EXPECT_EQ(PlayerPrefs::GetInt("Christmas", 0), 1);
    seasonal->showPopup();
    EXPECT_FALSE(seasonal->popup->activeSelf());
}
