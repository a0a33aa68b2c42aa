#pragma once
// Deactivates its target each time its object becomes enabled.
#include "engine/Object.h"

class HideInRelease : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _target;

protected:
    void OnEnable() override {
        if (Engine::GameObject* target = _target.get()) target->SetActive(false);
    }
};
