/*
 * Creates the notification object from a registered template, registering the built-in one on
 * first use if the path is still free.
 */
#include "framework/core/notifications/NotificationInitializer.h"

#include "framework/core/notifications/NotificationController.h"

#include "engine/Scene.h"

namespace Zelto::Common::Notifications {

const Engine::Prefab& NotificationInitializer::Template() {
    // Looked up before registering, so a game's own template is not replaced.
    if (const Engine::Prefab* registered = Engine::Resources::Load(TemplatePath)) return *registered;
    Engine::Resources::RegisterPrefab(TemplatePath, &NotificationInitializer::Build);
    return *Engine::Resources::Load(TemplatePath);
}

Engine::GameObject* NotificationInitializer::Build(Engine::GameObject* parent) {
    auto* go = Engine::GameObject::Create(TemplateName, parent);
    auto* controller = go->AddComponent<NotificationController>();
    // Must be set before the framework starts; without a service the controller schedules and
    // reports nothing.
    controller->_notificationsManager = Sdk::Notifications::Default::Get();
    return go;
}

Engine::GameObject* NotificationInitializer::Init() {
    Engine::GameObject* go = Engine::Instantiate(Template());
    // A game's template may build an object with another name.
    if (go) go->SetName(TemplateName);
    return go;
}

}  // namespace Zelto::Common::Notifications
