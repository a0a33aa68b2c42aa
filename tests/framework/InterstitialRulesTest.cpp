// The interstitial rules of the Default context at their boundaries, the first failing rule
// deciding, the ML override set chosen at every check, the daily maximum across a server day and
// the state of a game that never reports framework levels.
#include "tests/framework/AdModuleTestSupport.h"

#include "framework/core/modules/data/GameData.h"
#include "framework/measurement/MLModels.h"

#include "engine/DeviceClock.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace AdTest;
using Zelto::Modules::Data::TrackingData;
using Zelto::Modules::GameEvent::GameEventType;

namespace {
// Also is the Services object that each AdRun receives as *this. The log is created per test, not
// per run, so its counts add up over all runs within one test.
struct Rules : ::testing::Test, FrameworkTest::Services {
    Engine::LogCapture log;
};

// Each run starts from new tracking and ad-statistics records.
void forgetRecords() {
    // Stored preferences outlast an AdRun, so a count or time left by one case would otherwise
    // decide the next one.
    Engine::PlayerPrefs::DeleteKey(TrackingData::StorageKey);
    Engine::PlayerPrefs::DeleteKey(Zelto::Modules::Data::AdvertisementData::StorageKey);
}

int64_t nowMs() { return Zelto::Modules::Data::ServerTimeNowMs(); }
// Integer division gives a day number that stays the same throughout one server day.
int64_t today() { return nowMs() / TrackingData::MILLISECONDS_IN_A_DAY; }
}  // namespace

