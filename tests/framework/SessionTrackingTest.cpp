// Framework sessions and ad statistics in the running framework: the tracking record driven by the
// analytics slot's module, its bus events, the player-model module's timelines they feed, and the
// ad statistics record.
#include "tests/framework/RunningFramework.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/data/DataManager.h"
#include "framework/measurement/MLContainers.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Common;
using namespace Zelto::Modules;
namespace Timeline = Zelto::Common::Classes::ML;
using Data::AdvertisementData;
using Data::TrackingData;
using GameEvent::GameEventType;
using Texts = std::vector<std::string>;

namespace {
// The clock value a run begins at unless start is given another, so expected days and restart
// times are worked out from it.
constexpr int64_t T0 = Engine::RuntimeSettings::kSimulatedStartUnixMs;

// The session events are recorded.
struct Sessions : ::testing::Test, FrameworkTest::RunningFramework {
    // Built before the constructor body calls start, so the lines logged while the framework
    // starts are captured too.
    Engine::LogCapture log;

    // The listed types are the only ones that reach events, so an expected list in these tests
    // leaves out whatever else the bus carries.
    Sessions()
        : RunningFramework({GameEventType::OnSessionStart, GameEventType::OnSessionEnd,
                            GameEventType::OnSessionContinue, GameEventType::OnSessionPause, GameEventType::SignUp}) {
        // Each test begins with session one already open and its start events recorded.
        start();
    }
    // The runtime has to quit here, while events and log still exist, because the bus listeners
    // hold a pointer to this fixture.
    ~Sessions() override { stop(); }

    // The record is reached through the current root. A restart replaces root, so a reference
    // taken before stop must not be used after it.
    TrackingData& tracking() { return *root->DataManager()->GetTracking()->Data(); }
    AdvertisementData& ads() { return *root->DataManager()->GetAdData()->Data(); }
    Timeline::SessionContainer& sessionTimeline() { return *root->MLManager()->SessionCollectionContainer(); }
};
}  // namespace

// SignUp follows the session start on a first run with nothing stored, and no end is sent because
// there is no earlier session to close.
TEST_F(Sessions, TheFirstRunStartsSessionOneWithSignUpAndNoEnd) {
    EXPECT_EQ(types(), (std::vector<GameEventType>{GameEventType::OnSessionStart, GameEventType::SignUp}));
    auto& t = tracking();
    EXPECT_EQ(t._sessionCountAllTime, 1);
    EXPECT_TRUE(t.IsFirstSession());
    EXPECT_TRUE(t._visible);
    // The id is the start time in milliseconds followed by four more digits: a start of
    // 1700000000000 with 1234 gives 17000000000001234, and dividing by 10000 drops them again.
    EXPECT_EQ(t._sessionID / 10000, t._sessionStartTime);
    // The texts are a version, the session id, its start time, whether this is the first event of
    // the process, and the all-time session count. Later tests read them by these positions.
    EXPECT_EQ(last(GameEventType::OnSessionStart),
              (Texts{"1.12.0", std::to_string(t._sessionID), std::to_string(t._sessionStartTime), "True", "1"}));
    EXPECT_EQ(last(GameEventType::SignUp), (Texts{"1.0.0", "Generic Device"}));
    // The stored text must equal the live record written out now, so a change made after the last
    // save would show up here.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("tracking_data"), Engine::Json::ToJson(t));
    // Platform events carry the tracking record's session.
    ASSERT_TRUE(platform.platform->sessionProperties);
    // The properties come from a callback, which is why it is checked for being set before it is
    // called.
    EXPECT_EQ(platform.platform->sessionProperties().GameSessionID, t._sessionID);
    // The timeline's session entry started with the event.
    auto* entry = sessionTimeline().Collection().LastEntry();
    EXPECT_EQ(entry->GetDetail<Timeline::IdentifierDetail>()->EntryID(), t._sessionID);
    EXPECT_TRUE(entry->GetDetail<Timeline::TimeDetail>()->IsRunning());
    // Before any interstitial, and before any session, the seconds count from 1970.
    EXPECT_EQ(t.SecondsSinceLastInsterstitial(), static_cast<int32_t>(t._sessionStartTime / 1000));
    // A record fresh from its constructor has no login behind it, so the whole time since 1970 is
    // counted, cut to full seconds.
    TrackingData none;
    EXPECT_EQ(none.SecondsSinceLastLogin(), static_cast<int32_t>(Data::ServerTimeNowMs() / 1000));
}

