/*
 * Decides whether an interstitial may be shown, with one condition in each CheckRule. A rule takes
 * a current value from the tracking record, the ad statistics or the ad module, compares it with a
 * threshold from the shared configuration view, and ends in passed or rejected, which set both
 * output strings. The rules hold no state of their own, so a result depends on the records, config
 * and clock at the moment of the call. A missing object yields a starting value instead of an
 * error, and the direction of the comparison settles whether that passes or blocks.
 */
#include "ads/module/InterstitialAdRule.h"

#include "ads/module/AdManager.h"
#include "ads/module/AdRuleConfiguration.h"
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"

#include <charconv>
#include <cstdint>

namespace Zelto::Modules::Advertisement {

namespace {
using Data::TrackingData;

// Numbers in their default invariant text form: integers in decimal, fractions in the shortest
// text that reads back as the same value.
std::string text(int32_t v) { return std::to_string(v); }
// Formats in the argument's own type. 0.1f comes out as "0.1", while widening it to double first
// would give "0.10000000149011612"; that is why text has separate float and double overloads.
template <class F>
std::string shortest(F v) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not checked.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer must set the length.
    return std::string(buf, r.ptr);
}
std::string text(double v) { return shortest(v); }
std::string text(float v) { return shortest(v); }

// The pattern with "{0}" and "{1}" replaced by a and b.
std::string fill(std::string_view pattern, const std::string& a, const std::string& b = "") {
    // Works in a single pass over the pattern, so braces inside an inserted value are not expanded
    // again. With b left at its default, a "{1}" simply disappears.
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The extra step of 2 plus the loop's own increment skips the three characters of the
        // placeholder. Near the end substr returns a shorter piece, which matches neither
        // placeholder and is copied as it is.
        if (pattern.substr(i, 3) == "{0}") out += a, i += 2;
        else if (pattern.substr(i, 3) == "{1}") out += b, i += 2;
        else out += pattern[i];
    }
    return out;
}

// Clears both strings so that a caller reusing them from one rule to the next does not keep the
// text of an earlier rejection.
bool passed(std::string& debug, std::string& reason) {
    debug.clear();
    reason.clear();
    return true;
}

bool rejected(std::string& debug, std::string& reason, std::string debugText, std::string reasonText) {
    debug = std::move(debugText);
    reason = std::move(reasonText);
    return false;
}

// What the rules read: the root object's ad module, its tracking and ad-statistics records.
// Missing parts read as their starting values.
const AdRuleConfiguration& config() {
    static const AdRuleConfiguration view;  // stateless: every instance reads the same values
    return view;
}

std::shared_ptr<IAdManager> adModule() {
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->AdManager() : nullptr;
}

// Gives a reference to the current record, not a copy. The fallback is static because it has to
// outlive the call.
const TrackingData& tracking() {
    static const TrackingData none;
    auto* root = Common::ZeltoGameManager::Instance();
    auto data = root ? root->DataManager() : nullptr;
    auto container = data ? data->GetTracking() : nullptr;
    return container && container->Data() ? *container->Data() : none;
}

int32_t distinctLevels() {
    auto* root = Common::ZeltoGameManager::Instance();
    auto data = root ? root->DataManager() : nullptr;
    auto container = data ? data->GetAdData() : nullptr;
    return container && container->Data() ? static_cast<int32_t>(container->Data()->uniqueLevelIds.size()) : 0;
}

// The stored day count when its day is the current server day, else 0: the record resets the
// count only at the next counted interstitial.
int32_t interstitialCountToday(const TrackingData& t) {
    // Compares whole day numbers by division. With a stored day of 20000 and a count of 5, a
    // server time in day 20001 gives 0, so yesterday's ads do not use up today's allowance.
    return t._lastActiveDay == Data::ServerTimeNowMs() / TrackingData::MILLISECONDS_IN_A_DAY
               ? t.InterstitialCountForCurrentDay()
               : 0;
}
}  // namespace

