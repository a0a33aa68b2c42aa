/*
 * Keeps the current game state and passes each change on to the subscribed listeners. Initialize
 * stores the settings before it reports completion, and nothing here checks for completion before
 * a state is set.
 */
#include "framework/core/modules/gamestate/GameStateManager.h"

#include "engine/Debug.h"

namespace Zelto::Modules::GameState {

const char* ToString(GameState state) {
    switch (state) {
        case GameState::Start: return "Start";
        case GameState::MainMenu: return "MainMenu";
        case GameState::CoreGame: return "CoreGame";
        case GameState::AdBreak: return "AdBreak";
        case GameState::GameOverDefeat: return "GameOverDefeat";
        case GameState::GameOverVictory: return "GameOverVictory";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

bool GameStateManager::IsValidContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsValidContext(ModuleKey, contextKey);
}
bool GameStateManager::IsCurrentContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsCurrentContext(ModuleKey, contextKey);
}

void GameStateManager::Initialize(std::shared_ptr<IGameStateSettings> s) {
    settings = std::move(s);
    CompleteInitialization();
}

void GameStateManager::SetCurrentState(GameState state) {
    Engine::Debug::LogWarning(std::string("STATE CHANGED TO: ") + ToString(state));
    // Stored before the listeners run, so a callback that calls GetCurrentState gets the new
    // state.
    currentState = state;
    gameStateChangeListeners.Raise(state);
}

StateChangeHandle GameStateManager::SubscribeStateChange(OnStateChanged callback) {
    // An empty callback is never registered, since calling an empty std::function throws.
    if (!callback) return 0;
    return gameStateChangeListeners.Add(std::move(callback));
}

}  // namespace Zelto::Modules::GameState
