/*
 * Computes the player's model features (level counts and playtimes, ad exits, the odds of not
 * coming back, revenue) from the level, session and ad timelines held by the machine-learning
 * module. The work is done by a Reading, which gathers its level, session and ad statistics on
 * first need and keeps them, so values taken from one Reading rest on the same figures. For ads
 * and the came-back test it starts from the totals a timeline keeps of its settled rows and walks
 * only the newer ones. The static feature getters make a fresh Reading per call, while the
 * time-frame and entry-list helpers near the end walk the entries themselves. A missing module or
 * timeline reads as an empty one.
 */
#include "framework/measurement/MLFeatures.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/ml/IMachineLearningManager.h"
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/measurement/MLContainers.h"

#include "wire/platform/ModelConfigFields.h"

#include <algorithm>
#include <cmath>

namespace Zelto::Common::Classes::ML {

namespace {

// Indexed by the key's integer value, so the order must follow the enum. The strings also serve
// Coefficient as the names of config fields: a changed spelling changes which weight is found.
constexpr const char* kNames[FeatureCount] = {
    "ScoreUpto",
    "LevelsAttemptedUpto",
    "LevelsFailedUpto",
    "LevelsCompletedUpto",
    "LevelsUnknownUpto",
    "LevelsChurnedUpto",
    "LevelsReachedUpto",
    "InterstitialCountUpto",
    "RewardedCountUpto",
    "LevelTimeDifferenceUpto",
    "LevelDurationUpto",
    "AvgLevelDurationUpto",
    "AvgDailyLevelsUpto",
    "H1_Playtime",
    "H1_24_Playtime",
    "D1_Playtime",
    "H1_GamePlays",
    "H1_24_GamePlays",
    "D1_GamePlays",
    "H1_CompletedLevels",
    "H1_24_CompletedLevels",
    "D1_CompletedLevels",
    "BannerRevenueUpto",
    "InterstitialRevenueUpto",
    "RewardedRevenueUpto",
    "reserved",
    "TotalRevenueUpto",
    "PadChurnMin",
    "PadChurnMax",
    "PadChurnNoReturnMin",
    "PadChurnNoReturnMax",
};
// The reserved key's weight is listed in the model config under this name and not under its entry
// in kNames.
constexpr const char* kReservedWeight = "UnusedWeight";

// Guards the array lookups against integers cast to the enum that lie outside it.
bool inRange(HardcodedFeatureKeys key) {
    auto k = static_cast<int32_t>(key);
    return k >= 0 && k < FeatureCount;
}

// The level windows, as offsets from the install time: the first hour, the rest of the first day,
// the second day.
struct Window {
    // Milliseconds, from included and to excluded. The largest offset used, 172800000, still fits
    // 32 bits; sums with the install time are made in 64.
    int32_t from, to;
};
// Each window ends where the next begins, so a level falls in one at most: a start exactly 3600000
// ms after the install belongs to the second window, not the first.
constexpr Window kWindows[3] = {{0, 3600000}, {3600000, 86400000}, {86400000, 172800000}};

// Together these set the came-back window: for an ad triggered at 1000000 it runs from 1002000 to
// 1602000.
constexpr int64_t kCameBackDelayMs = 2000;
constexpr int32_t kCameBackWindowMs = 600000;
constexpr float kDayMs = 86400000.0f;

using Modules::ML::IMachineLearningManager;

// Null before the game manager exists or while it has no ML manager; the accessors below turn that
// into an empty list.
std::shared_ptr<IMachineLearningManager> module() {
    auto* root = ZeltoGameManager::Instance();
    return root ? root->MLManager() : nullptr;
}

// Gives a reference in either case, so callers can loop without a null check. It points into the
// container and does not keep it alive: it holds only while the module keeps that container.
const std::vector<std::unique_ptr<CollectionEntry>>& entriesOf(BaseCollectionContainer* container) {
    static const std::vector<std::unique_ptr<CollectionEntry>> none;
    return container ? container->Collection().Entries() : none;
}

const std::vector<std::unique_ptr<CollectionEntry>>& levelEntries() {
    auto m = module();
    return entriesOf(m ? m->LevelCollectionContainer().get() : nullptr);
}
const std::vector<std::unique_ptr<CollectionEntry>>& sessionEntries() {
    auto m = module();
    return entriesOf(m ? m->SessionCollectionContainer().get() : nullptr);
}
const std::vector<std::unique_ptr<CollectionEntry>>& adEntries(AdType type) {
    auto m = module();
    if (!m) return entriesOf(nullptr);
    switch (type) {
        case AdType::Banner: return entriesOf(m->BannerAdCollectionContainer().get());
        case AdType::Interstitial: return entriesOf(m->InterstitialAdCollectionContainer().get());
        case AdType::Rewarded: return entriesOf(m->RewardedAdCollectionContainer().get());
    }
    // Reached only for a value outside the enum, which reads as a timeline without entries.
    return entriesOf(nullptr);
}

// The rows of the module's timelines, brought level with their entries; none without the module
// or the timeline.
template <class Row>
const TimelineRows<Row>& rowsOf(auto container) {
    static const TimelineRows<Row> none;
    return container ? container->Rows() : none;
}
const TimelineRows<LevelRow>& levelRows() {
    auto m = module();
    return rowsOf<LevelRow>(m ? m->LevelCollectionContainer() : nullptr);
}
const TimelineRows<SessionRow>& sessionTimelineRows() {
    auto m = module();
    return rowsOf<SessionRow>(m ? m->SessionCollectionContainer() : nullptr);
}
// Chooses the container as adEntries does, but gives the compact rows in place of the entries;
// with no module or an unlisted type, c stays null and rowsOf gives the empty rows.
const TimelineRows<AdRow>& adRows(AdType type) {
    auto m = module();
    std::shared_ptr<BaseAdContainer> c;
    if (m) {
        switch (type) {
            case AdType::Banner: c = m->BannerAdCollectionContainer(); break;
            case AdType::Interstitial: c = m->InterstitialAdCollectionContainer(); break;
            case AdType::Rewarded: c = m->RewardedAdCollectionContainer(); break;
        }
    }
    return rowsOf<AdRow>(c);
}

// An entry without a timer gives -1, the same as a timer never started; withinFrame turns both
// down.
int64_t startOf(const CollectionEntry& entry) {
    auto* t = entry.GetDetail<TimeDetail>();
    return t ? t->StartedAt() : -1;
}

// Whether a level started at `start` lies in [install + from, install + to).
bool withinFrame(int64_t install, int64_t start, int32_t from, int32_t to) {
    // The test for start >= 1 keeps unset times out whatever the install time is.
    return start >= 1 && install + from <= start && start < install + to;
}

// The number of distinct values: marked in a bit set over their range when it is small, else sorted.
int32_t distinctCount(std::vector<int32_t>& values) {
    // Must come first: minmax_element on an empty list gives end iterators, which may not be
    // dereferenced.
    if (values.empty()) return 0;
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Widened before subtracting, since the distance between two 32-bit ids can exceed 32 bits.
    const int64_t span = int64_t{*hi} - *lo + 1;
    // Bounds the bit set by the number of values. For {3, 5, 3} the span is 3 against a limit of
    // 1048, so bits 0 and 2 are marked and the answer is 2; for {1, 2000000000} the span is far
    // over 1040 and the values are sorted.
    if (span <= 8 * static_cast<int64_t>(values.size()) + 1024) {
        std::vector<bool> seen(static_cast<size_t>(span));
        int32_t n = 0;
        const int32_t base = *lo;
        for (int32_t v : values) {
            auto i = static_cast<size_t>(int64_t{v} - base);
            if (!seen[i]) {
                seen[i] = true;
                ++n;
            }
        }
        return n;
    }
    // Reorders the caller's list, which is why it is taken by non-const reference.
    std::sort(values.begin(), values.end());
    return static_cast<int32_t>(std::unique(values.begin(), values.end()) - values.begin());
}

// No ads at all gives 0, not a division by zero.
float ratio(int32_t part, int32_t whole) {
    return whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole);
}
// The share of exited ads after which the player did not return. With no exits it is 0 and not 1,
// so a player who never left an ad does not look lost.
float notBack(int32_t back, int32_t exited) {
    return exited == 0 ? 0.0f : 1.0f - static_cast<float>(back) / static_cast<float>(exited);
}

}  // namespace