bool SecondsBeforeFirstInterstitialFirstSession::CheckRule(std::string& debug, std::string& reason) {
    const auto& t = tracking();
    int32_t since = t.SecondsSinceLastLogin(), needed = config().SecondsBeforeFirstInterstitialInFirstSession();
    // Outside the first session the elapsed time is irrelevant. Within it the limit is inclusive:
    // with 60 needed, 59 is rejected and 60 passes.
    if (!t.IsFirstSession() || since >= needed) return passed(debug, reason);
    return rejected(debug, reason,
                    fill("Time since login is not enough to show an interstitial ad for the first session. Time Since "
                         "Login: {0} / MinTimeSinceLogin: {1}",
                         text(since), text(needed)),
                    fill("firstSession timeSinceLogin is not enough. timeSinceLogin: {0}", text(since)));
}

// Does not ask whether this is the first session, so this threshold applies there too,
// independently of the first-session one.
bool SecondsBeforeFirstInterstitial::CheckRule(std::string& debug, std::string& reason) {
    int32_t since = tracking().SecondsSinceLastLogin(), needed = config().SecondsBeforeFirstInterstitial();
    if (since >= needed) return passed(debug, reason);
    return rejected(debug, reason,
                    fill("Time since login is not enough to show an interstitial ad. Time Since Login: {0} / "
                         "MinTimeSinceLogin: {1}",
                         text(since), text(needed)),
                    fill("timeSinceLogin is not enough. timeSinceLogin: {0}", text(since)));
}

bool SecondsNeededForNextInterstitial::CheckRule(std::string& debug, std::string& reason) {
    int32_t since = tracking().SecondsSinceLastInsterstitial(), needed = config().SecondsNeededForNextInterstitial();
    // A threshold that reads as 0 because its key is missing lets through any elapsed time that is
    // not negative.
    if (since >= needed) return passed(debug, reason);
    return rejected(debug, reason,
                    fill("Time since last interstitial is not enough to show an interstitial ad. Time Since Last "
                         "Interstitial: {0} / Min Time Between Interstitials: {1}",
                         text(since), text(needed)),
                    fill("timeSinceLastInterstitial is not enough. timeSinceLastInterstitial: {0}", text(since)));
}

bool MaxInterstitialsPerDay::CheckRule(std::string& debug, std::string& reason) {
    int32_t count = interstitialCountToday(tracking()), max = config().MaxInterstitialsPerDay();
    // The comparison is strict because the count covers ads already shown: a maximum of 3 passes
    // at 2 and rejects at 3. A missing key reads as 0, and 0 < 0 is false, so without a configured
    // maximum this rule blocks.
    if (count < max) return passed(debug, reason);
    return rejected(debug, reason,
                    fill("Max interstitial count for this day is reached. Ads played: {0} / MaxInterstitials: {1}",
                         text(count), text(max)),
                    fill("dailyMaxInterstitialCount reached. interstitialCount: {0}", text(count)));
}

bool MaxInterstitialsPerSession::CheckRule(std::string& debug, std::string& reason) {
    // Uses the session counter as stored, without the day check the daily count gets. A maximum of
    // 0 blocks here as well.
    int32_t count = tracking().InterstitialCountForCurrentSession(), max = config().MaxInterstitialsPerSession();
    if (count < max) return passed(debug, reason);
    return rejected(debug, reason,
                    fill("Max interstitial count for this session is reached. Ads played: {0} / MaxInterstitials: {1}",
                         text(count), text(max)),
                    fill("sessionMaxInterstitialCount reached. interstitialCount: {0}", text(count)));
}

