#pragma once
// A bottom-bar tab button; its object's name is the tab's name.
#include "engine/Object.h"

class BottomBarController;

class bottomBarIcon : public Engine::Component {
public:
    Engine::GameObject* active = nullptr;  // the highlight
    BottomBarController* controller = nullptr;

    void setActive();
    void setNotActive();
    void pressed();
};