// The limit itself still belongs to the old session: 600 s away continues it, and 600.001 s ends
// it.
TEST_F(Sessions, TenMinutesAwayKeepTheSessionOneMillisecondMoreStartsTheNext) {
    auto& t = tracking();
    const int64_t firstId = t._sessionID;
    rt->RunFor(30);  // 30 s in the foreground
    away(600);       // exactly the limit
    EXPECT_EQ(t._sessionID, firstId);
    EXPECT_EQ(t._sessionCountAllTime, 1);
    // Text 4 of a continue holds the first-event flag, which a session start carries in text 3.
    EXPECT_EQ(last(GameEventType::OnSessionContinue)[4], "False");  // not the first event of the process
    rt->RunFor(20);
    // Only the events of the second absence are to be compared below.
    events.clear();
    away(600.001);
    // The pause goes out on leaving; the return then closes the old session and opens the next. No
    // continue is sent when the return starts a new session.
    EXPECT_EQ(types(), (std::vector<GameEventType>{GameEventType::OnSessionPause, GameEventType::OnSessionEnd,
                                                   GameEventType::OnSessionStart}));
    EXPECT_EQ(t._sessionCountAllTime, 2);
    // The reference still serves here, because a new session rewrites the same record in place.
    EXPECT_NE(t._sessionID, firstId);
    EXPECT_FALSE(t.IsFirstSession());
    auto end = last(GameEventType::OnSessionEnd);
    ASSERT_EQ(end.size(), 5u);
    EXPECT_EQ(end[1], std::to_string(firstId));
    // 30 s and 20 s in the foreground make 50000 ms, while the two absences of about 600 s add
    // nothing. The tolerance leaves room for frame steps.
    EXPECT_NEAR(std::stoll(end[3]), 50000, 200);  // the foreground time only
    // The record keeps the end time of the closed session after the next one has started.
    EXPECT_EQ(end[2], std::to_string(t._sessionEndTime));
    // The length was settled at the pause, so the end event repeats it without the time away.
    EXPECT_EQ(last(GameEventType::OnSessionPause)[3], end[3]);
    // The timeline closed the first session and started the second in the entry it left.
    auto& entries = sessionTimeline().Collection().Entries();
    // The first absence added no entry, since it stayed within the session.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0]->GetDetail<Timeline::TimeDetail>()->IsStopped());
    EXPECT_EQ(entries[1]->GetDetail<Timeline::IdentifierDetail>()->EntryID(), t._sessionID);
    EXPECT_EQ(last(GameEventType::OnSessionStart)[4], "2");
}

TEST_F(Sessions, ConsecutiveCallsAreRepairedAndTheLengthCountsTheForegroundOnly) {
    auto& t = tracking();
    // Length and focus time are set by hand so that the frames run by start do not count and the
    // sum below can be exact.
    t._sessionLength = 0;
    t._lastFocusGainedTime = Data::ServerTimeNowMs();
    // Moving the clock alone runs no frames, so the record sees exactly the time given here.
    Engine::DeviceClock::Advance(30);
    t.ProcessAppPause();
    Engine::DeviceClock::Advance(5);
    t.ProcessAppContinue();
    Engine::DeviceClock::Advance(20);
    t.ProcessAppPause();
    // 30000 ms before the first pause plus 20000 ms after the continue. The 5 s between them were
    // spent in the background.
    EXPECT_EQ(t._sessionLength, 50000);

    events.clear();
    // The inserted continue and the pause happen at the same clock time, so the repair adds 0 ms
    // to the length.
    t.ProcessAppPause();  // a second pause: the missing continue first
    EXPECT_TRUE(log.Contains("Consecutive App Pause Requested For Tracking Data"));
    EXPECT_EQ(types(), (std::vector<GameEventType>{GameEventType::OnSessionContinue, GameEventType::OnSessionPause}));
    EXPECT_FALSE(t._visible);
    // A regular continue makes the record visible again, so the next call is the repeated one.
    t.ProcessAppContinue();
    events.clear();
    t.ProcessAppContinue();  // a second continue: the missing pause first
    EXPECT_TRUE(log.Contains("Consecutive App Continue Requested For Tracking Data"));
    EXPECT_EQ(types(), (std::vector<GameEventType>{GameEventType::OnSessionPause, GameEventType::OnSessionContinue}));
    EXPECT_TRUE(t._visible);
    EXPECT_EQ(t._sessionLength, 50000);
    // Neither the 5 s gap nor the repairs reach the ten-minute limit, so it is still session one.
    EXPECT_EQ(t._sessionCountAllTime, 1);
}

