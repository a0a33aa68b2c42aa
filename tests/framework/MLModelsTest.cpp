// The player models in the running framework: the 31 features over hand-built timelines, the four
// models over them, and the ML module's timed results, segment dispatch and ad handlers.
#include "framework/measurement/MLModels.h"

#include "tests/framework/RunningFramework.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoFramework.h"
#include "framework/measurement/MLFeatures.h"
#include "framework/measurement/MachineLearningManager.h"

#include "wire/platform/ModelConfigFields.h"

#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Zelto::Common;
using namespace Zelto::Common::Classes::ML;
using Zelto::Modules::GameEvent::GameEventType;
using Texts = std::vector<std::string>;
using K = HardcodedFeatureKeys;

namespace {
// The running framework starts its simulated clock here, so timestamps in these tests are unix
// milliseconds near this value. Times below are in milliseconds except where the clock is
// advanced, which takes seconds.
constexpr int64_t T0 = Engine::RuntimeSettings::kSimulatedStartUnixMs;
constexpr int64_t kHour = 3600000;

// Goes through the framework's own formatter, so an expected text matches an event parameter
// character for character. A test that formatted floats in another way could fail on digits alone.
std::string fixed(float v) { return ZeltoExtensions::ToInvariantFixedPointString(v); }

// The base of the hand-made entries. A finish of -1 stands for an entry still running, whose
// active time then depends on the device clock, and a start of -1 for one that never started. The
// detail is owned by the entry; the raw pointer serves just to fill it in.
std::unique_ptr<CollectionEntry> timed(int64_t start, int64_t finish) {
    auto e = std::make_unique<CollectionEntry>();
    auto* t = e->AddDetail(std::make_unique<TimeDetail>());
    t->_startedAt = start;
    t->_finishedAt = finish;
    return e;
}
// The identifier is what tells replays of a level from different levels: two entries with id 2
// count as two attempts but as one level reached.
std::unique_ptr<CollectionEntry> level(int64_t id, LevelState state, int64_t start, int64_t finish) {
    auto e = timed(start, finish);
    e->AddDetail(std::make_unique<IdentifierDetail>())->SetEntryID(id);
    e->AddDetail(std::make_unique<LevelDetail>())->SetLevelState(state);
    return e;
}
// The entry's own time begins one second before the ad is triggered, as if requested then, or is
// unset when the ad was never triggered. Passing -1 for `dismissed` on a triggered ad makes it one
// the user left.
std::unique_ptr<CollectionEntry> ad(int64_t triggered, int64_t dismissed, float price) {
    auto e = timed(triggered > 0 ? triggered - 1000 : -1, dismissed);
    auto* a = e->AddDetail(std::make_unique<AdvertisementDetail>());
    a->_triggeredAt = triggered;
    a->_dismissedAt = dismissed;
    a->_price = price;
    return e;
}

// Bus events 29 to 32 are recorded.
struct Models : ::testing::Test, FrameworkTest::RunningFramework {
    int64_t N = 0;   // the device clock once started; hand-built timelines are set against it
    int64_t S0 = 0;  // the install time of the hand-built player: 36 h before N

    // The listed event types are the ones `events`, `types()` and `last()` can report in these
    // tests. A test for another event has to add its type here first.
    Models()
        : RunningFramework({GameEventType::OnHardcoreUserModelRan, GameEventType::OnHighValueUserModelRan,
                            GameEventType::OnAdChurnFeaturesReadyToSend,
                            GameEventType::OnAdChurnerSegmentAssignmentReady}) {
        start();
    }
    // A test that restarts the framework by itself calls stop() and start() in its body; this then
    // ends the second run.
    ~Models() override { stop(); }

    // N is read after the framework has started, since starting may move the clock past startMs.
    // Both reference times are set again on a restart, so timelines built afterwards fit the new
    // run.
    void start(int64_t startMs = T0) {
        RunningFramework::start(startMs);
        N = Engine::DeviceClock::UtcNowMs();
        S0 = N - 36 * kHour;
    }
    // Looked up through the root at each call, so it also gives the right module after a restart.
    // The cast is to a reference and throws if the manager is of another type.
    MachineLearningManager& ml() { return dynamic_cast<MachineLearningManager&>(*root->MLManager()); }
    // Puts the login answer in place without raising the login event, so readers that poll see it,
    // while those waiting for the event hear nothing until a test raises it. A null config is
    // allowed and leads to all-zero weights and thresholds.
    void login(std::shared_ptr<Oskel::MLConfig> config = std::make_shared<Oskel::MLConfig>()) {
        platform.platform->mlConfig = std::move(config);
        platform.platform->loggedIn = true;
    }

    // Fresh timelines of the module, replaced whole.
    void clearTimelines() {
        // The framework has been running since the constructor and may have recorded entries of
        // its own. The install time comes from the first session entry, so a leftover session
        // would shift the figures counted from it.
        auto& m = ml();
        m.SetLevelCollectionContainer(std::make_shared<LevelContainer>());
        m.SetSessionCollectionContainer(std::make_shared<SessionContainer>());
        m.SetBannerAdCollectionContainer(std::make_shared<BannerAdContainer>());
        m.SetInterstitialAdCollectionContainer(std::make_shared<InterstitialAdContainer>());
        m.SetRewardedAdCollectionContainer(std::make_shared<RewardedAdContainer>());
    }
    // Appends straight to the collection and bypasses the container's methods, such as StartLevel
    // or AdRequested. That allows states and times to be set freely, and nothing closes an earlier
    // entry that is still running.
    template <class C>
    static void add(C& container, std::unique_ptr<CollectionEntry> entry) {
        container.Collection().Append(std::move(entry));
    }

    // A player installed 36 h ago: two sessions, seven level entries, ads of each kind.
    void handBuiltPlayer() {
        // Expected figures in several tests are worked out from these exact entries, so a change
        // here means reworking them. The level times add up to 60 + 30 + 90 + 20 + 10 + 60 = 270
        // s, and the install time is the start of the first session, S0.
        clearTimelines();
        auto& m = ml();
        auto& sessions = *m.SessionCollectionContainer();
        add(sessions, timed(S0, S0 + kHour));
        add(sessions, timed(N - 600000, -1));  // running
        auto& levels = *m.LevelCollectionContainer();
        add(levels, level(1, LevelState::Success, S0 + 60000, S0 + 120000));                   // H1, 60 s
        // This start is exactly one hour after the install and belongs to the second window,
        // because windows include their lower end and leave out their upper end.
        add(levels, level(2, LevelState::Failed, S0 + kHour, S0 + kHour + 30000));             // H1_24 (boundary), 30 s
        add(levels, level(2, LevelState::Success, S0 + 5 * kHour, S0 + 5 * kHour + 90000));    // H1_24, 90 s
        add(levels, level(3, LevelState::Churned, S0 + 25 * kHour, S0 + 25 * kHour + 20000));  // D1, 20 s
        add(levels, level(4, LevelState::Unknown, S0 + 26 * kHour, S0 + 26 * kHour + 10000));  // D1, 10 s
        // Its 60 s hold while the device clock still stands at N. Tests that move the clock first
        // may rely on the ad figures of this player but not on the level durations.
        add(levels, level(5, LevelState::Running, N - 60000, -1));                             // D1, 60 s so far
        add(levels, level(-1, LevelState::NotStarted, -1, -1));
        auto& inter = *m.InterstitialAdCollectionContainer();
        // Coming back means that some session is active in the ten minutes that begin 2 s after
        // the trigger. Here that window starts at S0 + 602 s, well inside the first session, which
        // lasts until S0 + 3600 s.
        add(inter, ad(S0 + 600000, -1, 0));                // exited, back within the first session
        // The window reaches from 2 h to 2 h 10 min after the install. The first session ended at
        // 1 h and the second starts 35 h 50 min after the install, so this user counts as not
        // back.
        add(inter, ad(S0 + 2 * kHour, -1, 0));             // exited, no session afterwards
        add(inter, ad(S0 + 1200000, S0 + 1260000, 1.5f));  // watched
        add(inter, ad(S0 + 1800000, S0 + 1801000, 0));     // failed to show: dismissal set
        // Without a trigger time the ad is left out of the count and of the churn ratios. Five
        // interstitials are stored, yet the count is 4.
        add(inter, ad(-1, -1, 0));                         // requested only
        auto& rewarded = *m.RewardedAdCollectionContainer();
        add(rewarded, ad(S0 + 2400000, -1, 2.0f));  // exited, back
        add(rewarded, ad(-1, -1, 0));
        auto& banners = *m.BannerAdCollectionContainer();
        add(banners, ad(-1, S0 + 1000, 0.5f));
        add(banners, ad(-1, S0 + 2000, 0.25f));
    }

