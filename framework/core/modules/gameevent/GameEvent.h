#pragma once
#include "framework/core/platform/ConcurrentEvent.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::GameEvent {

// What a bus event carries: texts (numbers in the invariant culture), or no array at all.
using GameEventData = std::optional<std::vector<std::string>>;
using OnGameEventSent = std::function<void(const GameEventData& eventData)>;

// One channel of the bus. A dispatch calls the listeners as they were when it started, in
// subscription order, on the caller's thread.
class GameEvent {
public:
    using Handle = ZeltoExternals::ConcurrentEvent<const GameEventData&>::Handle;

    Handle Add(OnGameEventSent listener) { return gameEventListeners.Add(std::move(listener)); }
    void Remove(Handle handle) { gameEventListeners.Remove(handle); }
    int ListenerCount() const { return gameEventListeners.Count(); }
    void Dispatch(const GameEventData& eventData) const { gameEventListeners.Raise(eventData); }

private:
    ZeltoExternals::ConcurrentEvent<const GameEventData&> gameEventListeners;
};

}  // namespace Zelto::Modules::GameEvent
