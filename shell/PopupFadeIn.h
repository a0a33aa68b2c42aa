#pragma once
// Fades a popup panel in each time it becomes active: its canvas group from 0 to 1 over 0.5 s.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

class PopupFadeIn : public Engine::Component {
public:
    static constexpr float FadeSeconds = 0.5f;

    // A full-screen popup panel of that colour with its canvas group and this fade.
    static Engine::GameObject* Panel(const std::string& name, Engine::GameObject* parent, Engine::Color color);

protected:
    void OnEnable() override;
};
