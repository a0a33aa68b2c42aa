// The start-up decision, the tutorial's walk, the login suggestion and its answers, and the paged
// help popup.
#include "shell/Onboarding.h"

#include "tests/backend/BackendTestSupport.h"

#include "shell/screens/OnboardingLayer.h"

#include "backend/AWS.h"
#include "backend/Loading.h"
#include "bonus/CurrencyController.h"
#include "draws/Draw.h"
#include "shell/OnboardingController.h"

#include "shell/kit/UiBuilder.h"

#include "engine/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Null reads as hidden, and so does an object under an inactive parent.
bool On(const GameObject* go) { return go && go->activeInHierarchy(); }

// Puts the tutorial layer over three bare screens, with the draws shown first. A test sets
// loading->newUser, raises OnCurrencyComplete to run the start-up decision, then calls the button
// handlers and swaps screens with Show, running a frame where the controller has to notice the
// change.
struct OnboardingFixture : BackendTest::GameFixture {
    OnboardingController* c = nullptr;
    Loading* loading = nullptr;
    GameObject *draws = nullptr, *lines = nullptr, *numbers = nullptr, *container = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        CreateAWS();
        auto* screens = CreateCanvas("Screens", 0);
        draws = UiBuilder::Stretch("Draws", screens);
        lines = UiBuilder::Stretch("Lines", screens);
        numbers = UiBuilder::Stretch("Numbers", screens);
        lines->SetActive(false);
        numbers->SetActive(false);
        container = UiBuilder::Rect("DrawsList", draws, {0, 0}, {1000, 1000});
        loading = GameObject::Create("Login")->AddComponent<Loading>();
        // The values go by position, so a member added to or moved in OnboardingTargets shifts
        // those after it.
        OnboardingTargets t{draws, lines, numbers, container, nullptr, nullptr, nullptr, screens, loading};
        c = BuildOnboardingLayer(90, t);
        // The layer gets a frame to start before a test raises the event.
        rt->Frame();
    }
    // A first card in the draws list, in its closing countdown or not.
    void FirstCard(bool countdown) {
        auto* card = UiBuilder::Rect("Draw twohours", container, {0, 0}, {1000, 420});
        card->SetActive(false);  // not woken: only its flag is read
        card->AddComponent<Draw>()->isCountDownTime = countdown;
    }
    // Leaves exactly one of the three screens active, which is what the tutorial's waits look at.
    void Show(GameObject* screen) {
        for (auto* s : {draws, lines, numbers}) s->SetActive(s == screen);
    }
};
}  // namespace

TEST_F(OnboardingFixture, TheStartUpDecisionPicksTheTutorialTheSuggestionOrNothing) {
    enum class Outcome { Tutorial, Suggestion, Nothing };
    struct Case {
        bool onboardingStored;
        bool newUser;
        int fbSuggested;  // -1: absent
        Outcome outcome;
        int storedSuggested;
    };
    // Without a stored Onboarding, a new user gets the tutorial and others the suggestion, which
    // writes FBSuggested as 0 even over a stored 1 (third row). With Onboarding stored, only an
    // FBSuggested of 0 brings the suggestion back; an absent key or a 1 gives nothing.
    const Case cases[] = {
        {false, true, -1, Outcome::Tutorial, -1},  {false, false, -1, Outcome::Suggestion, 0},
        {false, false, 1, Outcome::Suggestion, 0}, {true, true, -1, Outcome::Nothing, -1},
        {true, false, 0, Outcome::Suggestion, 0},  {true, false, 1, Outcome::Nothing, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.onboardingStored) + " " + std::to_string(k.newUser) + " " +
                     std::to_string(k.fbSuggested));
        PlayerPrefs::DeleteAll();
        if (k.onboardingStored) PlayerPrefs::SetInt("Onboarding", 1);
        if (k.fbSuggested >= 0) PlayerPrefs::SetInt("FBSuggested", k.fbSuggested);
        // Each row needs a fresh controller, as the decision runs once. The preferences are
        // written before the rebuild, so they are there from its start. The calls stay paired:
        // this TearDown ends the SetUp that gtest or the last row ran, and gtest ends the final
        // one.
        TearDown();
        SetUp();
        loading->newUser = k.newUser;
        CurrencyController::OnCurrencyComplete.Raise();
        rt->Frame();
        EXPECT_EQ(c->isOnboarding, k.outcome == Outcome::Tutorial);
        EXPECT_EQ(On(c->ready), k.outcome == Outcome::Tutorial);
        EXPECT_EQ(On(c->facebookPopup), k.outcome == Outcome::Suggestion);  // the draws page is shown
        EXPECT_EQ(On(c->onboardingParent), k.outcome != Outcome::Nothing);
        // The key is there for the suggestion because the decision stores it, and for nothing
        // because the row stored it. The tutorial leaves it absent until its first line is
        // submitted.
        EXPECT_EQ(PlayerPrefs::HasKey("Onboarding"), k.outcome != Outcome::Tutorial);
        // An absent key is read as -1, so it cannot be mistaken for a stored 0.
        EXPECT_EQ(PlayerPrefs::HasKey("FBSuggested") ? PlayerPrefs::GetInt("FBSuggested") : -1, k.storedSuggested);
    }
}

