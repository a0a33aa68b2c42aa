// The tracking record's state reports in the running framework: the newest session entry after
// each session event and the newest level entry after each of the integration facade's level
// events, read from the player-model module's real timelines.
#include "tests/framework/RunningFramework.h"

#include "framework/core/modules/data/DataRecords.h"
#include "framework/core/modules/gameevent/IntegrationEvents.h"
#include "framework/measurement/MLContainers.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules;
namespace Timeline = Zelto::Common::Classes::ML;
using GameEvent::GameEventType;
using Texts = std::vector<std::string>;

namespace {

struct StateReports : ::testing::Test, FrameworkTest::RunningFramework {
    // Exists before start is called, so messages from the first run's start are kept as well.
    Engine::LogCapture log;

    // State updates are recorded next to the events that cause them, so their order can be
    // checked.
    StateReports()
        : RunningFramework({GameEventType::OnSessionStart, GameEventType::OnSessionEnd, GameEventType::OnSessionPause,
                            GameEventType::OnSessionContinue, GameEventType::OnSessionStateUpdate,
                            GameEventType::OnLevelResumed, GameEventType::OnLevelStateUpdate}) {
        start();
    }
    // Ends the run while the event list its listeners write to still exists.
    ~StateReports() override { stop(); }

    GameEvent::IntegrationEvents& facade() { return root->GameEventManager()->IntegrationEvents(); }
    // Fetched from the module on each call, so a container set later is the one returned.
    Timeline::SessionContainer& sessions() { return *root->MLManager()->SessionCollectionContainer(); }
    // Gives every recorded report of one type, oldest first, where last gives only the newest.
    std::vector<Texts> all(GameEventType type) const {
        std::vector<Texts> out;
        for (auto& [t, texts] : events)
            if (t == type) out.push_back(texts);
        return out;
    }
    // The report's duration texts read as numbers: online, offline and inactive add up to the total.
    static void expectDurationsAddUp(const Texts& r, size_t online) {
        // The total stands right after the three parts. A session report has them at 3 to 5 with
        // the total at 6, a level report at 5 to 7 with the total at 8.
        ASSERT_GT(r.size(), online + 3);
        EXPECT_EQ(std::stoll(r[online]) + std::stoll(r[online + 1]) + std::stoll(r[online + 2]),
                  std::stoll(r[online + 3]));
    }
};

}  // namespace

TEST_F(StateReports, EachSessionEventIsFollowedByTheNewestSessionEntryWithItsNumber) {
    auto types = this->types();
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[0], GameEventType::OnSessionStart);
    EXPECT_EQ(types[1], GameEventType::OnSessionStateUpdate);
    const auto* entry = sessions().Collection().LastEntry();
    const auto* time = entry->GetDetail<Timeline::TimeDetail>();
    const std::string id = std::to_string(entry->GetDetail<Timeline::IdentifierDetail>()->EntryID());
    auto first = last(GameEventType::OnSessionStateUpdate);
    // Texts 0 to 2 are the id, start and finish, 3 to 6 the durations, and 7 the session number.
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0], id);
    EXPECT_EQ(first[1], std::to_string(time->StartedAt()));
    EXPECT_EQ(first[2], "-1");  // running: unset, sent as it is
    EXPECT_EQ(first[7], "1");
    expectDurationsAddUp(first, 3);

    events.clear();
    rt->RunFor(4);
    // 5 s is within the ten-minute limit, so the return continues the session.
    away(5);
    EXPECT_EQ(this->types(),
              (std::vector<GameEventType>{GameEventType::OnSessionPause, GameEventType::OnSessionStateUpdate,
                                          GameEventType::OnSessionContinue, GameEventType::OnSessionStateUpdate}));
    // The first of the two reports belongs to the pause, the second to the continue.
    auto pause = all(GameEventType::OnSessionStateUpdate)[0];
    EXPECT_EQ(pause[0], id);
    // The total covers at least the 4 s run since the events were cleared; frames from the start
    // may add to it.
    EXPECT_GE(std::stoll(pause[6]), 4000);
    expectDurationsAddUp(pause, 3);

    // A new session: the ended entry is reported with its finish, then the new one as number 2.
    events.clear();
    // 601 s is just over the limit, so this return ends the session.
    away(601);
    auto reports = all(GameEventType::OnSessionStateUpdate);
    ASSERT_EQ(reports.size(), 3u);  // pause, end, start
    EXPECT_EQ(reports[1][0], id);
    // The end report still shows the old entry, now with a finish time, because it goes out before
    // the new entry is added.
    EXPECT_NE(reports[1][2], "-1");
    EXPECT_EQ(reports[1][7], "1");
    // Text 1 of the session start is the id, so the report and the event name the same session.
    EXPECT_EQ(reports[2][0], last(GameEventType::OnSessionStart)[1]);
    EXPECT_EQ(reports[2][7], "2");
}

