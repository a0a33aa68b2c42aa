#pragma once
// The platform's local notifications: the scheduler (channels, scheduling, cancelling, dismissing),
// the notification centre (the notification whose tap opened the app) and the native query whether
// the player lets the app notify. Times are the device's local wall time. Called on the main thread.
#include "sdk/common/DefaultService.h"

#include "engine/DateTime.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::Notifications {

// A notification channel (Android): how the notifications posted to it are shown.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    bool highPriority = false;              // may break through do-not-disturb
    int importance = 3;                     // 4: pops up on the screen
    int lockScreenVisibility = 0;           // 1: shown whole on the lock screen
    std::vector<int64_t> vibrationPattern;  // empty: the device's pattern
    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    std::optional<int32_t> id;  // none: the scheduler gives one
    std::string title;
    std::string body;
    std::optional<Engine::DateTime> deliveryTime;  // local wall time; none: no time to show it at
    bool operator==(const Notification&) const = default;
};

// The notification whose tap opened the app.
struct NotificationIntent {
    int32_t id = 0;
    std::string title;
    std::string text;
    std::string channel;
    bool operator==(const NotificationIntent&) const = default;
};

class INotifications {
public:
    virtual ~INotifications() = default;

    // Scheduler.
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    virtual bool Initialized() = 0;
    virtual Notification CreateNotification(const std::string& title, const std::string& body,
                                            std::optional<Engine::DateTime> deliveryTime,
                                            std::optional<int32_t> id = std::nullopt) = 0;
    // Schedules on the first channel; `reschedule`: kept over a restart of the device. The id it is
    // scheduled under; none when it is refused (not initialized, no delivery time).
    virtual std::optional<int32_t> Schedule(const Notification& notification, bool reschedule) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void DismissAllDisplayed() = 0;

    // Notification centre.
    virtual std::optional<NotificationIntent> LastOpeningIntent() = 0;

    // Native status query ("areNotificationsEnabled").
    virtual bool AreNotificationsEnabled() = 0;
};

// A notification the local service holds, scheduled or displayed.
struct HeldNotification {
    int32_t id = 0;
    std::string title;
    std::string body;
    std::string channel;
    int64_t deliveryLocalMs = 0;  // local wall time, Unix ms form
    bool reschedule = false;
    bool operator==(const HeldNotification&) const = default;
};

// What `trevolo --notifications FILE` and tests script: the status answer and the intent the app
// was launched with.
struct NotificationSettings {
    bool enabled = true;
    std::optional<NotificationIntent> launchIntent;
};
// False, with a message naming the member, for text that is not such an object
// ({"enabled": bool, "launchIntent": {"id": n, "title": t, "text": t, "channel": t}}).
bool ParseNotificationSettings(const std::string& json, NotificationSettings& out, std::string* error = nullptr);

// The local stand-in. Scheduled and displayed notifications are kept in a file of the data folder
// ("notifications.json" in the persistent data folder of the first call, or the path given), so
// they outlive the run; a scheduled one becomes displayed once the device clock has passed its time
// (checked at every call: while the game is away nothing else calls). A file that cannot be read
// is logged and set aside ("notifications.json.corrupt"); the service then holds none. Every call
// is recorded in `calls` and logged ("[Notification] ..."). Thread-safe.
class LocalNotifications : public INotifications {
public:
    explicit LocalNotifications(NotificationSettings settings = {}, std::string path = "");

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    bool Initialized() override;
    Notification CreateNotification(const std::string& title, const std::string& body,
                                    std::optional<Engine::DateTime> deliveryTime,
                                    std::optional<int32_t> id = std::nullopt) override;
    std::optional<int32_t> Schedule(const Notification& notification, bool reschedule) override;
    void CancelAllScheduled() override;
    void DismissAllDisplayed() override;
    std::optional<NotificationIntent> LastOpeningIntent() override;
    bool AreNotificationsEnabled() override;

    void SetEnabled(bool enabled);
    void SetLaunchIntent(std::optional<NotificationIntent> intent);
    std::vector<NotificationChannel> Channels() const;
    std::vector<HeldNotification> Scheduled();  // due ones are displayed first
    std::vector<HeldNotification> Displayed();
    std::vector<std::string> Calls() const;  // the operation names, in call order

    struct Held {
        int32_t nextId = 1;
        std::vector<HeldNotification> scheduled;
        std::vector<HeldNotification> displayed;
    };

private:
    void record(const char* call);  // under mu
    void load();                    // under mu; (re)reads when the file to use has changed
    void save();                    // under mu
    void showDue();                 // under mu

    mutable std::mutex mu;
    NotificationSettings settings;
    const std::string explicitPath;
    std::string path;  // the file `held` came from
    Held held;
    std::vector<NotificationChannel> channels;
    bool initialized = false;
    std::vector<std::string> calls;
};

using Default = DefaultService<INotifications, LocalNotifications>;

// Installs a local service with those settings as the current one.
void InstallLocalService(const NotificationSettings& settings);

}  // namespace Sdk::Notifications
