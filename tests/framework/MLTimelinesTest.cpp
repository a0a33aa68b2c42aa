// The player-model timelines: the timer, the session, level and ad state machines and their store.
#include "tests/engine/TestSupport.h"

#include "framework/measurement/MLContainers.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zelto::Common::Classes::ML;
using Engine::PlayerPrefs;
using Ints = std::vector<int64_t>;

namespace {
// In milliseconds, while DeviceClock::Advance takes seconds: after Advance(1) the clock reads T0 +
// 1000.
constexpr int64_t T0 = 1799141400000;  // the device (and server) clock at the start of each test

// Each test gets a simulated clock standing at T0, a new preference store in its own directory and
// a log capture. The clock, the store and the device state are global, so the destructor has to
// put them back or the next test would inherit them.
struct Timelines : ::testing::Test {
    TestSupport::TempDir dir;
    Engine::LogCapture log;
    Timelines() {
        Engine::DeviceClock::UseSimulated(T0);
        PlayerPrefs::Open(dir / "prefs.db");
    }
    ~Timelines() override {
        // The destructor body runs before the members are destroyed, so the store is closed while
        // dir still exists.
        PlayerPrefs::Close();
        Engine::DeviceClock::UseReal();
        // Some tests change the internet reachability; without the reset a later timer could start
        // offline.
        Engine::Device::ResetForTests();
    }
    // The error lines logged since the last call.
    std::vector<std::string> errors() {
        // Reading also empties the whole log, not only its error lines. A log.Contains check
        // therefore has to come before the errors() call that would remove its line.
        std::vector<std::string> out;
        for (auto& e : log.Entries())
            if (e.type == Engine::LogType::Error) out.push_back(e.message);
        log.Clear();
        return out;
    }
};

// Reaches into one entry of a timeline, where 0 is the oldest. The index must exist, as at()
// throws otherwise, and the entry must hold a detail of type T, because the pointer is
// dereferenced unchecked.
template <class T>
T& detail(BaseCollectionContainer& c, size_t entry) {
    return *c.Collection().Entries().at(entry)->GetDetail<T>();
}
TimeDetail& timer(BaseCollectionContainer& c, size_t entry) { return detail<TimeDetail>(c, entry); }
}  // namespace

// ---- the timer ----