bool DelaySecondsAfterLevelFail::CheckRule(std::string& debug, std::string& reason) {
    auto ads = adModule();
    // Without an ad module the minimum date stands in for "no failure yet", so the delay counts as
    // long past.
    Engine::DateTime lastFail = ads ? ads->LastFailTime() : AdManager::MinDateTime();
    // In double from the two instants, so the minimum starting value gives an enormous delay.
    double since =
        (static_cast<double>(Engine::DateTime::Now().ToUnixMs()) - static_cast<double>(lastFail.ToUnixMs())) / 1000;
    float needed = config().DelaySecondsAfterLevelFail();
    // Fractions of a second count: a failure 2500 ms ago gives 2.5, which is rejected when 3 is
    // needed. If the clock is set back behind the failure, the difference is negative and a zero
    // or positive delay rejects.
    if (since >= static_cast<double>(needed)) return passed(debug, reason);
    return rejected(debug, reason,
                    fill("Time since last level fail is not enough to show an interstitial ad. Time Since Last Level "
                         "Fail: {0} / Min Delay After Level Fail: {1}",
                         text(since), text(needed)),
                    fill("timeSinceLastFail is not enough. timeSinceLastFail: {0}", text(since)));
}

bool InterstitialAfterLevel::CheckRule(std::string& debug, std::string& reason) {
    // Measures how many distinct level ids are recorded, not how high the player has got, so
    // replaying a recorded level brings this no closer.
    int32_t levels = distinctLevels(), needed = config().InterstitialAfterLevel();
    if (levels >= needed) return passed(debug, reason);
    // The debug pattern names the threshold first, so the arguments are in the reverse order of
    // the other rules.
    return rejected(
        debug, reason,
        fill("Cannot show interstitial ad before level {0}. Current Level: {1}", text(needed), text(levels)),
        fill("minLevelForInterstitial is not reached. lastPlayedLevel: {0}", text(levels)));
}

bool InterstitialAdFrequency::CheckRule(std::string& debug, std::string& reason) {
    auto ads = adModule();
    int32_t games = ads ? ads->GamesPlayedSinceLastInterstitial() : 0, frequency = config().InterstitialAdFrequency();
    // Equality is not enough: a frequency of 2 first passes at 3 games. With neither ad module nor
    // config both sides are 0 and the rule rejects.
    if (games > frequency) return passed(debug, reason);
    return rejected(
        debug, reason,
        fill("Not enough games played for next interstitial ad. Games Played Since Last Interstitial: {0} / "
             "Ad Freq: {1}",
             text(games), text(frequency)),
        fill("gamesPlayedSinceLastInterstitial is not enough. gamesPlayedSinceLastInterstitial: {0}", text(games)));
}

bool SkipAfterRewarded::CheckRule(std::string& debug, std::string& reason) {
    auto ads = adModule();
    bool watched = ads && ads->CurrentRewardedWatchStatus();
    // Rejects only when the switch is on and a reward was watched. A missing key or ad module
    // makes one side false, so the rule passes.
    if (!(config().SkipAfterRewarded() && watched)) return passed(debug, reason);
    return rejected(debug, reason, "Player already watched a rewarded video, not showing interstitial.",
                    "skipAfterRewarded.");
}

bool SkipBelowProgress::CheckRule(std::string& debug, std::string& reason) {
    auto ads = adModule();
    float progress = ads ? ads->CurrentProgressLevel() : 0.0f, needed = config().SkipInterstitialBelowProgress();
    // Without an ad module progress is 0, which passes only if the threshold is 0 or lower; an
    // unset threshold therefore disables the rule.
    if (progress >= needed) return passed(debug, reason);
    // The short reason formats progress with a different helper than the debug text, so the two
    // strings may show the same value differently.
    return rejected(debug, reason,
                    fill("Previous game progress is too low to show an interstitial ad. Last Progress: {0} / Progress "
                         "Threshold: {1}",
                         text(progress), text(needed)),
                    "previousGameProgress is too low. previousGameProgress: " +
                        Common::ZeltoExtensions::ToInvariantFixedPointString(progress));
}

}  // namespace Zelto::Modules::Advertisement
