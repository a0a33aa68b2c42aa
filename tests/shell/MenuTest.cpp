// The side menu (labels, copy, links, pages opened from the menu and from a popup, the bottom bar)
// and the settings page (rows, toggles, sound and music).
#include "tests/backend/BackendTestSupport.h"

#include "shell/screens/PopupsCanvas.h"
#include "shell/screens/SideMenu.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "shell/AudioController.h"
#include "shell/BottomBarController.h"
#include "shell/GameMusic.h"
#include "shell/HeaderButtonsController.h"
#include "shell/InitiateMenuStates.h"
#include "shell/MenuAndSettings.h"
#include "shell/PopupsManager.h"
#include "shell/SettingsController.h"
#include "shell/UiStateMachine.h"

#include "shell/kit/UiBuilder.h"

#include "sdk/share/Share.h"

#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/StateMachine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Engine;

namespace {
// A null pointer counts as not shown, and so does an object whose own flag is set while one of its
// parents is inactive.
bool On(const GameObject* go) { return go && go->activeInHierarchy(); }

// Builds a small home: three screens under one UiStateMachine, the side menu inside the one named
// "Empty", the bottom bar, the settings and the popups canvas. The tests call the menu and
// settings methods directly, then step `rt`, because page changes, fades and sent events need
// frames or time to show.
struct SideMenu : BackendTest::GameFixture {
    // Holds the clipboard that copyIdToClipboard writes to, so a test can read back what was
    // copied.
    std::shared_ptr<Sdk::Share::LocalShare> sheet = std::make_shared<Sdk::Share::LocalShare>();
    HeaderButtonsController* buttons = nullptr;
    UiStateMachine* home = nullptr;
    State *draws = nullptr, *menuScreen = nullptr;
    SideMenuObjects side;
    MenuAndSettings* menu = nullptr;
    SettingsController* settings = nullptr;
    PopupsManager* popups = nullptr;
    GameObject* linesScreen = nullptr;
    BottomBarController* bar = nullptr;