TEST_F(Timelines, PausesAndContinuesCloserThanTheThresholdCancelOut) {
    struct Step {
        char op;
        int64_t at;
    };
    struct Case {
        std::vector<Step> steps;
        Ints paused, continued;
    };
    // A step less than 100 ms after the opposite one removes that earlier mark instead of adding
    // its own. In the last case the pause at 3000 is taken out by the continue at 3020, which
    // leaves the first pair, 1000 and 2000, as it was.
    const std::vector<Case> cases = {
        {{{'P', 1000}, {'C', 1050}}, {}, {}},  // a pause undone within 100 ms
        {{{'P', 1000}, {'C', 1099}}, {}, {}},
        {{{'P', 1000}, {'C', 1100}}, {1000}, {1100}},  // exactly 100 ms: both kept
        {{{'C', 1000}, {'P', 1099}}, {}, {}},          // a continue undone by a pause
        {{{'C', 1000}, {'P', 1100}}, {1100}, {1000}},
        {{{'C', 1000}}, {}, {1000}},                                // no pause before it: kept
        {{{'P', 1000}, {'P', 2000}}, {1000}, {}},                   // already paused
        {{{'P', 1000}, {'C', 2000}, {'C', 3000}}, {1000}, {2000}},  // already continued
        {{{'P', 1000}, {'C', 2000}, {'P', 3000}, {'C', 3020}}, {1000}, {2000}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        TimeDetail t;
        // Set directly instead of through Start(), so the small literal times are independent of
        // the simulated clock.
        t._startedAt = 500;
        for (auto s : cases[i].steps) s.op == 'P' ? t.PauseAt(s.at) : t.ContinueAt(s.at);
        EXPECT_EQ(t._pausedAt, cases[i].paused) << "case " << i;
        EXPECT_EQ(t._continuedAt, cases[i].continued) << "case " << i;
    }
    // A continue with no pause is stored, so the pause list can be empty while the continue list
    // is not. IsPaused has to answer false for that shape, and it leaves a verbose line.
    TimeDetail onlyContinued;
    onlyContinued._startedAt = 500;
    onlyContinued.ContinueAt(1000);
    EXPECT_FALSE(onlyContinued.IsPaused());
    EXPECT_TRUE(log.Contains("[MLVerbose] There are no pause entries"));
}

// Five status updates, counting the one in Start, give three marks: online at T0, offline at T0 +
// 1000 and online again at T0 + 2000. The updates that find the same status as before add nothing.
// Carrier data counts as online just as the initial connection does.
TEST_F(Timelines, OnlineStatusIsRecordedOnlyWhenItChanges) {
    TimeDetail t;
    t.Start();  // online, at T0
    Engine::DeviceClock::Advance(1);
    t.UpdateOnlineStatus();
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    t.UpdateOnlineStatus();
    Engine::DeviceClock::Advance(1);
    t.UpdateOnlineStatus();
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    t.UpdateOnlineStatus();
    EXPECT_EQ(t._onlineAt, (Ints{T0, T0 + 2000}));
    EXPECT_EQ(t._offlineAt, (Ints{T0 + 1000}));
}

// Pauses take precedence over the connection: time inside a pause is inactive whatever the online
// marks say. The three parts add up to the total, 6000 + 1000 + 3000 = 10000, and active time is
// online plus offline, 7000.
TEST_F(Timelines, TheSweepSplitsTheTotalIntoOnlineOfflineAndInactiveTime) {
    TimeDetail t;
    t._startedAt = 1000;
    t._finishedAt = 11000;
    t._pausedAt = {3000, 7000};
    t._continuedAt = {4000, 9000};
    t._onlineAt = {1000, 6000};
    t._offlineAt = {5000};
    EXPECT_EQ(t.GetTotalDuration(), 10000);
    EXPECT_EQ(t.GetOnlineDuration(), 6000);    // 1000-3000, 4000-5000, 6000-7000, 9000-11000
    EXPECT_EQ(t.GetOfflineDuration(), 1000);   // 5000-6000
    EXPECT_EQ(t.GetInactiveDuration(), 3000);  // the two pauses
    EXPECT_EQ(t.GetActiveDuration(), 7000);

    // Still running: up to now.
    TimeDetail running;
    // With no finish time the sweep ends at the clock's T0: active for 1000 ms, paused for 3000,
    // active for 1000. No online or offline marks are set either, and the active time then counts
    // as online.
    running._startedAt = T0 - 5000;
    running._pausedAt = {T0 - 4000};
    running._continuedAt = {T0 - 1000};
    EXPECT_EQ(running.GetOnlineDuration(), 2000);
    EXPECT_EQ(running.GetInactiveDuration(), 3000);
    EXPECT_EQ(TimeDetail{}.GetOnlineDuration(), 0);  // never started
}

TEST_F(Timelines, TheSweepStopsAfter999Steps) {
    TimeDetail t;
    t._startedAt = 1000;
    // Active and paused stretches of 100 ms alternate from 1000 on. Each pause and each continue
    // is one step of the sweep, so odd steps are pauses and step 2k - 1 is the k-th pause.
    for (int64_t i = 0; i < 1500; ++i) {
        t._pausedAt.push_back(1000 + 200 * i + 100);
        t._continuedAt.push_back(1000 + 200 * i + 200);
    }
    // 100 ms after the last continue, which makes a 1501st active stretch. Without the step limit
    // the result would be 150100 instead of 50000.
    t._finishedAt = 1000 + 200 * 1500 + 100;
    // Step 999 is the 500th pause: 500 active stretches of 100 ms are counted, not all 1501.
    EXPECT_EQ(t.GetOnlineDuration(), 500 * 100);
}

// The arguments are a start and a length, so {2999, 2} asks about 2999 to 3001 and sees the second
// stretch begin at 3000. Both comparisons are strict: a stretch that begins exactly on either edge
// of the window, or ends exactly on its start, does not count.
TEST_F(Timelines, ActiveInCountsStretchesStrictlyInsideTheWindow) {
    TimeDetail t;  // active 1000-2000 and 3000-4000
    t._startedAt = 1000;
    t._pausedAt = {2000};
    t._continuedAt = {3000};
    t._finishedAt = 4000;
    struct Case {
        int64_t from;
        int32_t duration;
        bool active;
    };
    const std::vector<Case> cases = {
        {1000, 500, false},                     // a stretch starting exactly at the window's start
        {999, 10, true},    {1500, 100, true},  // inside a stretch that began before
        {2000, 500, false},                     // the first stretch ends at the window's start
        {2500, 500, false},                     // the second starts at the window's end
        {2999, 2, true},    {4001, 10, false},  // after the finish
        {0, 999, false},                        // before the start
    };
    for (const auto& c : cases) EXPECT_EQ(t.ActiveIn(c.from, c.duration), c.active) << c.from << "+" << c.duration;
}

// ---- sessions ----

TEST_F(Timelines, SessionCallsGiveStateTimerAndErrors) {
    using Op = std::function<void(SessionContainer&)>;
    // Each case runs its calls on a newly loaded container, then compares the number of entries,
    // the exact error lines in order, and the pause marks.
    struct Case {
        std::vector<Op> ops;
        size_t entries;
        std::vector<std::string> errors;
        Ints paused;  // of the newest started entry
    };
    // The helpers build calls to be run later, so they capture their arguments by value. The times
    // given to pause, resume and end are offsets from T0 in milliseconds.
    auto start = [](int64_t id) { return Op([id](SessionContainer& c) { c.StartSession(id, 0); }); };
    auto pause = [](int64_t id, int64_t at) { return Op([=](SessionContainer& c) { c.PauseSession(id, T0 + at); }); };
    auto resume = [](int64_t id, int64_t at) {
        return Op([=](SessionContainer& c) { c.ContinueSession(id, T0 + at); });
    };
    auto end = [](int64_t id, int64_t at) { return Op([=](SessionContainer& c) { c.EndSession(id, T0 + at); }); };
    // An error line does not mean the call was ignored. A pause with a mismatched id, or on a
    // session that never started, is reported and still recorded, and ending an unstarted session
    // still opens the next entry. A second pause in a row is the exception: it is reported and the
    // first mark stays alone.
    const std::vector<Case> cases = {
        {{start(7)}, 1, {}, {}},
        {{start(7), end(7, 10), start(8)}, 2, {}, {}},  // the fresh entry of EndSession is reused
        {{start(7), start(8)},
         2,
         {"[ML] Trying to start a new session while last session was started but it was not ended."},
         {}},
        {{start(7), pause(7, 1000), pause(7, 2000)},
         1,
         {"[ML] A session was paused after it was already paused!"},
         {T0 + 1000}},
        {{start(7), resume(7, 1000)}, 1, {"[ML] A session was continue before it was paused!"}, {}},
        {{start(7), pause(9, 1000)}, 1, {"[ML] Session ID Mismatch while trying to pause a session."}, {T0 + 1000}},
        {{pause(7, 1000)},
         1,
         {"[ML] Session ID Mismatch while trying to pause a session.",
          "[ML] A session was paused before it is started!"},
         {T0 + 1000}},
        {{start(7), pause(7, 1000), resume(7, 2000), pause(7, 3000)}, 1, {}, {T0 + 1000, T0 + 3000}},
        {{end(7, 10)},
         2,
         {"[ML] Session ID Mismatch while trying to end a session.", "[ML] A session was ended before it is started!"},
         {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The container of the previous case has been destroyed by now, and with it any pending
        // write is done. Clearing the store here makes Load begin again with a single unstarted
        // entry.
        PlayerPrefs::DeleteAll();
        SessionContainer c;
        c.Load();
        // Drops what was logged so far, so the comparison below sees the lines of this case's
        // calls only.
        errors();
        for (auto& op : cases[i].ops) op(c);
        EXPECT_EQ(c.Collection().Entries().size(), cases[i].entries) << "case " << i;
        EXPECT_EQ(errors(), cases[i].errors) << "case " << i;
        // When the last entry is unstarted, it is either the only one or the fresh one that
        // follows entry 0, as after end(7, 10). Index 0 is right for both. A new case that ends
        // two sessions would need a real search here.
        size_t newestStarted = timer(c, c.Collection().Entries().size() - 1).IsStarted() ? cases[i].entries - 1 : 0;
        EXPECT_EQ(timer(c, newestStarted)._pausedAt, cases[i].paused) << "case " << i;
    }

    // A second start closes the running session at now and starts the new one at now.
    PlayerPrefs::DeleteAll();
    SessionContainer c;
    c.Load();
    c.StartSession(7, 0);
    // The clock moves so that now differs from the first start. Both the end of session 7 and the
    // start of session 8 must then read T0 + 5000.
    Engine::DeviceClock::Advance(5);
    c.StartSession(8, 0);
    EXPECT_EQ(timer(c, 0)._finishedAt, T0 + 5000);
    EXPECT_EQ(timer(c, 1)._startedAt, T0 + 5000);
    EXPECT_EQ(detail<IdentifierDetail>(c, 1).EntryID(), 8);
}

// ---- levels ----

TEST_F(Timelines, LevelCallsGiveStateTimerAndErrors) {
    // One container runs through the whole test, so the indexes depend on the order of calls.
    // Entries 0, 1 and 2 are levels 1, 2 and 3, entry 3 is finished without a start, entries 4 and
    // 5 are levels 5 and 6, and entry 6 is the fresh one left at the end.
    LevelContainer c;
    // The time at which a churned level is closed. T0 + 777 differs from the clock at that moment,
    // T0 + 3000, so the check below can tell the two sources apart.
    c.churnTime = [] { return T0 + 777; };
    c.Load();
    c.StartLevel(1);
    c.FinishLevel(1, true);
    EXPECT_EQ(detail<LevelDetail>(c, 0).LevelState(), LevelState::Success);
    EXPECT_TRUE(timer(c, 0).IsStopped());
    EXPECT_EQ(c.Collection().Entries().size(), 2u);  // and the fresh entry
    EXPECT_EQ(errors(), std::vector<std::string>{});

    // A start while a level runs: churned at the tracking record's last focus-lost time.
    c.StartLevel(2);
    Engine::DeviceClock::Advance(3);
    c.StartLevel(3);
    EXPECT_EQ(detail<LevelDetail>(c, 1).LevelState(), LevelState::Churned);
    EXPECT_EQ(timer(c, 1)._finishedAt, T0 + 777);
    EXPECT_EQ(detail<LevelDetail>(c, 2).LevelState(), LevelState::Running);
    EXPECT_EQ(detail<IdentifierDetail>(c, 2).EntryID(), 3);
    EXPECT_EQ(c.Collection().Entries().size(), 3u);
    EXPECT_EQ(errors(), std::vector<std::string>{});

    // Retried and skipped mark the current entry; the next start clears them.
    c.RetryAtLevel();
    c.SkippedLevel();
    EXPECT_TRUE(detail<LevelDetail>(c, 2).Retried());
    EXPECT_TRUE(detail<LevelDetail>(c, 2).Skipped());

    // A finished entry finished again keeps its state; the timer is not touched.
    detail<LevelDetail>(c, 2)._levelState = LevelState::Success;
    timer(c, 2).Stop();
    // Three checks report separately: id 4 against the stored 3, the state that is already final,
    // and the stopped timer. The failed result does not replace Success, yet a new entry is opened
    // all the same.
    c.FinishLevel(4, false);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"[ML] Level id missmatch.",
                                        "[ML] A level that has already finished before has ended again.",
                                        "[ML] A levels timer was stopped after it is already been stopped."}));
    EXPECT_EQ(detail<LevelDetail>(c, 2).LevelState(), LevelState::Success);
    EXPECT_EQ(c.Collection().Entries().size(), 4u);

    // Finishing the fresh entry: it was never started.
    c.FinishLevel(-1, false);
    EXPECT_EQ(errors(), (std::vector<std::string>{"[ML] A level entry has finished before it is started.",
                                                  "[ML] A levels timer was stopped before it was started."}));
    EXPECT_EQ(detail<LevelDetail>(c, 3).LevelState(), LevelState::Failed);

    // A timer still running under a finished state: the new level gets a new entry, the old one
    // is closed as Unknown.
    c.StartLevel(5);
    // Only the state is changed, so the timer goes on running. StartLevel then cannot treat the
    // entry as a running level to churn, and takes the path that reports the timer.
    detail<LevelDetail>(c, 4)._levelState = LevelState::Failed;
    c.StartLevel(6);
    EXPECT_EQ(errors(),
              std::vector<std::string>{"[ML] A new level has started before previous one's timer is stopped"});
    EXPECT_EQ(detail<LevelDetail>(c, 4).LevelState(), LevelState::Unknown);
    EXPECT_TRUE(timer(c, 4).IsStopped());
    EXPECT_TRUE(c.IsCurrentLevelRunning());

    // Pause and continue reach a running timer only.
    c.PauseLevel(T0 + 10000);
    c.ContinueLevel(T0 + 20000);
    EXPECT_EQ(timer(c, 5)._pausedAt, Ints{T0 + 10000});
    EXPECT_EQ(timer(c, 5)._continuedAt, Ints{T0 + 20000});
    // Closes entry 5 and opens entry 6, whose timer has not started. The pause that follows goes
    // to entry 6 and must leave no mark.
    c.FinishLevel(6, true);
    c.PauseLevel(T0 + 30000);
    EXPECT_TRUE(timer(c, 6)._pausedAt.empty());
}

