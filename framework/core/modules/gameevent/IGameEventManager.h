#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/gameevent/GameEvent.h"
#include "framework/core/modules/gameevent/GameEventType.h"
#include "framework/core/modules/gameevent/IntegrationEvents.h"

// The game-event module: a synchronous publish-and-subscribe bus, one channel per GameEventType.
namespace Zelto::Modules::GameEvent {

class IGameEventSettings : public Common::ModuleSettings {};
class GameEventSettings : public IGameEventSettings {};

class IGameEventManager : public Common::IModule, public Common::IConfigurable<IGameEventSettings> {
public:
    // Adds the listener to the event's channel (added twice, called twice). 0 when the bus is not
    // initialized or the type is outside 0..43.
    virtual GameEvent::Handle SubscribeGameEvent(GameEventType eventType, OnGameEventSent callback) = 0;
    virtual void UnsubscribeGameEvent(GameEventType eventType, GameEvent::Handle handle) = 0;
    // Calls the channel's listeners synchronously, in subscription order, with the same data.
    virtual void DispatchGameEvent(GameEventType eventType, const GameEventData& eventData) = 0;
    virtual Zelto::Modules::GameEvent::IntegrationEvents& IntegrationEvents() = 0;
};

using GameEventSettingsInstaller =
    Common::SettingsInstaller<GameEventSettings, IGameEventSettings, Common::ModuleKeys::GameEvent,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::GameEvent
