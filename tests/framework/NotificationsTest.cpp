/*
 * Drives the notification controller through real starts, pauses and resumes of a framework run
 * and checks what reaches the local notification service, the log and the recorded events. The
 * fixture feeds the remote values into the A/B testing settings by a hook that has to be in place
 * before the run starts, and it keeps its own pointer to the service so that a test can inspect
 * it. A pause schedules, a resume dismisses, and the tests read the result straight after the
 * call. Tests with a table of cases start a fresh run for each row. The first test needs no run:
 * it calls the two time parsers directly.
 */
#include "sdk/notifications/Notifications.h"

#include "tests/framework/RunningFramework.h"

#include "framework/core/modules/abtesting/IABTestingManager.h"
#include "framework/core/notifications/NotificationController.h"
#include "framework/core/notifications/NotificationInitializer.h"

#include "engine/DateTime.h"
#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Zelto::Modules::ABTesting;
using Engine::DateTime;
using Zelto::Common::Notifications::NotificationController;
using Zelto::Common::Notifications::NotificationInitializer;
using GameEventType = Zelto::Modules::GameEvent::GameEventType;
namespace nt = Sdk::Notifications;

namespace {

constexpr int64_t Jan5 = 1799107200000;  // 2027-01-05 00:00:00 UTC, the device's zone
constexpr int64_t Hour = 3600000;

// One helper serves the bool, int and string variants, because V is filled through two members
// they share and the assignment converts T to the type of defaultValue.
template <class V, class T>
V variant(const std::string& key, T value) {
    V v;
    v.variantKey = key;
    v.defaultValue = value;
    return v;
}

// The remote values the controller reads, as the settings declare them.
struct Remote {
    // When false at the start, the service is not initialized and a pause schedules nothing.
    bool active = true;
    // Chooses the form of scheduling: true uses time and tolerance, false counts delay from the
    // pause.
    bool localTime = false;
    // In hours: 24 puts the delivery one day after the pause.
    int delay = 24;
    std::string time = "20:00";
    // Hours and minutes that must at least remain until time for a delivery on the same day.
    std::string tolerance = "01:00";
};

// A framework run with a local notification service on the data folder, recording bus event 38.
struct Notifications : ::testing::Test {
    // Shared with nt::Default. Each start() makes a new one, so a pointer taken from an earlier
    // start shows the earlier service.
    std::shared_ptr<nt::LocalNotifications> service;
    // Empty until start(). The tests that loop over cases empty it again after each row.
    std::optional<FrameworkTest::RunningFramework> run;
    // Has to be changed before start(), which copies it.
    Remote remote;

    // With a zero offset local time equals UTC, so Jan5 plus hours can be compared directly with
    // local delivery times. The product name ends up in the notification title.
    Notifications() {
        Engine::DeviceClock::SetLocalOffsetMinutes(0);
        Engine::Device::SetProductName("Trevolo");
    }
    // Also runs when a failed ASSERT leaves a test early, so a run still open is stopped here,
    // while its service is still the default. After a loop that has reset the run there is nothing
    // left to stop.
    ~Notifications() override {
        if (run) run->stop();
        nt::Default::Set(nullptr);
        Engine::DeviceClock::ResetLocalOffset();
    }