TEST_F(StateReports, ARunningLevelReportsNoFinishAndItsDurationUpToNowThenItsEnd) {
    facade().StartLevel(7, 100);
    auto started = last(GameEventType::OnLevelStateUpdate);
    // Texts 0 and 1 are the level id and the attempt, 2 and 3 start and finish, 4 the state, and 5
    // to 8 the durations.
    ASSERT_EQ(started.size(), 9u);
    EXPECT_EQ(started[0], "7");
    EXPECT_EQ(started[1], "1");
    EXPECT_EQ(started[3], "-1");
    EXPECT_EQ(started[4], "Running");

    rt->RunFor(3);
    // Progress makes no new entry but sends a report, which brings the running total up to now.
    facade().TrackLevelProgress(7, 0.5f);
    auto running = last(GameEventType::OnLevelStateUpdate);
    EXPECT_EQ(running[3], "-1");
    EXPECT_EQ(running[4], "Running");
    EXPECT_GE(std::stoll(running[8]), 3000);
    // 3 s were run, and the upper bound leaves half a second for frame steps.
    EXPECT_LT(std::stoll(running[8]), 3500);
    expectDurationsAddUp(running, 5);

    facade().FinishLevel(true, 7, 120, 1);
    auto passed = last(GameEventType::OnLevelStateUpdate);
    EXPECT_EQ(passed[4], "Success");
    // Once there is a finish, the total is fixed as finish minus start and no longer follows the
    // clock.
    EXPECT_EQ(std::stoll(passed[8]), std::stoll(passed[3]) - std::stoll(passed[2]));
    // One report each for start, progress and finish.
    EXPECT_EQ(all(GameEventType::OnLevelStateUpdate).size(), 3u);
}

// Attempts are counted over all entries with the same id, so playing level 6 in between does not
// restart the count for level 5.
TEST_F(StateReports, TheAttemptCountCountsTheEntriesOfTheNewestLevelId) {
    facade().StartLevel(5, 0);
    facade().FinishLevel(false, 5, 0, 0.4f);
    EXPECT_EQ(last(GameEventType::OnLevelStateUpdate)[4], "Failed");
    facade().StartLevel(6, 0);
    // The earlier entry of level 5 does not count for level 6.
    EXPECT_EQ(last(GameEventType::OnLevelStateUpdate)[1], "1");
    facade().FinishLevel(true, 6, 10, 1);
    facade().StartLevel(5, 10);
    // The first failed try and this new entry make 2.
    EXPECT_EQ(last(GameEventType::OnLevelStateUpdate)[1], "2");
    facade().FinishLevel(false, 5, 0, 0.6f);
    facade().StartLevel(5, 10);
    auto third = last(GameEventType::OnLevelStateUpdate);
    EXPECT_EQ(third[0], "5");
    EXPECT_EQ(third[1], "3");
    EXPECT_EQ(third[4], "Running");
}

TEST_F(StateReports, WithoutAnEntryNothingIsSentAndTheLevelEventsStillGoOut) {
    // Empty containers take the place of the filled ones, so neither timeline has a newest entry.
    root->MLManager()->SetSessionCollectionContainer(std::make_shared<Timeline::SessionContainer>());
    root->MLManager()->SetLevelCollectionContainer(std::make_shared<Timeline::LevelContainer>());
    // Drops the events of the start, so the last check sees only what is sent from here on.
    events.clear();
    // Called directly with a session number; without an entry it logs and sends nothing.
    Data::TrackingData::DispatchSessionStateUpdate("4");
    EXPECT_TRUE(log.Contains("[ML] Session Update Last Entry Does Not Exist"));
    facade().ResumeLevel(4, 0.5f, GameEvent::ResumeLevelSource::Free);  // adds no timeline entry
    EXPECT_TRUE(log.Contains("[ML] Level Update Last Entry Does Not Exist"));
    // The level event itself is on the list, while neither kind of state update is.
    EXPECT_EQ(types(), std::vector<GameEventType>{GameEventType::OnLevelResumed});
}