    // The mean and the spread used by the level score: an average level time of 67500 ms gives
    // (67500 - 60000) / 45000 = 1/6.
    static std::shared_ptr<Oskel::MLConfig> levelStatistics() {
        auto c = std::make_shared<Oskel::MLConfig>();
        c->__set_stdDevLevelDuration(45000);
        c->__set_avgLevelDurationAllUsersPerLevel(60000);
        return c;
    }
};

// Every detail of every entry of a timeline, as stored.
std::string dump(BaseCollectionContainer& c) {
    // Turns a timeline into one text, so that comparing two dumps reveals a change in any stored
    // detail, not just in the newest entry.
    std::string out;
    for (const auto& e : c.Collection().Entries())
        for (const auto& d : e->_details) out += d->ToJson() + "\n";
    return out;
}
// Needs a timeline with at least one entry whose newest one carries an advertisement detail; both
// pointers are dereferenced unchecked.
AdvertisementDetail& newestAd(BaseCollectionContainer& c) {
    return *c.Collection().LastEntry()->GetDetail<AdvertisementDetail>();
}
}  // namespace

// ---- features ----

TEST_F(Models, FeaturesOfAHandBuiltPlayer) {
    handBuiltPlayer();
    login(levelStatistics());
    // The position in this array is the numeric value of the key, so the order must follow the
    // enum. The level reached count is 4 because the Unknown entry (id 4) and the NotStarted one
    // (id -1) do not count, and id 2 counts once. The average is therefore 270000 / 4 = 67500.
    const float expected[FeatureCount] = {
        (67500.0f - 60000.0f) / 45000.0f,  // ScoreUpto: 270 s over 4 levels reached
        6,
        1,
        2,
        1,
        1,  // attempted, failed, completed, unknown, churned
        4,  // reached: levels 1, 2, 3 and 5
        4,
        1,                   // triggered interstitials, rewarded
        270000 - 60000 * 2,  // LevelTimeDifferenceUpto
        270000,
        67500,  // LevelDurationUpto, AvgLevelDurationUpto
        2,      // AvgDailyLevelsUpto: 36 h = 1.5 days, rounded to 2
        60000,
        120000,
        90000,  // playtime in H1, H1_24, D1
        1,
        2,
        3,  // game plays
        1,
        1,
        0,  // completed levels
        0.75f,
        1.5f,
        2.0f,
        0,
        4.25f,  // revenues, the reserved key, the total
        0.5f,
        0.5f,
        0.5f,
        0.5f,  // interstitial churn 2 of 4; one of the two came back
    };
    for (int32_t k = 0; k < FeatureCount; ++k)
        EXPECT_FLOAT_EQ(MLFeaturesMVP::GetFeatureValue(static_cast<K>(k)), expected[k]) << Name(static_cast<K>(k));
    // Keys just outside the range at either end read as 0 instead of reaching past the feature
    // table.
    EXPECT_EQ(MLFeaturesMVP::GetFeatureValue(static_cast<K>(31)), 0);
    EXPECT_EQ(MLFeaturesMVP::GetFeatureValue(static_cast<K>(-1)), 0);

    EXPECT_EQ(MLFeaturesMVP::LevelsReachedUpto(), 4);
    EXPECT_EQ(MLFeaturesMVP::GetInstallationTime(), S0);
    EXPECT_EQ(MLFeaturesMVP::InterstitialAdsUserExittedOn().size(), 2u);
    EXPECT_EQ(MLFeaturesMVP::RewardedAdsUserExittedOn().size(), 1u);
    // Both kinds together give 3 ads left of 5 triggered. Two of these three users came back, the
    // one who left the rewarded ad and one of the two who left an interstitial, hence 1 - 2/3 for
    // not coming back.
    EXPECT_FLOAT_EQ(MLFeaturesMVP::ProbabilityOfRewardedAdChurn(), 1);
    EXPECT_FLOAT_EQ(MLFeaturesMVP::ProbabilityOfNotComingBackAfterRewardedAdChurn(), 0);
    EXPECT_FLOAT_EQ(MLFeaturesMVP::ProbabilityOfAdChurn(), 3.0f / 5.0f);
    EXPECT_FLOAT_EQ(MLFeaturesMVP::ProbabilityOfNotComingBackAfterAdChurn(), 1.0f - 2.0f / 3.0f);
    // The first two hours hold the 60 s level and the 30 s level that starts at exactly one hour.
    // The window of a single millisecond below finds that same level, which shows that the lower
    // end is included.
    EXPECT_FLOAT_EQ(MLFeaturesMVP::PlaytimeWithin(0, 2 * kHour), 90000);
    EXPECT_EQ(MLFeaturesMVP::AttemptedLevelsWithin(kHour, kHour + 1), 1);
    EXPECT_EQ(MLFeaturesMVP::CompletedLevelsWithin(0, 172800000), 2);
    EXPECT_FLOAT_EQ(MLFeaturesMVP::RevenueUpto(ml().InterstitialAdCollectionContainer()->Collection().Entries()), 1.5f);
    // The order is churn overall, for interstitials and for rewarded ads, then not coming back in
    // the same order. The texts are compared exactly, so the overall figures pass through the same
    // formatter.
    EXPECT_EQ(ml().AdChurnParameters(), (Texts{fixed(0.6f), "0.5", "1", fixed(1.0f - 2.0f / 3.0f), "0.5", "0"}));

    // Without a configuration (no login answer): no score, and the whole duration is the difference.
    platform.platform->loggedIn = false;
    EXPECT_EQ(MLFeaturesMVP::ScoreUpto(), 0);
    EXPECT_FLOAT_EQ(MLFeaturesMVP::LevelTimeDifferenceUpto(), MLFeaturesMVP::LevelDurationUpto());
}

