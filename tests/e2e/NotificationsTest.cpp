// Local retention notifications in the program: docs/examples/notifications.txt on fresh data
// folders, without and with a launch intent (--notifications), and what the platform service stored.
#include "tests/e2e/Programs.h"

#include "engine/Json.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// The stored parameters of the first platform event of that name.
Engine::Json::Value storedParameters(const std::string& store, const std::string& name) {
    Server::Connection db(store);
    // Events received in the same millisecond are ordered by rowid, which keeps "first" well
    // defined. With no such event the returned value stays as it was constructed, without
    // parameters.
    auto q = db.Prepare("SELECT data FROM events WHERE name = ? ORDER BY received_ms, rowid");
    q->Bind(1, name);
    Engine::Json::Value data;
    if (q->Step()) Engine::Json::Parse(q->Text(0), data);
    return data;
}
}  // namespace

TEST(Notifications, APauseSchedulesOneTimeAwayShowsItTheReturnDismissesItAndEveryReportReachesThePlatform) {
    E2E::TempDir data;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/notifications.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    // An empty answer means that all the pieces were found in the order given. The order carries
    // the test: scheduling follows the pause, and display and dismissal follow the clock jump of
    // 90000 seconds, which is 25 hours. The times stop after the minutes because the seconds
    // depend on how long the start-up took.
    EXPECT_EQ(
        E2E::MissingInOrder(
            run.output,
            {"> log Notification", "[Notification] Notification manager initialized",
             "[Notification] User did not launch app by tapping the notification", "> pause", "> log TRACK",
             "[TRACK] Notification schedule event dispathing :id1:titleTrevolo Awaits You:body",
             ":delivery_time01/06/2027 09:30:", ":notification_type:constant_delay_based",
             "[TRACK] Track External Event | eventId:Notification_Scheduled", "> clock +90000",
             "[Notification] Scheduled #2 \"Trevolo Awaits You\" due 01/06/2027 09:30:", "[Notification] Displayed #2",
             "[Notification] Dismissed every displayed notification: 1", "> quit"}),
        "")
        << run.output;
    // This game was not opened from a notification, so no callback may be reported.
    EXPECT_FALSE(E2E::Has(run.output, "Notification callback dispathing")) << run.output;

    // These reports are read from the platform service's database, not from backend.db, where the
    // game's own events are counted.
    const std::string store = data / "platform.db";
    auto scheduled = storedParameters(store, "Notification_Scheduled");
    // The parameters are compared as text: the id is "1" and the status further down is "True",
    // not a number and a boolean.
    EXPECT_EQ(scheduled.value("notification_id", ""), "1");
    EXPECT_EQ(scheduled.value("notification_title", ""), "Trevolo Awaits You");
    EXPECT_EQ(scheduled.value("notification_type", ""), "constant_delay_based");
    EXPECT_FALSE(scheduled.value("session_id", "").empty());
    auto status = storedParameters(store, "Notification_Status");
    EXPECT_EQ(status.value("platform", ""), "Android");
    EXPECT_EQ(status.value("notification_status", ""), "True");
}

TEST(Notifications, AGameOpenedFromANotificationReportsItsIntent) {
    E2E::TempDir data;
    // Same script as above; the launch file is the difference, and it supplies the intent that the
    // callback must repeat.
    auto run = E2E::Run(
        E2E::Game({"--data", data.path(), "--notifications", E2E::Source("docs/examples/notification-launch.json"),
                   "--script", E2E::Source("docs/examples/notifications.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(E2E::Has(run.output, "[Notification] Last opening intent: #1 \"Trevolo Awaits You\"")) << run.output;
    auto callback = storedParameters(data / "platform.db", "Notification_Callback");
    EXPECT_FALSE(callback.value("session_id", "").empty());
    // The session id is checked for being present and then removed, since it has no fixed value to
    // compare with. What is left must match in full, so an extra or a missing parameter fails the
    // test.
    callback.erase("session_id");
    // Both sides are parsed into the same JSON type, whose comparison does not depend on the order
    // of the keys.
    EXPECT_EQ(nlohmann::json::parse(callback.dump()), nlohmann::json::parse(R"({"notification_id": "1",
        "notification_title": "Trevolo Awaits You", "notification_body": "Your lines are waiting: the next draw is coming up!",
        "notification_channel": "Notification_Android_Channel"})"));
}

TEST(Notifications, ABadNotificationsFileStopsTheProgramNamingIt) {
    E2E::TempDir dir;
    // "enabled" goes through without complaint; "badge" is the key the error has to name.
    std::ofstream(dir / "unknown.json") << R"({"enabled": true, "badge": 3})";
    struct Case {
        // Holds its own copy of the path, because joining the folder and the file name yields a
        // temporary string.
        std::string file;
        const char* says;
    };
    for (const Case& c :
         {Case{dir / "unknown.json", "badge: unknown setting"}, Case{dir / "missing.json", "cannot read the file"}}) {
        auto run = E2E::Run(E2E::Game({"--data", dir.path(), "--notifications", c.file, "--script", "/dev/null"}));
        EXPECT_EQ(run.status, 2) << run.output;
        // The message must name the option and the path as given, then the reason, so both cases
        // share this check and differ in the next.
        EXPECT_TRUE(E2E::Has(run.output, "trevolo: --notifications " + c.file + ": ")) << run.output;
        EXPECT_TRUE(E2E::Has(run.output, c.says)) << run.output;
    }
}
