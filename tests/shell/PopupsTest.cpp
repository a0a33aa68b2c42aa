/*
 * Drives the loading, error and intro popups through their host, and checks a panel's fade-in on
 * its own. The fixture builds a game, the AWS component and the popups canvas before each of its
 * tests. A test then calls the host or a login, steps the runtime by frames or seconds, and reads
 * back which objects are active, the label's text and the events the client received. Popups
 * change at once on a call or after a set time, so the steps between calls and checks are part of
 * what is tested.
 */
#include "tests/backend/BackendTestSupport.h"

#include "shell/screens/PopupsCanvas.h"

#include "backend/AWS.h"
#include "draws/LinesManager.h"
#include "shell/PopupsManager.h"

#include "shell/kit/PopupFadeIn.h"
#include "shell/kit/UiBuilder.h"

#include "engine/Json.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>
#include <string>

using namespace Engine;

namespace {
struct Popups : BackendTest::GameFixture {
    AWS* aws = nullptr;
    PopupsManager* host = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        aws = CreateAWS();
        host = BuildPopupsCanvas(100);
        rt->Frame();
    }
    // Looks at the whole hierarchy, so a label inside a closed popup counts as hidden even if its
    // own flag is still on. A null reference counts as hidden too.
    static bool active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    std::string label() const { return host->loadingText->GetComponent<Text>()->text; }
    // The events of this name the backend received.
    std::vector<AWS::EventInfo> sent(const std::string& name) const { return BackendTest::SentEvents(*client, name); }
};
}  // namespace

TEST_F(Popups, LoadingPopupTruthTable) {
    const std::string counter = "GENERATING LINE 2/5";
    struct Case {
        bool showText;
        std::string text;
        bool label, background;
    };
    for (const auto& c :
         {Case{false, PopupsManager::DefaultLoadingText, false, false}, Case{false, counter, true, false},
          Case{true, PopupsManager::DefaultLoadingText, true, true}, Case{true, counter, true, true}}) {
        host->showLoading(c.showText, c.text);
        EXPECT_TRUE(active(host->loadingPopup));
        EXPECT_EQ(active(host->loadingText), c.label) << c.showText << " " << c.text;
        EXPECT_EQ(active(host->loadingBG), c.background) << c.showText << " " << c.text;
        EXPECT_EQ(label(), c.text);
        host->hideLoading();
        EXPECT_FALSE(active(host->loadingPopup));
    }
    host->showLoadingNoText();
    EXPECT_FALSE(active(host->loadingText));
    host->showLoadingWithText();
    EXPECT_TRUE(active(host->loadingText) && active(host->loadingBG));
    EXPECT_EQ(label(), PopupsManager::DefaultLoadingText);
}

TEST_F(Popups, OneHideEndsAnyNumberOfShowsAndTheLastShowDecides) {
    host->showLoading(true, PopupsManager::DefaultLoadingText);
    host->showLoading(true, PopupsManager::DefaultLoadingText);
    // Shows are not counted: a single hide closes the popup after two shows.
    host->hideLoading();
    EXPECT_FALSE(active(host->loadingPopup));

    host->showLoading(true, "A");
    host->showLoading(false, PopupsManager::DefaultLoadingText);
    // The second show passes false and the default text, so nothing of the earlier "A" stays
    // visible.
    EXPECT_FALSE(active(host->loadingText));
    EXPECT_FALSE(active(host->loadingBG));
}

TEST_F(Popups, LoadingPopupTakesEveryTapBelowIt) {
    auto* below = UiBuilder::Button("Below", CreateCanvas("Screens", 0), {.caption = "PLAY", .size = {400, 200}});
    int taps = 0;
    below->onClick.AddListener([&] { ++taps; });
    // This first tap proves that the button can be reached and brings taps to 1. The later check
    // for 1 then shows that the blocked tap never got to the listener.
    ASSERT_TRUE(EventSystem::Tap(below->gameObject()));
    host->showLoading(false, PopupsManager::DefaultLoadingText);  // clear, but still blocking
    std::string why;
    EXPECT_FALSE(EventSystem::Tap(below->gameObject(), &why));
    EXPECT_EQ(taps, 1);
}