TEST_F(Sessions, InterstitialsCountPerSessionAndServerDay) {
    auto& t = tracking();
    // Noon of a server day, twice, then the next day.
    Engine::DeviceClock::Advance(12 * 3600);
    t.ProcessInterstitialShow();
    t.ProcessInterstitialShow();
    EXPECT_EQ(t.InterstitialCountForCurrentDay(), 2);
    // The day is the number of whole days since 1970: milliseconds divided by 86400000 with the
    // rest dropped.
    EXPECT_EQ(t._lastActiveDay, (T0 + 12 * 3600000) / TrackingData::MILLISECONDS_IN_A_DAY);
    // A full day later the stored day is out of date, but only the next show compares it and
    // starts the day count again.
    Engine::DeviceClock::Advance(24 * 3600);
    EXPECT_EQ(t.InterstitialCountForCurrentDay(), 2);  // not reset by reading
    t.ProcessInterstitialShow();
    // The show on the new day restarts the day count at 1, while the session count goes on from 2
    // to 3.
    EXPECT_EQ(t.InterstitialCountForCurrentDay(), 1);
    EXPECT_EQ(t.InterstitialCountForCurrentSession(), 3);
    // The clock has not moved since the last show.
    EXPECT_EQ(t.SecondsSinceLastInsterstitial(), 0);

    // A session that starts on a later day resets the session count only; prices go unset.
    ads().lastBannerPrice = ads().lastInterstitialPrice = ads().lastRewardedPrice = 40;
    // One hour is over the ten-minute limit, so the return starts a session. It is then about
    // 13:00 on the day of the last show, which is why the day count stays 1.
    away(3600);
    EXPECT_EQ(t.InterstitialCountForCurrentSession(), 0);
    EXPECT_EQ(t.InterstitialCountForCurrentDay(), 1);
    EXPECT_EQ(ads().lastBannerPrice, -1);
    EXPECT_EQ(ads().lastInterstitialPrice, -1);
    EXPECT_EQ(ads().lastRewardedPrice, -1);
    // The reset prices must also have been saved, not just changed in memory.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("advertisement_data"), Engine::Json::ToJson(ads()));

    // The data module counts a dismissed interstitial.
    std::dynamic_pointer_cast<Data::DataManager>(root->DataManager())->OnInterstitialAdImpression("Default", "unit");
    EXPECT_EQ(t.InterstitialCountForCurrentSession(), 1);
}

// The preferences outlive the runtime within a test, so the second run finds what the first one
// stored.
TEST_F(Sessions, ARestartReadsTheRecordsAndTimelinesBackAndLogsTheirSize) {
    tracking();
    // 700 s is over the limit, so two sessions are on record before the restart.
    away(700);  // a second session
    stop();
    int64_t stored = 0;
    {
        // Fresh containers read the stored timelines without a running framework, and LoadAll
        // returns their size.
        Timeline::SessionContainer s;
        Timeline::LevelContainer l;
        Timeline::BannerAdContainer b;
        Timeline::InterstitialAdContainer i;
        Timeline::RewardedAdContainer r;
        stored = Timeline::LoadAll({&l, &s, &r, &i, &b});
    }
    EXPECT_GT(stored, 0);
    // Both are emptied so that the checks below see the second run alone.
    log.Clear();
    events.clear();
    // Two hours after the first start is far more than ten minutes after the first run ended, so
    // this run opens session three.
    start(T0 + 2 * 3600000);
    // The start is expected to log twice what one LoadAll returned: with 500 stored the line would
    // read 1000.
    EXPECT_TRUE(log.Contains("[ML] Total Data Size: " + std::to_string(2 * stored)));
    EXPECT_EQ(tracking()._sessionCountAllTime, 3);
    // Both runs share one test process. The flag is True again because start resets the static
    // mark of the first session event.
    EXPECT_EQ(last(GameEventType::OnSessionStart)[3], "True");  // the first event of this process
    EXPECT_EQ(last(GameEventType::OnSessionStart)[4], "3");
    EXPECT_EQ(sessionTimeline().Collection().Entries().size(), 3u);
    EXPECT_FALSE(log.Contains("[ML] A session"));
}

