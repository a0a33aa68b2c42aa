#pragma once
// Carried by objects of the scenes; no behaviour on Android.
#include "engine/Object.h"

class HideOnIos : public Engine::Component {};