const char* Name(HardcodedFeatureKeys key) { return inRange(key) ? kNames[static_cast<int32_t>(key)] : ""; }

// Reads the weight of a feature from the config through a table of member pointers, built by name
// on the first call and reused for every config after that.
float Coefficient(const Oskel::ModelConfig& config, HardcodedFeatureKeys key) {
    using Field = double Oskel::ModelConfig::*;
    static const std::array<Field, FeatureCount> fields = [] {
        std::array<Field, FeatureCount> out{};
        for (int32_t k = 0; k < FeatureCount; ++k) {
            std::string_view wanted =
                k == static_cast<int32_t>(HardcodedFeatureKeys::reserved) ? kReservedWeight : kNames[k];
            // Each wanted name has to appear among the config's fields: an entry without a match
            // stays a null member pointer, which the return below must not follow. Should a name
            // appear twice, the later field wins.
            for (const auto& f : Oskel::ModelConfigFields())
                if (f.name == wanted) out[k] = f.value;
        }
        return out;
    }();
    // The range check comes before the indexing; an unknown key weighs 0.
    return inRange(key) ? static_cast<float>(config.*fields[static_cast<int32_t>(key)]) : 0.0f;
}

// ---- one reading ----

struct MLFeaturesMVP::Reading::Levels {
    // attempted also takes in running levels, which have no counter of their own. reached is kept
    // at 1 or more because Value divides by it.
    int32_t attempted = 0, failed = 0, completed = 0, unknown = 0, churned = 0, reached = 1;
    float duration = 0;
    struct InWindow {
        float playtime = 0;
        int32_t attempted = 0, completed = 0;
    };
    // Parallel to kWindows: index 0 is the first hour, 1 the rest of the first day, 2 the second
    // day.
    std::array<InWindow, 3> windows;
};

