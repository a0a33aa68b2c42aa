#pragma once
// The message popup template: a dimmed full-screen backdrop with the message's picture (a button
// of its own, for a picture message's "image" button), or its title, body and a row of primary and
// secondary buttons.
#include "engine/Object.h"

namespace MessagePopupScreen {
Engine::GameObject* Build(Engine::GameObject* parent);
}
