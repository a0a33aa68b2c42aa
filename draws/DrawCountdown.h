#pragma once
// The lobby gate: raises OnCountdownFinished, on which the player's state is (re)loaded, whenever
// it is asked while both the game rules and the start-up checks have answered.
#include "engine/Event.h"
#include "engine/Object.h"

class DrawCountdown : public Engine::Component {
public:
    static inline DrawCountdown* instance = nullptr;
    // Listener: LinesManager::getState.
    static inline Engine::Event<> OnCountdownFinished;

    bool gameRulesDone = false;   // set for good by the first rules answer
    bool initChecksDone = false;  // set for good by the first start-up checks answer

    // Raises OnCountdownFinished when both flags are set.
    void checkIfCountdown();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Event<>::Handle onTime = 0, onRules = 0, onChecks = 0;
};
