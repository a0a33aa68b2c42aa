#pragma once
// The game rules: fetched from the backend on every identity-ready event and held, the last good
// answer, for every other part of the game. Each answer's currencies go to the currency service.
#include <optional>
#include <string>

#include "draws/records/GameRulesRecords.h"
#include "engine/Event.h"
#include "engine/Object.h"

class DeviceChecker;

class GameRules : public Engine::Component {
public:
    using GameRulesRequest = GameRulesRecords::GameRulesRequest;

    static inline GameRules* instance = nullptr;
    // Raised after every successful rules answer.
    static inline Engine::Event<> OnInitComplete;

    std::string gameRulesLambda = "Trevolo-getGameRules";
    Engine::Ref<DeviceChecker> _deviceChecker;   // the device record's advertising id (scene)

    // The last good answer; none until the first one, replaced whole by every later one.
    std::optional<GameRulesResponse> _rules;

    // Sends one rules request.
    void FetchGameRules();

protected:
    void Awake() override;
    void OnDestroy() override;
};
