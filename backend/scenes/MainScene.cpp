#include "backend/scenes/MainScene.h"

#include "backend/AWS.h"
#include "backend/DeviceChecker.h"
#include "backend/SessionTracker.h"
#include "backend/scenes/LoginObjects.h"
#include "draws/GameRules.h"
#include "backend/screens/StartupLoadingScreen.h"
#include "engine/ui/Canvas.h"
#include "shell/UiBuilder.h"
#include "shell/popups/PopupsCanvas.h"

using namespace Engine;

// Objects wake in the order they are made here.
void BuildMainScene(const MainSceneSettings& settings) {
    // The backend client wakes first: it clears the cached identity, takes the previous run's
    // stored events, records "App_Initialised" and sends the stored batch 5 s later.
    auto* backend = GameObject::Create("AWS");
    auto* aws = backend->AddComponent<AWS>();
    backend->AddComponent<SessionTracker>();

    // The screens, under everything else.
    auto* screens = CreateCanvas("MainCanvas", MainSceneLayers::Screens);
    UiBuilder::Panel("Background", screens, UiBuilder::Colors::Navy);

    // The start-up loading screen is up from the scene's first frame; the loading gate fills its
    // bar, fetches and polls the status file and starts the login decision at 0.95.
    auto loading = BuildStartupLoadingScreen(MainSceneLayers::StartupLoading);
    LoginSceneSettings login;
    login.configURL = settings.addresses.configURL;
    login.geoHost = settings.addresses.liveHost;
    LoginObjects objects = BuildLoginObjects(login, aws, loading.screen, loading.bar);
    // The rules are fetched on every identity-ready event, beside the start-up checks.
    GameObject::Create("GameRules")->AddComponent<GameRules>()->_deviceChecker = objects.device;

    BuildPopupsCanvas(MainSceneLayers::Popups);
}
