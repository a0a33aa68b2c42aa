/*
 * Binds each scene name to a builder holding its own copy of the settings.
 */
#include "backend/scenes/GameScenes.h"

#include "engine/Scene.h"

namespace GameScenes {

void Register(Settings settings) {
    // Set before the lambda below copies the splash settings.
    settings.splash.nextScene = Main;
    Engine::SceneManager::RegisterScene(Splash, [s = settings.splash] { BuildSplashScene(s); });
    Engine::SceneManager::RegisterScene(Main, [s = settings.main] { BuildMainScene(s); });
}

}  // namespace GameScenes
