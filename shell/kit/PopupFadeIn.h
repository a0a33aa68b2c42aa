#pragma once
// The entrance of the game's popups: a full-screen panel whose animation sequence fades its canvas
// group in from 0 over 0.5 s (easing out) each time the popup opens.
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>

struct PopupFadeIn {
    static constexpr float FadeSeconds = 0.5f;

    // A full-screen popup panel of that colour with its canvas group and its entrance.
    static Engine::GameObject* Panel(const std::string& name, Engine::GameObject* parent, Engine::Color color);
};
