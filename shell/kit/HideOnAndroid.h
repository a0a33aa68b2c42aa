#pragma once
// Deactivates its own object when it is first created on Android.
#include "engine/Object.h"

class HideOnAndroid : public Engine::Component {
protected:
    void Awake() override;
};