// ---- ads ----

TEST_F(Timelines, AdCallsGiveStateTimerAndErrors) {
    using Op = std::function<void(InterstitialAdContainer&)>;
    const Op req = [](auto& c) { c.AdRequested("unit"); };
    const Op load = [](auto& c) { c.AdLoaded(); };
    const Op fail = [](auto& c) { c.AdFailed(); };
    const Op trig = [](auto& c) { c.AdTriggered("Default"); };
    // The price 0.5 is exactly representable as a float, so the later comparison with 0.5f can be
    // an exact one.
    const Op imp = [](auto& c) { c.AdImpression("net", "place", 0.5, 3); };
    const Op dis = [](auto& c) { c.AdDismissed(); };
    const Op exp = [](auto& c) { c.AdExpired(); };
    const Op click = [](auto& c) { c.AdClicked(); };
    struct Case {
        std::vector<Op> ops;
        AdState state;
        bool running;
        std::vector<std::string> errors;
    };
    // The same failure call has two outcomes, chosen by the state it finds: before the ad has
    // loaded it gives LoadingFailed, from then on FailedToWatched. A call from an unexpected state
    // is reported but still moves the state. A click is different: it leaves the state alone and
    // is reported only when the timer is not running.
    const std::vector<Case> cases = {
        {{req, load, trig, imp, dis}, AdState::Dismissed, false, {}},
        {{req, load, trig, imp, click}, AdState::Impression, true, {}},
        {{req, fail}, AdState::LoadingFailed, false, {}},
        {{req, load, trig, fail}, AdState::FailedToWatched, false, {}},
        {{req, load, exp}, AdState::Expired, false, {}},
        {{req, load, fail},
         AdState::FailedToWatched,
         false,
         {"[ML] Interstitial ad Failed Called from a faulty state. Previous State: LoadingSuccessful"}},
        {{fail},
         AdState::LoadingFailed,
         false,
         {"[ML] Interstitial ad Failed Called from a faulty state. Previous State: NotStarted",
          "[ML] Interstitial ad failed before its timer started."}},
        {{load},
         AdState::LoadingSuccessful,
         true,
         {"[ML] Interstitial ad Loaded Called from a faulty state. Previous State: NotStarted",
          "[ML] Interstitial ad Loaded Called before its timer started."}},
        {{req, trig},
         AdState::Triggered,
         true,
         {"[ML] Interstitial ad triggered from a faulty state. Previous State: Requested"}},
        {{req, load, imp},
         AdState::Impression,
         true,
         {"[ML] Interstitial ad impression happened from a faulty state. Previous State: LoadingSuccessful"}},
        {{req, dis},
         AdState::Dismissed,
         false,
         {"[ML] Interstitial ad dismissed from a faulty state. Previous State: Requested"}},
        {{req, exp},
         AdState::Expired,
         false,
         {"[ML] Interstitial ad expired from a faulty state. Previous State: Requested"}},
        {{req, load, trig, imp, dis, click},
         AdState::Dismissed,
         false,
         {"[ML] Interstitial ad clicked while it was not active."}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        PlayerPrefs::DeleteAll();
        InterstitialAdContainer c;
        c.Load();
        errors();
        for (auto& op : cases[i].ops) op(c);
        auto& ad = detail<AdvertisementDetail>(c, 0);
        EXPECT_EQ(ad._adState, cases[i].state) << "case " << i;
        EXPECT_EQ(timer(c, 0).IsRunning(), cases[i].running) << "case " << i;
        EXPECT_EQ(errors(), cases[i].errors) << "case " << i;
        // Dismissal, failure and expiry open no fresh entry here, unlike the end of a session or a
        // finished level.
        EXPECT_EQ(c.Collection().Entries().size(), 1u) << "case " << i;
    }

    // A request while the previous ad's timer runs closes it as churned; the impression's fields.
    PlayerPrefs::DeleteAll();
    InterstitialAdContainer c;
    c.Load();
    // The first request uses the entry made by Load. The second finds that timer still running,
    // closes the entry and appends another, hence two entries.
    for (auto& op : {req, load, trig, imp, req}) op(c);
    ASSERT_EQ(c.Collection().Entries().size(), 2u);
    auto& first = detail<AdvertisementDetail>(c, 0);
    EXPECT_TRUE(first._churned);
    EXPECT_FALSE(timer(c, 0).IsRunning());
    EXPECT_EQ(first._adType, AdType::Interstitial);
    EXPECT_EQ(first._context, "Default");
    EXPECT_EQ(first._networkName, "net");
    EXPECT_EQ(first._placementID, "place");
    EXPECT_EQ(first._price, 0.5f);
    EXPECT_EQ(first._priority, 3);
    EXPECT_EQ(first._requestedAt, T0);
    EXPECT_EQ(detail<AdvertisementDetail>(c, 1)._adState, AdState::Requested);

    PlayerPrefs::DeleteAll();
    RewardedAdContainer rewarded;
    rewarded.Load();
    errors();
    // Called on the unstarted entry: the call is reported, and the reward is recorded
    // nevertheless.
    rewarded.AdRewarded();
    EXPECT_EQ(errors(), std::vector<std::string>{"[ML] Rewarded ad rewarded while it was not active."});
    EXPECT_TRUE(detail<AdvertisementDetail>(rewarded, 0)._rewarded);
}

// With auto refresh on, an impression or a failure ends the current entry and opens the next one
// already requested, with the same unit and a running timer. The caller makes one request, and the
// entries follow from the callbacks.
TEST_F(Timelines, BannersWithAutoRefreshOpenTheNextEntryAtEachImpressionOrFailure) {
    BannerAdContainer c;
    c.Load();
    c.AdRequested("banner-unit", true);
    c.AdLoaded();
    Engine::DeviceClock::Advance(2);
    // The clock is at T0 + 2000, so this one moment has to appear both as the finish of entry 0
    // and as the request time of entry 1.
    c.AdImpression("net", "place", 0.001, 1);
    EXPECT_TRUE(log.Contains("[ML] AdRequested, autoRefresh: True"));
    EXPECT_TRUE(log.Contains("[ML] AdImpression, autoRefresh: true, Starting new banner entry."));
    ASSERT_EQ(c.Collection().Entries().size(), 2u);
    EXPECT_EQ(detail<AdvertisementDetail>(c, 0)._adState, AdState::Impression);
    EXPECT_EQ(timer(c, 0)._finishedAt, T0 + 2000);
    auto& next = detail<AdvertisementDetail>(c, 1);
    EXPECT_EQ(next._adState, AdState::Requested);
    EXPECT_EQ(next._adUnitID, "banner-unit");
    EXPECT_EQ(next._requestedAt, T0 + 2000);
    EXPECT_TRUE(timer(c, 1).IsRunning());

    c.AdFailed();  // auto refresh again
    ASSERT_EQ(c.Collection().Entries().size(), 3u);
    EXPECT_EQ(detail<AdvertisementDetail>(c, 1)._adState, AdState::LoadingFailed);

    // Without auto refresh nothing opens; a request over a running banner does not churn it.
    c.AdRequested("banner-unit", false);
    c.AdRequested("banner-unit", false);
    EXPECT_FALSE(detail<AdvertisementDetail>(c, 3)._churned);
    c.AdFailed();
    EXPECT_TRUE(log.Contains("[ML] AdFailed, autoRefresh: false"));
    EXPECT_EQ(c.Collection().Entries().size(), 5u);
    c.AdClicked();  // a banner may be clicked after its timer stopped
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// ---- the store ----

TEST_F(Timelines, ARestartReadsEveryEntryAndDetailBackFromTheStore) {
    // The details' texts in the order sessions, levels, ads. The second pass below must walk the
    // containers in the same order for the lists to be comparable.
    std::vector<std::string> before;
    {
        SessionContainer sessions;
        LevelContainer levels;
        InterstitialAdContainer ads;
        // Load returns the amount of stored text it read, so an empty store gives 0 even though
        // each container then writes its first entry.
        EXPECT_EQ(sessions.Load() + levels.Load() + ads.Load(), 0);  // fresh: one entry each, stored at once
        EXPECT_TRUE(PlayerPrefs::HasKey("session-container"));
        sessions.StartSession(41, 0);
        sessions.PauseSession(41, T0 + 500);
        levels.StartLevel(3);
        ads.AdRequested("unit");
        ads.AdLoaded();
        for (BaseCollectionContainer* c :
             {static_cast<BaseCollectionContainer*>(&sessions), static_cast<BaseCollectionContainer*>(&levels),
              static_cast<BaseCollectionContainer*>(&ads)})
            for (auto& e : c->Collection().Entries())
                for (auto& d : e->_details) before.push_back(d->ToJson());
    }  // the pending collection texts are written as the timelines go

    // A detail changed under its own key is what the next start reads.
    SessionContainer probe;
    probe.Load();
    auto key = probe.Collection().Entries()[0]->GetDetail<IdentifierDetail>()->StorageKey();
    // The text carries another id, 99 instead of 41, and a foreign entry GUID. The id has to be
    // taken over from here, while the GUID has to be replaced by that of the entry owning the
    // detail.
    PlayerPrefs::SetString(key, R"({"_detailTag":"zelto-identifier-detail","_entryGUID":"x","_entryID":99})");

    SessionContainer sessions;
    LevelContainer levels;
    InterstitialAdContainer ads;
    // The order passed here differs from the order of the walk below; neither the sum nor the
    // contents may depend on it.
    int64_t count = LoadAll({&levels, &sessions, &ads});
    int64_t expected = 0;
    std::vector<std::string> after;
    for (BaseCollectionContainer* c :
         {static_cast<BaseCollectionContainer*>(&sessions), static_cast<BaseCollectionContainer*>(&levels),
          static_cast<BaseCollectionContainer*>(&ads)}) {
        // The expected count is the length of key plus text, for each collection and for each
        // detail stored under its own key.
        expected += static_cast<int64_t>(c->ContainerKey().size() + PlayerPrefs::GetString(c->ContainerKey()).size());
        for (auto& e : c->Collection().Entries())
            for (auto& d : e->_details) {
                after.push_back(d->ToJson());
                expected +=
                    static_cast<int64_t>(d->StorageKey().size() + PlayerPrefs::GetString(d->StorageKey()).size());
            }
    }
    EXPECT_EQ(count, expected);
    EXPECT_EQ(sessions.Collection().Entries()[0]->GetDetail<IdentifierDetail>()->EntryID(), 99);
    EXPECT_EQ(sessions.Collection().Entries()[0]->GetDetail<IdentifierDetail>()->_entryGUID,
              sessions.Collection().Entries()[0]->_entryGUID);
    // The first detail of the first session is the identifier rewritten above, so it is left out
    // of the comparison. Everything else must match character for character.
    before[0] = after[0];  // the changed id
    EXPECT_EQ(after, before);
    EXPECT_EQ(timer(sessions, 0)._pausedAt, Ints{T0 + 500});
    EXPECT_EQ(detail<LevelDetail>(levels, 0).LevelState(), LevelState::Running);
    EXPECT_EQ(detail<AdvertisementDetail>(ads, 0)._adState, AdState::LoadingSuccessful);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(Timelines, UnreadableStoredTextsStartFreshWithoutStoppingTheLoad) {
    std::string timerKey;
    {
        LevelContainer levels;
        levels.Load();
        levels.StartLevel(8);
        timerKey = levels.Collection().Entries()[0]->GetDetail<TimeDetail>()->StorageKey();
    }
    // Not valid JSON, as the closing brace is missing. Only this detail falls back to its initial
    // values, while the entry and its other details survive.
    PlayerPrefs::SetString(timerKey, R"({"_startedAt":"soon")");
    // Here the collection itself is unreadable, so the whole timeline is replaced by a fresh one,
    // and Load returns 0 although some text was stored.
    PlayerPrefs::SetString("session-container", "[not a collection");
    LevelContainer levels;
    SessionContainer sessions;
    levels.Load();
    EXPECT_EQ(sessions.Load(), 0);
    auto lines = errors();
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 tests for a prefix. The text after the bracket is the reason for the
    // failure and is not compared. The levels line comes first because levels are loaded first.
    EXPECT_EQ(lines[0].rfind("[ML] A stored zelto-time-detail detail cannot be read (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("[ML] The timeline stored under \"session-container\" cannot be read (", 0), 0u)
        << lines[1];
    EXPECT_EQ(timer(levels, 0)._startedAt, -1);                   // the timer's initial values
    EXPECT_EQ(detail<IdentifierDetail>(levels, 0).EntryID(), 8);  // the other details as stored
    EXPECT_EQ(sessions.Collection().Entries().size(), 1u);        // a fresh timeline, stored
    EXPECT_NE(PlayerPrefs::GetString("session-container"), "[not a collection");

    CollectionEntry entry;
    // An entry holds one detail per type. The second timer is refused with a null result and an
    // error line, and the tag list keeps its single tag.
    entry.AddDetail(std::make_unique<TimeDetail>());
    EXPECT_EQ(entry.AddDetail(std::make_unique<TimeDetail>()), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"[ML] Detail type already exists for this data entry."});
    EXPECT_EQ(entry._detailTags, std::vector<std::string>{"zelto-time-detail"});
    // The usual text form of a GUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(entry._entryGUID.size(), 36u);
}

TEST_F(Timelines, RunningTimersRecordTheOnlineStatusOnceMoreThanFiveSecondsOfFramesHavePassed) {
    SessionContainer c;
    c.Load();
    c.StartSession(1, 0);  // online at the start
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    c.UpdateOnlineStatus(4.9f);
    EXPECT_TRUE(timer(c, 0)._offlineAt.empty());
    // The frame times add up to 5.1, which is more than 5, so the status is recorded and the sum
    // starts again from zero.
    c.UpdateOnlineStatus(0.2f);
    EXPECT_EQ(timer(c, 0)._offlineAt, Ints{T0});
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Had the surplus 0.1 been carried over, the sum would be 5.1 and a second online mark would
    // appear.
    c.UpdateOnlineStatus(5.0f);  // the count restarted: not yet more than 5 s
    EXPECT_EQ(timer(c, 0)._onlineAt, Ints{T0});
    // Ending the session makes the fresh entry 1 the newest. The next update passes the threshold,
    // yet neither the ended timer nor the unstarted one may get a mark.
    c.EndSession(1, T0 + 10);
    c.UpdateOnlineStatus(6);  // the newest entry is not running
    EXPECT_EQ(timer(c, 0)._onlineAt, Ints{T0});
    EXPECT_TRUE(timer(c, 1)._onlineAt.empty());
}

TEST_F(Timelines, TheCollectionTextIsExtendedByNewEntriesAndWrittenByFlush) {
    SessionContainer c;
    c.Load();
    const std::string fresh = PlayerPrefs::GetString("session-container");
    c.StartSession(1, 0);  // the fresh entry reused: the collection is unchanged
    EXPECT_FALSE(c.HasPendingWrite());
    // Each end opens a new entry, the second one by ending an entry that was never started, so the
    // collection grows from one entry to three with no write in between.
    c.EndSession(1, T0 + 10);
    c.EndSession(-1, T0 + 20);
    EXPECT_TRUE(c.HasPendingWrite());
    EXPECT_EQ(PlayerPrefs::GetString("session-container"), fresh);
    // The details are written at once.
    auto& newest = *c.Collection().Entries().back();
    EXPECT_EQ(PlayerPrefs::GetString(newest.GetDetail<TimeDetail>()->StorageKey()),
              newest.GetDetail<TimeDetail>()->ToJson());
    c.Flush();
    EXPECT_FALSE(c.HasPendingWrite());
    // The flushed text must equal a full serialization, so extending the text entry by entry may
    // not differ from building it in one go.
    EXPECT_EQ(PlayerPrefs::GetString("session-container"), c.Collection().ToJson());
    EXPECT_EQ(c.Collection().Entries().size(), 3u);
}

TEST_F(Timelines, ALongTimelineReadOnSeveralThreadsComesBackWhole) {
    std::vector<std::string> before;
    {
        InterstitialAdContainer c;
        c.Load();
        for (int i = 0; i < 5000; ++i) {
            c.AdRequested("unit-" + std::to_string(i));  // closes the previous request, churned
            // One millisecond per request gives each entry its own request time, so entries that
            // came back in another order would show in the comparison.
            Engine::DeviceClock::Advance(0.001);
        }
        for (auto& e : c.Collection().Entries())
            for (auto& d : e->_details) before.push_back(d->ToJson());
    }
    InterstitialAdContainer c;
    EXPECT_GT(c.Load(), 0);
    std::vector<std::string> after;
    for (auto& e : c.Collection().Entries())
        for (auto& d : e->_details) after.push_back(d->ToJson());
    // 5000 entries, the first request having reused the one made by Load, with two details each:
    // the timer and the advertisement.
    EXPECT_EQ(after.size(), 10000u);
    EXPECT_EQ(after, before);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}
