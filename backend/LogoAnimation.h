#pragma once
// The maker's logo on the splash: plays its clip once when the scene begins and tells its
// listeners when the clip's time has passed. The logo stays as the clip leaves it.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class Animation;
}

class LogoAnimation : public Engine::Component {
public:
    Engine::Event<> OnCompleteAction;              // raised once, after the clip's length
    Engine::Ref<Engine::Animation> MaskAnimation;  // set in the scene; plays its default clip

    // Waits `time` seconds, then raises OnCompleteAction.
    Engine::Routine WaitToDisable(float time);

protected:
    void Start() override;
};
