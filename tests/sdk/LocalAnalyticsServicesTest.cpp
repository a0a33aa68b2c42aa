// The local analytics services (Firebase analytics and crash reporting, GameAnalytics, Facebook app
// events): what they record, in order and from any thread, and how GameAnalytics initializes and
// applies its custom id.
#include "tests/engine/TestSupport.h"

#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseCrashlytics.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"
#include "sdk/social/LocalSocial.h"

#include "engine/Debug.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

// Runs each call on its own thread, all at once; every call's record must be there afterwards.
void onThreads(const std::vector<std::function<void()>>& calls) {
    // The calls may capture the caller's locals by reference, because every thread is joined
    // before this returns. The joins also let the caller read the results without a lock.
    std::vector<std::thread> threads;
    for (const auto& call : calls) threads.emplace_back(call);
    for (auto& t : threads) t.join();
}

// Takes copies to sort, since threads finish in no fixed order. Repeats still count: {"a", "a"}
// does not match {"a"}.
bool holdsAll(Strings got, Strings expected) {
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    return got == expected;
}
}  // namespace

TEST(LocalFirebase, RecordsEventsWithTypedParametersTheUserIdAndCrashReporterIdInOrder) {
    using Sdk::Firebase::Parameter;
    // Created before the calls, so that it sees the lines they log.
    Engine::LogCapture log;
    Sdk::Firebase::LocalFirebaseAnalytics analytics;
    Sdk::Firebase::LocalFirebaseCrashlytics crashes;
    analytics.SetUserProperty("sdk_version", "1.12.0");
    analytics.LogEvent("Shop_Open");
    // One parameter of each type, to show how the record tells them apart: the integer prints bare
    // as 7, the text in quotes, and the whole-valued double keeps its decimal as 2.0.
    analytics.LogEvent(Sdk::Firebase::EventLevelEnd,
                       {{"level", int64_t{7}}, {"Progression", 0.5}, {"mode", std::string("hard")}, {"revenue", 2.0}});
    analytics.SetUserId("u-1");
    // The crash reporter is an object of its own: this call appears in the log but not in the
    // analytics calls below.
    crashes.SetUserId("u-1");
    EXPECT_EQ(analytics.Calls(),
              (Strings{"SetUserProperty sdk_version 1.12.0", "LogEvent Shop_Open",
                       "LogEvent level_end level=7 Progression=0.5 mode=\"hard\" revenue=2.0", "SetUserId u-1"}));
    EXPECT_TRUE(log.Contains("[FIREBASE] LogEvent Shop_Open"));
    EXPECT_TRUE(log.Contains("[FIREBASE] Crashlytics SetUserId u-1"));
    using Event = Sdk::Firebase::LocalFirebaseAnalytics::LoggedEvent;
    const auto events = analytics.Events();
    // Four calls were recorded, but only the two LogEvent calls count as events.
    ASSERT_EQ(events.size(), 2u);
    // An event logged without parameters holds nullopt, not an empty list.
    EXPECT_EQ(events[0], (Event{"Shop_Open", std::nullopt}));
    EXPECT_EQ(events[1].parameters->at(0), (Parameter{"level", int64_t{7}}));
    EXPECT_EQ(events[1].parameters->at(3), (Parameter{"revenue", 2.0}));  // a float, not the integer 2
    EXPECT_NE(events[1].parameters->at(3), (Parameter{"revenue", int64_t{2}}));
    EXPECT_EQ(analytics.UserId(), "u-1");
    EXPECT_EQ(crashes.UserId(), "u-1");
    EXPECT_EQ(analytics.UserProperties().at("sdk_version"), "1.12.0");

    // Calls from several threads at once are all kept.
    Sdk::Firebase::LocalFirebaseAnalytics shared;
    onThreads({[&] { shared.LogEvent("a"); }, [&] { shared.SetUserId("b"); }, [&] { shared.LogEvent("c", {}); },
               [&] { crashes.SetUserId("d"); }});
    // An empty parameter list adds nothing to the text, so the third event reads "LogEvent c". The
    // crash reporter's id is absent here too.
    EXPECT_TRUE(holdsAll(shared.Calls(), {"LogEvent a", "SetUserId b", "LogEvent c"}));
    EXPECT_EQ(shared.Events().size(), 2u);
}

