#pragma once
#include "framework/core/modules/gameevent/GameEventType.h"

#include "engine/Object.h"

#include <string>
#include <vector>

namespace Zelto::Modules::GameEvent {

// For designers: dispatches its event with its data on the root object's bus (bound to a button
// or an animation).
class GameEventDispatcher : public Engine::Component {
public:
    GameEventType eventType = GameEventType::None;
    std::vector<std::string> eventData;

    void DispatchGameEvent();
};

}  // namespace Zelto::Modules::GameEvent
