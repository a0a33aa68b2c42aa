#pragma once
// The game's smaller popups on the popup host: how to win (the four cash prizes, a tick for not
// showing it again, links to the prize table and the terms), rate us, the logout confirmation and
// the seasonal popup. Built inactive.
#include "engine/Object.h"

class PopupsManager;

// Builds them under parent and sets the host's references; the seasonal popup's component sits on
// parent. The logout popup is "LogoutPopup".
void BuildGamePopups(Engine::GameObject* parent, PopupsManager* host);
