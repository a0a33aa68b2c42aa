/*
 * Keeps one channel per event type and passes subscriptions and dispatches to it. Until Initialize
 * creates the channels, channel() returns null, which the bus calls turn into no effect or handle
 * 0.
 */
#include "framework/core/modules/gameevent/GameEventManager.h"

namespace Zelto::Modules::GameEvent {

bool GameEventManager::IsValidContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsValidContext(ModuleKey, contextKey);
}
bool GameEventManager::IsCurrentContext(std::string_view contextKey) {
    return Common::ModuleFactory::IsCurrentContext(ModuleKey, contextKey);
}

GameEventManager::GameEventManager()
    : _integrationEvents(std::make_unique<Zelto::Modules::GameEvent::IntegrationEvents>(*this)) {}

void GameEventManager::Initialize(std::shared_ptr<IGameEventSettings> s) {
    initRequested = true;
    settings = std::move(s);
    // The channels exist before the reporting object is marked, so an accepted report finds its
    // channel. A second Initialize would replace the channels and drop their listeners.
    gameEventCache.emplace();
    _integrationEvents->MarkInitialized();
    CompleteInitialization();
}

GameEvent* GameEventManager::channel(GameEventType eventType) {
    auto index = static_cast<int>(eventType);
    // Checked before the cast to size_t: -1 and 44 give null, and 43 is the last channel.
    if (!gameEventCache || index < 0 || index >= GameEventTypeCount) return nullptr;
    return &(*gameEventCache)[static_cast<size_t>(index)];
}

GameEvent::Handle GameEventManager::SubscribeGameEvent(GameEventType eventType, OnGameEventSent callback) {
    auto* c = channel(eventType);
    // An empty callback is refused here, as calling an empty std::function throws.
    if (!c || !callback) return 0;
    return c->Add(std::move(callback));
}

void GameEventManager::UnsubscribeGameEvent(GameEventType eventType, GameEvent::Handle handle) {
    if (auto* c = channel(eventType)) c->Remove(handle);
}

void GameEventManager::DispatchGameEvent(GameEventType eventType, const GameEventData& eventData) {
    auto* c = channel(eventType);
    if (!c || c->ListenerCount() == 0) return;
    c->Dispatch(eventData);
}

}  // namespace Zelto::Modules::GameEvent