TEST_F(Popups, ErrorReplacesTheLoadingPopupRecordsOnceAndClosesWithItsButton) {
    host->showLoading(true, PopupsManager::DefaultLoadingText);
    host->showError();
    rt->RunFrames(2);
    EXPECT_FALSE(active(host->loadingPopup));
    ASSERT_TRUE(active(host->errorPopup));
    auto events = sent("Error_Popup_Shown");
    // Two frames have run since the error opened, so a count of one also shows that the event is
    // not sent again each frame.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].location, " ");
    EXPECT_EQ(events[0].numberInfo, 0);
    EXPECT_EQ(events[0].eventDescription2, "");

    // Lets the fade run its full length before the close button is tapped.
    rt->RunFor(PopupFadeIn::FadeSeconds);
    ASSERT_TRUE(EventSystem::Tap(host->errorPopup->FindPath("ErrorWindow/ErrorCloseButton")));
    EXPECT_FALSE(active(host->errorPopup));
}

TEST_F(Popups, IntroThenLoadingUnlessTheLobbyIsReady) {
    auto* lobby = GameObject::Create("LinesManager")->AddComponent<LinesManager>();
    for (bool lobbyReadyMeanwhile : {false, true}) {
        // Both the flag and the loading popup are reset, because the first round ends with loading
        // open.
        lobby->lobbyReady = false;
        host->hideLoading();
        host->showIntroAndLoading();
        EXPECT_TRUE(active(host->introPopup));
        rt->RunFor(1.2);
        EXPECT_TRUE(active(host->introPopup));
        EXPECT_FALSE(active(host->loadingPopup));
        // The flag changes only after the intro has been up for 1.2 seconds, so the choice must be
        // made when the intro closes, not when it opens. At 1.35 seconds the intro is gone, and
        // loading is open only if the lobby is still not ready.
        lobby->lobbyReady = lobbyReadyMeanwhile;
        rt->RunFor(0.15);
        EXPECT_FALSE(active(host->introPopup));
        EXPECT_EQ(active(host->loadingPopup), !lobbyReadyMeanwhile);
        if (!lobbyReadyMeanwhile) {
            EXPECT_TRUE(active(host->loadingText) && active(host->loadingBG));
            EXPECT_EQ(label(), PopupsManager::DefaultLoadingText);
        }
    }
}

TEST_F(Popups, GuestAndAppleLoginsOpenTheIntro) {
    aws->GuestLogin();
    EXPECT_TRUE(active(host->introPopup));
    rt->RunFor(PopupsManager::IntroSeconds + 0.1);
    EXPECT_FALSE(active(host->introPopup));
    EXPECT_TRUE(active(host->loadingPopup));  // no lobby in this scene
    aws->AppleLogin();
    EXPECT_TRUE(active(host->introPopup));
}

TEST(PopupFadeIn, EveryActivationFadesInFromTransparentOverHalfASecond) {
    // This test has no fixture, so it makes its own runtime before creating any objects.
    Runtime rt;
    auto* panel = PopupFadeIn::Panel("Panel", CreateCanvas("Canvas"), Color::White());
    auto* group = panel->GetComponent<CanvasGroup>();
    for (int round = 0; round < 2; ++round) {
        rt.Frame();
        EXPECT_GT(group->alpha, 0);
        // Stops 0.1 seconds short of the full fade, where alpha must still be below 1. The next
        // 0.15 seconds carry it past the end.
        rt.RunFor(PopupFadeIn::FadeSeconds - 0.1);
        EXPECT_LT(group->alpha, 1) << round;
        rt.RunFor(0.15);
        EXPECT_FLOAT_EQ(group->alpha, 1) << round;
        // Switching the panel off and on again sets up the second round, which repeats the checks
        // on a reactivated panel.
        panel->SetActive(false);
        rt.Frame();
        panel->SetActive(true);  // from 0 at once
        EXPECT_FLOAT_EQ(group->alpha, 0) << round;
    }
}
