/*
 * Plays the logo clip and raises OnCompleteAction after its length. Without a clip the length
 * stays 0, so the event is still raised and listeners are not left waiting.
 */
#include "backend/LogoAnimation.h"

#include "engine/Debug.h"
#include "engine/anim/Animation.h"

using namespace Engine;

void LogoAnimation::Start() {
    float length = 0;
    auto* animation = MaskAnimation.get();
    if (animation && animation->clip()) {
        animation->Play();
        length = animation->clip()->length();
    } else {
        Debug::LogWarning("LogoAnimation: no logo clip to play");
    }
    StartRoutine(WaitToDisable(length));
}

Routine LogoAnimation::WaitToDisable(float time) {
    co_await WaitForSeconds(time);
    OnCompleteAction.Raise();
}
