#include "backend/scenes/MainScene.h"

#include "backend/scenes/LoginObjects.h"
#include "backend/screens/MessagePopupScreen.h"
#include "backend/screens/StartupLoadingScreen.h"
#include "draws/screens/DrawShowPopup.h"
#include "draws/screens/Lobby.h"
#include "shell/screens/OnboardingLayer.h"
#include "shell/screens/PopupsCanvas.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "backend/DeviceChecker.h"
#include "backend/FacebookManager.h"
#include "backend/FirebaseController.h"
#include "backend/Messaging.h"
#include "backend/SessionTracker.h"
#include "bonus/BannersController.h"
#include "bonus/CurrencyController.h"
#include "draws/LinesManager.h"
#include "draws/PickNumbers.h"
#include "draws/WinningCombosController.h"
#include "shell/MenuAndSettings.h"
#include "shell/PopupsManager.h"
#include "shell/SettingsController.h"
#include "shell/UiStateMachine.h"

#include "shell/kit/SafeAreaRectangle.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/StateMachine.h"

using namespace Engine;

namespace {
// The screens, under everything else, inside the device's safe area over a full-screen background.
GameObject* BuildScreens() {
    auto* canvas = CreateCanvas("MainCanvas", MainSceneLayers::Screens);
    UiBuilder::Panel("Background", canvas, UiBuilder::Colors::Navy);
    auto* screens = UiBuilder::Stretch("SafeArea", canvas);
    screens->AddComponent<SafeAreaRectangle>();
    return screens;
}

// The start-up loading screen is up from the scene's first frame; the loading gate fills its bar,
// fetches and polls the status file and starts the login decision at 0.95.
LoginObjects BuildLogin(const MainSceneSettings& settings, AWS* aws) {
    auto loading = BuildStartupLoadingScreen(MainSceneLayers::StartupLoading);
    LoginSceneSettings login;
    login.configURL = settings.addresses.configURL;
    login.geoHost = settings.addresses.liveHost;
    return BuildLoginObjects(login, aws, loading.screen, loading.bar);
}

// The login manager shows its prompt from the lobby and its picture and greeting on the side
// menu; the wallet refreshes the prizes and the state; the banners go into the draws list.
void WireLoginToLobby(const LoginObjects& objects, const LobbyObjects& lobby) {
    if (auto* facebook = objects.facebook) {
        lobby.lines->_LoginPrompt = facebook->_LoginPrompt.get();
        facebook->_profilePic = lobby.profilePicture;
        facebook->_greeting = lobby.greeting;
        lobby.profilePicture->sprite = facebook->_profilePicGuest;  // until a Facebook profile's picture arrives
    }
    if (objects.banners) objects.banners->drawsList = lobby.lines->drawsContainer;
    if (auto* currency = objects.currency) {
        currency->rulesController.Add([prizes = lobby.prizes] { prizes->setPrizes(); });
        currency->reloadState.Add([lines = lobby.lines] { lines->getState(); });
    }
}

// Messages of the message service over the draws page (under the start-up loading screen), asked
// for on entering it; the push token registered once the start-up checks have answered.
void BuildMessages(GameObject* backend, GameObject* screens, const LobbyObjects& lobby) {
    auto* messageLayer = UiBuilder::Stretch("Messages", screens);
    messageLayer->SetActive(false);
    auto* messaging = backend->AddComponent<Halvo::UI::Messaging>();
    messaging->_menuStateMachine = lobby.home;
    messaging->_stateToCheckOn = lobby.lines->drawsPage;
    messaging->_parent = messageLayer;
    messaging->_fullScreenImage = MessagePopupScreen::Build;
    backend->AddComponent<FirebaseController>();
}

// The popups canvas with the popup host and the draw show.
PopupsManager* BuildPopups(const LoginObjects& objects, const LobbyObjects& lobby) {
    PopupsManager* popups = BuildPopupsCanvas(MainSceneLayers::Popups);
    DrawShowPopup::Build(popups->gameObject());
    lobby.menu->popupsCanvas = popups->GetComponent<Canvas>();
    if (objects.facebook) popups->loginPopup = objects.facebook->_LoginPrompt;
    if (objects.settings) objects.settings->logoutPopup = popups->gameObject()->FindChild("LogoutPopup");
    return popups;
}

// Onboarding over the lobby, under the popups.
void BuildOnboarding(const LoginObjects& objects, const LobbyObjects& lobby, PopupsManager* popups) {
    OnboardingTargets tutorial;
    tutorial.drawsScreen = lobby.lines->drawsPage->gameObject();
    tutorial.linesScreen = lobby.lines->Lines->gameObject();
    tutorial.numbersScreen = lobby.picker->PickNumbersScreen->gameObject();
    tutorial.drawsContainer = lobby.lines->drawsContainer;
    tutorial.addLineButton = lobby.lines->_addLineButton;
    tutorial.randomButton = tutorial.numbersScreen->FindChild("RandomButton");
    tutorial.submitButton = lobby.picker->_submitButton;
    tutorial.popupParent = popups->gameObject();
    tutorial.init = objects.loading;
    BuildOnboardingLayer(MainSceneLayers::Onboarding, tutorial);
}
}  // namespace

// Objects wake in the order they are made here.
void BuildMainScene(const MainSceneSettings& settings) {
    // The backend client wakes first: it clears the cached identity, takes the previous run's
    // stored events, records "App_Initialised" and sends the stored batch 5 s later.
    auto* backend = GameObject::Create("AWS");
    auto* aws = backend->AddComponent<AWS>();
    backend->AddComponent<SessionTracker>();

    GameObject* screens = BuildScreens();
    const LoginObjects objects = BuildLogin(settings, aws);
    // The draw game: rules (fetched on every identity-ready event, beside the start-up checks), the
    // server clock (it asks for the time as it wakes), the lobby gate and the lobby's screens.
    const LobbyObjects lobby = BuildLobby(
        screens, {settings.addresses.liveHost, objects.device, objects.settings, settings.addresses.contentURL});
    WireLoginToLobby(objects, lobby);
    BuildMessages(backend, screens, lobby);
    // The game's ad layer, kept across scene loads.
    auto* adObject = GameObject::Create("AdController");
    if (settings.scriptedAds) adObject->AddComponent<ScriptedAdvert>()->Apply(*settings.scriptedAds);
    adObject->AddComponent<AdController>()->_showGDPROnStart = false;
    PopupsManager* popups = BuildPopups(objects, lobby);
    BuildOnboarding(objects, lobby, popups);
}