// Two kinds of step alternate. A press changes the overlays at once, while after ReadyClicked and
// on the lines page the tutorial waits until a frame finds the next screen active.
TEST_F(OnboardingFixture, TheTutorialWalksThroughItsScreensAndEndsWithTheFirstLine) {
    loading->newUser = true;
    // A card outside its countdown leads to blockerDraws; one in it would lead to blockerDraws2.
    FirstCard(false);
    CurrencyController::OnCurrencyComplete.Raise();
    rt->Frame();
    ASSERT_TRUE(c->isOnboarding);
    EXPECT_TRUE(On(c->backbuttonBlocker));
    EXPECT_EQ(c->drawsImage->sprite->name, "Draws/logoTwohours");  // not a dollar player

    c->ReadyClicked();
    EXPECT_FALSE(On(c->ready));
    EXPECT_TRUE(On(c->blockerDraws));
    EXPECT_FALSE(On(c->blockerDraws2));
    rt->RunFrames(3);
    EXPECT_TRUE(On(c->blockerDraws)) << "waits for the lines page";
    Show(lines);
    rt->Frame();
    EXPECT_FALSE(On(c->blockerDraws));
    EXPECT_TRUE(On(c->blockerLines));
    rt->RunFrames(3);
    EXPECT_FALSE(On(c->chooseWisely)) << "waits for the picker";
    Show(numbers);
    rt->Frame();
    EXPECT_FALSE(On(c->blockerLines));
    EXPECT_TRUE(On(c->chooseWisely));
    c->chooseWiselyClicked();
    EXPECT_TRUE(On(c->blockerRandom));
    c->randomClicked();
    EXPECT_FALSE(On(c->blockerRandom));
    EXPECT_TRUE(On(c->blockerSubmit));
    c->submitClicked();
    EXPECT_FALSE(On(c->blockerSubmit));

    c->lineSubmitted();
    EXPECT_TRUE(On(c->YoureInTheDraw));
    EXPECT_FALSE(c->isOnboarding);
    EXPECT_FALSE(On(c->backbuttonBlocker));
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding", 0), 1);
    // The default of 1 differs from the expected 0, so an absent key fails here too.
    EXPECT_EQ(PlayerPrefs::GetInt("FBSuggested", 1), 0);
    rt->RunFrames(3);
    EXPECT_FALSE(On(c->facebookPopup)) << "the suggestion waits for the draws page";
    Show(draws);
    rt->Frame();
    EXPECT_TRUE(On(c->facebookPopup));

    // Outside the tutorial the picker's buttons and the end of a submit change nothing.
    c->blockerRandom->SetActive(true);
    // blockerRandom was switched on by hand. Inside the tutorial this press would hide it and show
    // blockerSubmit, so both staying as they are shows that isOnboarding is checked.
    c->randomClicked();
    c->submitClicked();
    EXPECT_TRUE(On(c->blockerRandom));
    EXPECT_FALSE(On(c->blockerSubmit));
    c->YoureInTheDraw->SetActive(false);
    // The popup was hidden first; a lineSubmitted that ignored the ended tutorial would show it
    // again.
    c->lineSubmitted();
    EXPECT_FALSE(On(c->YoureInTheDraw));
}

