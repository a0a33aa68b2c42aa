#pragma once
// Local retention notifications. The controller lives on the template "Notification/ZeltoNotification"
// (one per run, kept across scene loads). At the framework start it reads its remote values and,
// when active, initializes the platform's scheduler with the one channel, dismisses what is shown
// and reports the opening intent and the notification status; every pause replaces the pending
// notification with one new one (a delay after now, or a local time of day), reported on the bus;
// every return dismisses what is shown and reports the opening intent again. Main thread.
#include "sdk/notifications/Notifications.h"

#include "engine/DateTime.h"
#include "engine/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Common::Notifications {

// The notifications' settings asset: nothing to set.
class ZeltoNotificationSettings {};

class NotificationController : public Engine::Component {
public:
    static constexpr const char* ChannelId = "Notification_Android_Channel";

    std::shared_ptr<Sdk::Notifications::INotifications> _notificationsManager;  // set on the template
    std::optional<Sdk::Notifications::Notification> _notification;
    std::vector<std::string> _notificationContents;
    bool _notificationActive = false;
    bool _localTimeNotificationActive = false;
    int32_t _notificationDelay = 0;  // hours
    std::string _localNotificationTime;
    std::string _localNotificationToleranceTime;  // "HH:mm"

    // The controller of the run; null while none is awake.
    static NotificationController* Instance() { return instance; }
    // The one notification channel.
    static Sdk::Notifications::NotificationChannel Channel();

    void SetValuesFromRemote();
    void InitializeNotificationManager();
    void ClearNotificationIcons();
    void SendNotificationCallback();
    void SendNotificationStatus();
    void CreateNotification();
    void CreateLocalTimeNotification(const std::string& scheduleTime, const std::string& toleranceTime);
    // Schedules the built notification, marked to be rescheduled; false (logged) when it has no
    // delivery time or the scheduler refuses it, and then nothing is reported.
    bool ScheduleNotification();
    void DispatchNotificationScheduleEvent();
    bool NotificationDataExist();

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void OnFrameworkStarted();
    void OnPause();
    void OnResume();
    bool SchedulerInitialized() const;
    std::string RandomContent() const;
    std::string Title() const;

    uint64_t startedHandle = 0;
    static inline NotificationController* instance = nullptr;
};

// A time-of-day text ("19:00", "7:05:30") as today at that local time, or a date-time text
// (Engine::DateTime's forms) as that local time; none for any other text.
std::optional<Engine::DateTime> ParseScheduleTime(const std::string& text, const Engine::DateTime& now);
// "HH:mm" (the text split at ':', the first two parts as 32-bit integers) as a span; none when
// either part is missing or does not read.
std::optional<Engine::TimeSpan> ParseTolerance(const std::string& text);

}  // namespace Zelto::Common::Notifications