TEST_F(Models, FeaturesOfEmptyTimelinesAndTheDaysRounding) {
    clearTimelines();
    login(levelStatistics());
    // The count never falls below 1, which keeps it usable as a divisor for the average level time
    // when nothing has been played.
    EXPECT_EQ(MLFeaturesMVP::LevelsReachedUpto(), 1);
    EXPECT_EQ(MLFeaturesMVP::AvgLevelDurationUpto(), 0);
    EXPECT_EQ(MLFeaturesMVP::LevelDurationUpto(), 0);
    EXPECT_FLOAT_EQ(MLFeaturesMVP::AvgDailyLevelsUpto(), 0.5f);  // no session started yet
    EXPECT_EQ(MLFeaturesMVP::GetInstallationTime(), N);          // device now
    // With no level played the average time is 0, so the score is not 0 but (0 - 60000) / 45000,
    // about -1.33.
    EXPECT_FLOAT_EQ(MLFeaturesMVP::ScoreUpto(), -60000.0f / 45000.0f);
    // The churn features are ratios over ads triggered or ads left. With no ads both divisors are
    // zero, and the result has to be 0 and not a NaN.
    for (K k : {K::PadChurnMin, K::PadChurnNoReturnMax, K::TotalRevenueUpto, K::InterstitialCountUpto})
        EXPECT_EQ(MLFeaturesMVP::GetFeatureValue(k), 0) << Name(k);

    struct Case {
        int64_t hoursAgo;
        float days;
    };
    // The 60 h case tells the rounding rules apart: 2.5 days go to 2 under half-to-even, but would
    // go to 3 under half-up. The 12 h case would round to 0 and is expected as 1, so a day count
    // is at least one. One level is reached by default, hence 1 / days.
    for (Case c : {Case{12, 1}, Case{36, 2}, Case{60, 2}, Case{84, 4}}) {  // 0.5, 1.5, 2.5, 3.5 to even
        clearTimelines();
        // The two readings treat this unstarted entry differently. The daily average skips it and
        // counts from the first session with a start, while the install time looks at the first
        // entry alone and falls back to the current time.
        add(*ml().SessionCollectionContainer(), timed(-1, -1));  // a fresh first entry
        add(*ml().SessionCollectionContainer(), timed(N - c.hoursAgo * kHour, N - c.hoursAgo * kHour + 1000));
        EXPECT_FLOAT_EQ(MLFeaturesMVP::AvgDailyLevelsUpto(), 1.0f / c.days) << c.hoursAgo << " h";
        EXPECT_EQ(MLFeaturesMVP::GetInstallationTime(), N);  // the first entry never started
    }
}

TEST_F(Models, TheExpectedLevelTimeIsFormedIn64Bits) {
    clearTimelines();
    auto config = levelStatistics();
    // Two completed levels at 2,000,000,000 ms make 4,000,000,000, beyond the 32-bit signed
    // maximum of 2,147,483,647. A 32-bit product would wrap to a negative number and turn the
    // large negative difference into a positive one. The levels played add 10 s + 20 s = 30000 ms.
    config->__set_avgLevelDurationAllUsersPerLevel(2000000000);
    login(config);
    auto& levels = *ml().LevelCollectionContainer();
    add(levels, level(1, LevelState::Success, N - 50000, N - 40000));
    add(levels, level(2, LevelState::Success, N - 30000, N - 10000));
    EXPECT_FLOAT_EQ(MLFeaturesMVP::LevelTimeDifferenceUpto(), 30000.0f - 4000000000.0f);
}

// ---- models ----

TEST_F(Models, GetCoefMapsEachKeyToTheWeightOfItsName) {
    Oskel::ModelConfig c;
    const auto& fields = Oskel::ModelConfigFields();
    // Each field gets its own wire position plus a half, so a returned weight names the field it
    // was read from. A result of 18.5, for example, can only come from the field at position 18.
    for (size_t i = 0; i < fields.size(); ++i) (c.*fields[i].set)(static_cast<double>(i) + 0.5);  // wire order
    struct Case {
        K key;
        float weight;
    };
    // Key order and wire order differ, so mapping by position would fail here: the H1 and H1_24
    // completed level keys are found at positions 31 and 18, and each Max threshold stands one
    // place before its Min. Keys outside the range weigh 0.
    for (Case x : {Case{K::ScoreUpto, 1.5f}, Case{K::LevelsUnknownUpto, 23.5f}, Case{K::H1_CompletedLevels, 31.5f},
                   Case{K::H1_24_CompletedLevels, 18.5f}, Case{K::BannerRevenueUpto, 25.5f}, Case{K::reserved, 26.5f},
                   Case{K::PadChurnMin, 28.5f}, Case{K::PadChurnMax, 27.5f}, Case{K::PadChurnNoReturnMin, 30.5f},
                   Case{K::PadChurnNoReturnMax, 29.5f}, Case{static_cast<K>(31), 0}, Case{static_cast<K>(-1), 0}})
        EXPECT_EQ(ml().GetCoef(c, x.key), x.weight) << static_cast<int>(x.key);
}

TEST_F(Models, LogisticModelsWeightTheirFeaturesWithTheirOwnConfiguration) {
    handBuiltPlayer();
    auto config = levelStatistics();
    config->Hardcore.__set_intercept(0.5);
    config->Hardcore.__set_LevelsCompletedUpto(0.25);  // x 2
    config->Hardcore.__set_LevelDurationUpto(1e-5);    // x 270000
    config->Hardcore.__set_ScoreUpto(3);               // x 1/6
    config->Hardcore.__set_UnusedWeight(100);          // x 0 (the reserved key)
    // The measured churn is 0.5, so this weight would add 50 to the sum if the model took the key
    // in.
    config->Hardcore.__set_PadChurnMin(100);           // not among the model's features
    // With every other weight left at zero, this model's result depends on its intercept alone. A
    // value taken from the other model's configuration would show up in the probability checked
    // below.
    config->HighValue.__set_intercept(-2);
    login(config);

    auto hardcore = ml().HardcoreUserModel();
    auto highValue = ml().HighValueUserModel();
    // Keys 0 to 26 take part. The four churn keys after them serve the threshold models and are
    // left out.
    ASSERT_EQ(hardcore->Features.size(), 27u);
    // The terms are the intercept 0.5, then 0.25 x 2, 0.00001 x 270000 and 3 x 1/6, together 4.2.
    // Exponent() carries the opposite sign, so the probability is 1 / (1 + exp(Exponent())), about
    // 0.985.
    const float z = 0.5f + 0.5f + 2.7f + 0.5f;
    EXPECT_NEAR(hardcore->Exponent(), -z, 1e-5);
    EXPECT_NEAR(hardcore->Probability(), 1.0 / (1.0 + std::exp(-z)), 1e-6);
    EXPECT_NEAR(highValue->Probability(), 1.0 / (1.0 + std::exp(2.0)), 1e-6);

    Texts p = hardcore->EventParameters();
    // One probability followed by 27 pairs of name and value. Key k has its name at 2k + 1 and its
    // value at 2k + 2, so p[21] and p[22] belong to key 10.
    ASSERT_EQ(p.size(), 55u);
    EXPECT_EQ(p[0], fixed(hardcore->Probability()));
    EXPECT_EQ((Texts{p[1], p[2]}), (Texts{"ScoreUpto", fixed((67500.0f - 60000.0f) / 45000.0f)}));
    EXPECT_EQ((Texts{p[21], p[22]}), (Texts{"LevelDurationUpto", "270000"}));
    EXPECT_EQ((Texts{p[51], p[52], p[53], p[54]}), (Texts{"reserved", "0", "TotalRevenueUpto", "4.25"}));
    EXPECT_EQ(highValue->EventParameters()[0], fixed(highValue->Probability()));

    // Recomputed on every read: a new completed level changes the result.
    add(*ml().LevelCollectionContainer(), level(9, LevelState::Success, N - 1000, N - 500));
    // The new level changes three terms: one more completed level adds 0.25, its 500 ms add 0.005,
    // and the score drops because a fifth level is now reached. The average becomes 270500 / 5 =
    // 54100, below the mean of 60000. The model object is the one fetched before the level was
    // added.
    EXPECT_NEAR(hardcore->Exponent(), -(z + 0.25f + 500 * 1e-5f + 3 * ((270500.0f / 5 - 60000) / 45000 - 1.0f / 6)),
                1e-4);
}

