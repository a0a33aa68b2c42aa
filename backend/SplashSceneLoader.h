#pragma once
// The splash scene's loader: after the logo animation (or a fixed time without one) it waits,
// checking every frame, until the framework's consent module has completed its initialization,
// then replaces the splash with the next scene.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

class LogoAnimation;

namespace Halvo {

class SplashSceneLoader : public Engine::Component {
public:
    // Set in the scene.
    std::string _sceneName;                     // the scene loaded when the splash ends
    Engine::Ref<LogoAnimation> _logoAnimation;  // may be absent
    float _staticSceneTime = 0;                 // seconds shown without a logo animation

    void LoadScene();       // loads _sceneName now, replacing the splash
    void StartLoadScene();  // starts the consent wait that ends in LoadScene
    Engine::Routine WaitToLoadScene();
    Engine::Routine WaitForConsentThenLoad();

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Halvo
