/*
 * Checks how game events travel from the facade returned by IntegrationEvents() through the bus to
 * its listeners, and how changes of the game state are announced. The Bus fixture listens on the
 * channels of the event types and records what arrives, so one facade call can be compared with
 * the event type, the texts and the number of level-state updates it must cause. Further tests
 * cover calls made ahead of Initialize, listeners added or removed while a dispatch is running,
 * and type numbers out of range. Order matters: a subscription is refused until the manager has
 * been initialized.
 */
#include "framework/core/modules/gameevent/GameEventManager.h"
#include "framework/core/modules/gamestate/GameStateManager.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules::GameEvent;
using Engine::LogCapture;
using Strings = std::vector<std::string>;

namespace {
struct Bus : ::testing::Test {
    GameEventManager bus;
    // Every dispatch seen: (type, texts or "<null>").
    std::vector<std::pair<GameEventType, std::optional<Strings>>> seen;
    // Raised by the hook that SetUp installs; a test that checks more than one call must set it
    // back to zero itself.
    int levelStateUpdates = 0;

    // Initialize has to come first, because SubscribeGameEvent returns 0 and keeps nothing before
    // it.
    void SetUp() override {
        bus.Initialize(std::make_shared<GameEventSettings>());
        for (int t = 0; t < GameEventTypeCount; ++t) {
            auto type = static_cast<GameEventType>(t);
            // The type is captured by value, since each listener must remember its own channel
            // after the loop variable is gone. A facade call that reaches the wrong channel is
            // therefore recorded too, under the wrong type.
            bus.SubscribeGameEvent(type, [this, type](const GameEventData& d) { seen.emplace_back(type, d); });
        }
        bus.IntegrationEvents().SetLevelStateUpdate([this] { ++levelStateUpdates; });
    }
};
}  // namespace

// Pins the position of each text, because listeners receive a plain list and can tell the values
// apart only by their index.
TEST_F(Bus, FacadeTextLayouts) {
    // Custom parameters go to the end of the texts as name, then value: this list adds "mode",
    // "hard", and the one below adds "a", "1", "b", "2".
    std::vector<CustomEventParameter> mode{{"mode", "hard"}};
    std::vector<CustomEventParameter> two{{"a", "1"}, {"b", "2"}};
    auto& f = bus.IntegrationEvents();
    struct Case {
        const char* what;
        std::function<void()> call;
        GameEventType type;
        std::optional<Strings> texts;
        int levelStateUpdates;
    };
    // Numbers arrive as their shortest text, so 1.0f becomes "1" and 0.3f becomes "0.3".
    // FinishLevel picks both channel and second text by its first argument: with coins 120 and
    // progress 0.25, a passed level sends "120" and a failed one sends "0.25". SetLevelProgress
    // and TrackLevelProgress send the same layout on different channels, and of the two only the
    // tracked one updates the level state.
    std::vector<Case> cases = {
        {"start, no parameters", [&] { f.StartLevel(3, 120); }, GameEventType::OnLevelStarted, Strings{"3", "120"}, 1},
        {"start, two parameters", [&] { f.StartLevel(4, 0, two); }, GameEventType::OnLevelStarted,
         Strings{"4", "0", "a", "1", "b", "2"}, 1},
        {"progress 1.0", [&] { f.SetLevelProgress(2, 1.0f); }, GameEventType::OnLevelProgress, Strings{"2", "1"}, 0},
        {"progress 0.5", [&] { f.SetLevelProgress(2, 0.5f, mode); }, GameEventType::OnLevelProgress,
         Strings{"2", "0.5", "mode", "hard"}, 0},
        {"tracked progress", [&] { f.TrackLevelProgress(5, 0.3f); }, GameEventType::OnTriggerTrackLevelProgress,
         Strings{"5", "0.3"}, 1},
        {"resume with coins", [&] { f.ResumeLevel(6, 0.75f, ResumeLevelSource::GameCoin); },
         GameEventType::OnLevelResumed, Strings{"6", "0.75", "GameCoin"}, 1},
        {"resume after a video", [&] { f.ResumeLevel(6, 0.1f, ResumeLevelSource::RewardedVideo, mode); },
         GameEventType::OnLevelResumed, Strings{"6", "0.1", "RewardedVideo", "mode", "hard"}, 1},
        {"level passed", [&] { f.FinishLevel(true, 3, 120, 0.25f, mode); }, GameEventType::OnLevelPassed,
         Strings{"3", "120", "mode", "hard"}, 1},
        {"level failed: progress, not coins", [&] { f.FinishLevel(false, 3, 120, 0.25f, mode); },
         GameEventType::OnLevelFailed, Strings{"3", "0.25", "mode", "hard"}, 1},
        {"custom event, empty list", [&] { f.NewTrackingEvent("tutorial_done", {}); },
         GameEventType::OnCustomTrackingEvent, Strings{"tutorial_done"}, 0},
        {"custom event", [&] { f.NewTrackingEvent("shop", two); }, GameEventType::OnCustomTrackingEvent,
         Strings{"shop", "a", "1", "b", "2"}, 0},
        {"skip-level reward: no array", [&] { f.SkipLevelRewardApplied(); }, GameEventType::OnSkipLevelRewardApplied,
         std::nullopt, 0},
    };
    for (auto& c : cases) {
        seen.clear();
        levelStateUpdates = 0;
        c.call();
        // Must be an ASSERT, as seen[0] is read next. It also shows that the call reached one
        // channel and no second one.
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_EQ(seen[0].first, c.type) << c.what;
        // The comparison is between optionals, so an event without an array (nullopt) differs from
        // one with an empty array.
        EXPECT_EQ(seen[0].second, c.texts) << c.what;
        EXPECT_EQ(levelStateUpdates, c.levelStateUpdates) << c.what;
    }
}

