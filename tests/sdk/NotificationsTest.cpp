/*
 * Checks a local notification service that keeps its schedule in a JSON file, and the parser of
 * its settings. The service tests run on a simulated clock, so hours pass in one Advance call and
 * whatever is due is displayed when the service is next used. A second service on the same file
 * carries on with the first one's schedule and ids. Each service needs Initialize with a channel
 * before Schedule, which otherwise returns no id.
 */
#include "sdk/notifications/Notifications.h"

#include "tests/engine/TestSupport.h"

#include "engine/DateTime.h"
#include "engine/Debug.h"
#include "engine/DeviceClock.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace nt = Sdk::Notifications;
using Engine::DateTime;

namespace {
constexpr int64_t Start = 1799141400000;  // 2027-01-05 09:30:00

// Holds the simulated clock and a fixed local offset for one test, and restores both on leaving,
// even after a failed assertion. Declare it first, so that it outlives the services that read the
// clock.
struct LocalClock {
    LocalClock() {
        Engine::DeviceClock::UseSimulated(Start);
        // With a nonzero offset, local time and UTC differ, so mixing them up in a delivery time
        // would show as an error of one hour.
        Engine::DeviceClock::SetLocalOffsetMinutes(60);
    }
    ~LocalClock() {
        Engine::DeviceClock::ResetLocalOffset();
        Engine::DeviceClock::UseReal();
    }
};

// CreateNotification is not given a channel in these tests; the stored notification still carries
// "retention", taken from this list.
std::vector<nt::NotificationChannel> oneChannel() {
    nt::NotificationChannel c;
    c.id = "retention";
    return {c};
}

// Local now plus hours.
DateTime inHours(double hours) { return DateTime::Now().AddHours(hours); }
}  // namespace

TEST(LocalNotifications, ScheduledNotificationsAreKeptInTheDataFolderAndDisplayedOnceTheClockPassesThem) {
    LocalClock clock;
    TestSupport::TempDir dir;
    const std::string file = dir / "notifications.json";
    {
        // The block destroys the first service before another one opens the same file.
        nt::LocalNotifications service({}, file);
        service.Initialize(oneChannel());
        EXPECT_EQ(service.Schedule(service.CreateNotification("Back", "Play", inHours(2)), true), 1);
        EXPECT_EQ(service.Schedule(service.CreateNotification("Later", "Play", inHours(30)), false), 2);
        // The fourth argument is an explicit id. It is kept as given, and later automatic ids
        // continue after it.
        EXPECT_EQ(service.Schedule(service.CreateNotification("Given", "Play", inHours(3), 40), false), 40);
    }
    nt::LocalNotifications next({}, file);  // the next run reads what the last one kept
    auto scheduled = next.Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    // inHours is evaluated again here and gives the same instant, because the simulated clock
    // moves only when told to.
    EXPECT_EQ(scheduled[0], (nt::HeldNotification{1, "Back", "Play", "retention", inHours(2).ToUnixMs(), true}));

    // The third is due at exactly three hours, so a delivery time equal to now counts as passed.
    Engine::DeviceClock::Advance(3 * 3600);  // past the first and the third, not the second
    Engine::LogCapture log;
    // Displays what has come due before dismissing it: the capture began after the clock moved and
    // still sees both "Displayed" lines.
    next.DismissAllDisplayed();
    EXPECT_TRUE(log.Contains("[Notification] Displayed #1 \"Back\""));
    EXPECT_TRUE(log.Contains("[Notification] Displayed #40 \"Given\""));
    EXPECT_TRUE(log.Contains("[Notification] Dismissed every displayed notification: 2"));
    EXPECT_TRUE(next.Displayed().empty());
    ASSERT_EQ(next.Scheduled().size(), 1u);
    EXPECT_EQ(next.Scheduled()[0].title, "Later");

    // Being initialized is not stored; each run has to do it again before it schedules.
    next.Initialize(oneChannel());
    EXPECT_EQ(next.Schedule(next.CreateNotification("New", "Play", inHours(1)), true), 41);  // ids go on
    next.CancelAllScheduled();
    // A fresh service reads the file, so this proves that the cancellation was saved and not just
    // made in memory.
    EXPECT_TRUE(nt::LocalNotifications({}, file).Scheduled().empty());
}