    // The order follows the wiring: the header buttons, the menu screen and the settings are
    // arguments of BuildSideMenu, so they come first, and the fields of `menu` can be filled only
    // after it returns. The frames run last, when every reference is in place.
    void SetUp() override {
        GameFixture::SetUp();
        Sdk::Share::SetService(sheet);
        // The version label is this string with a "v" in front, so 2.3.4 shows as "v2.3.4".
        Device::SetApplicationVersion("2.3.4");
        CreateAWS();
        auto* canvas = CreateCanvas("MainCanvas", 0);
        auto* top = UiBuilder::Rect("TopBar", canvas, {0, 870}, {1080, 180});
        buttons = top->AddComponent<HeaderButtonsController>();
        auto button = [top](const char* name) {
            return UiBuilder::Button(name, top, {.caption = name, .size = {200, 100}})->gameObject();
        };
        buttons->menu = button("MenuButton");
        buttons->close = button("CloseButton");
        buttons->back_menus = button("BackMenusButton");
        auto* homeObject = UiBuilder::Stretch("HomeScreens", canvas);
        home = homeObject->AddComponent<UiStateMachine>();
        buttons->homeScreen = homeObject;
        draws = UiBuilder::Stretch("Draws", homeObject)->AddComponent<State>();
        linesScreen = UiBuilder::Stretch("My Lines", homeObject);
        linesScreen->AddComponent<State>();
        menuScreen = UiBuilder::Stretch("Empty", homeObject)->AddComponent<State>();
        // The home machine starts on the draws, which is also the screen a page opened from a
        // popup must return to.
        home->defaultState = draws;
        auto* barObject = UiBuilder::Box("BottomBar", canvas, {0, -870}, {1080, 180}, Color::White())->gameObject();
        barObject->AddComponent<CanvasGroup>();
        bar = barObject->AddComponent<BottomBarController>();
        bar->bottomBar = barObject;
        settings = GameObject::Create("Settings")->AddComponent<SettingsController>();
        side = BuildSideMenu(menuScreen, buttons, settings);
        menu = side.menu;
        menu->linesScreen = linesScreen;
        menu->bottomBarController = bar;
        popups = BuildPopupsCanvas(100);
        menu->popupsCanvas = popups->GetComponent<Canvas>();
        settings->logoutPopup = popups->gameObject()->FindChild("LogoutPopup");
        // A plain object takes the place of the login popup, as only its active flag is checked.
        // It starts hidden so that a later On() can come only from a press.
        popups->loginPopup = UiBuilder::Stretch("LoginPrompt", popups->gameObject());
        popups->loginPopup->SetActive(false);
        // The start-up wakes the menu and the information page once, as the lobby does.
        auto* wake = GameObject::Create("Wake")->AddComponent<InitiateMenuStates>();
        wake->sideMenu = menuScreen->gameObject();
        wake->information = menu->Information->gameObject();
        // After these frames the menu screen is hidden again and the draws are the current screen.
        // The popup page test checks this first.
        rt->RunFrames(4);
    }
    // Brings up the settings page with its rows read afresh. If that page is already current, the
    // list is entered first, so that the next ChangeState is a real entry and picks up the
    // PlayerPrefs a test has changed since. The menu itself is opened only when it is hidden.
    void ShowSettings() {
        if (!On(menuScreen->gameObject())) OpenMenu();
        if (side.pages->currentState->gameObject() == side.settingsPage) side.list->ChangeState();
        side.settingsPage->GetComponent<State>()->ChangeState();
        rt->Frame();
    }
    void TearDown() override {
        // The share service is registered globally and would outlive this test, so it is cleared
        // before the game is taken down.
        Sdk::Share::SetService(nullptr);
        GameFixture::TearDown();
    }
    void OpenMenu() {
        menuScreen->ChangeState();
        rt->RunFrames(10);
    }
    // Reads what has reached the client, so run a frame between the press and this call, as the
    // link test does.
    std::vector<AWS::EventInfo> Events(const std::string& name) const { return BackendTest::SentEvents(*client, name); }
};
}  // namespace

// Follows one notice along its two seconds: pressed at 0, pressed again at 1.4 s, half faded at
// 1.75 s and gone at 2.05 s. The label is changed between the presses, so the clipboard tells
// which press copied.
TEST_F(SideMenu, ShowsTheGameIdAndVersionAndCopiesTheWholeIdLabel) {
    OpenMenu();
    EXPECT_EQ(menu->gameID->text, "GAME ID: device-1");
    EXPECT_EQ(menu->gameVersion->text, "v2.3.4");
    EXPECT_TRUE(On(buttons->close));

    menu->copyIdToClipboard();
    EXPECT_EQ(sheet->GetClipboard(), "GAME ID: device-1");
    EXPECT_TRUE(On(menu->_copiedPopup));
    auto* group = menu->_copiedPopup->GetComponent<CanvasGroup>();
    // Pressed again while the notice shows: nothing.
    menu->gameID->SetText("GAME ID: other");
    // At 1.4 s the notice is still opaque. The second press must neither copy nor restart the
    // time: a restart would keep the notice up until 3.4 s, and the check at 2.05 s would fail.
    rt->RunFor(1.4);
    menu->copyIdToClipboard();
    EXPECT_EQ(sheet->GetClipboard(), "GAME ID: device-1");
    EXPECT_FLOAT_EQ(group->alpha, 1);
    rt->RunFor(0.35);  // 1.75 s: fading
    EXPECT_LT(group->alpha, 0.9f);
    EXPECT_GT(group->alpha, 0.1f);
    EXPECT_TRUE(On(menu->_copiedPopup));
    rt->RunFor(0.3);  // past 2 s
    EXPECT_FALSE(On(menu->_copiedPopup));
    // With the notice gone a press copies again, and the alpha, faded out by the last round, must
    // be back at 1.
    menu->copyIdToClipboard();
    EXPECT_EQ(sheet->GetClipboard(), "GAME ID: other");
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(SideMenu, EachLinkRecordsItsEventAndOpensItsAddress) {
    struct Case {
        // A pointer to a method and a pointer to a data member. The expected address is read from
        // the menu itself, so changing a link needs no change here.
        void (MenuAndSettings::*press)();
        std::string MenuAndSettings::*address;
        const char* event;  // nullptr: none
    };
    const Case cases[] = {{&MenuAndSettings::FbClicked, &MenuAndSettings::facebookPage, "Facebook"},
                          {&MenuAndSettings::InstaClicked, &MenuAndSettings::instagramPage, "Instagram"},
                          {&MenuAndSettings::TwitterClicked, &MenuAndSettings::twitterPage, "Twitter"},
                          {&MenuAndSettings::PrivacyPolicy, &MenuAndSettings::privacyPolicyPage, "Privacy Policy"},
                          {&MenuAndSettings::MoreGamesClicked, &MenuAndSettings::moreGamesPage, nullptr}};
    size_t opened = 0;
    for (const auto& k : cases) {
        (menu->*k.press)();
        // The count goes up by one per press, so a press that opens nothing or opens twice fails
        // at once. It is an ASSERT because back() on an empty list would be undefined.
        ASSERT_EQ(Device::OpenedURLs().size(), ++opened);
        EXPECT_EQ(Device::OpenedURLs().back(), menu->*k.address);
    }
    rt->Frame();
    auto events = Events("Link_Clicked");
    // Five presses give four events, as the row with nullptr records none. That row must stay last
    // in the table, because below the events are matched to the rows by index.
    ASSERT_EQ(events.size(), 4u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].location, "Settings");
        EXPECT_EQ(events[i].eventDescription2, cases[i].event);
    }
}

