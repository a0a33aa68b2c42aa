#pragma once
// The game rules: the last rules record the backend answered, held for every other part of the game.
#include <optional>

#include "draws/records/GameRulesRecords.h"
#include "engine/Event.h"
#include "engine/Object.h"

class GameRules : public Engine::Component {
public:
    static inline GameRules* instance = nullptr;
    // Raised after every successful rules answer.
    static inline Engine::Event<> OnInitComplete;

    // The last good answer; none until the first one, replaced whole by every later one.
    std::optional<GameRulesResponse> _rules;

protected:
    void Awake() override;
    void OnDestroy() override;
};
