/*
 * Declares the states a game moves through and the interface for reading, setting and watching
 * them. A caller subscribes with a callback, gets a handle back, and is told of the states passed
 * to SetCurrentState until it unsubscribes with that handle.
 */
#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/platform/ConcurrentEvent.h"

#include <functional>

// The game-state module: the current GameState and its change listeners.
namespace Zelto::Modules::GameState {

// A new state also needs a case in ToString, or it is logged as an empty name.
enum class GameState : int32_t {
    Start = 0,
    MainMenu = 1,
    CoreGame = 2,
    AdBreak = 3,
    GameOverDefeat = 4,
    GameOverVictory = 5
};
const char* ToString(GameState state);

using OnStateChanged = std::function<void(GameState newState)>;
using StateChangeHandle = ZeltoExternals::ConcurrentEvent<GameState>::Handle;

class IGameStateSettings : public Common::ModuleSettings {};
class GameStateSettings : public IGameStateSettings {};

class IGameStateManager : public Common::IModule, public Common::IConfigurable<IGameStateSettings> {
public:
    virtual GameState GetCurrentState() = 0;
    virtual void SetCurrentState(GameState state) = 0;
    // Keep the returned handle: UnsubscribeStateChange takes nothing else to identify the
    // callback.
    virtual StateChangeHandle SubscribeStateChange(OnStateChanged callback) = 0;
    virtual void UnsubscribeStateChange(StateChangeHandle handle) = 0;
};

using GameStateSettingsInstaller =
    Common::SettingsInstaller<GameStateSettings, IGameStateSettings, Common::ModuleKeys::GameState,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::GameState
