#pragma once
// Deactivates its object each time it is enabled while the player uses the Facebook login.
#include "engine/Object.h"

class hideIfLoggedIn : public Engine::Component {
protected:
    void OnEnable() override;
};