struct MLFeaturesMVP::Reading::Ads {
    // exited() follows settledExitedAt unchecked, so ads() always points it at a list, an empty
    // one for banners.
    int32_t count = 0;  // triggered
    // The triggers of those never closed: the settled rows' (kept by the timeline), then the newest.
    const std::vector<int64_t>* settledExitedAt = nullptr;
    std::vector<int64_t> newestExitedAt;
    // Points into the timeline's own totals, so what bringLevel writes there outlives this Reading
    // and spares the next one the same work.
    AdRow::Totals::CameBack* settledCameBack = nullptr;  // of the settled exited ones; none for banners
    std::optional<int32_t> cameBack;                     // of the exited ones, once asked
    float revenue = 0;
    int32_t exited() const { return static_cast<int32_t>(settledExitedAt->size() + newestExitedAt.size()); }
};

// The session timers for the came-back test: the settled finished ones by start with the latest
// finish up to each (kept by the timeline), so that only sessions that can meet an ad's window are
// asked; the newest finished ones; the unfinished ones in timeline order.
struct MLFeaturesMVP::Reading::Sessions {
    using Finished = SessionRow::Totals::Finished;
    static constexpr size_t kFewNewSessions = 8;  // asked one by one of the ads not back; more: a search each

    // Both references, like the timer pointers in open, reach into the session timeline, so this
    // index must not be used after its rows are replaced.
    const TimelineRows<SessionRow>& timeline;
    const SessionRow::Totals& settled;
    std::vector<Finished> newestFinished;
    std::vector<const TimeDetail*> open;  // not finished: may meet any later window
    // The count of settled starts at or before lastTo; startingBy moves the two together. The
    // initial INT64_MIN sends the first question down the forward path.
    size_t cursor = 0;                    // see startingBy
    int64_t lastTo = INT64_MIN;

    explicit Sessions(const TimelineRows<SessionRow>& rowsOfSessions)
        : timeline(rowsOfSessions), settled(rowsOfSessions.SettledTotals()) {
        const auto& rows = timeline.Rows();
        auto timer = [&](size_t i) { return timeline.Entry(i).GetDetail<TimeDetail>(); };
        // The totals keep the unfinished settled sessions as row indices; their timers are fetched
        // here because their active time is still growing.
        for (size_t i : settled.open)
            if (const auto* t = timer(i)) open.push_back(t);
        // Rows from Settled() on are not in the totals yet, so they are sorted here into finished
        // and open. A row that is neither finished nor has a timer is left out.
        for (size_t i = timeline.Settled(); i < rows.size(); ++i) {
            const SessionRow& r = rows[i];
            if (r.Finished()) newestFinished.push_back(finishedOf(r));
            else if (const auto* t = r.hasTimer ? timer(i) : nullptr) open.push_back(t);
        }
    }
    static Finished finishedOf(const SessionRow& r) {
        return {r.startedAt, r.finishedAt, r.firstStretch, r.stretchCount};
    }

    // TimeDetail::ActiveIn of a finished timer, over its stretches.
    bool activeIn(const Finished& f, int64_t from) const {
        // The cheap test on start and finish spares the walk over the stretches for most timers
        // that lie clear of the window.
        if (!TimeDetail::MayBeActiveIn(f.start, f.finish, from, kCameBackWindowMs)) return false;
        // The stretches of all rows share one list; a timer owns stretchCount of them from
        // firstStretch on.
        const auto& stretches = timeline.Stretches();
        for (uint32_t s = f.firstStretch; s < f.firstStretch + f.stretchCount; ++s)
            if (TimeDetail::StretchMeets(stretches[s].from, stretches[s].to, from, kCameBackWindowMs)) return true;
        return false;
    }

    // The number of settled finished timers that start by `to`. Asked in the order of the ads,
    // whose windows mostly come later and later: a later window goes on from the last answer.
    size_t startingBy(int64_t to) {
        const auto& starts = settled.starts;
        // An earlier window: its answer cannot exceed the last one, so only the first cursor
        // starts are searched. With starts {100, 200, 300}, asking 250 gives 2, and asking 150
        // next looks at the first two and gives 1.
        if (to < lastTo)
            cursor =
                static_cast<size_t>(std::upper_bound(starts.begin(), starts.begin() + cursor, to) - starts.begin());
        else
            while (cursor < starts.size() && starts[cursor] <= to) ++cursor;
        lastTo = to;
        return cursor;
    }