TEST_F(OnboardingFixture, ACardInItsClosingCountdownAndADollarPlayerGetTheirVariants) {
    auto* currency = GameObject::Create("Currency")->AddComponent<CurrencyController>();
    // The currency must be set before the event is raised, because the picture is chosen while the
    // event is handled and is checked with no frame in between.
    currency->setCurrencies({{"GBP", "£"}, {"USD", "$"}});
    currency->currentCurrency = "USD";
    loading->newUser = true;
    FirstCard(true);
    rt->Frame();
    CurrencyController::OnCurrencyComplete.Raise();
    EXPECT_EQ(c->drawsImage->sprite, c->dollarDraws);
    c->ReadyClicked();
    EXPECT_TRUE(c->isCountDown);
    EXPECT_TRUE(On(c->blockerDraws2));
    EXPECT_FALSE(On(c->blockerDraws));
    Show(lines);
    rt->Frame();
    // The countdown variant ends in the same way as the plain one, when the lines page shows.
    EXPECT_FALSE(On(c->blockerDraws2));
}

TEST_F(OnboardingFixture, TheDecisionRunsOncePerRun) {
    loading->newUser = true;
    CurrencyController::OnCurrencyComplete.Raise();
    // A Facebook upgrade's second start-up checks raise the event again, mid-tutorial.
    loading->newUser = false;
    // Taken alone, this raise with newUser false would show the suggestion and store both keys, as
    // in the second row of the decision table. The tutorial already chosen must win, so neither
    // key may appear.
    CurrencyController::OnCurrencyComplete.Raise();
    rt->Frame();
    EXPECT_TRUE(c->isOnboarding);
    EXPECT_FALSE(On(c->facebookPopup));
    EXPECT_FALSE(PlayerPrefs::HasKey("FBSuggested"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Onboarding"));
}

TEST_F(OnboardingFixture, TheSuggestionIsAnsweredByASucceededUpgradeOrADismissal) {
    struct Case {
        const char* answer;
        const char* loginAfter;  // "facebook", "apple", "failed": what the login left behind
        int suggested;
    };
    // The answer and what the login left behind are separate, since a press alone does not settle
    // the suggestion. After a failed login FBSuggested stays 0, the value that brings the
    // suggestion back at the next start, while a dismissal stores 1 with no login at all.
    const Case cases[] = {{"facebook", "facebook", 1},
                          {"apple", "apple", 1},
                          {"facebook", "failed", 0},
                          {"apple", "failed", 0},
                          {"dismiss", "failed", 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.answer) + " " + k.loginAfter);
        PlayerPrefs::DeleteAll();
        // The player begins as a guest, so a failed login leaves that state as it was and a
        // Facebook login shows as the change to 0.
        PlayerPrefs::SetInt("GuestLogin", 1);
        TearDown();
        SetUp();
        CurrencyController::OnCurrencyComplete.Raise();  // a returning player: the suggestion
        rt->Frame();
        ASSERT_TRUE(On(c->facebookPopup));
        const std::string answer = k.answer;
        if (answer == "facebook") c->FacebookConnect();
        else if (answer == "apple") c->AppleConnect();
        else c->FacebookDismiss();
        if (answer != "dismiss") {
            // A login answer hides the popup at once, with no frame run and before the login has a
            // result.
            EXPECT_FALSE(On(c->facebookPopup));
        }
        const std::string after = k.loginAfter;
        // A Facebook login shows as GuestLogin 0 and an Apple one as AppleLogin 1. Either must be
        // written before OnTokenSaved is raised, as its handler decides from these values.
        if (after == "facebook") PlayerPrefs::SetInt("GuestLogin", 0);
        if (after == "apple") PlayerPrefs::SetInt("AppleLogin", 1);
        AWS::OnTokenSaved.Raise();  // the login round that followed
        EXPECT_EQ(PlayerPrefs::GetInt("FBSuggested", -1), k.suggested);
    }
}

// ---- the paged help popup ----

namespace {
struct HelpPopup : BackendTest::GameFixture {
    GameObject* canvas = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        CreateAWS();
        canvas = CreateCanvas("Popups", 100);
    }
    // The three-page popup the game builds, or one of `pages` pages.
    Onboarding* Make(int pages = 3) {
        // The page count follows _pageToggles. For four pages the last toggle is pushed once more,
        // so pages three and four share it; for two the resize cuts the list. After the loop the
        // list is at least `pages` long, so the resize never adds a null toggle.
        auto* popup = BuildHelpPopup(canvas);
        auto* help = popup->GetComponent<Onboarding>();
        while (help->pageCount() < pages) help->_pageToggles.push_back(help->_pageToggles.back());
        help->_pageToggles.resize(pages);
        help->Set({});
        rt->Frame();
        return help;
    }
    // Lists the active buttons in a fixed order. "prev " and "next " end in a space and "play"
    // does not, so a middle page reads "prev next " and the expected strings must keep that space.
    static std::string Buttons(const Onboarding* h) {
        std::string s;
        if (h->_prevButton->gameObject()->activeSelf()) s += "prev ";
        if (h->_nextButton->gameObject()->activeSelf()) s += "next ";
        if (h->_playButton->gameObject()->activeSelf()) s += "play";
        return s;
    }
    // A frame follows each of the three steps, so the popup sees the press, the move and the
    // release one after another. Only x changes, and a smaller toX is a swipe to the left.
    void Swipe(float fromX, float toX, int finger = 0) {
        Input::PointerDown({fromX, 900}, finger);
        rt->Frame();
        Input::PointerMove({toX, 900}, finger);
        rt->Frame();
        Input::PointerUp({toX, 900}, finger);
        rt->Frame();
    }
};
}  // namespace