TEST_F(Models, ALongPlayersModelReadsWhatTheSingleFeatureReadsGive) {
    clearTimelines();
    login(levelStatistics());
    auto& m = ml();
    // Sessions start every 30 minutes and last 10, which spans about 104 days. The totals grow far
    // beyond what a float holds exactly (about 16.7 million), so the equal texts below also
    // require both ways of reading to round alike.
    const int64_t n = 5000;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t start = N - (n - i) * 1800000;
        add(*m.SessionCollectionContainer(), timed(start, start + 600000));
        add(*m.LevelCollectionContainer(),
            level(i % 37, i % 3 ? LevelState::Success : LevelState::Failed, start + 1000, start + 61000 + i));
        add(*m.InterstitialAdCollectionContainer(), ad(start + 5000, i % 7 ? start + 9000 : -1, 0.01f));
        add(*m.RewardedAdCollectionContainer(), ad(start + 7000, i % 5 ? start + 9000 : -1, 0.02f));
    }
    // The empty text holds the place of the probability, which is blanked in the model's answer
    // too. The comparison is about the feature values alone.
    Texts expected{""};
    for (int32_t k = 0; k < 27; ++k) {
        expected.emplace_back(Name(static_cast<K>(k)));
        expected.push_back(fixed(MLFeaturesMVP::GetFeatureValue(static_cast<K>(k))));
    }
    Texts read = m.HardcoreUserModel()->EventParameters();
    read[0] = "";
    EXPECT_EQ(read, expected);
    // The ids run through i % 37, so the 5000 entries cover 37 different levels. Failed ones count
    // as reached as well.
    EXPECT_EQ(MLFeaturesMVP::LevelsReachedUpto(), 37);
    EXPECT_EQ(MLFeaturesMVP::InterstitialCountUpto(), n);
}

TEST_F(Models, ThresholdModelsCompareStrictly) {
    handBuiltPlayer();  // 4 interstitials, churn 0.5, no-return 0.5
    struct Case {
        double count, churn, noReturn;
        bool churner, tolerator;
    };
    // Serial churner: count > c, churn > c.PadChurnMin, no-return < c.PadChurnNoReturnMax.
    // Ad tolerator: count > c, no-return > c.PadChurnNoReturnMin, churn < c.PadChurnMax.
    const std::vector<Case> cases = {
        {3, 0.4, 0.6, true, false},  {4, 0.4, 0.6, false, false},  // the count at the threshold
        {3, 0.5, 0.6, false, false}, {3, 0.4, 0.5, false, false}, {3, 0.6, 0.4, false, true},
        {3, 0.5, 0.4, false, false}, {3, 0.6, 0.5, false, false},
    };
    for (const Case& c : cases) {
        auto config = std::make_shared<Oskel::MLConfig>();
        config->SerialChurner.__set_InterstitialCountUpto(c.count);
        // One churn figure is the lower bound for the churner and the upper bound for the
        // tolerator, and the no-return figure is used the other way round. Given the same
        // thresholds, the two verdicts therefore exclude each other.
        config->SerialChurner.__set_PadChurnMin(c.churn);
        config->SerialChurner.__set_PadChurnNoReturnMax(c.noReturn);
        config->AdTolerator.__set_InterstitialCountUpto(c.count);
        config->AdTolerator.__set_PadChurnMax(c.churn);
        config->AdTolerator.__set_PadChurnNoReturnMin(c.noReturn);
        login(config);
        EXPECT_EQ(ml().SerialChurnerModel()->IsSerialChurner(), c.churner)
            << c.count << " " << c.churn << " " << c.noReturn;
        EXPECT_EQ(ml().AdToleratorModel()->IsAdTolerator(), c.tolerator)
            << c.count << " " << c.churn << " " << c.noReturn;
    }
    login(nullptr);  // the all-zero default: 4 > 0, 0.5 > 0, but 0.5 < 0 fails
    EXPECT_EQ(ml().SerialChurnerModel()->EventParameters(),
              (Texts{"False", "intersitial_count", "4", "p_int_ad_churn", "0.5", "p_int_ad_churn_no_return", "0.5"}));
    EXPECT_EQ(ml().AdToleratorModel()->EventParameters()[0], "False");
}

// ---- the rows the features read ----

namespace {
// The features that read the timelines straight, each worked out here from the entries one by one.
struct FromTheEntries {
    // A second reading of the timelines to hold against the module's own. Counts, level duration
    // and churn are computed here from the entries; the windowed figures and the revenues come
    // from the MLFeaturesMVP functions that take a window or a list of entries, so for those the
    // check is that the feature agrees with the direct call.
    std::vector<std::pair<K, float>> features;
    int32_t interstitials = 0;
    float interstitialChurn = 0, interstitialNoReturn = 0, rewardedChurn = 0, rewardedNoReturn = 0;

