/*
 * Takes the splash from its start to the scene change: the logo's completion event or a timed wait
 * both lead into one consent poll, which ends by loading the next scene.
 */
#include "backend/SplashSceneLoader.h"

#include "backend/LogoAnimation.h"
#include "backend/Zelto.h"

#include "engine/Scene.h"

using namespace Engine;

namespace Halvo {

void SplashSceneLoader::Start() {
    if (auto* logo = _logoAnimation.get()) logo->OnCompleteAction.Add(this, &SplashSceneLoader::StartLoadScene);
    else StartRoutine(WaitToLoadScene());
    // ConsentApplied starts false and the poll below only reads it, so without this call the
    // splash would not end.
    Zelto::WaitForConsent();
}

void SplashSceneLoader::OnDestroy() {
    if (auto* logo = _logoAnimation.get()) logo->OnCompleteAction.Remove(this, &SplashSceneLoader::StartLoadScene);
}

void SplashSceneLoader::LoadScene() { SceneManager::LoadScene(_sceneName); }

void SplashSceneLoader::StartLoadScene() { StartRoutine(WaitForConsentThenLoad()); }

Routine SplashSceneLoader::WaitToLoadScene() {
    co_await WaitForSeconds(_staticSceneTime);  // a wait of 0 s still ends in the following frame
    StartRoutine(WaitForConsentThenLoad());
}

Routine SplashSceneLoader::WaitForConsentThenLoad() {
    while (!Zelto::ConsentApplied) co_await NextFrame();
    LoadScene();
}

}  // namespace Halvo
