#pragma once
// The first scene of the game ("Splash"): the framework root, the maker's logo with its clip and
// the splash loader that moves on to the main scene.
#include "framework/core/ZeltoFramework.h"

#include <functional>
#include <string>
#include <string_view>

// The game's framework: the framework's own setup filled from the game's framework settings file
// (backend/scenes/FrameworkSettings.json, built into the program: the switches and each module's
// settings). A file that cannot be read is logged and what was read of it is kept.
Zelto::Common::ZeltoFrameworkSetup GameFrameworkSetup();
// The settings file's text as built in.
std::string_view GameFrameworkSettingsText();

struct SplashSceneSettings {
    std::string nextScene = "Main";
    bool logoAnimation = true;  // false: the splash shows for staticSceneTime instead
    float staticSceneTime = 2;  // seconds
    // The framework the first scene builds (its modules, installers and start-up steps).
    std::function<Zelto::Common::ZeltoFrameworkSetup()> framework = GameFrameworkSetup;
};

inline constexpr const char* LogoClipName = "LogoReveal";
inline constexpr float LogoClipSeconds = 2.0f;

void BuildSplashScene(const SplashSceneSettings& settings);