TEST_F(HelpPopup, EachPageShowsItsButtonsWhateverThePageCount) {
    struct Case {
        int pages;
        std::vector<std::string> buttons;
    };
    // The first page has no "prev", and the last has "play" in place of "next". The counts of two
    // and four show that the last page is found from the count and is not fixed at the third.
    const Case cases[] = {{2, {"next ", "prev play"}},
                          {3, {"next ", "prev next ", "prev play"}},
                          {4, {"next ", "prev next ", "prev next ", "prev play"}}};
    for (const auto& k : cases) {
        Onboarding* help = Make(k.pages);
        for (int p = 0; p < k.pages; ++p) {
            help->SetPage(p);
            EXPECT_EQ(Buttons(help), k.buttons[p]) << k.pages << " pages, page " << p;
        }
        // The popup is removed before the next one is made on the same canvas.
        Destroy(help->gameObject());
    }
}

TEST_F(HelpPopup, APageMoveTakesATenthOfASecond) {
    Onboarding* help = Make();
    help->Next();
    rt->RunFrames(2);  // 1/15 s
    // _currentStep changes only when the move arrives, so it is still 0 part of the way.
    EXPECT_EQ(help->_currentStep, 0);
    // Page p rests at an anchorMin x of -p. After 1/15 s of a 0.1 s move about two thirds are
    // done, so x lies between -0.5 and -1.
    EXPECT_LT(help->_content->anchorMin().x, -0.5f);
    EXPECT_GT(help->_content->anchorMin().x, -1.0f);
    // Five frames in all make 1/6 s, well past the end of the move.
    rt->RunFrames(3);
    EXPECT_EQ(help->_currentStep, 1);
    EXPECT_FALSE(help->moving());
    EXPECT_EQ(help->_content->anchorMin(), (Vector2{-1, 0}));
    EXPECT_EQ(help->_content->anchorMax(), (Vector2{0, 1}));
    EXPECT_TRUE(help->_pageToggles[1]->isOn());
    EXPECT_FALSE(help->_pageToggles[0]->isOn());
    help->Prev();
    // The step is still 1 during the move, so the second press aims at page 0 again and not at a
    // page before it.
    help->Prev();  // a second press restarts towards the same page
    rt->RunFrames(6);
    EXPECT_EQ(help->_currentStep, 0);
    help->Prev();  // nothing before the first page
    EXPECT_FALSE(help->moving());
}

