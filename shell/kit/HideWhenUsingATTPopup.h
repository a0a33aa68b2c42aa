#pragma once
// Carried by objects of the scenes; no behaviour on Android (the tracking prompt is iOS only).
#include "engine/Object.h"

class HideWhenUsingATTPopup : public Engine::Component {};