    explicit FromTheEntries(MachineLearningManager& m) {
        int32_t attempted = 0, failed = 0, completed = 0, unknown = 0, churned = 0;
        std::set<int64_t> reached;
        float duration = 0;
        for (const auto& e : m.LevelCollectionContainer()->Collection().Entries()) {
            const auto* l = e->GetDetail<LevelDetail>();
            // An entry without a level detail is treated as not started and adds to none of the
            // counts.
            const LevelState state = l ? l->LevelState() : LevelState::NotStarted;
            attempted += state != LevelState::NotStarted;
            failed += state == LevelState::Failed;
            completed += state == LevelState::Success;
            unknown += state == LevelState::Unknown;
            churned += state == LevelState::Churned;
            // Unknown entries count as attempted but not as reached. The set folds replays
            // together. The identifier is dereferenced unchecked, so each entry that gets this far
            // must carry one.
            if (state != LevelState::NotStarted && state != LevelState::Unknown)
                reached.insert(e->GetDetail<IdentifierDetail>()->EntryID());
            // Summed as floats in the stored order. The result is compared for exact equality, so
            // another order or a wider type could give a different last digit. Entries still
            // running add their time up to now.
            if (const auto* t = e->GetDetail<TimeDetail>()) duration += static_cast<float>(t->GetActiveDuration());
        }
        const auto& sessions = m.SessionCollectionContainer()->Collection().Entries();
        struct Kind {
            int32_t triggered = 0, exited = 0, back = 0;
        };
        auto kind = [&](BaseCollectionContainer& c) {
            Kind k;
            for (const auto& e : c.Collection().Entries()) {
                const auto* ad = e->GetDetail<AdvertisementDetail>();
                // A trigger time of 0 is treated like -1: the ad was never shown.
                if (!ad || ad->_triggeredAt <= 0) continue;
                ++k.triggered;
                // Any dismissal time means the user did not leave, and that includes ads that
                // failed to show, where the failure sets it.
                if (ad->_dismissedAt > 0) continue;
                ++k.exited;
                // Each ad counts once however many sessions fall into its window. The two seconds
                // after the trigger keep a session that ended together with the ad from passing
                // for a return. The `template` keyword is required because the type of `s` depends
                // on the lambda's parameter.
                k.back += std::any_of(sessions.begin(), sessions.end(), [&](const auto& s) {
                    const auto* t = s->template GetDetail<TimeDetail>();
                    return t && t->ActiveIn(ad->_triggeredAt + 2000, 600000);
                });
            }
            return k;
        };
        const Kind i = kind(*m.InterstitialAdCollectionContainer()), r = kind(*m.RewardedAdCollectionContainer());
        // A ratio over nothing is 0. The no-return figures still test for no exits by themselves,
        // since 1 - 0 would claim that every user stayed away when none had left.
        auto part = [](int32_t a, int32_t b) { return b == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(b); };
        interstitials = i.triggered;
        interstitialChurn = part(i.exited, i.triggered);
        interstitialNoReturn = i.exited == 0 ? 0.0f : 1.0f - part(i.back, i.exited);
        // The total below adds these in the order banner, interstitial, rewarded. It is compared
        // exactly, so the order of the additions matters.
        const float revenue[3] = {
            MLFeaturesMVP::RevenueUpto(m.BannerAdCollectionContainer()->Collection().Entries()),
            MLFeaturesMVP::RevenueUpto(m.InterstitialAdCollectionContainer()->Collection().Entries()),
            MLFeaturesMVP::RevenueUpto(m.RewardedAdCollectionContainer()->Collection().Entries())};
        // Fits 32 bits even when doubled: two days are 172,800,000 ms.
        constexpr int32_t kDay = 86400000;
        auto f = [](int32_t n) { return static_cast<float>(n); };
        // Two entries carry limits of their own. Levels reached is at least 1, and the playtime of
        // the first hour is held between 0 and one hour, while the other two playtime windows are
        // taken as they come.
        features = {
            {K::LevelsAttemptedUpto, f(attempted)},
            {K::LevelsFailedUpto, f(failed)},
            {K::LevelsCompletedUpto, f(completed)},
            {K::LevelsUnknownUpto, f(unknown)},
            {K::LevelsChurnedUpto, f(churned)},
            {K::LevelsReachedUpto, std::max(1.0f, static_cast<float>(reached.size()))},
            {K::LevelDurationUpto, duration},
            {K::InterstitialCountUpto, f(i.triggered)},
            {K::RewardedCountUpto, f(r.triggered)},
            {K::H1_Playtime, std::clamp(MLFeaturesMVP::PlaytimeWithin(0, kHour), 0.0f, static_cast<float>(kHour))},
            {K::H1_24_Playtime, MLFeaturesMVP::PlaytimeWithin(kHour, kDay)},
            {K::D1_Playtime, MLFeaturesMVP::PlaytimeWithin(kDay, 2 * kDay)},
            {K::H1_GamePlays, f(MLFeaturesMVP::AttemptedLevelsWithin(0, kHour))},
            {K::H1_24_GamePlays, f(MLFeaturesMVP::AttemptedLevelsWithin(kHour, kDay))},
            {K::D1_GamePlays, f(MLFeaturesMVP::AttemptedLevelsWithin(kDay, 2 * kDay))},
            {K::H1_CompletedLevels, f(MLFeaturesMVP::CompletedLevelsWithin(0, kHour))},
            {K::H1_24_CompletedLevels, f(MLFeaturesMVP::CompletedLevelsWithin(kHour, kDay))},
            {K::D1_CompletedLevels, f(MLFeaturesMVP::CompletedLevelsWithin(kDay, 2 * kDay))},
            {K::BannerRevenueUpto, revenue[0]},
            {K::InterstitialRevenueUpto, revenue[1]},
            {K::RewardedRevenueUpto, revenue[2]},
            {K::TotalRevenueUpto, revenue[0] + revenue[1] + revenue[2]},
            {K::PadChurnMin, interstitialChurn},
            {K::PadChurnNoReturnMax, interstitialNoReturn},
        };
        // No feature key exists for the rewarded churn figures, so they stay outside the list and
        // are compared through their functions.
        rewardedChurn = part(r.exited, r.triggered);
        rewardedNoReturn = r.exited == 0 ? 0.0f : 1.0f - part(r.back, r.exited);
    }
};
}  // namespace

