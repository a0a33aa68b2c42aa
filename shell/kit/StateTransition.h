#pragma once
// On a screen: the objects a slide between the card picker and the scratch-card screen moves.
#include "engine/Math.h"
#include "engine/Object.h"

#include <functional>
#include <vector>

class StateTransition : public Engine::Component {
public:
    std::vector<Engine::Transform*> _targets;

    // Tweens every target's local position from start to end (linear); the last target's tween
    // carries the callback (called at once when there are no targets).
    void Animate(Engine::Vector3 start, Engine::Vector3 end, float duration, std::function<void()> callback);
    // Puts every target back at the centre of the screen (the root canvas's origin).
    void ResetObj();
};
