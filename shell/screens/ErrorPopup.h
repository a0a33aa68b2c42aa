#pragma once
#include "engine/Object.h"

// The common error popup ("ErrorPopup"): a dimmed screen with a window, its wording and an "OK"
// button that closes it. Fades in each time it opens. Built inactive.
Engine::GameObject* BuildErrorPopup(Engine::GameObject* parent);