TEST_F(SideMenu, PagesRouteThroughTheMenusMachine) {
    OpenMenu();
    EXPECT_EQ(side.pages->currentState, side.list);
    menu->showCombos();
    rt->RunFrames(2);
    EXPECT_EQ(side.pages->currentState->gameObject(), side.combosPage);
    EXPECT_TRUE(On(buttons->back_menus));
    menu->showTC();
    rt->RunFrames(2);
    EXPECT_EQ(side.pages->currentState, menu->Information);
    EXPECT_TRUE(On(menu->TC->gameObject()));
    EXPECT_FALSE(On(menu->singlePageBackButton)) << "opened from the menu";
    // The header's back steps back with the page's exit animation.
    buttons->back_menus->GetComponent<Engine::Button>()->Press();
    // Three frames are still within the exit animation, so the current page has not changed yet.
    // The 0.3 s that follow outlast it.
    rt->RunFrames(3);
    EXPECT_EQ(side.pages->currentState, menu->Information) << "the exit plays first";
    rt->RunFor(0.3);
    EXPECT_EQ(side.pages->currentState->gameObject(), side.combosPage);
    // The menu opens on its list again.
    home->GoBack();
    rt->Frame();
    OpenMenu();
    EXPECT_EQ(side.pages->currentState, side.list);
    menu->TcsFromRules();
    EXPECT_TRUE(On(buttons->back_menus));
}