TEST_F(Sessions, BusHandlersFeedTheLevelTimelineAndIgnoreDataTheyCannotRead) {
    auto bus = root->GameEventManager();
    auto& levels = *root->MLManager()->LevelCollectionContainer();
    // The newest entry is looked up on each call, so the lambda follows the timeline instead of
    // holding on to one entry.
    auto state = [&] { return levels.Collection().LastEntry()->GetDetail<Timeline::LevelDetail>(); };
    bus->DispatchGameEvent(GameEventType::OnLevelStarted, Texts{"4"});
    EXPECT_TRUE(levels.IsCurrentLevelRunning());
    // A resume paid with coins or given free leaves the entry unmarked; a rewarded video marks it
    // as retried.
    for (const char* source : {"GameCoin", "Free"}) {
        bus->DispatchGameEvent(GameEventType::OnLevelResumed, Texts{"4", "1", source});
        EXPECT_FALSE(state()->Retried()) << source;
    }
    bus->DispatchGameEvent(GameEventType::OnLevelResumed, Texts{"4", "1", "RewardedVideo"});
    EXPECT_TRUE(state()->Retried());
    // This event needs no texts: it applies to the newest entry.
    bus->DispatchGameEvent(GameEventType::OnSkipLevelRewardApplied, Texts{});
    EXPECT_TRUE(state()->Skipped());

    // A session end pauses the running level; the next session start continues it.
    away(700);
    auto* timer = levels.Collection().LastEntry()->GetDetail<Timeline::TimeDetail>();
    // Exactly one of each: the pause event sent on leaving must not add a second pause to the one
    // from the session end.
    ASSERT_EQ(timer->_pausedAt.size(), 1u);
    ASSERT_EQ(timer->_continuedAt.size(), 1u);
    EXPECT_FALSE(timer->IsPaused());

    log.Clear();
    // Kept to show that the unreadable events below add no entry.
    const size_t entries = levels.Collection().Entries().size();
    bus->DispatchGameEvent(GameEventType::OnLevelPassed, Texts{"four"});
    bus->DispatchGameEvent(GameEventType::OnLevelFailed, Texts{});
    // Text 0 is readable here and texts 1 and 2 are missing; the logged line names text 2, which
    // holds the source.
    bus->DispatchGameEvent(GameEventType::OnLevelResumed, Texts{"4"});
    bus->DispatchGameEvent(GameEventType::OnSessionPause, Texts{"1.12.0", "12"});
    // Data made without a text list is reported like an empty one. The fixture's own listener
    // dereferences the data it gets, so this must be a type it does not record.
    bus->DispatchGameEvent(GameEventType::OnLevelStarted, GameEvent::GameEventData{});
    EXPECT_TRUE(log.Contains("[ML] OnLevelPassed ignored: its text 0 \"four\" is not a number."));
    EXPECT_TRUE(log.Contains("[ML] OnLevelFailed ignored: its text 0 is missing."));
    EXPECT_TRUE(log.Contains("[ML] OnLevelResumed ignored: its text 2 is missing."));
    EXPECT_TRUE(log.Contains("[ML] OnSessionPause ignored: its text 2 is missing."));
    EXPECT_TRUE(log.Contains("[ML] OnLevelStarted ignored: its text 0 is missing."));
    EXPECT_EQ(levels.Collection().Entries().size(), entries);
    EXPECT_TRUE(levels.IsCurrentLevelRunning());
}

// ---- ad statistics ----