    // The order matters: the run comes first because its folder holds the service's file, and both
    // the default service and the configure hook must be set before run->start().
    void start(int64_t atMs, nt::NotificationSettings settings = {}) {
        run.emplace(std::vector<GameEventType>{GameEventType::OnExternalEventCallback});
        service = std::make_shared<nt::LocalNotifications>(settings, run->dir / "notifications.json");
        nt::Default::Set(service);
        // The hook captures this copy, so later changes to remote do not touch a run already set
        // up.
        Remote r = remote;
        run->configure = [r](Zelto::Common::ZeltoFrameworkSetup& setup) { declare(setup, r); };
        run->start(atMs);
    }
    // Finds the A/B testing installer among the setup's installers by its dynamic type and appends
    // the values as default variants. Without such an installer it declares nothing and reports no
    // error.
    static void declare(Zelto::Common::ZeltoFrameworkSetup& setup, const Remote& r) {
        for (auto& installer : setup.installers)
            if (auto ab = std::dynamic_pointer_cast<ABTestingSettingsInstaller>(installer)) {
                auto& s = *ab->settings;
                s._defaultBoolVariants.push_back(variant<ABVariantBool>("notificationActive", r.active));
                s._defaultBoolVariants.push_back(variant<ABVariantBool>("localTimeNotificationActive", r.localTime));
                s._defaultIntVariants.push_back(variant<ABVariantInt>("retentionNotification_delay", r.delay));
                s._defaultStringVariants.push_back(variant<ABVariantString>("localNotificationTime", r.time));
                s._defaultStringVariants.push_back(
                    variant<ABVariantString>("localNotificationToleranceTime", r.tolerance));
                // The contents are numbered from 1: n = 2 declares
                // "retentionNotification2_content" with the value "text 2".
                for (int n = 1; n <= 4; ++n)
                    s._defaultStringVariants.push_back(variant<ABVariantString>(
                        "retentionNotification" + std::to_string(n) + "_content", "text " + std::to_string(n)));
            }
    }
    void pause() { run->rt->SetPaused(true); }
    void resume() { run->rt->SetPaused(false); }
    // Returns copies of the recorded events whose first text is the name, in the order recorded.
    // Events without texts are skipped before texts[0] is read.
    std::vector<std::vector<std::string>> reports(const std::string& name) const {
        std::vector<std::vector<std::string>> out;
        for (auto& [type, texts] : run->events)
            if (!texts.empty() && texts[0] == name) out.push_back(texts);
        return out;
    }
    // The ID is read from the live tracking data, so this needs a started run.
    std::string session() const {
        auto tracking = Zelto::Modules::Data::RootTracking();
        return std::to_string(tracking->Data()->SessionID());
    }
};

}  // namespace

TEST(NotificationTimes, ScheduleTimesAndTolerancesReadAsTheirFormsGive) {
    // Now is 10:00 on 5 January. A time of day takes its date from it even if already past, so
    // "7:05:30" gives 7 hours and 330 seconds into the same day. A full date ignores it: 8:00 on
    // the 6th is hour 32.
    DateTime now = DateTime::FromUnixMs(Jan5 + 10 * Hour).ToLocal();
    struct Case {
        const char* text;
        std::optional<int64_t> at;
    };
    for (const Case& c :
         {Case{"20:00", Jan5 + 20 * Hour}, Case{"7:05:30", Jan5 + 7 * Hour + 330000}, Case{" 00:00 ", Jan5},
          Case{"2027-01-06 08:00:00", Jan5 + 32 * Hour}, Case{"24:00", std::nullopt}, Case{"20", std::nullopt},
          Case{"later", std::nullopt}, Case{"", std::nullopt}}) {
        auto at = Zelto::Common::Notifications::ParseScheduleTime(c.text, now);
        // Turned into an optional of milliseconds, so a refused text and an expected nullopt
        // compare like two times do.
        EXPECT_EQ(at ? std::optional<int64_t>(at->ToUnixMs()) : std::nullopt, c.at) << c.text;
    }
    using Zelto::Common::Notifications::ParseTolerance;
    EXPECT_EQ(ParseTolerance("01:30")->ms, 90 * 60000);
    // Seconds are accepted but dropped, leaving exactly two hours.
    EXPECT_EQ(ParseTolerance("2:00:59")->ms, 2 * Hour);
    for (const char* bad : {"1h", "01", "aa:00", "01:", ":30"}) EXPECT_FALSE(ParseTolerance(bad)) << bad;
}