TEST(BusBeforeInitialization, FacadeDropsCallsWithTheirErrorAndTheBusDoesNothing) {
    GameEventManager bus;
    LogCapture log;
    int calls = 0;
    // Handle 0 is the answer to a refused subscription, so it can't stand for a real listener.
    EXPECT_EQ(bus.SubscribeGameEvent(GameEventType::OnLevelStarted, [&](const GameEventData&) { ++calls; }), 0u);
    auto& f = bus.IntegrationEvents();
    struct Case {
        std::function<void()> call;
        const char* error;
    };
    // SetLevelProgress and TrackLevelProgress report the same text, so the log alone does not tell
    // which of them was dropped.
    std::vector<Case> cases = {
        {[&] { f.StartLevel(1, 1); }, "[Zelto Game Event] Start Level called before Zelto SDK initialized."},
        {[&] { f.SetLevelProgress(1, 0.5f); },
         "[Zelto Game Event] Level Progress called before Zelto SDK initialized."},
        {[&] { f.TrackLevelProgress(1, 0.5f); },
         "[Zelto Game Event] Level Progress called before Zelto SDK initialized."},
        {[&] { f.ResumeLevel(1, 0.5f, ResumeLevelSource::Free); },
         "[Zelto Game Event] Level Resume called before Zelto SDK initialized."},
        {[&] { f.FinishLevel(true, 1, 1, 1); }, "[Zelto Game Event] Finish Level called before Zelto SDK initialized."},
        {[&] { f.NewTrackingEvent("x"); }, "[Zelto Game Event] Custom Tracking called before Zelto SDK initialized."},
    };
    for (auto& c : cases) {
        // Without clearing, the errors of earlier cases would add up and the count of one entry
        // would fail from the second case on.
        log.Clear();
        c.call();
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.error;
        EXPECT_EQ(entries[0].type, Engine::LogType::Error);
        EXPECT_EQ(entries[0].message, c.error);
    }
    // Goes to the bus directly, past the facade and its error; the counter stays at 0 because the
    // listener above was never kept.
    bus.DispatchGameEvent(GameEventType::OnLevelStarted, Strings{"1"});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(bus.IsInitCompleted());
}

