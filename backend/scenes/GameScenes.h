#pragma once
// The game's scenes, registered by name: "Splash" (the first scene) and "Main".
#include "backend/scenes/MainScene.h"
#include "backend/scenes/SplashScene.h"

namespace GameScenes {

inline constexpr const char* Splash = "Splash";
inline constexpr const char* Main = "Main";

struct Settings {
    SplashSceneSettings splash;
    MainSceneSettings main;
};

// Registers both scenes with these settings (replacing earlier registrations).
void Register(Settings settings = {});

}  // namespace GameScenes