    // Whether some session was active within the ten minutes that begin 2 s after the trigger:
    // first the unfinished and the newest ones, then the settled finished ones.
    bool newestBack(int64_t triggeredAt) const {
        const int64_t from = triggeredAt + kCameBackDelayMs;
        // Open timers are asked directly, as their last stretch runs up to the device's now; the
        // same ad can therefore get a different answer in a later Reading.
        for (const auto* t : open)
            if (t->ActiveIn(from, kCameBackWindowMs)) return true;
        for (const Finished& f : newestFinished)
            if (activeIn(f, from)) return true;
        return false;
    }
    bool settledBack(int64_t triggeredAt) {
        const int64_t from = triggeredAt + kCameBackDelayMs;
        // A finished timer can meet the window only when it starts by its end and finishes after its start.
        for (size_t i = startingBy(from + kCameBackWindowMs); i-- > 0;) {
            // latestFinish[i] covers all timers up to i, so once it lies before the window no
            // earlier one can reach it. The timer at i itself may still have finished too soon,
            // which the next line checks before touching its stretches.
            if (settled.latestFinish[i] < from) break;
            if (settled.byStart[i].finish >= from && activeIn(settled.byStart[i], from)) return true;
        }
        return false;
    }
    bool CameBack(int64_t triggeredAt) { return newestBack(triggeredAt) || settledBack(triggeredAt); }

    // Brings the settled exited ads' came-back by settled sessions level with both timelines: the
    // ads not back so far asked of the sessions settled since, then the ads settled since.
    void bringLevel(AdRow::Totals::CameBack& c, const std::vector<int64_t>& exitedAt) {
        const size_t rows = timeline.Settled();
        // The kept answers count only for the same session list. A new stamp, or fewer sessions or
        // ads than already counted, makes them start again from nothing.
        if (c.sessionStamp != timeline.Stamp() || c.sessionRows > rows || c.ads > exitedAt.size()) {
            c = {};
            c.sessionStamp = timeline.Stamp();
        }
        // Ads already found back stay back, since settled sessions are only added; just those not
        // back are asked again.
        if (c.sessionRows < rows && !c.notBack.empty()) {
            const auto& all = timeline.Rows();
            // Up to 8 new sessions are tried one by one for each ad. With more, settledBack
            // searches all the settled ones, repeating some old tests but needing far fewer steps
            // per ad.
            const bool few = rows - c.sessionRows <= kFewNewSessions;
            std::erase_if(c.notBack, [&](uint32_t ad) {
                bool back = false;
                if (few) {
                    const int64_t from = exitedAt[ad] + kCameBackDelayMs;
                    for (size_t i = c.sessionRows; i < rows && !back; ++i)
                        back = all[i].Finished() && activeIn(finishedOf(all[i]), from);
                } else {
                    back = settledBack(exitedAt[ad]);
                }
                // Counts an ad in the same call that drops it from notBack, so back plus the size
                // of notBack always equals the ads covered. The predicate runs exactly once per
                // element, which this count relies on.
                c.back += back;
                return back;
            });
        }
        // Set even when notBack was empty: the sessions skipped above are still covered, because
        // the ads added below are asked of all settled sessions.
        c.sessionRows = rows;
        for (size_t i = c.ads; i < exitedAt.size(); ++i) {
            if (settledBack(exitedAt[i])) ++c.back;
            else c.notBack.push_back(static_cast<uint32_t>(i));
        }
        c.ads = exitedAt.size();
    }
};

MLFeaturesMVP::Reading::Reading() : config(MLFeaturesMVP::MLConfiguration()) {}
// Defaulted here, after Levels, Ads and Sessions are defined, since a std::unique_ptr can only
// delete a complete type.
MLFeaturesMVP::Reading::~Reading() = default;

// Kept for the life of the Reading: without a started session the install time falls back to the
// device's now, which would otherwise shift from one call to the next.
int64_t MLFeaturesMVP::Reading::installTime() {
    if (!install) install = MLFeaturesMVP::GetInstallationTime();
    return *install;
}