TEST_F(Notifications, TheLocalTimeFormComesAtTheTimeTodayWhenAtLeastTheToleranceAwayElseTomorrow) {
    struct Case {
        int64_t pausedAt;
        int64_t delivered;
        const char* line;
    };
    // With 20:00 and a tolerance of one hour, a pause at 18:30 leaves 90 minutes and delivers
    // today. One at 19:30 leaves only 30, and at 21:00 the time has passed, so both deliver at
    // hour 44, which is 20:00 on the 6th.
    for (const Case& c :
         {Case{Jan5 + 18 * Hour + Hour / 2, Jan5 + 20 * Hour, "[Notification] Scheduling today"},
          Case{Jan5 + 19 * Hour + Hour / 2, Jan5 + 44 * Hour, "[Notification] Scheduling for the next day"},
          Case{Jan5 + 21 * Hour, Jan5 + 44 * Hour, "[Notification] Scheduling for the next day"}}) {
        remote.localTime = true;
        start(c.pausedAt - 2000);
        // Opened after the start, so that the lines checked come from the pause.
        Engine::LogCapture log;
        pause();
        auto scheduled = service->Scheduled();
        ASSERT_EQ(scheduled.size(), 1u);
        EXPECT_LT(std::abs(c.delivered - scheduled[0].deliveryLocalMs), 1000) << c.line;  // parts of a second dropped
        EXPECT_TRUE(log.Contains(c.line));
        // The logged time is 20:00 of the 5th in all three cases, also where the delivery moves on
        // to the 6th.
        EXPECT_TRUE(log.Contains("[Notification] Schedule Time:01/05/2027 20:00:00"));
        auto report = reports("Notification_Scheduled");
        ASSERT_EQ(report.size(), 1u);
        EXPECT_EQ(report[0].back(), "local_time_based");
        // After the name the texts alternate between key and value, so index 10 is the value of
        // "notification_delivery_time", whose key is at 9.
        EXPECT_EQ(report[0][10], DateTime::FromUnixMs(scheduled[0].deliveryLocalMs).ToString());
        resume();
        run->stop();
        run.reset();
    }
}

TEST_F(Notifications, EveryPauseReplacesThePendingNotificationWithOneDelayedAndReported) {
    start(Jan5 + 9 * Hour);
    pause();
    resume();
    // Lets the run go on between the pauses, so the delivery time has to be counted from the
    // second one.
    run->rt->RunFor(1);
    pause();
    auto scheduled = service->Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    const int64_t pausedAt = DateTime::Now().ToUnixMs();
    // Compared to the millisecond, which needs the clock to read the same here as during the
    // pause.
    EXPECT_EQ(scheduled[0].deliveryLocalMs, pausedAt + 24 * Hour);
    EXPECT_EQ(scheduled[0].title, "Trevolo Awaits You");
    EXPECT_TRUE(scheduled[0].reschedule);
    EXPECT_EQ(scheduled[0].channel, "Notification_Android_Channel");

    auto report = reports("Notification_Scheduled");
    // Both pauses are reported although only the later notification is still pending. The second
    // report must carry that one's ID.
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[1],
              (std::vector<std::string>{"Notification_Scheduled", "session_id", session(), "notification_id",
                                        std::to_string(scheduled[0].id), "notification_title", "Trevolo Awaits You",
                                        "notification_body", scheduled[0].body, "notification_delivery_time",
                                        DateTime::FromUnixMs(pausedAt + 24 * Hour).ToString(), "notification_type",
                                        "constant_delay_based"}));
    const std::vector<std::string> texts{"text 1", "text 2", "text 3", "text 4"};
    // The test does not fix which of the four contents is picked, only that it is one of them.
    EXPECT_NE(std::find(texts.begin(), texts.end(), scheduled[0].body), texts.end());

    // Away past its time: shown, and dismissed on the return.
    Engine::DeviceClock::Advance(25 * 3600);
    resume();
    EXPECT_TRUE(service->Displayed().empty());
    EXPECT_TRUE(service->Scheduled().empty());
    auto calls = service->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DismissAllDisplayed"), 3);  // the start and two returns
}

