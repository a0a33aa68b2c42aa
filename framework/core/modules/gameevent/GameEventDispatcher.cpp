/*
 * Forwards the component's event and texts to the root object's bus, and does nothing without a
 * root object or bus.
 */
#include "framework/core/modules/gameevent/GameEventDispatcher.h"

#include "framework/core/ZeltoGameManager.h"

namespace Zelto::Modules::GameEvent {

void GameEventDispatcher::DispatchGameEvent() {
    auto* root = Common::ZeltoGameManager::Instance();
    if (!root || !root->GameEventManager()) return;
    root->GameEventManager()->DispatchGameEvent(eventType, eventData);
}

}  // namespace Zelto::Modules::GameEvent