// Gathers all level figures in a single pass over the rows. The reference stays good as long as
// the Reading.
const MLFeaturesMVP::Reading::Levels& MLFeaturesMVP::Reading::levels() {
    if (levelStats) return *levelStats;
    const TimelineRows<LevelRow>& timeline = levelRows();
    const auto& rows = timeline.Rows();
    auto out = std::make_unique<Levels>();
    const int64_t installAt = installTime();
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        // A running level's active time still grows and is worked out from its entry; for the
        // others the figure stored in the row will do.
        const float active = r.running ? r.ActiveMs(timeline.Entry(i)) : r.activeMs;
        switch (r.state) {
            case LevelState::NotStarted: break;
            case LevelState::Running: break;
            case LevelState::Success: ++out->completed; break;
            case LevelState::Failed: ++out->failed; break;
            case LevelState::Churned: ++out->churned; break;
            case LevelState::Unknown: ++out->unknown; break;
        }
        if (r.state != LevelState::NotStarted) ++out->attempted;
        // Unknown levels count as attempted but not towards the levels reached.
        if (r.state != LevelState::NotStarted && r.state != LevelState::Unknown) ids.push_back(r.id);
        // Added for rows of every state, not just the attempted ones.
        out->duration += active;
        for (size_t w = 0; w < 3; ++w) {
            // A level's whole active time goes to the window it started in, even when it was
            // played beyond that window's end. The count here ignores the state, unlike the
            // overall attempted count.
            if (withinFrame(installAt, r.startedAt, kWindows[w].from, kWindows[w].to)) {
                auto& in = out->windows[w];
                in.playtime += active;
                ++in.attempted;
                if (r.state == LevelState::Success) ++in.completed;
            }
        }
    }
    // Replays count once: ids {1, 1, 2, 3} give 3. With no ids it stays 1, so the averages can
    // divide by it.
    out->reached = std::max(1, distinctCount(ids));
    levelStats = std::move(out);
    return *levelStats;
}

const TimelineRows<SessionRow>& MLFeaturesMVP::Reading::sessionRows() {
    // Fetched once, so the whole Reading works on the same rows object.
    if (!sessionTimeline) sessionTimeline = &sessionTimelineRows();
    return *sessionTimeline;
}

MLFeaturesMVP::Reading::Sessions& MLFeaturesMVP::Reading::sessions() {
    if (!sessionIndex) sessionIndex = std::make_unique<Sessions>(sessionRows());
    return *sessionIndex;
}

const MLFeaturesMVP::Reading::Ads& MLFeaturesMVP::Reading::ads(AdType type) {
    auto& slot = adStats[static_cast<size_t>(type)];
    if (slot) return *slot;
    auto out = std::make_unique<Ads>();
    // Banners give revenue only: their trigger count stays 0 and their exit list empty.
    const bool churnCounted = type != AdType::Banner;
    const TimelineRows<AdRow>& timeline = adRows(type);
    // The settled rows' totals, then the newest rows in order: the sums of one pass in order.
    const AdRow::Totals& settled = timeline.SettledTotals();
    static const std::vector<int64_t> none;
    out->revenue = settled.revenue;
    out->count = churnCounted ? settled.triggered : 0;
    out->settledExitedAt = churnCounted ? &settled.exitedAt : &none;
    if (churnCounted) out->settledCameBack = &settled.cameBack;
    const auto& rows = timeline.Rows();
    for (size_t i = timeline.Settled(); i < rows.size(); ++i) {
        const AdRow& ad = rows[i];
        if (!ad.hasRecord) continue;
        // Revenue counts for each ad with a record, triggered or not.
        out->revenue += ad.price;
        if (!churnCounted || ad.triggeredAt <= 0) continue;
        ++out->count;
        // Triggered but never dismissed is what counts as an exit. Of three rows, one triggered at
        // 1000 and dismissed at 5000, one triggered at 9000 and not dismissed and one never
        // triggered, the count is 2 and the exits are {9000}, a churn of 0.5.
        if (ad.dismissedAt <= 0) out->newestExitedAt.push_back(ad.triggeredAt);
    }
    slot = std::move(out);
    return *slot;
}

int32_t MLFeaturesMVP::Reading::cameBack(AdType type) {
    // Called to make sure the slot is filled; the next line then takes it without const, to store
    // the answer in it.
    ads(type);
    Ads& a = *adStats[static_cast<size_t>(type)];
    if (!a.cameBack) {
        // The settled ads' came-back by settled sessions is kept; the unfinished and newest
        // sessions may yet meet the windows of the others, and of the newest ads.
        Sessions& s = sessions();
        int32_t back = 0;
        if (a.settledCameBack) {
            s.bringLevel(*a.settledCameBack, *a.settledExitedAt);
            back = a.settledCameBack->back;
            // These ads have already been asked of every settled session, so only the open and
            // newest ones are left to try. The result goes into this Reading alone, not into the
            // kept totals, because those sessions are not settled.
            for (uint32_t i : a.settledCameBack->notBack) back += s.newestBack((*a.settledExitedAt)[i]);
        }
        for (int64_t triggeredAt : a.newestExitedAt) back += s.CameBack(triggeredAt);
        a.cameBack = back;
    }
    return *a.cameBack;
}

// Fills the kept statistics up front, so later values need no further pass over the level or ad
// rows. The interstitial and rewarded came-back counts also load the session index.
void MLFeaturesMVP::Reading::ReadAll() {
    installTime();
    levels();
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) ads(type);
    cameBack(AdType::Interstitial);
    cameBack(AdType::Rewarded);
}

