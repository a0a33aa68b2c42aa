#include "backend/scenes/MainScene.h"

#include "backend/AWS.h"
#include "backend/DeviceChecker.h"
#include "backend/FacebookManager.h"
#include "backend/SessionTracker.h"
#include "backend/screens/StartupLoadingScreen.h"
#include "engine/ui/Canvas.h"
#include "shell/UiBuilder.h"
#include "shell/popups/PopupsCanvas.h"

using namespace Engine;

// Objects wake in the order they are made here.
void BuildMainScene([[maybe_unused]] const MainSceneSettings& settings) {
    // The backend client wakes first: it clears the cached identity, takes the previous run's
    // stored events, records "App_Initialised" and sends the stored batch 5 s later.
    auto* backend = GameObject::Create("AWS");
    auto* aws = backend->AddComponent<AWS>();
    backend->AddComponent<SessionTracker>();
    aws->_deviceChecker = GameObject::Create("DeviceChecker")->AddComponent<DeviceChecker>();
    GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();

    // The screens, under everything else.
    auto* screens = CreateCanvas("MainCanvas", MainSceneLayers::Screens);
    UiBuilder::Panel("Background", screens, UiBuilder::Colors::Navy);

    // The start-up loading screen is up from the scene's first frame.
    BuildStartupLoadingScreen(MainSceneLayers::StartupLoading);

    BuildPopupsCanvas(MainSceneLayers::Popups);
}
