#pragma once
// The seasonal popup, shown until the player closes it once on this device ("Christmas").
#include "engine/Object.h"

class halloweenPopup : public Engine::Component {
public:
    static inline halloweenPopup* instance = nullptr;
    Engine::GameObject* popup = nullptr;

    void showPopup();  // only while "Christmas" is not stored
    void hidePopup();  // stores "Christmas" = 1

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
