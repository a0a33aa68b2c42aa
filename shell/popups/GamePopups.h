#pragma once
// The game's smaller popups on the popup host: how to win (the four cash prizes, a tick for not
// showing it again, links to the prize table and the terms), rate us, the logout confirmation and
// the seasonal popup. Built inactive.
#include "engine/Object.h"

class PopupsManager;

struct GamePopups {
    Engine::GameObject* logoutPopup = nullptr;
    Engine::GameObject* seasonalPopup = nullptr;
};

GamePopups BuildGamePopups(Engine::GameObject* parent, PopupsManager* host);