TEST_F(Sessions, PricesAreQuantizedPerAdType) {
    using T = AdvertisementData::AdType;
    // The stored value is the price times 1000 in steps of 5 for interstitial and rewarded ads,
    // and times 100000 in steps of 25 for banners. -1 means unset.
    struct Case {
        T type;
        double price;
        int32_t stored;
    };
    // For 0.0123 the interstitial gets 12.3 / 5 = 2.46, so 2 x 5 = 10, and the banner gets 1230 /
    // 25 = 49.2, so 49 x 25 = 1225. Halves go to the even neighbour. The upper bound is applied
    // last, as 2147483647 is no multiple of 5.
    const std::vector<Case> cases = {
        {T::InterstitialAd, 0.0123, 10},        // 2.46 -> 2, x 5
        {T::BannerAd, 0.0123, 1225},            // 49.2 -> 49, x 25
        {T::RewardedAd, 0.0125, 10},            // 2.5 -> the even 2
        {T::RewardedAd, 0.0175, 20},            // 3.5 -> the even 4
        {T::InterstitialAd, 0, -1},             // zero: unset
        {T::BannerAd, -0.5, 0},                 // at least 0
        {T::InterstitialAd, 1e12, 2147483647},  // kept within the field
        {T::InterstitialAd, std::nan(""), -1},  // not a number: unset
        {T::BannerAd, std::numeric_limits<double>::infinity(), -1},
    };
    // The cases share one record, so each overwrites the price its ad type had before.
    for (const auto& c : cases) {
        ads().SetLastApproxPrice(c.type, c.price);
        EXPECT_EQ(ads().GetLastApproxPrice(c.type), c.stored) << c.price;
        // Only -1 counts as having no price, so the 0 stored for a negative price still counts as
        // one.
        EXPECT_EQ(ads().HasLastApproxPrice(c.type), c.stored != -1) << c.price;
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetString("advertisement_data"), Engine::Json::ToJson(ads()));
    EXPECT_TRUE(log.Contains("[MOPUB_AD_DATA] Approx Price SET:BannerAd:1225"));
    EXPECT_TRUE(log.Contains("[MOPUB_AD_DATA] Approx Price GET:InterstitialAd:10"));
}

// The rate is clicks divided by views, lowered to the nearest bucket at or below it.
TEST_F(Sessions, ClickThroughRatesFallIntoBucketsOfTheAdTimelines) {
    using T = AdvertisementData::AdType;
    auto& interstitials = *root->MLManager()->InterstitialAdCollectionContainer();
    // views interstitials, the first `clicks` of them clicked.
    auto show = [&](int views, int clicks) {
        // An interstitial counts as seen once it is triggered, so each view passes through
        // request, load and trigger in that order.
        for (int i = 0; i < views; ++i) {
            interstitials.AdRequested("unit");
            interstitials.AdLoaded();
            interstitials.AdTriggered("Default");
            if (i < clicks) interstitials.AdClicked();
        }
    };
    // Without views there is no rate, and the zero returned then does not stand for a measured
    // one.
    EXPECT_FALSE(AdvertisementData::HasCTR(T::InterstitialAd));
    EXPECT_EQ(AdvertisementData::GetCTR(T::InterstitialAd), 0);  // no views
    struct Case {
        int views, clicks;
        float ctr;
    };
    // Views and clicks add up from case to case: 1, 40, 50 and 50 views with 1, 1, 1 and 6 clicks.
    const std::vector<Case> cases = {
        {1, 1, 0.5f},    // 1 in 1
        {39, 0, 0.02f},  // 1 in 40 (0.025)
        {10, 0, 0.02f},  // 1 in 50: exactly a bucket
        {0, 5, 0.1f},    // 6 in 50 (0.12)
    };
    for (const auto& c : cases) {
        show(c.views, 0);
        for (int i = 0; i < c.clicks; ++i) {
            auto& entries = interstitials.Collection().Entries();
            // Marks every second entry from the end. With 50 entries these are 49, 47, 45, 43 and
            // 41, so none falls on entry 0, clicked in the first case, and the total is 6.
            entries[entries.size() - 1 - static_cast<size_t>(i) * 2]
                ->GetDetail<Timeline::AdvertisementDetail>()
                ->_clicked = true;
        }
        // An exact comparison works because the returned rate is the bucket's own value and not a
        // computed one.
        EXPECT_EQ(AdvertisementData::GetCTR(T::InterstitialAd), c.ctr) << AdvertisementData::InterstitialSeen();
    }
    EXPECT_EQ(AdvertisementData::InterstitialSeen(), 50);
    EXPECT_EQ(AdvertisementData::InterstitialClicked(), 6);
    show(0, 0);
    auto& rewarded = *root->MLManager()->RewardedAdCollectionContainer();
    for (int i = 0; i < 10; ++i) {
        rewarded.AdRequested("unit");
        rewarded.AdLoaded();
        rewarded.AdTriggered("default");
    }
    EXPECT_EQ(AdvertisementData::GetCTR(T::RewardedAd), 0);  // 0 clicks in 10 views
    // Having a rate depends on the views and not on the clicks, so a rate of 0 is a real result
    // here.
    EXPECT_TRUE(AdvertisementData::HasCTR(T::RewardedAd));
    auto& banners = *root->MLManager()->BannerAdCollectionContainer();
    // No trigger follows: a load is enough for a banner to be seen, and one click on one view
    // falls into the 0.5 bucket.
    banners.AdRequested("b", false);
    banners.AdLoaded();
    banners.AdClicked();
    EXPECT_EQ(AdvertisementData::BannerSeen(), 1);  // banners count loads
    EXPECT_EQ(AdvertisementData::GetCTR(T::BannerAd), 0.5f);
}

