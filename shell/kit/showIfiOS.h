#pragma once
// Keeps its object active only on iPhone: each time it is enabled elsewhere it deactivates itself.
#include "engine/Object.h"

class showIfiOS : public Engine::Component {
protected:
    void OnEnable() override;
};
