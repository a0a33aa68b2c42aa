#pragma once
// Hides another object while this one is enabled, and shows it again on disable only when it was
// showing before.
#include "engine/Object.h"

class MaybeHideOnEnable : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> hide;
    bool show = false;  // hide was active when this was enabled

protected:
    void OnEnable() override;
    void OnDisable() override;
};
