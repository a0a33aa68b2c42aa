#pragma once
// Carried by the settings buttons of the scenes; no behaviour.
#include "engine/Object.h"

class UISettingsButton : public Engine::Component {};