float MLFeaturesMVP::Reading::ProbabilityOfInterstitialAdChurn() {
    const auto& i = ads(AdType::Interstitial);
    return ratio(i.exited(), i.count);
}
float MLFeaturesMVP::Reading::ProbabilityOfRewardedAdChurn() {
    const auto& r = ads(AdType::Rewarded);
    return ratio(r.exited(), r.count);
}
float MLFeaturesMVP::Reading::ProbabilityOfAdChurn() {
    // Pools the counts before dividing, so the type with more ads weighs more: 1 exit of 4
    // interstitials and 1 of 1 rewarded give 2 / 5 = 0.4, not the mean of the two ratios.
    const auto &i = ads(AdType::Interstitial), &r = ads(AdType::Rewarded);
    return ratio(i.exited() + r.exited(), i.count + r.count);
}
float MLFeaturesMVP::Reading::ProbabilityOfNotComingBackAfterInterstitialAdChurn() {
    return notBack(cameBack(AdType::Interstitial), ads(AdType::Interstitial).exited());
}
float MLFeaturesMVP::Reading::ProbabilityOfNotComingBackAfterRewardedAdChurn() {
    return notBack(cameBack(AdType::Rewarded), ads(AdType::Rewarded).exited());
}
float MLFeaturesMVP::Reading::ProbabilityOfNotComingBackAfterAdChurn() {
    // Pooled in the same way; 0 when neither type has an exit.
    return notBack(cameBack(AdType::Interstitial) + cameBack(AdType::Rewarded),
                   ads(AdType::Interstitial).exited() + ads(AdType::Rewarded).exited());
}

float MLFeaturesMVP::Reading::Value(HardcodedFeatureKeys key) {
    using K = HardcodedFeatureKeys;
    auto f = [](int32_t count) { return static_cast<float>(count); };
    switch (key) {
        case K::ScoreUpto: {
            // Checked before levels() is read: no spread means no score, and the division below
            // needs it non-zero.
            if (config->stdDevLevelDuration == 0) return 0;
            const auto& l = levels();
            float score = (l.duration / f(l.reached) - f(config->avgLevelDurationAllUsersPerLevel)) /
                          f(config->stdDevLevelDuration);
            // Limited to three deviations either way. A duration of 900000 over 3 levels with an
            // average of 200000 and a deviation of 50000 scores 2; twice that duration would score
            // 8 and is cut to 3.
            return std::clamp(score, -3.0f, 3.0f);
        }
        case K::LevelsAttemptedUpto: return f(levels().attempted);
        case K::LevelsFailedUpto: return f(levels().failed);
        case K::LevelsCompletedUpto: return f(levels().completed);
        case K::LevelsUnknownUpto: return f(levels().unknown);
        case K::LevelsChurnedUpto: return f(levels().churned);
        case K::LevelsReachedUpto: return f(levels().reached);
        case K::InterstitialCountUpto: return f(ads(AdType::Interstitial).count);
        case K::RewardedCountUpto: return f(ads(AdType::Rewarded).count);
        case K::LevelTimeDifferenceUpto: {
            // The product in 64 bits: a long-lived player's figure does not overflow.
            const int64_t expected = int64_t{config->avgLevelDurationAllUsersPerLevel} * levels().completed;
            // Positive when the time spent exceeds the average for the completed levels. The
            // duration also holds levels that were not completed.
            return levels().duration - static_cast<float>(expected);
        }
        case K::LevelDurationUpto: return levels().duration;
        case K::AvgLevelDurationUpto: return levels().duration / f(levels().reached);
        case K::AvgDailyLevelsUpto: {
            const float reached = f(levels().reached);
            // Takes the first session with a start and returns from inside the loop; later
            // sessions are not looked at.
            for (const SessionRow& r : sessionRows().Rows()) {
                const int64_t start = r.startedAt;
                if (start <= 0) continue;
                const float days = std::nearbyint(static_cast<float>(DeviceNowMs() - start) / kDayMs);  // half to even
                // At least one day, so the first hours do not inflate the figure. After 60 hours,
                // 2.5 days round to 2, and 10 levels reached give 5.
                return reached / std::max(1.0f, days);
            }
            // No session has started: half the levels reached stands in for the daily average.
            return reached * 0.5f;
        }
        case K::H1_Playtime:
            // Capped at an hour, since a level begun in the first hour can run past it; the two
            // later windows are not capped.
            return std::clamp(levels().windows[0].playtime, 0.0f, static_cast<float>(MILLISECONDS_IN_ONE_HOUR));
        case K::H1_24_Playtime: return levels().windows[1].playtime;
        case K::D1_Playtime: return levels().windows[2].playtime;
        case K::H1_GamePlays: return f(levels().windows[0].attempted);
        case K::H1_24_GamePlays: return f(levels().windows[1].attempted);
        case K::D1_GamePlays: return f(levels().windows[2].attempted);
        case K::H1_CompletedLevels: return f(levels().windows[0].completed);
        case K::H1_24_CompletedLevels: return f(levels().windows[1].completed);
        case K::D1_CompletedLevels: return f(levels().windows[2].completed);
        case K::BannerRevenueUpto: return ads(AdType::Banner).revenue;
        case K::InterstitialRevenueUpto: return ads(AdType::Interstitial).revenue;
        case K::RewardedRevenueUpto: return ads(AdType::Rewarded).revenue;
        case K::reserved: return 0;
        case K::TotalRevenueUpto:
            return ads(AdType::Banner).revenue + ads(AdType::Interstitial).revenue + ads(AdType::Rewarded).revenue;
        case K::PadChurnMin:
        // Both bounds carry the same value, taken from interstitials alone; the no-return pair
        // below does likewise.
        case K::PadChurnMax: return ProbabilityOfInterstitialAdChurn();
        case K::PadChurnNoReturnMin:
        case K::PadChurnNoReturnMax: return ProbabilityOfNotComingBackAfterInterstitialAdChurn();
    }
    return 0;
}