TEST_F(Sessions, AdStatisticsLogEveryAccessAndGiveDefaultsForAnotherType) {
    using T = AdvertisementData::AdType;
    auto& a = ads();
    a.SetLastAdRequestStatus(T::RewardedAd, false);
    EXPECT_FALSE(a.GetLastAdRequestStatus(T::RewardedAd));
    a.SetLastNetwork(T::BannerAd, "net");
    EXPECT_EQ(a.GetLastNetwork(T::BannerAd), "net");
    EXPECT_TRUE(a.HasLastNetwork(T::BannerAd));
    // An increment reads the count and then sets it. The second one therefore logs GET with 1 and
    // SET with 2, which the list below looks for.
    a.IncrementAdImpressionCount(T::InterstitialAd);
    a.IncrementAdImpressionCount(T::InterstitialAd);
    a.SetPriority(T::InterstitialAd, 3);
    // An empty optional clears the priority, and its log line says that there is no value.
    a.SetPriority(T::BannerAd, std::nullopt);
    EXPECT_EQ(a.GetPriorty(T::InterstitialAd), 3);
    EXPECT_TRUE(a.HasPriority(T::InterstitialAd));
    EXPECT_FALSE(a.HasPriority(T::BannerAd));
    a.SetUniqueLevelIds(5);
    // The same id again neither grows the list nor logs a second line.
    a.SetUniqueLevelIds(5);
    EXPECT_EQ(a.uniqueLevelIds, std::vector<int32_t>{5});
    for (const char* line :
         {"[MOPUB_AD_DATA] Last Request Status SET:RewardedAd:False",
          "[MOPUB_AD_DATA] Last Request Status GET:RewardedAd:False", "[MOPUB_AD_DATA] Network name SET:BannerAd:net",
          "[MOPUB_AD_DATA] Network Name GET:BannerAd:net", "[MOPUB_AD_DATA] Impression Count SET:InterstitialAd:2",
          "[MOPUB_AD_DATA] Impression Count GET:InterstitialAd:1", "[MOPUB_AD_DATA] Start Prio SET:InterstitialAd:3",
          "[MOPUB_AD_DATA] Start Prio SET:BannerAd: has no value", "[MOPUB_AD_DATA] Start Prio GET:InterstitialAd:3"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(log.Count("[AdManager] Unique level added to list"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("advertisement_data"), Engine::Json::ToJson(a));

    // A value outside the named ad types: setters must leave the record as it is and getters must
    // return fixed defaults.
    const auto other = static_cast<T>(7);
    const std::string before = Engine::Json::ToJson(a);
    a.SetLastAdRequestStatus(other, false);
    a.SetLastApproxPrice(other, 3);
    a.SetLastNetwork(other, "x");
    a.SetAdImpressionCount(other, 9);
    a.SetPriority(other, 4);
    EXPECT_EQ(Engine::Json::ToJson(a), before);
    EXPECT_TRUE(a.GetLastAdRequestStatus(other));
    // The default price is 0 here and not the -1 that marks an unset price of a known type.
    EXPECT_EQ(a.GetLastApproxPrice(other), 0);
    EXPECT_EQ(a.GetLastNetwork(other), "");
    EXPECT_EQ(a.GetAdImpressionCount(other), 0);
    EXPECT_EQ(a.GetPriorty(other), -1);
    EXPECT_FALSE(AdvertisementData::HasCTR(other));
    // A type without a name is logged by its number.
    EXPECT_TRUE(log.Contains("[MOPUB_AD_DATA] Start Prio GET:7:-1"));
}
