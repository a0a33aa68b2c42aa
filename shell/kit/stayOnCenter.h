#pragma once
// Holds its object at the world origin every frame, keeping its depth.
#include "engine/Object.h"

class stayOnCenter : public Engine::Component {
protected:
    void Update() override {
        Engine::Transform* t = transform();
        t->SetPosition({0, 0, t->position().z});
    }
};
