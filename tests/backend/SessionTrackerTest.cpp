// Sessions: the grace period's boundary, "Session_end" with the length accumulated over all runs,
// and unreadable or empty stored end times.
#include "backend/SessionTracker.h"

#include "tests/backend/BackendTestSupport.h"

#include "backend/AWS.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

using namespace BackendTest;

namespace {

class Sessions : public GameFixture {
protected:
    // The backend client comes first because the tracker can record "Session_end" as soon as it
    // starts, as it does after a long absence. Call it again after Restart.
    void StartGame() {
        CreateAWS();
        Engine::GameObject::Create("SessionTracker")->AddComponent<SessionTracker>();
        rt->Frame();  // the tracker starts
    }
    // The "Session_end" events sent so far.
    std::vector<AWS::EventInfo> SessionEnds() { return SentEvents(*client, "Session_end"); }
};

TEST_F(Sessions, FirstRunStoresAnIdAndTheSessionGoesOn) {
    StartGame();
    EXPECT_EQ(SessionTracker::CurrentSessionGUID().size(), 36u);
    // The start time is written only when a session is renewed, so this key tells a renewal from a
    // first run.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("currentSessionStartTime"));
    EXPECT_TRUE(SessionEnds().empty());
}

TEST_F(Sessions, ExactlyTheGracePeriodAwayKeepsTheSessionOneSecondMoreRenewsIt) {
    StartGame();
    const std::string first = SessionTracker::CurrentSessionGUID();
    rt->RunFor(10);
    // The limit itself still counts as the same session: 1800 s keeps the id, 1801 s renews it.
    rt->SimulateTimeAway(1800);
    EXPECT_EQ(SessionTracker::CurrentSessionGUID(), first);
    EXPECT_TRUE(SessionEnds().empty());

    rt->RunFor(5);
    rt->SimulateTimeAway(1801);
    const std::string second = SessionTracker::CurrentSessionGUID();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.size(), 36u);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("currentSessionStartTime"), Engine::DateTime::Now().ToString());
    auto ends = SessionEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].sessionID, first) << "recorded under the old session";
    EXPECT_EQ(ends[0].location, "");
    // 10 s and 5 s of play make 15; the 3601 s away are not counted.
    EXPECT_NEAR(ends[0].numberInfo, 15, 0.2);  // foreground seconds only
    EXPECT_EQ(ends[0].numberInfo2, 0);
}

TEST_F(Sessions, SessionEndReportsTheLengthOfAllRuns) {
    StartGame();
    rt->RunFor(10);
    // The 10 s played before the quit must survive the restart to appear in the event that the
    // next start sends. The later event then reports 10 + 20 = 30.
    Restart(2000);  // more than the grace period after the quit
    StartGame();
    auto ends = SessionEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0].numberInfo, 10, 0.2);

    rt->RunFor(20);
    rt->SimulateTimeAway(1801);
    ends = SessionEnds();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[1].numberInfo, 30, 0.3) << "never reset, also not by a new session";
}

TEST_F(Sessions, StoredEndTimesThatAreEmptyOrUnreadable) {
    Engine::PlayerPrefs::SetString("currentSessionGuid", "kept-session");
    // Text that is no date is logged and leaves the session alone, whereas the empty value further
    // down renews it without sending a "Session_end".
    Engine::PlayerPrefs::SetString("currentSessionEndTime", "yesterday");
    Engine::LogCapture log;
    StartGame();
    EXPECT_EQ(SessionTracker::CurrentSessionGUID(), "kept-session") << "not renewed";
    EXPECT_TRUE(log.Contains("Stored session end time unreadable"));

    Restart();
    // Set after the restart, so that nothing the old run stores on its way out can replace it.
    Engine::PlayerPrefs::SetString("currentSessionEndTime", "");
    StartGame();
    EXPECT_NE(SessionTracker::CurrentSessionGUID(), "kept-session");
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("currentSessionStartTime"));
    EXPECT_TRUE(SessionEnds().empty());
}

TEST_F(Sessions, TimeAwayRenewsTheSessionOnTheRealClockToo) {
    // The simulated runtime has to be gone before another is made with different settings.
    rt.reset();
    Engine::RuntimeSettings real;
    real.simulated = false;  // the window's clock
    rt.emplace(real);
    StartGame();
    const std::string first = SessionTracker::CurrentSessionGUID();
    rt->SimulateTimeAway(1801);
    EXPECT_NE(SessionTracker::CurrentSessionGUID(), first);
    EXPECT_EQ(SessionEnds().size(), 1u);
}

}  // namespace
