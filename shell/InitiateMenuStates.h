#pragma once
// Wakes the side menu and the information panel once at start-up, one step per frame, so that
// their own start-up has run before the player opens them; then shows the draws header buttons.
#include "engine/Object.h"
#include "engine/Routine.h"

class InitiateMenuStates : public Engine::Component {
public:
    Engine::GameObject* sideMenu = nullptr;
    Engine::GameObject* information = nullptr;

protected:
    void Awake() override;

private:
    Engine::Routine wake();
};
