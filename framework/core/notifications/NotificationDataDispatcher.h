#pragma once
// The notifications' reports on the framework's bus (OnExternalEventCallback, 38): the event name,
// then parameter names and values: the framework session id, and for the status the platform's
// name and "True"/"False", for the opening intent and a scheduled notification the id (decimal,
// "" when absent), title and body with the channel, or the delivery time ("" when none) and the
// kind. Each builds its texts and dispatches them at once on the root object's bus.
#include "sdk/notifications/Notifications.h"

#include <string>
#include <vector>

namespace Zelto::Common::Notifications {

class NotificationDataDispatcher {
public:
    using Texts = std::vector<std::string>;

    static Texts StatusEvent(bool enabled);
    static Texts CallbackEvent(const Sdk::Notifications::NotificationIntent& intent);
    static Texts ScheduledEvent(const Sdk::Notifications::Notification& notification, bool localTime);

    // Asks the service whether notifications are enabled, logs the answer and dispatches the status.
    static void DispatchStatus(Sdk::Notifications::INotifications& service);
    static void DispatchCallback(const Sdk::Notifications::NotificationIntent& intent);
    static void DispatchScheduled(const Sdk::Notifications::Notification& notification, bool localTime);
};

}  // namespace Zelto::Common::Notifications
