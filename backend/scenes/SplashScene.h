#pragma once
// The first scene of the game ("Splash"): the framework root, the maker's logo with its clip and
// the splash loader that moves on to the main scene.
#include <functional>
#include <string>

#include "framework/core/ZeltoFramework.h"

struct SplashSceneSettings {
    std::string nextScene = "Main";
    bool logoAnimation = true;            // false: the splash shows for staticSceneTime instead
    float staticSceneTime = 2;            // seconds
    // The framework the first scene builds (its modules, installers and start-up steps).
    std::function<Zelto::Common::ZeltoFrameworkSetup()> framework = [] { return Zelto::Common::DefaultFrameworkSetup(); };
};

inline constexpr const char* LogoClipName = "LogoReveal";
inline constexpr float LogoClipSeconds = 2.0f;

void BuildSplashScene(const SplashSceneSettings& settings);
