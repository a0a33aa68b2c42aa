#pragma once
#include "engine/Object.h"

// The modal loading popup: a full-screen tap blocker ("LoadingPopup") with its dark background
// ("LoadingBG") and its label ("LoadingText"). Built inactive.
struct LoadingPopupParts {
    Engine::GameObject* popup = nullptr;
    Engine::GameObject* text = nullptr;
    Engine::GameObject* background = nullptr;
};
LoadingPopupParts BuildLoadingPopup(Engine::GameObject* parent);
