/*
 * Turns remote values into one pending local notification and reports it through
 * NotificationDataDispatcher. Awake claims the single instance and subscribes to the framework
 * start, whose handler loads the values and prepares the scheduler; after that, pause and resume
 * drive the work. On a pause one of two builders fills _notification, ScheduleNotification hands
 * it over and stores the id in it, and the report reads the same field, so the steps must keep
 * that order. The parsers return an empty optional for text they cannot read, which leaves the
 * notification without a delivery time.
 */
#include "framework/core/notifications/NotificationController.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/notifications/NotificationDataDispatcher.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Random.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace Zelto::Common::Notifications {

using Engine::DateTime;
using Engine::Debug;
using Engine::TimeSpan;

namespace {
constexpr int ContentCount = 4;

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be one number: "12a", an empty text and a value beyond 32 bits all
// give none.
std::optional<int32_t> int32Of(std::string_view text) {
    text = trimmed(text);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The text split at ':' (at most `most` parts).
std::vector<std::string_view> split(std::string_view text, size_t most) {
    std::vector<std::string_view> parts;
    // Stops one part short of the limit so that the last part keeps the rest, colons included:
    // with a limit of 3, "1:2:3:4" gives "1", "2" and "3:4".
    while (parts.size() + 1 < most) {
        size_t colon = text.find(':');
        if (colon == std::string_view::npos) break;
        parts.push_back(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    parts.push_back(text);
    return parts;
}

// "H:mm" or "H:mm:ss" with a valid hour, minute and second; none for other text.
std::optional<TimeSpan> timeOfDay(std::string_view text) {
    auto parts = split(text, 3);
    if (parts.size() < 2) return std::nullopt;
    const int32_t limits[3] = {23, 59, 59};
    int64_t ms = 0;
    for (size_t i = 0; i < 3; ++i) {
        // Missing seconds count as 0. A fourth field stays inside the third part, does not read as
        // a number and so rejects the text.
        auto v = i < parts.size() ? int32Of(parts[i]) : std::optional<int32_t>(0);
        if (!v || *v < 0 || *v > limits[i]) return std::nullopt;
        // Holds seconds until the return, despite its name: "7:05:30" goes 7, then 7 * 60 + 5 =
        // 425, then 425 * 60 + 30 = 25530, returned as 25530000 ms.
        ms = ms * 60 + *v;
    }
    return TimeSpan{ms * 1000};
}
}  // namespace

std::optional<DateTime> ParseScheduleTime(const std::string& text, const DateTime& now) {
    // The time of day is tried first and counted from today's midnight, so the result may already
    // have passed; CreateLocalTimeNotification deals with that.
    if (auto time = timeOfDay(trimmed(text))) return now.Date() + *time;
    DateTime parsed;
    if (!DateTime::TryParse(trimmed(text), parsed)) return std::nullopt;
    return now + (parsed - now);  // the text's wall time, read as local time
}

// Unlike a schedule time, the parts have no range limits, and a third part is ignored: "00:90" and
// "01:30:15" both give 90 minutes.
std::optional<TimeSpan> ParseTolerance(const std::string& text) {
    auto parts = split(text, 3);
    if (parts.size() < 2) return std::nullopt;
    auto hours = int32Of(parts[0]);
    auto minutes = int32Of(parts[1]);
    if (!hours || !minutes) return std::nullopt;
    // 60LL makes the sum 64-bit, so large hour values do not overflow; "01:30" gives 90 * 60000 =
    // 5400000 ms.
    return TimeSpan{(*hours * 60LL + *minutes) * 60000};
}

// Android does not let an app change the vibration or raise the importance of a channel that
// already exists under the same id, so edits here may not show on devices that have it.
Sdk::Notifications::NotificationChannel NotificationController::Channel() {
    Sdk::Notifications::NotificationChannel c;
    c.id = ChannelId;
    c.name = "Zelto_Notifications";
    c.description = "Zelto_Notifications";
    c.canShowBadge = true;
    c.enableLights = false;
    c.enableVibration = true;
    c.highPriority = false;
    c.importance = 4;            // pops up
    c.lockScreenVisibility = 1;  // public
    return c;
}

// ---- lifecycle ----

void NotificationController::Awake() {
    // A second controller removes its whole object and never subscribes, so one start or pause is
    // not handled twice.
    if (instance && instance != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    if (!gameObject()->parent()) Engine::DontDestroyOnLoad(gameObject());
    auto* root = ZeltoGameManager::Instance();
    if (!root) {
        Debug::LogWarning("[Notification] No framework root object: notifications are not started.");
        return;
    }
    // The callback holds a Ref and tests it on each call, so a start event that arrives after the
    // controller is gone does nothing.
    Engine::Ref<NotificationController> self(this);
    startedHandle = root->SubscribeToZeltoSDKStartedEvent([self] {
        if (auto* c = self.get()) c->OnFrameworkStarted();
    });
}

void NotificationController::OnDestroy() {
    // A destroyed duplicate stops here; otherwise it would clear the pointer to the controller
    // still in use.
    if (instance != this) return;
    instance = nullptr;
    if (auto* root = ZeltoGameManager::Instance(); root && startedHandle)
        root->UnSubscribeToZeltoSDKStartedEvent(startedHandle);
}

void NotificationController::OnApplicationPause(bool paused) {
    if (instance != this) return;
    if (paused) OnPause();
    else OnResume();
}

void NotificationController::OnFrameworkStarted() {
    // Must come first: _notificationActive is false until the values load, and an inactive result
    // returns before the scheduler is initialized, which later pauses and resumes test for.
    SetValuesFromRemote();
    if (!_notificationActive) {
        Debug::Log("[Notification] Notification remote setting is NOT ACTIVE");
        return;
    }
    InitializeNotificationManager();
    ClearNotificationIcons();
    SendNotificationCallback();
    SendNotificationStatus();
}

void NotificationController::OnPause() {
    if (!SchedulerInitialized()) {
        Debug::Log("[Notification] Notification manager is NOT initialized");
        return;
    }
    if (!_notificationActive) {
        Debug::Log("[Notification] Notification remote setting is NOT ACTIVE");
        return;
    }
    // Old notifications are cancelled before the new one is built, so pauses do not pile them up.
    // If building or scheduling then fails, nothing is left pending.
    _notificationsManager->CancelAllScheduled();
    if (_localTimeNotificationActive)
        CreateLocalTimeNotification(_localNotificationTime, _localNotificationToleranceTime);
    else CreateNotification();
    // Only an accepted notification is reported, and by now it carries the id that the report
    // includes.
    if (!ScheduleNotification()) return;
    DispatchNotificationScheduleEvent();
    Debug::Log("[Notification] New Notification Scheduled");
}

void NotificationController::OnResume() {
    auto* root = ZeltoGameManager::Instance();
    // Before the framework has started there is nothing to do here, as OnFrameworkStarted itself
    // clears the icons and reports the opening intent.
    if (!SchedulerInitialized() || !root || !root->Started()) return;
    ClearNotificationIcons();
    SendNotificationCallback();
}

bool NotificationController::SchedulerInitialized() const {
    return _notificationsManager && _notificationsManager->Initialized();
}

// ---- operations ----

void NotificationController::SetValuesFromRemote() {
    auto* root = ZeltoGameManager::Instance();
    auto remote = root ? root->ABTestingManager() : nullptr;
    // The fields keep their defaults, so _notificationActive stays false and OnFrameworkStarted
    // ends early.
    if (!remote) {
        Debug::LogWarning("[Notification] No remote configuration: notifications stay inactive.");
        return;
    }
    _notificationDelay = remote->GetInt("retentionNotification_delay");
    _notificationActive = remote->GetBool("notificationActive");
    _localTimeNotificationActive = remote->GetBool("localTimeNotificationActive");
    _localNotificationTime = remote->GetString("localNotificationTime");
    _localNotificationToleranceTime = remote->GetString("localNotificationToleranceTime");
    // Keys count from 1: "retentionNotification1_content" to "retentionNotification4_content".
    // Each text is appended to the list.
    for (int n = 1; n <= ContentCount; ++n)
        _notificationContents.push_back(remote->GetString("retentionNotification" + std::to_string(n) + "_content"));
}

void NotificationController::InitializeNotificationManager() {
    if (!_notificationsManager) return;
    _notificationsManager->Initialize({Channel()});
    Debug::Log("[Notification] Notification manager initialized");
}

void NotificationController::ClearNotificationIcons() {
    if (_notificationsManager) _notificationsManager->DismissAllDisplayed();
}

bool NotificationController::NotificationDataExist() {
    return _notificationsManager && _notificationsManager->LastOpeningIntent().has_value();
}

void NotificationController::SendNotificationCallback() {
    Debug::Log("[Notification] trying to send Notification callback");
    auto intent = _notificationsManager ? _notificationsManager->LastOpeningIntent() : std::nullopt;
    if (!intent) {
        Debug::Log("[Notification] User did not launch app by tapping the notification, therefore there is no data "
                   "for notification");
        return;
    }
    Debug::Log("[TRACK] Notification callback dispathing :id" + std::to_string(intent->id) + ":title" + intent->title +
               ":body" + intent->text);
    NotificationDataDispatcher::DispatchCallback(*intent);
}

void NotificationController::SendNotificationStatus() {
    if (_notificationsManager) NotificationDataDispatcher::DispatchStatus(*_notificationsManager);
}

std::string NotificationController::Title() const { return Engine::Device::productName() + " Awaits You"; }

std::string NotificationController::RandomContent() const {
    // With no contents the body is empty, and the random range below is never asked for an index
    // into an empty list.
    if (_notificationContents.empty()) return "";
    return _notificationContents[Engine::Random::Shared().Range(0, static_cast<int>(_notificationContents.size()))];
}

// The delay counts from this call, so each pause moves the delivery: with a delay of 24, a pause
// at 18:00 aims at 18:00 the next day.
void NotificationController::CreateNotification() {
    if (!_notificationsManager) return;
    _notification = _notificationsManager->CreateNotification(Title(), RandomContent(),
                                                              DateTime::Now().AddHours(_notificationDelay));
    Debug::Log("[Notification] New Notification Object Created");
}

void NotificationController::CreateLocalTimeNotification(const std::string& scheduleTime,
                                                         const std::string& toleranceTime) {
    if (!_notificationsManager) return;
    // Built without a delivery time on purpose: if either text below fails to parse,
    // ScheduleNotification finds none and refuses, instead of reusing the notification of an
    // earlier pause.
    _notification = _notificationsManager->CreateNotification(Title(), RandomContent(), std::nullopt);
    auto tolerance = ParseTolerance(toleranceTime);
    if (!tolerance) {
        Debug::LogError("[Notification] tolerance format should be 'HH:mm', etc '01:00' meaning 1 hour");
        return;
    }
    DateTime now = DateTime::Now();
    Debug::Log("[Notification] Local Time:" + now.ToString());
    auto schedule = ParseScheduleTime(scheduleTime, now);
    if (!schedule) {
        Debug::LogError("[Notification] schedule time should be a time of day such as '19:00' or a date-time, not '" +
                        scheduleTime + "'");
        return;
    }
    Debug::Log("[Notification] Schedule Time:" + schedule->ToString());
    // Negative when the schedule time has passed: at 20:00 with "19:00" it is minus one hour.
    TimeSpan difference = *schedule - now;
    Debug::Log("[Notification] Time Difference Hours:" + std::to_string(difference.Hours()) + ":Minutes" +
               std::to_string(difference.Minutes()) + ":Seconds:" + std::to_string(difference.Seconds()));
    DateTime delivery =
        now.AddHours(difference.Hours()).AddMinutes(difference.Minutes()).AddSeconds(difference.Seconds());
    // The tolerance is the shortest wait allowed for today. With "19:00" and "01:00", 17:00 leaves
    // two hours and delivers today; 18:30 leaves 30 minutes and 20:00 leaves minus one hour, so
    // both move to 19:00 tomorrow. A wait equal to the tolerance stays today.
    if (difference < *tolerance) {
        delivery = delivery.AddHours(24);
        Debug::Log("[Notification] Scheduling for the next day");
    } else {
        Debug::Log("[Notification] Scheduling today");
    }
    _notification->deliveryTime = delivery;
    Debug::Log("[Notification] Notification Scheduled at:" + delivery.ToString());
    Debug::Log("[Notification] New Notification Object Created");
}

bool NotificationController::ScheduleNotification() {
    // Covers both a notification that was never built and one whose texts did not parse.
    if (!_notification || !_notification->deliveryTime) {
        Debug::LogError("[Notification] The notification has no delivery time: nothing is scheduled");
        return false;
    }
    // The service is used without a null test: both builders fill _notification only when it is
    // set, and OnPause has checked it too.
    auto id = _notificationsManager->Schedule(*_notification, true);
    if (!id) {
        Debug::LogError("[Notification] The scheduler refused the notification: nothing is scheduled");
        return false;
    }
    // Stored in the shared field so that DispatchNotificationScheduleEvent can report it.
    _notification->id = id;
    return true;
}

void NotificationController::DispatchNotificationScheduleEvent() {
    if (!_notification) return;
    const auto& n = *_notification;
    Debug::Log("Notifications Enabled for Android:" +
               ZeltoExtensions::BoolText(_notificationsManager->AreNotificationsEnabled()));
    Debug::Log("[TRACK] Notification schedule event dispathing :id" + (n.id ? std::to_string(*n.id) : "") + ":title" +
               n.title + ":body" + n.body + ":delivery_time" + (n.deliveryTime ? n.deliveryTime->ToString() : "") +
               ":notification_type:" + (_localTimeNotificationActive ? "local_time_based" : "constant_delay_based"));
    // The flag that chose the builder in OnPause also names the kind, so the two agree as long as
    // it does not change in between.
    NotificationDataDispatcher::DispatchScheduled(n, _localTimeNotificationActive);
}

}  // namespace Zelto::Common::Notifications