TEST_F(HelpPopup, SwipesTurnOnePageWithoutAThresholdAndOnlyForTheFirstFinger) {
    Onboarding* help = Make();
    Swipe(600, 600);  // zero length
    rt->RunFrames(5);
    EXPECT_EQ(help->_currentStep, 0);
    Swipe(300, 500);  // right on the first page: the strip stays
    rt->RunFrames(5);
    EXPECT_EQ(help->_currentStep, 0);
    EXPECT_EQ(help->_content->anchorMin(), (Vector2{0, 0}));
    // Finger 0 stays down without moving while finger 1 goes 200 pixels to the left, which would
    // turn the page if it counted. The release of finger 0 then has zero length and turns nothing
    // either.
    Input::PointerDown({100, 300}, 0);  // a first finger resting while a second one swipes
    rt->Frame();
    Swipe(600, 400, 1);
    Input::PointerUp({100, 300}, 0);
    rt->RunFrames(5);
    EXPECT_EQ(help->_currentStep, 0);
    // A single pixel is enough: 600 to 599 goes to the left, so the next page comes.
    Swipe(600, 599);  // one pixel to the left
    rt->RunFrames(5);
    EXPECT_EQ(help->_currentStep, 1);
}

TEST_F(HelpPopup, SkipAndPlayCloseRunTheCallbackAndRecordTheirEvent) {
    for (const char* button : {"skip", "play"}) {
        auto* help = BuildHelpPopup(canvas)->GetComponent<Onboarding>();
        // The callback holds a reference to this counter, so the popup must be closed within the
        // same round, which the last check of the round confirms.
        int calls = 0;
        help->Set([&calls] { ++calls; });
        rt->Frame();
        (std::string(button) == "skip" ? help->_skipButton : help->_playButton)->onClick.Invoke();
        rt->Frame();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(GameObject::Find("Popups/HelpPopup"), nullptr);
    }
    std::vector<std::string> events;
    // The events may be spread over several batches, so all are searched for names that begin with
    // "Onboarding_". The order of the result follows the loop, with skip before play.
    for (const auto& batch : BackendTest::Batches(*client))
        for (const auto& e : batch)
            if (e.rfind("Onboarding_", 0) == 0) events.push_back(e);
    EXPECT_EQ(events, (std::vector<std::string>{"Onboarding_Skipped", "Onboarding_Finished"}));
}

TEST_F(OnboardingFixture, TheHelpControlOpensThePopupAndRecordsItsStart) {
    c->showOnboarding();
    rt->Frame();
    auto* popup = GameObject::Find("Screens/HelpPopup");
    // Stops the test here if no popup was built, as the next line dereferences it.
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponent<Onboarding>()->_currentStep, 0);
    // Opening the help also stores Onboarding as 1, the value with which the start-up decision no
    // longer picks the tutorial.
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding", 0), 1);
    bool started = false;
    for (const auto& batch : BackendTest::Batches(*client))
        for (const auto& e : batch) started |= e == "Onboarding_Started";
    EXPECT_TRUE(started);
}