TEST_F(SideMenu, APageFromAPopupCoversItUntilItsOwnBackButton) {
    EXPECT_FALSE(On(menuScreen->gameObject()));
    auto* canvas = popups->GetComponent<Canvas>();
    // The popups' own order, kept to compare with after the page has lowered the canvas and the
    // back button has raised it.
    const int order = canvas->sortingOrder;
    menu->showTCsFromPopup();
    EXPECT_TRUE(menu->fromPopup);
    EXPECT_EQ(canvas->sortingOrder, MenuAndSettings::PopupsUnderPages);
    EXPECT_TRUE(On(menuScreen->gameObject()));
    EXPECT_FALSE(On(menu->singlePageBackButton)) << "shown a frame later";
    rt->Frame();
    EXPECT_TRUE(On(menu->singlePageBackButton));
    EXPECT_TRUE(On(menu->TC->gameObject()));
    menu->showCombosFromPopup();  // another page from the popup keeps the popups' own order
    rt->Frame();
    menu->backFromSinglePage();
    EXPECT_FALSE(menu->fromPopup);
    // The second page opened while the canvas was already lowered. Had it saved the order at that
    // moment, this would read PopupsUnderPages.
    EXPECT_EQ(canvas->sortingOrder, order);
    EXPECT_FALSE(On(menu->singlePageBackButton));
    EXPECT_TRUE(On(menuScreen->gameObject())) << "the exit animation plays";
    EXPECT_TRUE(On(buttons->menu)) << "header back to the home screen's button";
    // Long enough for the exit animation to end. Only then is the menu screen hidden and the draws
    // current again.
    rt->RunFor(0.3);
    EXPECT_FALSE(On(menuScreen->gameObject()));
    EXPECT_EQ(home->currentState, draws);
    // A second round after a full return: the canvas is lowered again, so the first round left
    // nothing behind that blocks it.
    menu->showZOZInfoFromPopup();
    rt->Frame();
    EXPECT_TRUE(On(menu->ZOZInfo->gameObject()));
    EXPECT_EQ(canvas->sortingOrder, MenuAndSettings::PopupsUnderPages);
}

TEST_F(SideMenu, TheBottomBarComesBackUnlessTheLinesOrPickerScreenShows) {
    auto* group = bar->bottomBar->GetComponent<CanvasGroup>();
    for (bool linesShown : {true, false}) {
        // Each round starts from a hidden bar, and the half seconds outlast the fades. An alpha of
        // 0 then means that the bar stayed away, and 1 that showBottomBar brought it back.
        bar->hideBar();
        rt->RunFor(0.5);
        linesScreen->SetActive(linesShown);
        menu->showBottomBar();
        rt->RunFor(0.5);
        EXPECT_FLOAT_EQ(group->alpha, linesShown ? 0 : 1) << linesShown;
    }
}

// ---- settings ----

TEST_F(SideMenu, TheLoginRowFollowsTheLoginAndOpensItsPopup) {
    // Only a guest without an Apple login gets "Log in". Guest 1 with Apple 1 reads "Log out", so
    // the Apple flag outweighs the guest flag, and the same choice decides which of the two popups
    // the press opens.
    struct Case {
        int guest, apple;
        const char* label;
        bool logout;
    };
    for (const auto& k : {Case{1, 0, "Log in", false}, Case{0, 0, "Log out", true}, Case{1, 1, "Log out", true}}) {
        PlayerPrefs::SetInt("GuestLogin", k.guest);
        PlayerPrefs::SetInt("AppleLogin", k.apple);
        ShowSettings();
        EXPECT_EQ(settings->loginText->text, k.label) << k.guest << k.apple;
        settings->FBTogglePressed();
        EXPECT_EQ(On(settings->logoutPopup.get()), k.logout);
        EXPECT_EQ(On(popups->loginPopup.get()), !k.logout);
        // Both popups are closed by hand so that the next round sees only what its own press
        // opens.
        settings->logoutPopup->SetActive(false);
        popups->loginPopup->SetActive(false);
    }
}

TEST_F(SideMenu, TheTargetedAdsRowFollowsTheSettingAndEveryConsentClose) {
    PlayerPrefs::SetInt("targetedAdsEnabled", 1);
    ShowSettings();
    EXPECT_EQ(settings->GDPRToggle->sprite, settings->toggleON);
    // The row changes as the event is raised, with no frame run and the page not opened again.
    AdController::OnGDPRPopupComplete.Raise(false);
    EXPECT_EQ(settings->GDPRToggle->sprite, settings->toggleOFF);
    AdController::OnGDPRPopupComplete.Raise(true);
    EXPECT_EQ(settings->GDPRToggle->sprite, settings->toggleON);
    AdController::ServeGDPRPopupNoAction();  // keeps the listeners
    AdController::OnGDPRPopupComplete.Raise(false);
    EXPECT_EQ(settings->GDPRToggle->sprite, settings->toggleOFF);
}