TEST(LocalNotifications, RefusesWhatItCannotShowAndRecordsEveryCall) {
    LocalClock clock;
    TestSupport::TempDir dir;
    // Starts with notifications disabled and with an intent, as if the app had been opened from
    // notification 7.
    nt::LocalNotifications service({false, nt::NotificationIntent{7, "T", "B", "retention"}}, dir / "n.json");
    Engine::LogCapture log;
    // Refused because Initialize has not run yet; its delivery time is fine.
    EXPECT_EQ(service.Schedule(service.CreateNotification("Early", "b", inHours(1)), true), std::nullopt);
    EXPECT_FALSE(service.Initialized());
    service.Initialize(oneChannel());
    EXPECT_EQ(service.Schedule(service.CreateNotification("Timeless", "b", std::nullopt), true), std::nullopt);
    EXPECT_TRUE(log.Contains("[Notification] \"Timeless\" is not scheduled: it has no delivery time"));
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_FALSE(service.AreNotificationsEnabled());
    EXPECT_EQ(service.LastOpeningIntent(), (nt::NotificationIntent{7, "T", "B", "retention"}));
    service.SetEnabled(true);
    service.SetLaunchIntent(std::nullopt);
    EXPECT_TRUE(service.AreNotificationsEnabled());
    EXPECT_EQ(service.LastOpeningIntent(), std::nullopt);
    // Refused Schedule calls are listed like the others. Scheduled, SetEnabled and SetLaunchIntent
    // leave no entry.
    EXPECT_EQ(service.Calls(),
              (std::vector<std::string>{"CreateNotification", "Schedule", "Initialized", "Initialize",
                                        "CreateNotification", "Schedule", "AreNotificationsEnabled",
                                        "LastOpeningIntent", "AreNotificationsEnabled", "LastOpeningIntent"}));
}

TEST(LocalNotifications, AStoredFileThatDoesNotParseIsSetAsideAndNothingIsScheduledFromIt) {
    LocalClock clock;
    TestSupport::TempDir dir;
    const std::string file = dir / "notifications.json";
    // Valid JSON, but the id is a text where a number is needed, so the content is what fails.
    std::ofstream(file) << R"({"nextId": 3, "scheduled": [{"id": "x"}]})";
    nt::LocalNotifications service({}, file);
    // The capture starts after the service is built and still sees the report, so the file is read
    // on first use, not in the constructor.
    Engine::LogCapture log;
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
    service.Initialize(oneChannel());
    // Id 1, not 3: even the readable nextId of the rejected file is not taken over.
    EXPECT_EQ(service.Schedule(service.CreateNotification("Fresh", "b", inHours(1)), false), 1);
}

TEST(NotificationSettings, ReadsTheStatusAndTheLaunchIntentAndNamesWhatItCannotRead) {
    nt::NotificationSettings s;
    ASSERT_TRUE(nt::ParseNotificationSettings(
        R"({"enabled": false, "launchIntent": {"id": 5, "title": "T", "text": "B", "channel": "c"}})", s));
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.launchIntent, (nt::NotificationIntent{5, "T", "B", "c"}));

    // named is a part of the message that must point at the faulty setting. Nested settings are
    // named by their path, as in launchIntent.body.
    struct Case {
        const char* json;
        const char* named;
    };
    for (const Case& c : {Case{R"({"enabled": true, "sound": 1})", "sound: unknown setting"},
                          Case{R"({"launchIntent": {"id": 1, "body": "x"}})", "launchIntent.body: unknown setting"},
                          Case{R"({"enabled": "yes"})", "enabled"}, Case{R"({"launchIntent": {"id": "one"}})", "id"},
                          Case{R"({"launchIntent": 3})", "launchIntent"}, Case{"[1]", "not an object"},
                          Case{"{", "notification settings: "}}) {
        std::string why;
        nt::NotificationSettings out;
        EXPECT_FALSE(nt::ParseNotificationSettings(c.json, out, &why)) << c.json;
        // A search for a part, so the rest of the wording may change without breaking the test.
        EXPECT_NE(why.find(c.named), std::string::npos) << c.json << ": " << why;
    }
}