TEST_F(Models, FeaturesFollowTheTimelinesAsTheyAreWrittenAndAfterAReload) {
    clearTimelines();
    login(levelStatistics());
    auto& m = ml();
    // Held here: the reload below puts others in their place.
    const auto sessionTimeline = m.SessionCollectionContainer();
    const auto levelTimeline = m.LevelCollectionContainer();
    const auto bannerTimeline = m.BannerAdCollectionContainer();
    const auto interstitialTimeline = m.InterstitialAdCollectionContainer();
    const auto rewardedTimeline = m.RewardedAdCollectionContainer();
    SessionContainer& sessions = *sessionTimeline;
    LevelContainer& levels = *levelTimeline;
    BannerAdContainer& banners = *bannerTimeline;
    InterstitialAdContainer& inters = *interstitialTimeline;
    RewardedAdContainer& rewarded = *rewardedTimeline;
    // A fixed seed with plain remainders gives the same sequence on each run and with any standard
    // library, which the distribution classes would not promise. Adding or removing one draw
    // shifts all the events after it.
    std::mt19937 random(38);
    auto chance = [&](unsigned percent) { return random() % 100 < percent; };
    // Moves the clock by 1 to maxSeconds seconds and never by zero, so two events separated by
    // this call do not share a timestamp.
    auto later = [&](unsigned maxSeconds) { Engine::DeviceClock::Advance(1 + random() % maxSeconds); };
    auto now = [] { return Engine::DeviceClock::UtcNowMs(); };

    // The module's reading against the entries; the threshold rules and the segments set just
    // around the entries' figures, so that a reading off by one ad turns a verdict.
    auto check = [&](const std::string& when) {
        const FromTheEntries expected(m);
        for (auto [key, value] : expected.features)
            EXPECT_EQ(MLFeaturesMVP::GetFeatureValue(key), value) << Name(key) << ", " << when;
        EXPECT_EQ(MLFeaturesMVP::ProbabilityOfRewardedAdChurn(), expected.rewardedChurn) << when;
        EXPECT_EQ(MLFeaturesMVP::ProbabilityOfNotComingBackAfterRewardedAdChurn(), expected.rewardedNoReturn) << when;
        auto config = levelStatistics();
        // The count must be strictly greater, so one below the true figure passes, and the true
        // figure itself has to fail further down. Together they pin the module's count exactly.
        // With no ads at all the thresholds are -1 and 0.001 either side of 0, and both verdicts
        // still come out true.
        config->AdTolerator.__set_InterstitialCountUpto(expected.interstitials - 1);
        config->AdTolerator.__set_PadChurnMax(expected.interstitialChurn + 0.001);
        config->AdTolerator.__set_PadChurnNoReturnMin(expected.interstitialNoReturn - 0.001);
        config->SerialChurner.__set_InterstitialCountUpto(expected.interstitials - 1);
        config->SerialChurner.__set_PadChurnMin(expected.interstitialChurn - 0.001);
        config->SerialChurner.__set_PadChurnNoReturnMax(expected.interstitialNoReturn + 0.001);
        login(config);
        EXPECT_TRUE(m.AdToleratorModel()->IsAdTolerator()) << when;
        EXPECT_TRUE(m.SerialChurnerModel()->IsSerialChurner()) << when;
        // The dispatch must carry the same figures as the single reads, so it is compared with the
        // last segment event recorded. A login answer is in place here, which lets it go out at
        // once.
        m.DispatchChurnModels();
        EXPECT_EQ(last(GameEventType::OnAdChurnerSegmentAssignmentReady),
                  (Texts{"True", "True", fixed(expected.interstitialChurn), fixed(expected.interstitialNoReturn)}))
            << when;
        config->AdTolerator.__set_InterstitialCountUpto(expected.interstitials);
        login(config);
        EXPECT_FALSE(m.AdToleratorModel()->IsAdTolerator()) << when;
        // Takes the tight thresholds away again, so that what is read after this check, such as
        // the figures around the reload, uses the plain configuration.
        login(levelStatistics());
    };
    bool quiet = false;  // a stretch of sessions read only at its end
    auto maybeCheck = [&](const std::string& when) {
        // No random number is drawn while `quiet` is set, so moving the quiet stretch also changes
        // the events that follow it.
        if (!quiet && chance(35)) check(when);
    };

    // Every kind of ad life: no fill, expired, failed to show (the dismissal set), left while shown
    // (closed as churned by the next request), watched with a click and a reward.
    auto videoLife = [&](BaseVideoAdContainer& c, bool isRewarded) {
        // `isRewarded` may be true only for a RewardedAdContainer, because the reward step casts
        // to that type without a check.
        c.AdRequested("unit");
        later(5);
        switch (random() % 5) {
            case 0: c.AdFailed(); break;
            case 1:
                c.AdLoaded();
                later(60);
                c.AdExpired();
                break;
            case 2:
                c.AdLoaded();
                c.AdTriggered("Default");
                later(2);
                c.AdFailed();
                break;
            case 3:
                c.AdLoaded();
                c.AdTriggered("Default");
                break;
            default:
                c.AdLoaded();
                c.AdTriggered("Default");
                c.AdImpression("net", "placement", 0.001 * (1 + random() % 9), 2);
                if (chance(30)) c.AdClicked();
                if (isRewarded && chance(70)) static_cast<RewardedAdContainer&>(c).AdRewarded();
                later(30);
                c.AdDismissed();
        }
    };
    // Churned levels end at a known time, or at none (their time then runs on with the clock).
    bool churnUnknown = false;
    // Asked by the container when a level turns out to have been left. The switch is read at the
    // time of the call, so setting `churnUnknown` before a second StartLevel decides how the
    // running level ends.
    levels.churnTime = [&] { return churnUnknown ? int64_t{-1} : now() - 1000; };

    // Sessions of random events; among them, interstitials left as their session ends, whose
    // came-back depends on other sessions: one not back, one back by the next session, one back
    // only by a long session that an earlier-started one overlaps (the clock was set back), one
    // back only by a session whose end was stored as no time; and a session that starts before
    // earlier ones.
    auto leftAsItEnds = [&](int64_t session) {
        inters.AdRequested("unit");
        inters.AdLoaded();
        inters.AdTriggered("Default");
        sessions.EndSession(session, now());
    };
    int32_t level = 1;
    // Some branches raise `session` themselves to start a further one, so not every number passes
    // the top of the loop. The numbered cases are chosen with that in mind: 53 goes on as 54,
    // right before the quiet stretch of 55 to 64.
    for (int64_t session = 1; session <= 70; ++session) {
        quiet = session >= 55 && session < 65;
        sessions.StartSession(session, now());
        if (session == 30 || session == 31 || session == 68) {
            later(60);
            leftAsItEnds(session);
            // The gap after session 31 is at most four minutes, so session 32 always starts within
            // the ten-minute window of the ad. After 30 and 68 the gap can reach two hours.
            later(session == 31 ? 240 : 7200);
            continue;
        }
        if (session == 40) {
            later(5 * 3600);
            sessions.EndSession(session, now());
            // Suppose session 40 ran 4.5 h. Session 41 then starts 0.5 h into it and ends within
            // ten minutes, and session 42 starts about 2.5 h into it and ends with its ad. Neither
            // 41 nor 42 covers the ad's window, but session 40 does, so looking just at the latest
            // session before the ad would miss the return.
            Engine::DeviceClock::Advance(-4 * 3600.0);
            sessions.StartSession(++session, now());
            later(600);
            sessions.EndSession(session, now());
            Engine::DeviceClock::Advance(2 * 3600.0);
            sessions.StartSession(++session, now());
            leftAsItEnds(session);
            later(7200);
            continue;
        }
        if (session == 53) {
            // Left as its session ends and read while the next one runs; the next ten sessions go
            // unread, then the ad's came-back is asked again.
            later(60);
            leftAsItEnds(session);
            later(240);
            sessions.StartSession(++session, now());
            videoLife(inters, false);
            videoLife(inters, false);
            // The reading taken here sees the two new ads and the one left in session 53 while
            // session 54 is running. Later sessions must not leave this first answer out of date.
            check("an ad left in session 53, read in session 54");
        }
        if (session == 2) {
            sessions.EndSession(session, now());
            // Session 3 and its ad now begin before session 2, which is stored ahead of them. From
            // here on the stored order is not the order in time, and a search that took the
            // entries as sorted by start would go wrong.
            Engine::DeviceClock::Advance(-6 * 3600.0);
            sessions.StartSession(++session, now());
            later(60);
            inters.AdRequested("unit");
            inters.AdLoaded();
            inters.AdTriggered("Default");
        }
        maybeCheck("session " + std::to_string(session) + " started");
        // The number of events, 2 to 8, is drawn once as the loop begins.
        for (unsigned k = 0, events = 2 + random() % 7; k < events; ++k) {
            later(120);
            switch (random() % 11) {
                case 0: levels.StartLevel(level); break;
                case 1:
                    levels.FinishLevel(level, chance(60));
                    // The next level follows in 70 of 100 cases whatever the result was, so failed
                    // levels are passed over and completed ones are played again. Both are needed
                    // to tell attempts from levels reached.
                    level += chance(70);
                    break;
                case 2: levels.RetryAtLevel(); break;
                case 3: levels.SkippedLevel(); break;
                case 4:
                    churnUnknown = chance(40);
                    levels.StartLevel(level);
                    levels.StartLevel(++level);  // the running one churned
                    break;
                case 5:
                    // The timeline may still be empty at this point, in which case there is no
                    // entry to work on.
                    if (auto* newest = levels.Collection().LastEntry()) levels.SanityFixFinishLevel(*newest);
                    break;
                case 6:
                    // Session and level are paused and resumed together, with up to five minutes
                    // between, so that active durations differ from the plain span between start
                    // and finish.
                    sessions.PauseSession(session, now());
                    levels.PauseLevel(now());
                    later(300);
                    sessions.ContinueSession(session, now());
                    levels.ContinueLevel(now());
                    break;
                case 7:
                case 8: videoLife(inters, false); break;
                case 9: videoLife(rewarded, true); break;
                default:
                    banners.AdRequested("banner", chance(70));
                    later(2);
                    if (chance(80)) {
                        banners.AdLoaded();
                        banners.AdImpression("net", "placement", 0.0005, 1);
                    } else {
                        banners.AdFailed();
                    }
            }
            maybeCheck("session " + std::to_string(session) + ", event " + std::to_string(k));
        }
        // Mostly ended; some left running (the next start stops them), one ended at no time.
        if (session == 66) sessions.EndSession(session, 0);
        else if (chance(85)) sessions.EndSession(session, now());
        maybeCheck("session " + std::to_string(session) + " over");
        later(chance(50) ? 240 : 7200);  // back within the ten minutes, or not
    }
    check("at the end");

    // Stored, then read back by fresh containers: the same figures, the clock held still.
    auto figures = [&] {
        // Texts rather than floats, so that features, churn parameters and the output of three
        // models can be compared as one list. Entries still running make the figures depend on the
        // clock, which must not move between two calls that are to agree.
        Texts out;
        for (int32_t k = 0; k < FeatureCount; ++k)
            out.push_back(fixed(MLFeaturesMVP::GetFeatureValue(static_cast<K>(k))));
        for (auto&& p : {m.AdChurnParameters(), m.HardcoreUserModel()->EventParameters(),
                         m.SerialChurnerModel()->EventParameters(), m.AdToleratorModel()->EventParameters()})
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const Texts before = figures();
    // The old containers have to be written out before new ones load, as the new ones have nothing
    // but the stored data to start from.
    for (BaseCollectionContainer* c :
         std::initializer_list<BaseCollectionContainer*>{&sessions, &levels, &banners, &inters, &rewarded})
        c->Flush();
    // Loads before handing the container on, so the module is never given a timeline that is still
    // empty.
    auto reloaded = [](auto container) {
        container->Load();
        return container;
    };
    m.SetSessionCollectionContainer(reloaded(std::make_shared<SessionContainer>()));
    m.SetLevelCollectionContainer(reloaded(std::make_shared<LevelContainer>()));
    m.SetBannerAdCollectionContainer(reloaded(std::make_shared<BannerAdContainer>()));
    m.SetInterstitialAdCollectionContainer(reloaded(std::make_shared<InterstitialAdContainer>()));
    m.SetRewardedAdCollectionContainer(reloaded(std::make_shared<RewardedAdContainer>()));
    EXPECT_EQ(m.SessionCollectionContainer()->Collection().Entries().size(), sessions.Collection().Entries().size());
    EXPECT_EQ(figures(), before);
    check("after the reload");

    // A timeline replaced whole by a shorter one of other figures.
    MLDataCollection other;
    // Ads 1, 3 and 5 are left and 2 and 4 dismissed, so churn is 3/5. They lie hours before the
    // recorded sessions, so nobody came back and the no-return figure is 1.
    for (int64_t t = 1; t <= 5; ++t) other.Append(ad(S0 + t * kHour, t % 2 ? -1 : S0 + t * kHour + 30000, 0.25f));
    m.InterstitialAdCollectionContainer()->SetCollection(std::move(other));
    check("after the interstitials were replaced");
    MLDataCollection fewer;
    // A ten-minute session now starts together with each of the three ads that were left. All
    // three users count as back and the no-return figure drops to 0, although the ads themselves
    // have not changed. A came-back result kept from the old sessions would show here.
    for (int64_t t = 1; t <= 5; t += 2) fewer.Append(timed(S0 + t * kHour, S0 + t * kHour + 600000));
    m.SessionCollectionContainer()->SetCollection(std::move(fewer));
    check("after the sessions were replaced");
}

// ---- the module ----

TEST_F(Models, ResultsGoOutOnceTwoDaysAfterTheFirstStartWithALoginAnswer) {
    const int64_t stamp = ml().InstallationTS();  // the device clock at the module's first start
    EXPECT_GE(stamp, T0);
    EXPECT_LT(stamp, T0 + 5000);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(MachineLearningManager::InstallationKey), std::to_string(stamp));
    // Segment events follow the session starts and are left out, so that the list shows just the
    // results tied to the two-day delay.
    auto sends = [&] {
        std::vector<GameEventType> out;
        for (auto t : types())
            if (t != GameEventType::OnAdChurnerSegmentAssignmentReady) out.push_back(t);
        return out;
    };
    login();
    const int64_t due = stamp + MachineLearningManager::ResultDelayMs;
    // Sets the clock one second before the due time, whatever the start-up has used of it. Running
    // half a second more still leaves the results not due.
    Engine::DeviceClock::Advance(static_cast<double>(due - 1000 - Engine::DeviceClock::UtcNowMs()) / 1000);
    rt->RunFor(0.5);
    EXPECT_TRUE(sends().empty());
    platform.platform->loggedIn = false;  // the time has come, but no login answer
    Engine::DeviceClock::Advance(10);
    rt->RunFor(0.5);
    EXPECT_TRUE(sends().empty());
    // Nothing was marked as sent while the login answer was missing, so the module goes on trying
    // and a single frame is enough once the answer is there.
    EXPECT_EQ(ml().HardcoreUserSent(), 0);

    platform.platform->loggedIn = true;
    rt->RunFrames(1);
    // The order is part of the check, and the high-value result appears twice: once after the
    // hardcore result and once after the churn features.
    EXPECT_EQ(sends(), (std::vector<GameEventType>{
                           GameEventType::OnHardcoreUserModelRan, GameEventType::OnHighValueUserModelRan,
                           GameEventType::OnAdChurnFeaturesReadyToSend, GameEventType::OnHighValueUserModelRan}));
    // The model results carry a probability and 27 pairs, 55 texts; the churn features carry six
    // bare figures.
    for (auto& [type, texts] : events) {
        if (type != GameEventType::OnAdChurnerSegmentAssignmentReady) {
            EXPECT_EQ(texts.size(), type == GameEventType::OnAdChurnFeaturesReadyToSend ? 6u : 55u);
        }
    }
    // The flags are kept in the player preferences, not just in memory, which is what holds the
    // results back after the restart below.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(MachineLearningManager::HardcoreSentKey), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(MachineLearningManager::HighValueSentKey), 1);
    rt->RunFor(2);
    EXPECT_EQ(sends().size(), 4u);

    // A restart, days later, keeps the stamp and sends nothing more.
    stop();
    events.clear();
    // Set before the start so that the new run begins without an answer. The login that follows
    // meets both conditions, the time being long past, and leaves the stored flags as the one
    // thing that prevents another send.
    platform.platform->loggedIn = false;
    start(due + 3 * 86400000LL);
    login();
    rt->RunFor(2);
    EXPECT_TRUE(sends().empty());
    EXPECT_EQ(Engine::PlayerPrefs::GetString(MachineLearningManager::InstallationKey), std::to_string(stamp));
    EXPECT_EQ(ml().InstallationTS(), stamp);
}

