/*
 * Builds flat text lists for the notification status, the opening intent and a scheduled
 * notification, and sends them over the root object's bus. The Event methods only assemble texts,
 * while the Dispatch methods pass them to one shared helper that finds the bus. The event name
 * comes first and name and value pairs follow, so a list has an odd length and a missing value
 * must stay in place as an empty text.
 */
#include "framework/core/notifications/NotificationDataDispatcher.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/data/IDataManager.h"

#include "engine/Debug.h"

#include <cstdint>

namespace Zelto::Common::Notifications {

namespace {
using Modules::GameEvent::GameEventType;

// Gives "0" when there is no tracking or it has no data, so the session value is never blank.
std::string sessionId() {
    auto tracking = Modules::Data::RootTracking();
    return std::to_string(tracking && tracking->Data() ? tracking->Data()->SessionID() : int64_t{0});
}

std::string idText(const std::optional<int32_t>& id) { return id ? std::to_string(*id) : std::string(); }

// The list must not be empty, since the warning reads its first text; the three builders put the
// event name there. Without a root object or bus the event is dropped, not kept for later.
void dispatch(NotificationDataDispatcher::Texts texts) {
    auto* root = ZeltoGameManager::Instance();
    auto bus = root ? root->GameEventManager() : nullptr;
    if (!bus) {
        Engine::Debug::LogWarning("[Notification] No framework bus: " + texts.front() + " is not sent.");
        return;
    }
    bus->DispatchGameEvent(GameEventType::OnExternalEventCallback, std::move(texts));
}
}  // namespace

// Seven texts: the name and three pairs.
NotificationDataDispatcher::Texts NotificationDataDispatcher::StatusEvent(bool enabled) {
    return {"Notification_Status",
            "session_id",
            sessionId(),
            "platform",
            ZeltoExtensions::PlatformName(),
            "notification_status",
            ZeltoExtensions::BoolText(enabled)};
}

NotificationDataDispatcher::Texts
NotificationDataDispatcher::CallbackEvent(const Sdk::Notifications::NotificationIntent& intent) {
    // Eleven texts: the name and five pairs.
    return {"Notification_Callback", "session_id", sessionId(),         "notification_id", idText(intent.id),
            "notification_title",    intent.title, "notification_body", intent.text,       "notification_channel",
            intent.channel};
}

NotificationDataDispatcher::Texts NotificationDataDispatcher::ScheduledEvent(const Sdk::Notifications::Notification& n,
                                                                             bool localTime) {
    // Thirteen texts: the name and six pairs. A missing id or delivery time becomes "", which
    // keeps the later pairs aligned.
    return {"Notification_Scheduled",
            "session_id",
            sessionId(),
            "notification_id",
            idText(n.id),
            "notification_title",
            n.title,
            "notification_body",
            n.body,
            "notification_delivery_time",
            n.deliveryTime ? n.deliveryTime->ToString() : std::string(),
            "notification_type",
            localTime ? "local_time_based" : "constant_delay_based"};
}

void NotificationDataDispatcher::DispatchStatus(Sdk::Notifications::INotifications& service) {
    // Asked once and kept, so the log and the event carry the same answer.
    bool enabled = service.AreNotificationsEnabled();
    Engine::Debug::Log("[TRACK] Notification status event dispatching platform:" + ZeltoExtensions::PlatformName() +
                       ":notification_status:" + ZeltoExtensions::BoolText(enabled));
    dispatch(StatusEvent(enabled));
}

void NotificationDataDispatcher::DispatchCallback(const Sdk::Notifications::NotificationIntent& intent) {
    dispatch(CallbackEvent(intent));
}

void NotificationDataDispatcher::DispatchScheduled(const Sdk::Notifications::Notification& n, bool localTime) {
    dispatch(ScheduledEvent(n, localTime));
}

}  // namespace Zelto::Common::Notifications
