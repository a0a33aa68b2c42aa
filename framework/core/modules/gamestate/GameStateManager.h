#pragma once
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/gamestate/IGameStateManager.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace Zelto::Modules::GameState {

// Holds the current game state (Start at first) and tells every listener about each change, also
// when the new state equals the old one. Completes its initialization at once.
class GameStateManager : public Common::ModuleBase<IGameStateManager, IGameStateSettings> {
public:
    static constexpr char ModuleKey[] = "game-state-module";
    static bool IsValidContext(std::string_view contextKey);
    static bool IsCurrentContext(std::string_view contextKey);

    GameState GetCurrentState() override { return currentState; }
    void SetCurrentState(GameState state) override;
    StateChangeHandle SubscribeStateChange(OnStateChanged callback) override;
    void UnsubscribeStateChange(StateChangeHandle handle) override { gameStateChangeListeners.Remove(handle); }

    // Both flags read the completion flag.
    bool IsInitRequested() override { return IsInitCompleted(); }
    void Initialize(std::shared_ptr<IGameStateSettings> settings) override;

private:
    GameState currentState = GameState::Start;
    ZeltoExternals::ConcurrentEvent<GameState> gameStateChangeListeners;
};

}  // namespace Zelto::Modules::GameState
