#pragma once
// The popup of a guest upgrade whose social account already has a game account (built hidden):
// the account stays a guest's; "OK" closes it.
#include <string>

namespace Engine {
class GameObject;
}

Engine::GameObject* BuildAccountFoundPopup(const std::string& name, Engine::GameObject* parent);