// ---- single reads ----

std::shared_ptr<const Oskel::MLConfig> MLFeaturesMVP::MLConfiguration() {
    // Never gives null: without a facade or a config, a default-made one shared by all callers is
    // returned.
    static const auto fallback = std::make_shared<const Oskel::MLConfig>();
    auto facade = ZeltoExternals::PlatformFacade();
    auto config = facade ? facade->MLConfiguration() : nullptr;
    return config ? config : fallback;
}

// Builds and drops a whole Reading for one value; use a single Reading when several values are
// needed together.
float MLFeaturesMVP::GetFeatureValue(HardcodedFeatureKeys key) { return Reading().Value(key); }

namespace {
float read(HardcodedFeatureKeys key) { return MLFeaturesMVP::GetFeatureValue(key); }
// Goes through float, which holds whole numbers exactly up to 16777216.
int32_t count(HardcodedFeatureKeys key) { return static_cast<int32_t>(read(key)); }
}  // namespace

using K = HardcodedFeatureKeys;
float MLFeaturesMVP::ScoreUpto() { return read(K::ScoreUpto); }
int32_t MLFeaturesMVP::LevelsAttemptedUpto() { return count(K::LevelsAttemptedUpto); }
int32_t MLFeaturesMVP::LevelsFailedUpto() { return count(K::LevelsFailedUpto); }
int32_t MLFeaturesMVP::LevelsCompletedUpto() { return count(K::LevelsCompletedUpto); }
int32_t MLFeaturesMVP::LevelsUnknownUpto() { return count(K::LevelsUnknownUpto); }
int32_t MLFeaturesMVP::LevelsChurnedUpto() { return count(K::LevelsChurnedUpto); }
int32_t MLFeaturesMVP::LevelsReachedUpto() { return count(K::LevelsReachedUpto); }
int32_t MLFeaturesMVP::InterstitialCountUpto() { return count(K::InterstitialCountUpto); }
int32_t MLFeaturesMVP::RewardedCountUpto() { return count(K::RewardedCountUpto); }
float MLFeaturesMVP::LevelTimeDifferenceUpto() { return read(K::LevelTimeDifferenceUpto); }
float MLFeaturesMVP::LevelDurationUpto() { return read(K::LevelDurationUpto); }
float MLFeaturesMVP::AvgLevelDurationUpto() { return read(K::AvgLevelDurationUpto); }
float MLFeaturesMVP::AvgDailyLevelsUpto() { return read(K::AvgDailyLevelsUpto); }
float MLFeaturesMVP::H1_Playtime() { return read(K::H1_Playtime); }
float MLFeaturesMVP::H1_24_Playtime() { return read(K::H1_24_Playtime); }
float MLFeaturesMVP::D1_Playtime() { return read(K::D1_Playtime); }
int32_t MLFeaturesMVP::H1_GamePlays() { return count(K::H1_GamePlays); }
int32_t MLFeaturesMVP::H1_24_GamePlays() { return count(K::H1_24_GamePlays); }
int32_t MLFeaturesMVP::D1_GamePlays() { return count(K::D1_GamePlays); }
int32_t MLFeaturesMVP::H1_CompletedLevels() { return count(K::H1_CompletedLevels); }
int32_t MLFeaturesMVP::H1_24_CompletedLevels() { return count(K::H1_24_CompletedLevels); }
int32_t MLFeaturesMVP::D1_CompletedLevels() { return count(K::D1_CompletedLevels); }
float MLFeaturesMVP::BannerRevenueUpto() { return read(K::BannerRevenueUpto); }
float MLFeaturesMVP::InterstitialRevenueUpto() { return read(K::InterstitialRevenueUpto); }
float MLFeaturesMVP::RewardedRevenueUpto() { return read(K::RewardedRevenueUpto); }
float MLFeaturesMVP::TotalRevenueUpto() { return read(K::TotalRevenueUpto); }
float MLFeaturesMVP::PadChurnMin() { return read(K::PadChurnMin); }
float MLFeaturesMVP::PadChurnMax() { return read(K::PadChurnMax); }
float MLFeaturesMVP::PadChurnNoReturnMin() { return read(K::PadChurnNoReturnMin); }
float MLFeaturesMVP::PadChurnNoReturnMax() { return read(K::PadChurnNoReturnMax); }

