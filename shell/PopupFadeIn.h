#pragma once
// Fades a popup panel in each time it becomes active: its canvas group from 0 to 1 over 0.5 s.
#include "engine/Object.h"

class PopupFadeIn : public Engine::Component {
public:
    static constexpr float FadeSeconds = 0.5f;

protected:
    void OnEnable() override;
};