TEST(BusChannels, ListenersRunInOrderOnASnapshotAndOutOfRangeTypesDoNothing) {
    GameEventManager bus;
    int completed = 0;
    // Added ahead of Initialize, because completion is signalled during that call: the counter is
    // already 1 when it returns.
    bus.InitCompleted().Add([&] { ++completed; });
    bus.Initialize(std::make_shared<GameEventSettings>());
    EXPECT_TRUE(bus.IsInitCompleted());
    EXPECT_EQ(completed, 1);

    std::vector<std::string> order;
    // Both handles are declared ahead of the first listener, which captures them by reference. The
    // value of second is assigned only after that listener exists, but is read no earlier than the
    // dispatch.
    GameEvent::Handle late = 0, second = 0;
    auto first = bus.SubscribeGameEvent(GameEventType::OnRewardCollected, [&](const GameEventData&) {
        order.push_back("first");
        bus.UnsubscribeGameEvent(GameEventType::OnRewardCollected, second);  // still called this time
        // Joins the channel during the dispatch, so it misses the event being delivered and hears
        // the next one.
        late = bus.SubscribeGameEvent(GameEventType::OnRewardCollected,
                                      [&](const GameEventData&) { order.push_back("late"); });
    });
    second = bus.SubscribeGameEvent(GameEventType::OnRewardCollected,
                                    [&](const GameEventData&) { order.push_back("second"); });
    bus.DispatchGameEvent(GameEventType::OnRewardCollected, Strings{});
    EXPECT_EQ(order, (Strings{"first", "second"}));
    // Needed before the second dispatch: the first listener would otherwise run again and add one
    // more "late" listener. With second already removed from inside the first dispatch, only
    // "late" remains.
    bus.UnsubscribeGameEvent(GameEventType::OnRewardCollected, first);
    order.clear();
    bus.DispatchGameEvent(GameEventType::OnRewardCollected, Strings{});
    EXPECT_EQ(order, (Strings{"late"}));

    // The same callable added twice is called twice; removing one handle leaves the other.
    int twice = 0;
    auto cb = [&](const GameEventData&) { ++twice; };
    auto h1 = bus.SubscribeGameEvent(GameEventType::OnNewGift, cb);
    bus.SubscribeGameEvent(GameEventType::OnNewGift, cb);
    bus.DispatchGameEvent(GameEventType::OnNewGift, Strings{});
    EXPECT_EQ(twice, 2);
    bus.UnsubscribeGameEvent(GameEventType::OnNewGift, h1);
    bus.DispatchGameEvent(GameEventType::OnNewGift, Strings{});
    EXPECT_EQ(twice, 3);

    // A negative number and numbers past the end are refused on subscribing and ignored on
    // dispatch, so twice keeps the value 3 from the gift events.
    for (int bad : {-1, 44, 1000}) {
        EXPECT_EQ(bus.SubscribeGameEvent(static_cast<GameEventType>(bad), cb), 0u) << bad;
        bus.DispatchGameEvent(static_cast<GameEventType>(bad), Strings{});
    }
    EXPECT_EQ(twice, 3);
    // Reserved values still have channels.
    int reserved = 0;
    bus.SubscribeGameEvent(static_cast<GameEventType>(27), [&](const GameEventData&) { ++reserved; });
    bus.DispatchGameEvent(static_cast<GameEventType>(27), Strings{});
    EXPECT_EQ(reserved, 1);
}

// The manager does not compare the new state with the current one: setting CoreGame twice gives
// two notifications and two log lines. Listeners that must react once per real change have to
// compare for themselves.
TEST(GameStates, EveryChangeIsToldAlsoTheSameStateTwice) {
    namespace gs = Zelto::Modules::GameState;
    gs::GameStateManager states;
    EXPECT_EQ(states.GetCurrentState(), gs::GameState::Start);
    EXPECT_FALSE(states.IsInitRequested());
    states.Initialize(std::make_shared<gs::GameStateSettings>());
    EXPECT_TRUE(states.IsInitRequested());
    EXPECT_TRUE(states.IsInitCompleted());

    LogCapture log;
    std::vector<gs::GameState> told;
    auto h = states.SubscribeStateChange([&](gs::GameState s) { told.push_back(s); });
    states.SetCurrentState(gs::GameState::CoreGame);
    states.SetCurrentState(gs::GameState::CoreGame);
    EXPECT_EQ(told, (std::vector<gs::GameState>{gs::GameState::CoreGame, gs::GameState::CoreGame}));
    EXPECT_EQ(states.GetCurrentState(), gs::GameState::CoreGame);
    EXPECT_EQ(log.Count("STATE CHANGED TO: CoreGame"), 2);
    states.UnsubscribeStateChange(h);
    // Without listeners the state still changes; told stays at its two earlier entries.
    states.SetCurrentState(gs::GameState::AdBreak);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(states.GetCurrentState(), gs::GameState::AdBreak);
}
