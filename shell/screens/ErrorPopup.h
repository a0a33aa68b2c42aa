#pragma once
#include "engine/Object.h"

// The error popup's own sorting order: above the popups (100) and the account popups (110: the login
// prompt, the currency choice), below the login cover (150) and the status screens (160).
inline constexpr int ErrorPopupSortingOrder = 120;

// The common error popup ("ErrorPopup"): a dimmed screen with a window, its wording and an "OK"
// button that closes it. Fades in each time it opens. Built inactive.
Engine::GameObject* BuildErrorPopup(Engine::GameObject* parent);