TEST_F(Models, SegmentsGoOutAtEachSessionStartOrAtTheLoginOncePerWaitingStart) {
    auto segments = [&] {
        std::vector<Texts> out;
        for (auto& [type, texts] : events)
            if (type == GameEventType::OnAdChurnerSegmentAssignmentReady) out.push_back(texts);
        return out;
    };
    ASSERT_TRUE(segments().empty());
    // The login event's listener count is used to see the waiting starts: each session start
    // without an answer adds one listener.
    const int waiting = platform.platform->login.Count();
    // Just over ten minutes away, long enough for the return to count as a new session.
    away(601);  // two more session starts without a login answer
    rt->RunFor(1);
    away(601);
    rt->RunFor(1);
    EXPECT_TRUE(segments().empty());
    EXPECT_EQ(platform.platform->login.Count(), waiting + 2);

    // The login comes on another thread; the dispatches run on the main thread with the values of then.
    handBuiltPlayer();
    login();
    // The thread is joined before anything is checked. An empty list afterwards therefore means
    // that the dispatch was put off to the main thread's frames, not that the other thread was
    // still on its way.
    std::thread([&] { platform.platform->login.Raise(false); }).join();
    EXPECT_TRUE(segments().empty());
    rt->RunFrames(2);
    const auto afterLogin = segments();
    // One for each start without an answer: the program's first and the two later ones.
    ASSERT_EQ(afterLogin.size(), 3u);
    // The default configuration has all thresholds at 0. Both models need one of the two 0.5
    // ratios to be below 0, so both verdicts are False while the ratios themselves are sent as
    // measured.
    for (const auto& texts : afterLogin) EXPECT_EQ(texts, (Texts{"False", "False", "0.5", "0.5"}));

    // With a login answer: at once, at the session start.
    const auto before = afterLogin.size();
    away(601);
    // No frame is run in between by this test, and the listener count stays as it was: with an
    // answer at hand the start sends directly and does not wait for the event.
    EXPECT_EQ(segments().size(), before + 1);
    EXPECT_EQ(platform.platform->login.Count(), waiting + 2);
}

TEST_F(Models, OnlyARewardedResumeMarksTheLevelRetried) {
    auto bus = root->GameEventManager();
    auto& levels = *ml().LevelCollectionContainer();
    bus->DispatchGameEvent(GameEventType::OnLevelStarted, Texts{"7"});
    // The third text of the event names what paid for the resume. Both other sources are tried
    // first on the same entry, because once the mark is set a later False could not be seen.
    for (const char* source : {"GameCoin", "Free"}) {
        bus->DispatchGameEvent(GameEventType::OnLevelResumed, Texts{"7", "0", source});
        EXPECT_FALSE(levels.Collection().LastEntry()->GetDetail<LevelDetail>()->Retried()) << source;
    }
    bus->DispatchGameEvent(GameEventType::OnLevelResumed, Texts{"7", "0", "RewardedVideo"});
    EXPECT_TRUE(levels.Collection().LastEntry()->GetDetail<LevelDetail>()->Retried());
}

