/*
 * Checks how the player moves between screens: the screen machine and its history, the draw
 * headers, the bottom bar's tabs, the header buttons, the start-up panels and the FAQ back button.
 * Each fixture builds a small hierarchy on top of the shared lobby fixture and wires it by hand.
 * The tests then make the calls that a tap would cause, run the runtime for a set time and read
 * positions, active flags and the logged transitions. Many checks come in pairs, one just before a
 * delay or slide ends and one just after.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "draws/LinesManager.h"
#include "shell/BackButtonTC.h"
#include "shell/BottomBarController.h"
#include "shell/HeaderButtonsController.h"
#include "shell/HeaderController.h"
#include "shell/InitiateMenuStates.h"
#include "shell/UiStateMachine.h"
#include "shell/bottomBarIcon.h"

#include "shell/kit/AnimationSequence.h"
#include "shell/kit/StateTransition.h"
#include "shell/kit/UiBuilder.h"

#include "engine/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace LobbyTest;
using Engine::GameObject;
using Engine::State;

namespace {

// A screen machine with the lobby's screens and the two scratch screens.
class ScreenNavigationTest : public LobbyFixture {
protected:
    GameObject* canvas = nullptr;
    UiStateMachine* machine = nullptr;
    State *draws = nullptr, *myLines = nullptr, *pick = nullptr, *menu = nullptr, *picker = nullptr, *scratch = nullptr;
    LinesManager* lines = nullptr;
    // Counts the picker's exit events, which shows when a slide really leaves the screen.
    int pickerExits = 0;

    void SetUp() override {
        LobbyFixture::SetUp();
        lines = GameObject::Create("Lines")->AddComponent<LinesManager>();
        canvas = Engine::CreateCanvas("Canvas");
        auto* root = UiBuilder::Stretch("Screens", canvas);
        machine = root->AddComponent<UiStateMachine>();
        draws = Screen("Draws", root);
        myLines = Screen("My Lines", root);
        pick = Screen("Pick Numbers", root);
        menu = Screen("Empty", root);
        picker = Screen("CardsPicker", root);
        scratch = Screen("Scratching", root);
        // Only these two screens get a transition, and each moves its own transform. The other
        // screens change at once.
        for (State* s : {picker, scratch}) {
            auto* t = s->gameObject()->AddComponent<StateTransition>();
            t->_targets = {s->transform()};
        }
        picker->onExit.Add([this] { pickerExits++; });
        // The machine is told which two screens slide through these fields.
        machine->_cardsPicker = picker;
        machine->_scratching = scratch;
        // Must be set before the frames below run, because the machine enters this screen as it
        // starts. That entry is the first "Draws" in the log.
        machine->defaultState = draws;
        rt->RunFrames(2);
    }
    State* Screen(const std::string& name, GameObject* root) {
        return UiBuilder::Stretch(name, root)->AddComponent<State>();
    }
    // Returns a copy, so a test can compare it without touching the machine's own list. The
    // current screen is not in it.
    std::vector<State*> History() const { return machine->_stateHistory; }
};

TEST_F(ScreenNavigationTest, EveryChangeIsLoggedUnderItsScreensName) {
    lines->selectedDraw = "morning";
    machine->ChangeState(myLines);
    machine->ChangeState(pick);
    machine->ChangeState(menu);
    lines->selectedDraw = "afternoon";
    machine->ChangeState(myLines);
    rt->RunFrames(2);
    // The lines and picking screens are logged with a prefix taken from the selected draw. The
    // draw changes to "afternoon" before any frame runs, yet the earlier entries keep the
    // "morning" prefix, so the name is fixed at the moment of the change. The screen called
    // "Empty" is logged as "Menu".
    EXPECT_EQ(Transitions(),
              (std::vector<std::string>{"Draws", "VudodUrud_Lines", "VudodUrud_Picking", "Menu", "DezedAdara_Lines"}));
    // A name with no rule of its own passes through unchanged.
    EXPECT_EQ(UiStateMachine::LocationFor("Winners_Gallery"), "Winners_Gallery");
}

TEST_F(ScreenNavigationTest, ChangingToTheCurrentScreenLogsAndPushesNothing) {
    machine->ChangeState(draws);
    rt->RunFrames(2);
    // One entry comes from the start and one from this change, so a change to the same screen is
    // still logged. Only the history stays untouched.
    EXPECT_EQ(Transitions().size(), 2u);
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(draws->gameObject()->activeSelf());
    EXPECT_EQ(machine->currentState, draws);
}

TEST_F(ScreenNavigationTest, BackStepsWalkTheHistoryWithoutPushing) {
    machine->ChangeState(myLines);
    machine->ChangeState(pick);
    // Each forward change pushes the screen being left, oldest first.
    EXPECT_EQ(History(), (std::vector<State*>{draws, myLines}));
    machine->GoBack();
    EXPECT_EQ(machine->currentState, myLines);
    // Going back removes the last entry and does not push the screen it leaves; otherwise two back
    // steps would swing between the same two screens.
    EXPECT_EQ(History(), (std::vector<State*>{draws}));
    machine->GoBack();
    EXPECT_EQ(machine->currentState, draws);
    EXPECT_TRUE(History().empty());
    EXPECT_FALSE(pick->gameObject()->activeSelf());
    Engine::LogCapture log;
    // With an empty history the call only writes a message and the screen stays.
    machine->GoBack();
    EXPECT_TRUE(log.Contains("NO MORE HISTORY"));
    EXPECT_EQ(machine->currentState, draws);
    rt->RunFrames(2);
    EXPECT_EQ(Transitions().back(), "Draws");  // back steps are logged like any change
}

TEST_F(ScreenNavigationTest, SettingsBackWaitsAQuarterSecondAndIgnoresASecondPress) {
    // This flag switches GoBack from an immediate change to a delayed one.
    machine->isSettings = true;
    machine->ChangeState(myLines);
    machine->ChangeState(menu);
    machine->GoBack();
    // The second press falls within the wait and must be dropped. If it counted, the machine would
    // end on the draws screen with an empty history instead of on My Lines with one entry left.
    machine->GoBack();
    EXPECT_EQ(machine->currentState, menu);
    // 0.2 seconds is still inside the wait, and the further 0.1 takes it past the quarter second.
    rt->RunFor(0.2);
    EXPECT_EQ(machine->currentState, menu);
    rt->RunFor(0.1);
    EXPECT_EQ(machine->currentState, myLines);
    EXPECT_EQ(History(), (std::vector<State*>{draws}));
    EXPECT_FALSE(machine->isAnimating);
}

TEST_F(ScreenNavigationTest, SettingsBackPlaysTheScreensExitWhileTheChangeWaits) {
    machine->isSettings = true;
    auto* page = UiBuilder::Rect("Page", menu->gameObject(), {0, 0}, {100, 100});
    auto* exit = menu->gameObject()->AddComponent<AnimationSequence>();
    // Written as an entrance, from x -600 to 0 in 0.2 seconds. GoBack plays it in reverse as the
    // exit, so the page starts at 0 and leaves to the left.
    exit->_steps = {{.TweenData = {{.Target = page->transform(),
                                    .TweenType = TweenType::AnchoredPositionAbsolute,
                                    .Duration = 0.2f,
                                    .StartPos = {-600, 0},
                                    .EndPos = {0, 0}}}}};
    machine->ChangeState(myLines);
    machine->ChangeState(menu);
    machine->GoBack();
    EXPECT_EQ(Engine::RectOf(page)->anchoredPosition(), (Engine::Vector2{0, 0}));  // backwards: from the end
    rt->RunFor(0.1);
    // Half of the 0.2 seconds gives half of the 600 units. The machine is still on the old screen,
    // as the exit must be seen before the change.
    EXPECT_NEAR(Engine::RectOf(page)->anchoredPosition().x, -300, 1e-3);
    EXPECT_EQ(machine->currentState, menu);
    // 0.3 seconds in all, past both the 0.2 second exit and the quarter-second wait.
    rt->RunFor(0.2);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(machine->currentState, myLines);
}

TEST_F(ScreenNavigationTest, PickerAndScratchScreensSlideAndChangeWhenTheSlideEnds) {
    machine->ChangeState(picker);
    rt->Frame();
    machine->ChangeState(scratch);
    EXPECT_EQ(machine->currentState, picker);  // the base change waits for the slide
    // Both screens are active during the slide, the new one starting 800 units to the right.
    EXPECT_TRUE(scratch->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scratch->transform()->localPosition.x, 800);
    rt->RunFor(0.2);
    // Halfway through, both screens have moved 400 units. The tolerance of 15 allows for where the
    // frames happen to fall.
    EXPECT_NEAR(picker->transform()->localPosition.x, -400, 15);
    EXPECT_NEAR(scratch->transform()->localPosition.x, 400, 15);
    // The exit event belongs to the real change at the end, so it must not have fired yet.
    EXPECT_EQ(pickerExits, 0);
    rt->RunFor(0.25);
    EXPECT_EQ(machine->currentState, scratch);
    EXPECT_EQ(pickerExits, 1);
    EXPECT_FLOAT_EQ(picker->transform()->localPosition.x, -800);
    EXPECT_FLOAT_EQ(scratch->transform()->localPosition.x, 0);
    // The other way slides the same way: out to the left, in from the right.
    machine->ChangeState(picker);
    EXPECT_FLOAT_EQ(picker->transform()->localPosition.x, 800);
    rt->RunFor(0.45);
    EXPECT_EQ(machine->currentState, picker);
    EXPECT_FLOAT_EQ(scratch->transform()->localPosition.x, -800);
    // Entering a sliding screen any other way puts it back in the middle.
    machine->ChangeState(scratch);
    rt->RunFor(0.45);
    // The picker was left at -800 by the slide before. It is now entered from the draws screen
    // with no slide to move it, so without a reset it would be active but out of view.
    machine->ChangeState(draws);
    machine->ChangeState(picker);
    EXPECT_FLOAT_EQ(picker->transform()->localPosition.x, 0);
}

// The draw headers.
class HeaderTest : public LobbyFixture {
protected:
    // Builds a header with all its parts wired. The drawsPage flag picks between the two kinds,
    // which differ in wording, colours and what happens near the closing time. A parent ties the
    // header to a screen, so that it is active only along with that screen.
    HeaderController* Header(bool drawsPage, GameObject* parent = nullptr) {
        auto* go = GameObject::Create<Engine::RectTransform>("Header", parent);
        auto* h = go->AddComponent<HeaderController>();
        h->isDrawsPage = drawsPage;
        h->timeText = Text("Time", go);
        h->countdownText = Text("Countdown", go);
        h->linesEnteredText = Text("Lines", go);
        h->linesEnteredBG = GameObject::Create<Engine::RectTransform>("BG", go)->AddComponent<Engine::Image>();
        h->drawLogo = GameObject::Create<Engine::RectTransform>("Logo", go)->AddComponent<Engine::Image>();
        return h;
    }
    static Engine::Text* Text(const char* name, GameObject* parent) {
        return GameObject::Create<Engine::RectTransform>(name, parent)->AddComponent<Engine::Text>();
    }
    void SetUp() override {
        LobbyFixture::SetUp();
        // The clock must exist before a test sets the server time.
        CreateClock();
        auto* managers = GameObject::Create("Managers");
        // The rules and the draw assets are shared objects that the headers look up for
        // themselves, so they are created before any header.
        managers->AddComponent<GameRules>()->_rules = Rules();
        managers->AddComponent<DrawsAssets>();
    }
};

TEST_F(HeaderTest, DrawsPageHeaderShowsTheLocalHourAndTheLinesEntered) {
    Engine::DeviceClock::SetLocalOffsetMinutes(60);
    SetServerTime(DateTime::FromParts(2026, 3, 10, 12, 0, 0));
    auto* h = Header(true);
    h->setDrawData("sixhours", 15, 4);
    // The draw hour 15 is in server time and the device is 60 minutes ahead, so the label says
    // 4PM.
    EXPECT_EQ(h->timeText->text, "NEXT DRAW AT 4PM");
    EXPECT_EQ(h->linesEnteredText->text, "You've entered 4/10 lines");
    // The background is yellow while lines are left to enter and turns green at 10 of 10.
    EXPECT_EQ(h->linesEnteredBG->color, (Engine::Color{247 / 255.0f, 181 / 255.0f, 0, 1}));
    h->setDrawData("sixhours", 15, 10);
    EXPECT_EQ(h->linesEnteredBG->color, (Engine::Color{108 / 255.0f, 211 / 255.0f, 3 / 255.0f, 1}));
    rt->Frame();
    // The countdown runs on server time: from 12:00 to 15:00 is three hours, less the moment that
    // one frame takes. The local offset does not change it.
    EXPECT_EQ(h->countdownText->text, "02:59:59");
}

TEST_F(HeaderTest, LinesHeaderTakesTheDrawsColourAndLogo) {
    SetServerTime(DateTime::FromParts(2026, 3, 10, 12, 0, 0));
    DrawsAssets::instance->logoTwelvehours = Engine::Sprites::Get("Draws/logoTwelvehours");
    auto* h = Header(false);
    h->setDrawData("twelvehours", 23, 2);
    EXPECT_EQ(h->timeText->text, "DRAW CLOSES AT 11PM");
    EXPECT_EQ(h->timeText->color, DrawsAssets::getDrawColor("twelvehours"));
    // Here the background takes the draw's colour instead of the yellow or green of the draws
    // page.
    EXPECT_EQ(h->linesEnteredBG->color, DrawsAssets::getDrawColor("twelvehours"));
    EXPECT_EQ(h->drawLogo->sprite, DrawsAssets::instance->logoTwelvehours);
    EXPECT_EQ(h->nextDrawTime, DateTime::FromParts(2026, 3, 10, 23, 0));
    SetServerTime(DateTime::FromParts(2026, 3, 10, 23, 10, 0));
    h->setDrawData("twelvehours", 23, 2);
    // At 23:10 today's draw at 23:00 has passed, so the next one is the same hour tomorrow. At
    // noon it was still today's.
    EXPECT_EQ(h->nextDrawTime, DateTime::FromParts(2026, 3, 11, 23, 0));
}

TEST_F(HeaderTest, InTheLastTenMinutesTheLinesHeaderSendsThePlayerToTheDrawsPage) {
    auto* canvas = Engine::CreateCanvas("Canvas");
    auto* root = UiBuilder::Stretch("Screens", canvas);
    auto* machine = root->AddComponent<UiStateMachine>();
    auto* draws = UiBuilder::Stretch("Draws", root)->AddComponent<State>();
    auto* myLines = UiBuilder::Stretch("My Lines", root)->AddComponent<State>();
    machine->defaultState = draws;
    auto* lines = GameObject::Create("Lines")->AddComponent<LinesManager>();
    // The lines header finds the screen to go to through the lines manager.
    lines->drawsPage = draws;
    // Each header sits under its own screen, so changing the screen also switches which header is
    // running.
    auto* linesHeader = Header(false, myLines->gameObject());
    auto* drawsHeader = Header(true, draws->gameObject());
    rt->RunFrames(2);
    machine->ChangeState(myLines);

    SetServerTime(DateTime::FromParts(2026, 3, 10, 13, 49, 58));  // 00:10:02 before 14:00
    linesHeader->setDrawData("twohours", 14, 0);
    drawsHeader->setDrawData("twohours", 14, 0);
    // After 1 second 10:01 is left and the player stays. After 2.5 seconds less than ten minutes
    // are left and the header changes the screen.
    rt->RunFor(1);
    EXPECT_EQ(machine->currentState, myLines);
    rt->RunFor(1.5);
    EXPECT_EQ(machine->currentState, draws);
    EXPECT_TRUE(LoadingShown());
    // Closing the popup by hand lets the last check tell whether the draws page's header, now
    // active with the same time left, would open it again.
    popups->hideLoading();
    rt->RunFor(1);
    EXPECT_FALSE(LoadingShown());  // the draws page's header does nothing
}

// The bottom bar's three tabs.
class BottomBarTest : public LobbyFixture {
protected:
    BottomBarController* bar = nullptr;
    GameObject *winners = nullptr, *home = nullptr, *scratch = nullptr;

    void SetUp() override {
        LobbyFixture::SetUp();
        auto* canvas = Engine::CreateCanvas("Canvas");
        winners = UiBuilder::Stretch("WinnersScreen", canvas);
        home = UiBuilder::Stretch("HomeScreen", canvas);
        scratch = UiBuilder::Stretch("ScratchScreen", canvas);
        // Home is the one screen left active, which matches the bar's starting position of 1.
        winners->SetActive(false);
        scratch->SetActive(false);
        auto* barObject = UiBuilder::Rect("BottomBar", canvas, {0, -870}, {1080, 180});
        barObject->AddComponent<Engine::CanvasGroup>();
        // The bar stays inactive until its screens and icons are assigned, so it does not wake
        // with empty references.
        barObject->SetActive(false);
        bar = barObject->AddComponent<BottomBarController>();
        bar->bottomBar = barObject;
        bar->winnersGallery = winners;
        bar->homeScreen = home;
        bar->scratchScreen = scratch;
        // These object names are the same strings that itemClicked takes and that appear in the
        // transition log.
        bar->icon_Winners = Icon("Winners_Gallery", barObject);
        bar->icon_Home = Icon("Home", barObject);
        bar->icon_Scratch = Icon("bonusScratch", barObject);
        barObject->SetActive(true);
    }
    bottomBarIcon* Icon(const char* name, GameObject* parent) {
        auto* go = UiBuilder::Rect(name, parent, {0, 0}, {300, 140});
        auto* icon = go->AddComponent<bottomBarIcon>();
        icon->controller = bar;
        // This child is the highlight, and its active flag is what Highlighted reads.
        icon->active = UiBuilder::Rect("Active", go, {0, -60}, {200, 10});
        return icon;
    }
    bool Highlighted(bottomBarIcon* icon) const { return icon->active->activeSelf(); }
};

TEST_F(BottomBarTest, StartsOnHomeAndSlidesTabsInFromTheirSide) {
    // Positions run from left to right: winners 0, home 1, scratch 2. Comparing the old and new
    // positions gives the side from which a tab comes in.
    EXPECT_EQ(bar->_position, 1);
    EXPECT_TRUE(Highlighted(bar->icon_Home));
    EXPECT_FALSE(Highlighted(bar->icon_Winners));

    bar->icon_Winners->pressed();  // home -> winners: from the left
    EXPECT_TRUE(winners->activeSelf());
    // The new tab starts at 797 units from the middle, while the old one ends at 800.
    EXPECT_FLOAT_EQ(winners->transform()->localPosition.x, -797);
    bar->itemClicked("bonusScratch");  // ignored during the slide
    EXPECT_EQ(bar->_position, 0);
    rt->RunFor(0.35);
    EXPECT_NEAR(winners->transform()->localPosition.x, 0, 0.01);
    EXPECT_NEAR(home->transform()->localPosition.x, 800, 0.01);
    // The screen that was left is switched off once the slide is over, not only moved away.
    EXPECT_FALSE(home->activeSelf());
    EXPECT_TRUE(Highlighted(bar->icon_Winners));
    EXPECT_FALSE(Highlighted(bar->icon_Home));

    bar->itemClicked("bonusScratch");  // winners -> scratch: from the right
    EXPECT_FLOAT_EQ(scratch->transform()->localPosition.x, 797);
    // Goes from position 0 to 2 directly, so home in between is never shown.
    rt->RunFor(0.35);
    EXPECT_NEAR(winners->transform()->localPosition.x, -800, 0.01);
    EXPECT_FALSE(winners->activeSelf());
    EXPECT_EQ(bar->_position, 2);

    bar->itemClicked("bonusScratch");  // the current tab: logged, re-highlighted
    // An unknown name is logged like any other but starts no slide, and the scratch screen stays
    // open.
    bar->itemClicked("Nowhere");
    EXPECT_FALSE(bar->animating);
    EXPECT_TRUE(scratch->activeSelf());
    EXPECT_TRUE(Highlighted(bar->icon_Scratch));
    rt->RunFrames(2);
    // The click made during the first slide is missing here, so it was dropped before logging. The
    // two "bonusScratch" entries are the later slide and the press on the current tab.
    EXPECT_EQ(Transitions(), (std::vector<std::string>{"Winners_Gallery", "bonusScratch", "bonusScratch", "Nowhere"}));
}

TEST_F(BottomBarTest, HidingFadesTheBarAndStopsTouchesShowingOnAVisibleBarDoesNothing) {
    auto* group = bar->bottomBar->GetComponent<Engine::CanvasGroup>();
    bar->showBar();
    rt->RunFor(0.1);
    // The bar is already visible. A fade restarted from 0 would still be below 1 after 0.1
    // seconds.
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    bar->hideBar();
    // Touches stop at once, while the fade is still running, so a bar on its way out cannot be
    // pressed.
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    rt->RunFor(0.35);
    EXPECT_NEAR(group->alpha, 0, 1e-4);
    bar->showBar();
    // Touches come back at once too, before the bar is fully visible.
    EXPECT_TRUE(group->interactable);
    rt->RunFor(0.35);
    EXPECT_NEAR(group->alpha, 1, 1e-4);
}

// Header buttons, the start-up panels and the FAQ back button.
class HeaderButtonsTest : public LobbyFixture {
protected:
    HeaderButtonsController* buttons = nullptr;
    GameObject* home = nullptr;
    void SetUp() override {
        LobbyFixture::SetUp();
        auto* go = GameObject::Create("HeaderButtons");
        // Kept inactive while the buttons and the home screen are assigned, as the controller uses
        // them when it wakes.
        go->SetActive(false);
        buttons = go->AddComponent<HeaderButtonsController>();
        // Walks over the addresses of the seven fields so that each gets a button object of its
        // own.
        for (auto** b : {&buttons->menu, &buttons->back, &buttons->close, &buttons->back_menus, &buttons->back_tc_faq,
                         &buttons->back_single, &buttons->back_lines})
            *b = GameObject::Create("Button", go);
        home = GameObject::Create("Home");
        buttons->homeScreen = home;
        go->SetActive(true);
    }
    // Returns the one active button, or null if none is. A second active button fails the test
    // here, so every check that uses this also checks that only one shows.
    GameObject* Shown() const {
        GameObject* shown = nullptr;
        for (auto* b : {buttons->menu, buttons->back, buttons->close, buttons->back_menus, buttons->back_tc_faq,
                        buttons->back_single, buttons->back_lines})
            if (b->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "two buttons shown";
                shown = b;
            }
        return shown;
    }
};

TEST_F(HeaderButtonsTest, EachScreenShowsOneButton) {
    EXPECT_EQ(buttons->lastHomescreen, buttons->menu);
    struct Case {
        void (HeaderButtonsController::*op)();
        GameObject* HeaderButtonsController::*shown;
        GameObject* HeaderButtonsController::*last;
    };
    using H = HeaderButtonsController;
    // The rows run in order on the same controller, and the third column carries over from row to
    // row, so moving a row changes what is expected. MyLines makes back_lines the remembered
    // button; the menu rows show other buttons without changing it, and backToHomescreen then
    // brings it back. bottomBarNotHomescreen shows the menu button but still remembers back from
    // PickNumbers.
    const Case cases[] = {
        {&H::MyLines, &H::back_lines, &H::back_lines},
        {&H::menus, &H::close, &H::back_lines},
        {&H::menuItem, &H::back_menus, &H::back_lines},
        {&H::tc_faq, &H::back_tc_faq, &H::back_lines},
        {&H::singleScreen, &H::back_single, &H::back_lines},
        {&H::backToHomescreen, &H::back_lines, &H::back_lines},
        {&H::PickNumbers, &H::back, &H::back},
        {&H::bottomBarNotHomescreen, &H::menu, &H::back},
        {&H::SelectDraw, &H::menu, &H::menu},
    };
    for (const auto& c : cases) {
        (buttons->*c.op)();
        EXPECT_EQ(Shown(), buttons->*c.shown);
        EXPECT_EQ(buttons->lastHomescreen, buttons->*c.last);
    }
    // Hides all the buttons, including the remembered one.
    buttons->reset();
    EXPECT_EQ(Shown(), nullptr);
    buttons->MyLines();
    buttons->menus();
    buttons->backFromMenus();  // on the home screen: back to its button
    EXPECT_EQ(Shown(), buttons->back_lines);
    // backFromMenus looks at whether the home screen is active: if so it restores the remembered
    // button, if not it shows the menu button.
    home->SetActive(false);
    buttons->backFromMenus();  // elsewhere: the menu button
    EXPECT_EQ(Shown(), buttons->menu);
}

TEST_F(HeaderButtonsTest, StartUpPanelsWakeOnceOneStepPerFrame) {
    auto* side = GameObject::Create("SideMenu");
    auto* info = GameObject::Create("Information");
    side->SetActive(false);
    info->SetActive(false);
    // Hides the buttons first, so that the menu button at the end can only come from the start-up
    // steps.
    buttons->reset();
    auto* go = GameObject::Create("Init");
    go->SetActive(false);
    auto* init = go->AddComponent<InitiateMenuStates>();
    init->sideMenu = side;
    init->information = info;
    // The first step happens on activation, before any frame: the side menu is switched on. The
    // next frame switches on the information panel, the one after it switches both off, and the
    // third shows the menu button.
    go->SetActive(true);
    EXPECT_TRUE(side->activeSelf());
    EXPECT_FALSE(info->activeSelf());
    rt->Frame();
    EXPECT_TRUE(info->activeSelf());
    rt->Frame();
    EXPECT_FALSE(side->activeSelf());
    EXPECT_FALSE(info->activeSelf());
    EXPECT_EQ(Shown(), nullptr);
    rt->Frame();
    EXPECT_EQ(Shown(), buttons->menu);
}

TEST_F(HeaderButtonsTest, FaqBackButtonClosesTheOpenPage) {
    auto* back = GameObject::Create("Back")->AddComponent<BackButtonTC>();
    back->_faqs = GameObject::Create("Faqs");
    back->_tcs = GameObject::Create("Terms");
    back->goback();
    // Both pages are open here and one press closes only one of them. The FAQ page goes first, and
    // the terms page needs a second press.
    EXPECT_FALSE(back->_faqs->activeSelf());
    EXPECT_TRUE(back->_tcs->activeSelf());
    back->goback();
    EXPECT_FALSE(back->_tcs->activeSelf());
}

}  // namespace