// Each case sets one remote value, brings the tracking data to one side of that limit and compares
// the full reason. The other rules stay at their defaults, which let the ad pass.
TEST_F(Rules, EachRuleAtItsBoundary) {
    using State = std::function<void(AdRun&)>;
    // Moves the session start into the past instead of waiting. The time is read when the returned
    // function runs, just ahead of the check, and not when the table is built; otherwise the time
    // spent on earlier cases would be added to the seconds.
    auto sinceLogin = [](int seconds, int sessions) {
        return [=](AdRun& r) {
            r.Tracking()._sessionStartTime = nowMs() - seconds * 1000;
            r.Tracking()._sessionCountAllTime = sessions;
        };
    };
    auto sinceInterstitial = [](int seconds) {
        return [=](AdRun& r) { r.Tracking()._lastInterstitialImpressionTime = nowMs() - seconds * 1000; };
    };
    // The day has to be set with the count, because a count that belongs to another day does not
    // limit anything.
    auto countToday = [](int count) {
        return [=](AdRun& r) {
            r.Tracking()._interstitialCountForCurrentDay = count;
            r.Tracking()._lastActiveDay = today();
        };
    };
    auto countSession = [](int count) {
        return [=](AdRun& r) { r.Tracking()._interstitialCountForCurrentSession = count; };
    };
    // Sends real start events, which move two values at once: the last played level and the games
    // played since the last interstitial. After levels(2) both are 2.
    auto levels = [](int started) {
        return [=](AdRun& r) {
            for (int i = 1; i <= started; ++i) r.Bus(GameEventType::OnLevelStarted, {std::to_string(i)});
        };
    };
    // Follows the text layout of a failed level, with the progress in second place. One event
    // feeds both the time of the last failure and the previous progress, so rules 6 and 10 share
    // this helper.
    auto failed = [](const char* progress) {
        return [=](AdRun& r) { r.Bus(GameEventType::OnLevelFailed, {"1", progress}); };
    };
    auto watched = [](AdRun& r) { r.ads->CallbackRewardedAdRewarded("ExtraCoin", "unit", false); };
    auto nothing = [](AdRun&) {};
    struct Case {
        const char* name;
        RemoteValues value;
        State state;
        std::string expected;  // "pass", or the debug and the short reason
    };
    // The leading number is the rule's place in the order of checks. Times, level and progress
    // pass when they equal the limit: 180 of 180 seconds passes, 179 does not. Counts reject on
    // equality, so 3 ads of 3 are refused and a maximum of 0 blocks the very first ad. The
    // frequency must be exceeded: with 2, two games are refused and three pass, and even 0 needs
    // one game. Rule 6 has nothing to measure before the first failure, so even a delay of 1e9
    // seconds passes then.
    const std::vector<Case> cases = {
        {"1 at least", {{"secondsBeforeFirstInterstitialFirstSession", int64_t{180}}}, sinceLogin(180, 1), "pass"},
        {"1 below",
         {{"secondsBeforeFirstInterstitialFirstSession", int64_t{180}}},
         sinceLogin(179, 1),
         "Time since login is not enough to show an interstitial ad for the first session. Time Since Login: 179 / "
         "MinTimeSinceLogin: 180 | firstSession timeSinceLogin is not enough. timeSinceLogin: 179"},
        {"1 later session", {{"secondsBeforeFirstInterstitialFirstSession", int64_t{180}}}, sinceLogin(0, 2), "pass"},
        {"2 at least", {{"secondsBeforeFirstInterstitial", int64_t{60}}}, sinceLogin(60, 5), "pass"},
        {"2 below",
         {{"secondsBeforeFirstInterstitial", int64_t{60}}},
         sinceLogin(59, 5),
         "Time since login is not enough to show an interstitial ad. Time Since Login: 59 / MinTimeSinceLogin: 60 | "
         "timeSinceLogin is not enough. timeSinceLogin: 59"},
        {"3 at least", {{"secondsNeededForNextInterstitial", int64_t{90}}}, sinceInterstitial(90), "pass"},
        {"3 below",
         {{"secondsNeededForNextInterstitial", int64_t{90}}},
         sinceInterstitial(89),
         "Time since last interstitial is not enough to show an interstitial ad. Time Since Last Interstitial: 89 / "
         "Min "
         "Time Between Interstitials: 90 | timeSinceLastInterstitial is not enough. timeSinceLastInterstitial: 89"},
        {"4 below", {{"maxInterstitialsPerDay", int64_t{3}}}, countToday(2), "pass"},
        {"4 equal",
         {{"maxInterstitialsPerDay", int64_t{3}}},
         countToday(3),
         "Max interstitial count for this day is reached. Ads played: 3 / MaxInterstitials: 3 | "
         "dailyMaxInterstitialCount "
         "reached. interstitialCount: 3"},
        {"4 zero",
         {{"maxInterstitialsPerDay", int64_t{0}}},
         nothing,
         "Max interstitial count for this day is reached. Ads played: 0 / MaxInterstitials: 0 | "
         "dailyMaxInterstitialCount "
         "reached. interstitialCount: 0"},
        {"5 below", {{"maxInterstitialPerSession", int64_t{2}}}, countSession(1), "pass"},
        {"5 equal",
         {{"maxInterstitialPerSession", int64_t{2}}},
         countSession(2),
         "Max interstitial count for this session is reached. Ads played: 2 / MaxInterstitials: 2 | "
         "sessionMaxInterstitialCount reached. interstitialCount: 2"},
        {"6 no failure yet", {{"delaySecondsAfterLevelFail", 1e9}}, nothing, "pass"},
        {"6 just failed",
         {{"delaySecondsAfterLevelFail", 0.5}},
         failed("1"),
         "Time since last level fail is not enough to show an interstitial ad. Time Since Last Level Fail: 0 / Min "
         "Delay After Level Fail: 0.5 | timeSinceLastFail is not enough. timeSinceLastFail: 0"},
        {"6 at least", {{"delaySecondsAfterLevelFail", 0.0}}, failed("1"), "pass"},
        {"7 at least", {{"interstitialAfterLevel", int64_t{2}}}, levels(2), "pass"},
        {"7 below",
         {{"interstitialAfterLevel", int64_t{2}}},
         levels(1),
         "Cannot show interstitial ad before level 2. Current Level: 1 | minLevelForInterstitial is not reached. "
         "lastPlayedLevel: 1"},
        {"8 frequency 0, one game", {{"interstitialAdFrequency", int64_t{0}}}, levels(1), "pass"},
        {"8 frequency 0, no game",
         {{"interstitialAdFrequency", int64_t{0}}},
         nothing,
         "Not enough games played for next interstitial ad. Games Played Since Last Interstitial: 0 / Ad Freq: 0 | "
         "gamesPlayedSinceLastInterstitial is not enough. gamesPlayedSinceLastInterstitial: 0"},
        {"8 frequency 2, three games", {{"interstitialAdFrequency", int64_t{2}}}, levels(3), "pass"},
        {"8 frequency 2, two games",
         {{"interstitialAdFrequency", int64_t{2}}},
         levels(2),
         "Not enough games played for next interstitial ad. Games Played Since Last Interstitial: 2 / Ad Freq: 2 | "
         "gamesPlayedSinceLastInterstitial is not enough. gamesPlayedSinceLastInterstitial: 2"},
        {"9 on and watched",
         {{"skipAfterRewarded", true}},
         watched,
         "Player already watched a rewarded video, not showing interstitial. | skipAfterRewarded."},
        {"9 on, not watched", {{"skipAfterRewarded", true}}, nothing, "pass"},
        {"9 off and watched", {{"skipAfterRewarded", false}}, watched, "pass"},
        {"10 at least", {{"skipInterstitialBelowProgress", 0.5}}, failed("0.5"), "pass"},
        {"10 below",
         {{"skipInterstitialBelowProgress", 0.5}},
         failed("0.25"),
         "Previous game progress is too low to show an interstitial ad. Last Progress: 0.25 / Progress Threshold: 0.5 "
         "| "
         "previousGameProgress is too low. previousGameProgress: 0.25"},
    };
    for (const auto& c : cases) {
        // Has to come before the run is built, and the state after it, so that the case's values
        // are written to fresh records and are the last change ahead of Check.
        forgetRecords();
        AdRun run(*this, c.value);
        c.state(run);
        EXPECT_EQ(run.Check(), c.expected) << c.name;
    }
}

