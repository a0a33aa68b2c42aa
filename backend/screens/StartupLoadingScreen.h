#pragma once
#include "engine/Object.h"

namespace Engine {
class Image;
}

// The start-up loading screen of the main scene ("StartupLoadingCanvas"/"LoadingScreen"): the
// game's logo, a loading bar that fills from the left ("LoadingBar", fill 0) and its label. It is
// up when the main scene begins; the loading gate fills the bar and takes it down.
struct StartupLoadingScreenParts {
    Engine::GameObject* screen = nullptr;
    Engine::Image* bar = nullptr;
};
StartupLoadingScreenParts BuildStartupLoadingScreen(int sortingOrder);
