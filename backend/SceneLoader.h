#pragma once
// Loads the main scene in the background once the framework's consent module has completed its
// initialization, behind an optional progress slider, and switches to it only after the loader's
// transition animation has played through once.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class Animator;
class Slider;
}  // namespace Engine

class SceneLoader : public Engine::Component {
public:
    static constexpr const char* SceneToLoad = "Main";

    // Set in the scene.
    bool useSlider = false;
    Engine::Ref<Engine::Slider> _slider;

    // Starts the consent wait and then the background load (for the scene's controls and
    // animation events); it does not start listening to the consent module itself.
    void LoadScene();
    Engine::Routine WaitForConsentThenLoad();
    Engine::Routine AsynchronousLoad();

    // The slider value for a load progress: the engine holds progress at 0.9 until activation,
    // so 0.9 shows a full slider.
    static float SliderValue(float progress);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<Engine::Animator> _animator;  // on this object; its layer-0 state gates activation
};