// Three rules would reject here at once: no game played against a frequency of 5, a session
// maximum of 0, and a starting progress below 0.5. The session rule stands ahead of the other two,
// so only its reason is reported.
TEST_F(Rules, TheFirstFailingRuleDecides) {
    AdRun run(*this, {{"interstitialAdFrequency", int64_t{5}},
                      {"maxInterstitialPerSession", int64_t{0}},
                      {"skipInterstitialBelowProgress", 0.5}});
    EXPECT_EQ(run.Check(), "Max interstitial count for this session is reached. Ads played: 0 / MaxInterstitials: 0 | "
                           "sessionMaxInterstitialCount reached. interstitialCount: 0");
    // The new set replaces the earlier one as a whole: the session maximum is not listed and
    // returns to its default. Of the two rules still failing, the frequency rule comes before the
    // progress rule.
    run.Remote({{"interstitialAdFrequency", int64_t{5}}, {"skipInterstitialBelowProgress", 0.5}});
    EXPECT_EQ(run.Check(),
              "Not enough games played for next interstitial ad. Games Played Since Last Interstitial: 0 / "
              "Ad Freq: 5 | gamesPlayedSinceLastInterstitial is not enough. gamesPlayedSinceLastInterstitial: 0");
}

TEST_F(Rules, TheMLOverrideSetIsChosenAtEveryCheckBeforeTheRulesRead) {
    FrameworkTest::PlatformScope platform;  // no login answer yet: the models' all-zero configuration
    // The same key gets a different value in each set, 0 or 50, beside the default of 100, so
    // reading it back tells which set is active.
    AdRun run(*this, {{"useMLConfigs", true},
                      {"mlAdToleratorFalse", std::string(R"({"maxInterstitialsPerDay": 0})")},
                      {"mlAdToleratorTrue", std::string(R"({"maxInterstitialsPerDay": 50})")}});
    auto ab = run.root->ABTestingManager();
    EXPECT_EQ(ab->GetInt("maxInterstitialsPerDay"), 100);  // the Default set until a check
    // A player the ad-tolerator model does not mark tolerant gets the AdToleratorFalse set.
    EXPECT_EQ(run.Check(), "Max interstitial count for this day is reached. Ads played: 0 / MaxInterstitials: 0 | "
                           "dailyMaxInterstitialCount reached. interstitialCount: 0");
    // Chosen again at the next check, also for a context without rules.
    ab->SetMLOverrides(Zelto::Modules::ABTesting::MLConfigKeys::Default);
    // This context passes although the active daily maximum is 0, as it applies no rules; the
    // value read next shows that the set was switched all the same.
    EXPECT_EQ(run.Check(InterstitialAdContext::AfterResume), "pass");
    EXPECT_EQ(ab->GetInt("maxInterstitialsPerDay"), 0);
    EXPECT_EQ(log.Count("[AB Testing Manager] Changed ML overrides to AdToleratorFalse"), 2);

    // Thresholds that a player without interstitials passes make the model's verdict "tolerant".
    auto config = std::make_shared<ZeltoExternals::Oskel::MLConfig>();
    // The player has seen 0 interstitials, which is already above a limit of -1.
    config->AdTolerator.__set_InterstitialCountUpto(-1);
    config->AdTolerator.__set_PadChurnNoReturnMin(-1);
    config->AdTolerator.__set_PadChurnMax(1);
    // The platform is changed under the running AdRun without building a new one, so the model has
    // to take up the configuration when it is next asked.
    platform.platform->mlConfig = config;
    platform.platform->loggedIn = true;
    // Confirms the verdict first; if the model still said no, the failure would show up here and
    // not as a puzzling daily-maximum reason in the check.
    ASSERT_TRUE(run.root->MLManager()->AdToleratorModel()->IsAdTolerator());
    EXPECT_EQ(run.Check(), "pass");
    EXPECT_EQ(ab->GetInt("maxInterstitialsPerDay"), 50);
    EXPECT_EQ(log.Count("[AB Testing Manager] Changed ML overrides to AdToleratorTrue"), 1);

    // With the remote switch off nothing is chosen.
    run.Remote({{"useMLConfigs", false}});
    // Back to Default by hand, so that the 100 read after the check proves that the check left the
    // choice alone.
    ab->SetMLOverrides(Zelto::Modules::ABTesting::MLConfigKeys::Default);
    EXPECT_EQ(run.Check(), "pass");
    EXPECT_EQ(ab->GetInt("maxInterstitialsPerDay"), 100);
}

