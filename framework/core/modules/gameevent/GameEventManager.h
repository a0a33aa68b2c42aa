/*
 * Declares the bus as a set of channels plus the reporting object that sends through it.
 * Initialize must run before the first subscription, because a listener added earlier gets handle
 * 0 and is not kept.
 */
#pragma once
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/gameevent/IGameEventManager.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace Zelto::Modules::GameEvent {

// The bus. Initialize creates the 44 channels and completes at once (it waits for no step);
// before that, subscribing, unsubscribing and dispatching do nothing.
class GameEventManager : public Common::ModuleBase<IGameEventManager, IGameEventSettings> {
public:
    static constexpr char ModuleKey[] = "game-event-module";
    static bool IsValidContext(std::string_view contextKey);
    static bool IsCurrentContext(std::string_view contextKey);

    GameEventManager();

    GameEvent::Handle SubscribeGameEvent(GameEventType eventType, OnGameEventSent callback) override;
    void UnsubscribeGameEvent(GameEventType eventType, GameEvent::Handle handle) override;
    void DispatchGameEvent(GameEventType eventType, const GameEventData& eventData) override;
    Zelto::Modules::GameEvent::IntegrationEvents& IntegrationEvents() override { return *_integrationEvents; }

    void Initialize(std::shared_ptr<IGameEventSettings> settings) override;

private:
    // Null before Initialize and for a type outside 0..43.
    GameEvent* channel(GameEventType eventType);

    // Empty until Initialize; indexed by the event type's number.
    std::optional<std::array<GameEvent, GameEventTypeCount>> gameEventCache;
    // Holds a reference to this manager, so it is owned here and ends with it.
    std::unique_ptr<Zelto::Modules::GameEvent::IntegrationEvents> _integrationEvents;
};

}  // namespace Zelto::Modules::GameEvent
