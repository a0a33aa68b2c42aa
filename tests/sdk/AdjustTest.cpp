// The attribution service's local stand-in: what it records and how it answers.
#include "sdk/attribution/Adjust.h"

#include "tests/engine/TestSupport.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Sdk::Attribution;

namespace {
// A configuration whose callbacks write what they hear into answers.
AdjustConfig recordingConfig(std::vector<std::string>& answers) {
    // The delegates hold the vector by reference, so it has to exist whenever an answer is
    // delivered. Each one writes its kind and one identifying field, so a single comparison of the
    // vector checks which callbacks ran, with what, and in what order.
    AdjustConfig config("app", AdjustEnvironment::Sandbox);
    config.setAppSecret(1, 22222, 33333, 44444, 55555);
    config.setSessionSuccessDelegate(
        [&](const AdjustSessionSuccess& s) { answers.push_back("session success " + s.adid); }, "Adjust");
    config.setSessionFailureDelegate(
        [&](const AdjustSessionFailure& s) { answers.push_back("session failure " + s.adid); }, "Adjust");
    config.setEventSuccessDelegate(
        [&](const AdjustEventSuccess& e) { answers.push_back("event success " + e.eventToken); }, "Adjust");
    config.setEventFailureDelegate(
        [&](const AdjustEventFailure& e) { answers.push_back("event failure " + e.eventToken); }, "Adjust");
    config.setAttributionChangedDelegate(
        [&](const AdjustAttribution& a) { answers.push_back("attribution " + a.adid); }, "Adjust");
    return config;
}
}  // namespace

TEST(LocalAdjust, AnswersTheSessionOneAttributionAndEachEventAsScripted) {
    struct Case {
        const char* name;
        bool sessionFails, eventFails, noAttribution;
        // The order counts, since the whole vector is compared.
        std::vector<std::string> answers;  // "ID" stands for the generated adid
    };
    // A failed session also means no attribution, though the attribution's own script is left to
    // succeed there. The event is answered either way.
    const std::vector<Case> cases{
        {"all succeed", false, false, false, {"session success ID", "event success ev1", "attribution ID"}},
        {"session fails", true, false, false, {"session failure ID", "event success ev1"}},
        {"event fails", false, true, false, {"session success ID", "event failure ev1", "attribution ID"}},
        {"no attribution", false, false, true, {"session success ID", "event success ev1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAdjust adjust;
        // The scripts are set before start() and trackEvent(), the calls whose answers they shape.
        adjust.sessionScript.fail = c.sessionFails;
        adjust.eventScript.fail = c.eventFails;
        adjust.attributionScript.fail = c.noAttribution;
        adjust.attributionScript.delaySeconds = 0.05;  // after the event's answer
        std::vector<std::string> answers;
        adjust.start(recordingConfig(answers));
        adjust.trackEvent(AdjustEvent("ev1"));
        EXPECT_TRUE(answers.empty());  // answers come through the main-thread queue
        // Waiting for at least the expected number lets a surplus answer through to the comparison
        // below. A missing one ends the wait at the limit of 5 and fails there too.
        TestSupport::PumpUntil([&] { return answers.size() >= c.answers.size(); }, 5);
        // The condition is never true, so this pumps for the full 0.1. That is longer than the
        // attribution's delay of 0.05, so an attribution that should not come would be seen.
        TestSupport::PumpUntil([] { return false; }, 0.1);  // nothing more comes
        std::vector<std::string> expected;
        for (std::string a : c.answers) {
            // The loop variable is a copy, so the case keeps its placeholder. An event answer
            // holds no "ID" and passes unchanged.
            if (auto at = a.find("ID"); at != std::string::npos) a.replace(at, 2, adjust.Adid());
            expected.push_back(a);
        }
        EXPECT_EQ(answers, expected);
    }
}

TEST(LocalAdjust, RecordsAndLogsEveryCallButNeverTheSecret) {
    Engine::LogCapture log;
    LocalAdjust adjust;
    // Holding the attribution keeps it out of the main-thread queue, so the test decides when it
    // arrives.
    adjust.attributionScript.hold = true;
    std::vector<std::string> answers;
    adjust.start(recordingConfig(answers));
    AdjustEvent event("ev2");
    event.addCallbackParameter("group", "a");
    event.addCallbackParameter("response", "denied");
    adjust.trackEvent(event);
    adjust.trackAdRevenue("mopub", R"({"revenue":1})");
    adjust.onPause();
    adjust.onResume();
    // The records are compared as exact text in call order, and an event's parameters appear in
    // the order they were added.
    EXPECT_EQ(adjust.Calls(),
              (std::vector<std::string>{
                  "start: app token app, environment Sandbox, log level Info, event buffering off, send in "
                  "background off, deferred deep links on, URL strategy , with an app secret",
                  "trackEvent ev2, callback parameters group=a, response=denied",
                  R"(trackAdRevenue source mopub: {"revenue":1})", "onPause", "onResume"}));
    EXPECT_EQ(adjust.TrackedEvents(), std::vector<AdjustEvent>{event});
    // One log line for each of the five calls above; the event's two parameters share its line.
    EXPECT_EQ(log.Count("[ADJUST] "), 5);
    // The secret's first number, 1, is not searched for, because the logged revenue contains that
    // digit anyway.
    for (const char* number : {"22222", "33333", "44444", "55555"}) EXPECT_FALSE(log.Contains(number));
    // A held attribution arrives when released, on the releasing thread.
    EXPECT_EQ(adjust.completions.HeldCount(), 1);
    // Nothing has pumped the main thread yet, so the session's and the event's answers are still
    // queued. Pumping before this line would put them ahead of the attribution and break the next
    // comparison.
    adjust.completions.ReleaseHeld();
    EXPECT_EQ(answers, std::vector<std::string>{"attribution " + adjust.Adid()});
    EXPECT_TRUE(TestSupport::PumpUntil([&] { return answers.size() == 3; }, 5));  // the session's and the event's
}