// Runs real show and dismiss rounds instead of writing the count, so the counting and the change
// of day are tested together with the rule.
TEST_F(Rules, TheDailyMaximumCountsOnlyTheCurrentServerDay) {
    AdRun run(*this, {{"maxInterstitialsPerDay", int64_t{2}}});
    // ShowInterstitialAd needs an ad that is ready as well as rules that pass; Check in the other
    // tests looks at the rules alone.
    run.adapter->interstitialReady = true;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(run.ads->ShowInterstitialAd()) << i;
        run.ads->CallbackInterstitialAdDismissed("Default", kUnit);
    }
    EXPECT_EQ(run.Check(), "Max interstitial count for this day is reached. Ads played: 2 / MaxInterstitials: 2 | "
                           "dailyMaxInterstitialCount reached. interstitialCount: 2");
    // The next server day: the stored count is yesterday's until the next interstitial resets it.
    Engine::DeviceClock::Advance(86400);
    // The getter returns the stored number without looking at the day; it is the rule that ignores
    // a count from an earlier day. Code that reads the count directly must compare the day itself.
    EXPECT_EQ(run.Tracking().InterstitialCountForCurrentDay(), 2);
    EXPECT_EQ(run.Check(), "pass");
    ASSERT_TRUE(run.ads->ShowInterstitialAd());
    run.ads->CallbackInterstitialAdDismissed("Default", kUnit);
    // The new day's first ad sets the count to 1 and not to 3, which again leaves room below the
    // maximum of 2.
    EXPECT_EQ(run.Tracking().InterstitialCountForCurrentDay(), 1);
    EXPECT_EQ(run.Check(), "pass");
}

// Shows which limits shut out interstitials altogether in a game that sends no level events, since
// the values they are compared with never move.
TEST_F(Rules, AGameThatReportsNoLevelsKeepsTheStartingLevelState) {
    struct Case {
        const char* key;
        Sdk::RemoteConfig::Value value;
        bool passes;
    };
    // Games played and the level start at 0, and no failure is recorded. So 0 games exceed a
    // frequency of -1 but not 0, level 0 satisfies a minimum of 0 but not 1, and the starting
    // progress satisfies 0.0 but not 0.1. The delay after a failure passes at any length.
    for (auto c : {Case{"interstitialAdFrequency", int64_t{-1}, true},
                   Case{"interstitialAdFrequency", int64_t{0}, false}, Case{"interstitialAfterLevel", int64_t{0}, true},
                   Case{"interstitialAfterLevel", int64_t{1}, false}, Case{"skipInterstitialBelowProgress", 0.0, true},
                   Case{"skipInterstitialBelowProgress", 0.1, false}, Case{"delaySecondsAfterLevelFail", 1e9, true}}) {
        forgetRecords();
        AdRun run(*this, {{c.key, c.value}});
        EXPECT_EQ(run.Check() == "pass", c.passes) << c.key << " " << Sdk::RemoteConfig::ToText(c.value);
    }

    // After the first paid-out rewarded ad the watched flag stays: skipAfterRewarded rejects from then on.
    forgetRecords();
    AdRun run(*this, {{"skipAfterRewarded", true}});
    run.adapter->interstitialReady = true;
    // Passes because no rewarded ad has been paid out yet; the same call is refused after the
    // callback below.
    EXPECT_TRUE(run.ads->ShowInterstitialAd());
    run.ads->CallbackRewardedAdRewarded("default", "rewarded-unit", false);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(run.ads->ShowInterstitialAd());
        // Lets time pass between the two tries, to show that the flag does not expire with it.
        run.rt.RunFor(60);
    }
    // One line for each refused try. The text given is only the beginning of the reason, which
    // goes on in the full message.
    EXPECT_EQ(log.Count("[AD MANAGEMENT] [ShowInterstitialAd] Player already watched a rewarded video"), 2);
}