float MLFeaturesMVP::ProbabilityOfInterstitialAdChurn() { return Reading().ProbabilityOfInterstitialAdChurn(); }
float MLFeaturesMVP::ProbabilityOfRewardedAdChurn() { return Reading().ProbabilityOfRewardedAdChurn(); }
float MLFeaturesMVP::ProbabilityOfAdChurn() { return Reading().ProbabilityOfAdChurn(); }
float MLFeaturesMVP::ProbabilityOfNotComingBackAfterInterstitialAdChurn() {
    return Reading().ProbabilityOfNotComingBackAfterInterstitialAdChurn();
}
float MLFeaturesMVP::ProbabilityOfNotComingBackAfterRewardedAdChurn() {
    return Reading().ProbabilityOfNotComingBackAfterRewardedAdChurn();
}
float MLFeaturesMVP::ProbabilityOfNotComingBackAfterAdChurn() {
    return Reading().ProbabilityOfNotComingBackAfterAdChurn();
}

namespace {
// Applies the same exit test as Reading::ads, but to the entries. The pointers returned still
// belong to the timeline and must not outlive it.
MLFeaturesMVP::Entries exited(AdType type) {
    MLFeaturesMVP::Entries out;
    for (const auto& e : adEntries(type))
        if (const auto* ad = e->GetDetail<AdvertisementDetail>(); ad && ad->_triggeredAt > 0 && ad->_dismissedAt <= 0)
            out.push_back(e.get());
    return out;
}
}  // namespace

MLFeaturesMVP::Entries MLFeaturesMVP::InterstitialAdsUserExittedOn() { return exited(AdType::Interstitial); }
MLFeaturesMVP::Entries MLFeaturesMVP::RewardedAdsUserExittedOn() { return exited(AdType::Rewarded); }

int64_t MLFeaturesMVP::GetInstallationTime() {
    const auto& entries = sessionEntries();
    // The oldest session's start stands for the install. If that is unset, later sessions are not
    // tried and the device's now is used, which leaves levels started before it outside every
    // window.
    int64_t first = entries.empty() ? -1 : startOf(*entries.front());
    return first > 0 ? first : DeviceNowMs();
}

MLFeaturesMVP::Entries MLFeaturesMVP::LevelEntriesWithinTimeFrame(int32_t from, int32_t to) {
    // Read once before the loop, so all entries are measured from the same moment even when it
    // falls back to now.
    const int64_t install = GetInstallationTime();
    Entries out;
    for (const auto& e : levelEntries()) {
        if (withinFrame(install, startOf(*e), from, to)) out.push_back(e.get());
    }
    return out;
}

// Sums the full active time of the levels that start in the frame; nothing is capped at the
// frame's end, unlike H1_Playtime.
float MLFeaturesMVP::PlaytimeWithin(int32_t from, int32_t to) {
    float sum = 0;
    for (const auto* e : LevelEntriesWithinTimeFrame(from, to))
        if (const auto* t = e->GetDetail<TimeDetail>()) sum += static_cast<float>(t->GetActiveDuration());
    return sum;
}

int32_t MLFeaturesMVP::AttemptedLevelsWithin(int32_t from, int32_t to) {
    return static_cast<int32_t>(LevelEntriesWithinTimeFrame(from, to).size());
}

int32_t MLFeaturesMVP::CompletedLevelsWithin(int32_t from, int32_t to) {
    int32_t n = 0;
    for (const auto* e : LevelEntriesWithinTimeFrame(from, to))
        if (const auto* l = e->GetDetail<LevelDetail>(); l && l->LevelState() == LevelState::Success) ++n;
    return n;
}

float MLFeaturesMVP::RevenueUpto(const Entries& entries) {
    float sum = 0;
    for (const auto* e : entries)
        if (const auto* ad = e ? e->GetDetail<AdvertisementDetail>() : nullptr) sum += ad->_price;
    return sum;
}

// Builds a list of borrowed pointers so that both overloads share one sum; a null entry is passed
// on and skipped there.
float MLFeaturesMVP::RevenueUpto(const std::vector<std::unique_ptr<CollectionEntry>>& entries) {
    Entries view;
    view.reserve(entries.size());
    for (const auto& e : entries) view.push_back(e.get());
    return RevenueUpto(view);
}

}  // namespace Zelto::Common::Classes::ML
