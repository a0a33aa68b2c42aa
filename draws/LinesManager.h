#pragma once
// The lobby's manager: the player's state and the draws list built from it.
#include "engine/Object.h"

class LinesManager : public Engine::Component {
public:
    static inline LinesManager* instance = nullptr;

    // Cleared by every state request; set once the first draws list of its answer is built.
    bool lobbyReady = false;

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
