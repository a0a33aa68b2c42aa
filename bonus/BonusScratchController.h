#pragma once
// The bonus scratch cards. `winner`: the player has scratched a won card (its prize is stored as the
// cash winnings); the claim form reads and clears it.
#include "engine/Object.h"

class BonusScratchController : public Engine::Component {
public:
    static inline BonusScratchController* instance = nullptr;

    bool winner = false;     // cleared when the component is created

protected:
    void Awake() override {
        instance = this;
        winner = false;
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