TEST_F(Models, EachAdHandlerReachesOnlyItsOwnTimeline) {
    clearTimelines();
    auto& m = ml();
    // Plain pointers are enough, as the module keeps the containers and nothing replaces them
    // during this test. They are also compared to find the step's own timeline.
    BaseCollectionContainer* rewarded = m.RewardedAdCollectionContainer().get();
    BaseCollectionContainer* inter = m.InterstitialAdCollectionContainer().get();
    BaseCollectionContainer* banner = m.BannerAdCollectionContainer().get();
    // `effect` looks at the newest ad of `timeline` after the call. Whether the other timelines
    // stayed the same is checked for all steps in the loop at the end.
    struct Step {
        const char* name;
        BaseCollectionContainer* timeline;
        std::function<void()> call;
        std::function<bool(const AdvertisementDetail&)> effect;
    };
    auto state = [](AdState s) { return [s](const AdvertisementDetail& a) { return a._adState == s; }; };
    // The steps form one sequence and depend on each other: a load, failure or expiry acts on the
    // ad requested before it, so each outcome that ends an ad is followed by a new request. Units,
    // networks and prices differ between the kinds, so a crossed handler shows in the values. The
    // prices are powers of two and survive the change from double to float exactly.
    const std::vector<Step> steps = {
        {"rewarded requested", rewarded, [&] { m.OnRewardedAdRequested("r-unit", "kw"); },
         [](const AdvertisementDetail& a) { return a._adState == AdState::Requested && a._adUnitID == "r-unit"; }},
        {"rewarded loaded", rewarded, [&] { m.OnRewardedAdLoaded("r-unit"); }, state(AdState::LoadingSuccessful)},
        {"rewarded triggered", rewarded, [&] { m.OnRewardedAdTriggered("ExtraCoin", "r-unit"); },
         [](const AdvertisementDetail& a) { return a._adState == AdState::Triggered && a._context == "ExtraCoin"; }},
        {"rewarded impression", rewarded, [&] { m.OnRewardedAdImpression("coins", "net-r", "p-r", 0.5, "r-unit", 3); },
         [](const AdvertisementDetail& a) {
             return a._adState == AdState::Impression && a._networkName == "net-r" && a._placementID == "p-r" &&
                    a._price == 0.5f && a._priority == 3;
         }},
        {"rewarded clicked", rewarded, [&] { m.OnRewardedAdClicked("ExtraCoin", "r-unit"); },
         [](const AdvertisementDetail& a) { return a._clicked; }},
        {"rewarded rewarded", rewarded, [&] { m.OnRewardedAdRewarded("ExtraCoin", "r-unit", false); },
         [](const AdvertisementDetail& a) { return a._rewarded; }},
        {"rewarded dismissed", rewarded, [&] { m.OnRewardedAdDismissed("ExtraCoin", "r-unit", false); },
         state(AdState::Dismissed)},
        {"rewarded requested again", rewarded, [&] { m.OnRewardedAdRequested("r-unit", ""); },
         state(AdState::Requested)},
        {"rewarded failed", rewarded, [&] { m.OnRewardedAdFailed("r-unit", "no fill"); },
         state(AdState::LoadingFailed)},
        {"rewarded requested a third time", rewarded, [&] { m.OnRewardedAdRequested("r-unit", ""); },
         state(AdState::Requested)},
        {"rewarded loaded again", rewarded, [&] { m.OnRewardedAdLoaded("r-unit"); }, state(AdState::LoadingSuccessful)},
        {"rewarded expired", rewarded, [&] { m.OnRewardedAdExpired("r-unit"); }, state(AdState::Expired)},
        {"interstitial requested", inter, [&] { m.OnInterstitialAdRequested("Default", "i-unit", "kw"); },
         [](const AdvertisementDetail& a) { return a._adState == AdState::Requested && a._adUnitID == "i-unit"; }},
        {"interstitial loaded", inter, [&] { m.OnInterstitialAdLoaded("Default", "i-unit"); },
         state(AdState::LoadingSuccessful)},
        {"interstitial expired", inter, [&] { m.OnInterstitialAdExpired("Default", "i-unit"); },
         state(AdState::Expired)},
        {"interstitial requested again", inter, [&] { m.OnInterstitialAdRequested("Default", "i-unit", ""); },
         state(AdState::Requested)},
        {"interstitial failed", inter, [&] { m.OnInterstitialAdFailed("Default", "i-unit", "timeout"); },
         state(AdState::LoadingFailed)},
        {"interstitial requested a third time", inter, [&] { m.OnInterstitialAdRequested("Default", "i-unit", ""); },
         state(AdState::Requested)},
        {"interstitial loaded again", inter, [&] { m.OnInterstitialAdLoaded("Default", "i-unit"); },
         state(AdState::LoadingSuccessful)},
        {"interstitial triggered", inter, [&] { m.OnInterstitialAdTriggered("AfterResume", "i-unit"); },
         [](const AdvertisementDetail& a) { return a._adState == AdState::Triggered && a._context == "AfterResume"; }},
        {"interstitial impression", inter,
         [&] { m.OnInterstitialAdImpression("Default", "net-i", "p-i", 0.25, "i-unit", 2); },
         [](const AdvertisementDetail& a) {
             return a._adState == AdState::Impression && a._networkName == "net-i" && a._price == 0.25f;
         }},
        {"interstitial clicked", inter, [&] { m.OnInterstitialAdClicked("Default", "i-unit"); },
         [](const AdvertisementDetail& a) { return a._clicked; }},
        {"interstitial dismissed", inter, [&] { m.OnInterstitialAdDismissed("Default", "i-unit"); },
         state(AdState::Dismissed)},
        {"banner requested", banner, [&] { m.OnBannerAdRequested("b-unit", false, "kw"); },
         [](const AdvertisementDetail& a) {
             return a._adState == AdState::Requested && !a._autoRefresh && a._adUnitID == "b-unit";
         }},
        {"banner loaded", banner, [&] { m.OnBannerAdLoaded("b-unit", false); }, state(AdState::LoadingSuccessful)},
        {"banner impression", banner, [&] { m.OnBannerAdImpression("net-b", "p-b", 0.125, "b-unit", 1); },
         [](const AdvertisementDetail& a) { return a._adState == AdState::Impression && a._price == 0.125f; }},
        {"banner clicked", banner, [&] { m.OnBannerAdClicked(true, "b-unit"); },
         [](const AdvertisementDetail& a) { return a._clicked; }},
        {"banner requested again", banner, [&] { m.OnBannerAdRequested("b-unit", false, ""); },
         state(AdState::Requested)},
        {"banner failed", banner, [&] { m.OnBannerAdFailed("b-unit", "no fill", false); },
         state(AdState::LoadingFailed)},
    };
    for (const Step& s : steps) {
        // Taken anew for each step, so a change is blamed on the call that made it. Every step has
        // to alter its own timeline's stored text, so a handler that does nothing fails even if
        // the newest ad already looks right.
        std::vector<std::string> before;
        for (auto* t : {rewarded, inter, banner}) before.push_back(dump(*t));
        s.call();
        size_t i = 0;
        for (auto* t : {rewarded, inter, banner}) {
            if (t == s.timeline) EXPECT_NE(dump(*t), before[i]) << s.name;
            else EXPECT_EQ(dump(*t), before[i]) << s.name << ": another timeline changed";
            ++i;
        }
        EXPECT_TRUE(s.effect(newestAd(*s.timeline))) << s.name;
    }
}