TEST_F(SideMenu, TheSoundRowStopsTheMusicWhichStaysSilentUntilTheNextStart) {
    auto* musicObject = GameObject::Create("Music");
    auto* source = musicObject->AddComponent<AudioSource>();
    source->clip = AudioClip::Create("music", 100);
    auto* audio = musicObject->AddComponent<AudioController>();
    settings->audioController = audio;
    rt->Frame();
    EXPECT_TRUE(source->isPlaying()) << "Audio absent reads 1";
    ShowSettings();
    EXPECT_EQ(settings->SoundToggle->sprite, settings->toggleON);
    settings->SoundTogglePressed();
    EXPECT_EQ(PlayerPrefs::GetInt("Audio", -1), 0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(settings->SoundToggle->sprite, settings->toggleOFF);
    // Switching back on stores 1 and turns the sprite, but the source stays stopped. Only an
    // AudioController that starts afterwards plays.
    settings->SoundTogglePressed();
    EXPECT_EQ(PlayerPrefs::GetInt("Audio", -1), 1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(settings->SoundToggle->sprite, settings->toggleON);

    // At the next start the music follows "Audio".
    for (int audioOn : {0, 1}) {
        PlayerPrefs::SetInt("Audio", audioOn);
        // A new object for each value, because the setting is read when the controller starts.
        auto* next = GameObject::Create("Music " + std::to_string(audioOn));
        auto* s = next->AddComponent<AudioSource>();
        s->clip = AudioClip::Create("music", 100);
        next->AddComponent<AudioController>();
        rt->Frame();
        EXPECT_EQ(s->isPlaying(), audioOn == 1);
    }
}

// With an output open (the window), the game's music sounds from the start when "Audio" reads 1,
// and the sound row silences it.
TEST_F(SideMenu, TheGameMusicSoundsOnlyWhileTheSoundIsOn) {
    AudioMixer& mixer = AudioMixer::Instance();
    // The mixer is one shared instance, so it is opened here and closed at the end of the test.
    mixer.Open(44100);
    // The mean absolute value of a mixed block of 4410 samples. It is 0 only when every sample is
    // exactly silent.
    auto loudness = [&mixer] {
        std::vector<float> out(4410);
        mixer.Mix(out.data(), static_cast<int>(out.size()));
        double sum = 0;
        for (float v : out) sum += std::fabs(v);
        return sum / static_cast<double>(out.size());
    };
    // The silent round must come first: music left playing by the other round would make its
    // loudness more than 0. The round with 1 also leaves settings->audioController on the sounding
    // music, which the press after the loop needs.
    for (int audioOn : {0, 1}) {
        PlayerPrefs::SetInt("Audio", audioOn);
        auto* music = GameObject::Create("Music " + std::to_string(audioOn));
        auto* source = music->AddComponent<AudioSource>();
        source->clip = GameMusic::Lobby();
        source->loop = true;
        settings->audioController = music->AddComponent<AudioController>();
        rt->Frame();
        if (audioOn) {
            EXPECT_GT(loudness(), 0.01);
        } else {
            EXPECT_EQ(loudness(), 0);
        }
    }
    ShowSettings();
    settings->SoundTogglePressed();
    // Exactly 0 without a frame in between, so the press cuts the music and does not fade it.
    EXPECT_EQ(loudness(), 0);
    mixer.Close();
}

TEST(GameMusic, TheLoopIsEightSecondsInRangeAndJoinsWithoutAClick) {
    auto loop = GameMusic::MakeLobbyLoop(GameMusic::SampleRate);
    // An ASSERT, since front() and back() below need a loop that is not empty.
    ASSERT_EQ(loop.size(), static_cast<size_t>(GameMusic::LoopSeconds * GameMusic::SampleRate));
    // When the loop repeats, the last sample is followed by the first, so a large step between
    // them would be heard as a click.
    float peak = 0, jump = std::fabs(loop.front() - loop.back());
    for (float v : loop) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.8f);
    EXPECT_LT(jump, 0.1f) << "the end runs into the start";
}
