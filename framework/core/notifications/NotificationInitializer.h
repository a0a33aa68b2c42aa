#pragma once
// Starts the notifications: the root object calls Init when it wakes.
#include "engine/Object.h"

namespace Zelto::Common::Notifications {

class NotificationInitializer {
public:
    static constexpr const char* TemplatePath = "Notification/ZeltoNotification";
    static constexpr const char* TemplateName = "ZeltoNotification";

    // Instantiates the template at top level under the template's name; returns the object.
    static Engine::GameObject* Init();
    // The template, registered under TemplatePath unless a game registered its own: an object with
    // the controller, its scheduler the current notification service.
    static const Engine::Prefab& Template();
    static Engine::GameObject* Build(Engine::GameObject* parent);
};

}  // namespace Zelto::Common::Notifications