TEST(LocalGameAnalytics, RecordsEachKindOfEventWithItsValueOrScore) {
    using namespace Sdk::GameAnalytics;
    Engine::LogCapture log;
    LocalGameAnalyticsSdk ga;
    // Set before Initialize, whose record carries the build.
    ga.SetBuildAllPlatforms("1.0.0");
    ga.Initialize();
    EXPECT_TRUE(ga.IsInitialized());  // at once unless scripted
    ga.NewDesignEvent("Ad:Rewarded:Loaded:rw");
    ga.NewDesignEvent("Level_Progression:Level_4", 0.25f);
    // Small values must keep their digits: 0.0015f has to print as 0.0015, neither rounded to 0.00
    // nor with the float's binary error.
    ga.NewDesignEvent("Ad:Banner:Impression:net?pl", 0.0015f);
    ga.NewProgressionEvent(GAProgressionStatus::Start, "Level_7", 120);
    // Without a score the text ends at the level name; it does not say "score 0".
    ga.NewProgressionEvent(GAProgressionStatus::Fail, "Level_7");
    ga.NewResourceEvent(GAResourceFlowType::Source, "Cash", 25, "GamePlay", "Progression");
    EXPECT_EQ(ga.Calls(),
              (Strings{"SetBuildAllPlatforms 1.0.0", "Initialize build 1.0.0", "NewDesignEvent Ad:Rewarded:Loaded:rw",
                       "NewDesignEvent Level_Progression:Level_4 value 0.25",
                       "NewDesignEvent Ad:Banner:Impression:net?pl value 0.0015",
                       "NewProgressionEvent Start Level_7 score 120", "NewProgressionEvent Fail Level_7",
                       "NewResourceEvent Source Cash 25 GamePlay Progression"}));
    EXPECT_TRUE(log.Contains("[GA] NewProgressionEvent Start Level_7 score 120"));
}

TEST(LocalGameAnalytics, TheCustomIdSetOnAnyThreadIsAppliedOnTheMainThread) {
    Engine::LogCapture log;
    Sdk::GameAnalytics::LocalGameAnalyticsSdk ga;
    // Joined at once, so the call has returned before the checks. What is still open is the part
    // left to the main thread.
    std::thread([&] { ga.SetCustomId("platform-7"); }).join();
    EXPECT_TRUE(log.Contains("[GA] Initializing with custom id: platform-7"));
    // The log line is written during the call, while the id itself waits.
    EXPECT_EQ(ga.CustomId(), "");  // not before the main thread's pass
    // Pumps the engine's queue on this thread until the id appears, for at most 2 seconds.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return ga.CustomId() == "platform-7"; }, 2));
}

// Events sent before the initialization are dropped for good, not queued. They are still recorded,
// with a note, so the call list has the same length in each case.
TEST(LocalGameAnalytics, AScriptedInitializationDropsTheEventsThatComeBeforeIt) {
    struct Case {
        const char* name;
        Sdk::CompletionScript script;
        bool initializes;
    };
    const Case cases[] = {
        {"fails", {.fail = true}, false},
        {"delayed", {.delaySeconds = 0.05}, true},
        {"held, released on another thread", {.hold = true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        Sdk::GameAnalytics::LocalGameAnalyticsSdk ga;
        // Must be set before Initialize, which starts the completion that the script shapes.
        ga.initScript = c.script;
        ga.Initialize();
        ga.NewDesignEvent("Early");
        EXPECT_FALSE(ga.IsInitialized());
        // A held completion waits until someone releases it; pumping alone would not finish it.
        if (c.script.hold) std::thread([&] { ga.completions.ReleaseHeld(); }).join();
        // The result is ignored on purpose: the failing case does not initialize and uses up the
        // whole 0.3 s. The next line checks the outcome.
        TestSupport::PumpUntil([&] { return ga.IsInitialized(); }, 0.3);
        EXPECT_EQ(ga.IsInitialized(), c.initializes);
        EXPECT_EQ(log.Contains("[GA] The initialization failed."), !c.initializes);
        ga.NewDesignEvent("Late");
        const auto calls = ga.Calls();
        // Initialize, Early and Late. A replay of Early after the initialization would make four.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[1], "NewDesignEvent Early (dropped: not initialized)");
        EXPECT_EQ(calls[2], c.initializes ? "NewDesignEvent Late" : "NewDesignEvent Late (dropped: not initialized)");
    }
}

TEST(LocalFacebookAppEvents, RecordsEachAppEventWithItsValueToSumAndParametersFromAnyThread) {
    using Sdk::Social::LocalFacebook;
    using Event = LocalFacebook::AppEvent;
    Engine::LogCapture log;
    LocalFacebook fb;
    fb.ActivateApp();
    fb.LogAppEvent("fb_mobile_level_achieved", 7.5f, std::map<std::string, std::string>{{"fb_level", "7.5"}});
    fb.LogAppEvent("Shop_Open");
    // Joined before the checks, so Purchase is the last record.
    std::thread([&] {
        fb.LogAppEvent("Purchase", std::nullopt, std::map<std::string, std::string>{{"sku", "gold"}});
    }).join();
    // An absent value or parameter map leaves no trace in the text: Purchase goes straight from
    // its name to the braces.
    EXPECT_EQ(fb.Calls(), (Strings{"ActivateApp", "LogAppEvent fb_mobile_level_achieved 7.5 {fb_level: 7.5}",
                                   "LogAppEvent Shop_Open", "LogAppEvent Purchase {sku: gold}"}));
    // In the third member the outer braces make the optional, the next the map and the innermost
    // one entry.
    EXPECT_EQ(fb.AppEvents(), (std::vector<Event>{{"fb_mobile_level_achieved", 7.5f, {{{"fb_level", "7.5"}}}},
                                                  {"Shop_Open", std::nullopt, std::nullopt},
                                                  {"Purchase", std::nullopt, {{{"sku", "gold"}}}}}));
    EXPECT_TRUE(log.Contains("[FB] ActivateApp"));
    EXPECT_TRUE(log.Contains("[FB] LogAppEvent Shop_Open"));
}