TEST_F(Notifications, TheStartInitializesTheOneChannelAndReportsTheOpeningIntentAndTheStatus) {
    struct Case {
        std::optional<nt::NotificationIntent> intent;
        bool enabled;
    };
    // The two rows cover a launch from a notification with notifications disabled, and a plain
    // launch with them enabled, so both status texts appear.
    for (const Case& c : {Case{nt::NotificationIntent{7, "Back", "Play now", "Notification_Android_Channel"}, false},
                          Case{std::nullopt, true}}) {
        // Opened before the start here, because the expected lines are written during it.
        Engine::LogCapture log;
        start(Jan5, {c.enabled, c.intent});
        auto channels = service->Channels();
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0], NotificationController::Channel());
        EXPECT_EQ(channels[0].name, "Zelto_Notifications");
        EXPECT_TRUE(log.Contains("[Notification] Notification manager initialized"));
        auto status = reports("Notification_Status");
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0],
                  (std::vector<std::string>{"Notification_Status", "session_id", session(), "platform", "Android",
                                            "notification_status", c.enabled ? "True" : "False"}));
        auto callback = reports("Notification_Callback");
        if (c.intent) {
            ASSERT_EQ(callback.size(), 1u);
            EXPECT_EQ(callback[0],
                      (std::vector<std::string>{"Notification_Callback", "session_id", session(), "notification_id",
                                                "7", "notification_title", "Back", "notification_body", "Play now",
                                                "notification_channel", "Notification_Android_Channel"}));
            EXPECT_TRUE(log.Contains("[TRACK] Notification callback dispathing :id7:titleBack:bodyPlay now"));
        } else {
            EXPECT_TRUE(callback.empty());
            EXPECT_TRUE(log.Contains("[Notification] User did not launch app by tapping the notification"));
        }
        run->stop();
        run.reset();
    }
}

TEST_F(Notifications, InactiveAtTheStartNothingIsInitializedOrScheduled) {
    remote.active = false;
    Engine::LogCapture log;
    start(Jan5);
    EXPECT_TRUE(log.Contains("[Notification] Notification remote setting is NOT ACTIVE"));
    pause();
    EXPECT_TRUE(log.Contains("[Notification] Notification manager is NOT initialized"));
    EXPECT_TRUE(service->Scheduled().empty());
    auto calls = service->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Initialize"), 0);
    // Stronger than a check by name: no event of the recorded type arrived at all, not even a
    // status report.
    EXPECT_TRUE(run->events.empty());
}

TEST_F(Notifications, ASecondControllerOrRootObjectStartsNothing) {
    start(Jan5);
    auto* first = NotificationController::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "ZeltoNotification");
    Engine::Ref<Engine::GameObject> second(Engine::Instantiate(NotificationInitializer::Template()));
    Engine::Ref<Engine::GameObject> secondRoot(Engine::GameObject::Create("SecondRoot"));
    secondRoot->AddComponent<Zelto::Common::ZeltoGameManager>();
    // The duplicates are tested only after a frame has run. Both references then read as false,
    // while the first controller is still the instance.
    run->rt->Frame();
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondRoot);
    EXPECT_EQ(NotificationController::Instance(), first);
    pause();
    // One notification and one report show that no second controller reacted to the pause.
    EXPECT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(reports("Notification_Scheduled").size(), 1u);
}

TEST_F(Notifications, ANotificationWithoutADeliveryTimeIsNotScheduled) {
    struct Case {
        const char* time;
        const char* tolerance;
        const char* error;
    };
    // Each row spoils one value and leaves the other valid, so the error logged can be traced to
    // that value.
    for (const Case& c :
         {Case{"20:00", "1h", "[Notification] tolerance format should be 'HH:mm', etc '01:00' meaning 1 hour"},
          Case{"20:00", "01", "[Notification] tolerance format should be 'HH:mm', etc '01:00' meaning 1 hour"},
          Case{"evening", "01:00", "[Notification] schedule time should be a time of day"}}) {
        remote.localTime = true;
        remote.time = c.time;
        remote.tolerance = c.tolerance;
        start(Jan5);
        Engine::LogCapture log;
        pause();
        EXPECT_TRUE(log.Contains(c.error)) << c.tolerance;
        EXPECT_TRUE(log.Contains("[Notification] The notification has no delivery time: nothing is scheduled"));
        EXPECT_FALSE(log.Contains("[Notification] New Notification Scheduled"));
        EXPECT_TRUE(service->Scheduled().empty());
        EXPECT_TRUE(reports("Notification_Scheduled").empty());
        run->stop();
        run.reset();
    }
}
