#pragma once
#include "engine/Object.h"

// The intro shown while a login starts ("IntroPopup"): the game's logo over the brand colour.
// Fades in each time it opens. Built inactive.
Engine::GameObject* BuildIntroPopup(Engine::GameObject* parent);
