/*
 * Copies the details of timeline entries into flat rows and gathers finished sessions into arrays
 * ordered by start. A detail that an entry lacks leaves the row's defaults in place. Sessions go
 * in through Add one by one, and Order must follow before the arrays are searched, since Add only
 * notes that a start came out of order.
 */
#include "framework/measurement/MLRows.h"

namespace Zelto::Common::Classes::ML {

AdRow AdRow::Of(const CollectionEntry& entry) {
    AdRow row;
    if (const auto* ad = entry.GetDetail<AdvertisementDetail>()) {
        row.triggeredAt = ad->_triggeredAt;
        row.dismissedAt = ad->_dismissedAt;
        row.price = ad->_price;
        row.hasRecord = true;
    }
    return row;
}

LevelRow LevelRow::Of(const CollectionEntry& entry) {
    LevelRow row;
    if (const auto* level = entry.GetDetail<LevelDetail>()) row.state = level->LevelState();
    if (const auto* id = entry.GetDetail<IdentifierDetail>()) row.id = static_cast<int32_t>(id->EntryID());
    if (const auto* timer = entry.GetDetail<TimeDetail>()) {
        row.startedAt = timer->StartedAt();
        // Unstarted, or finished: the duration no longer depends on the clock.
        row.running = timer->_startedAt != -1 && timer->_finishedAt == -1;
        // The row of a running timer keeps 0 here, so durations must be read through ActiveMs
        // rather than from this field.
        if (!row.running) row.activeMs = static_cast<float>(timer->GetActiveDuration());
    }
    return row;
}

float LevelRow::ActiveMs(const CollectionEntry& entry) const {
    if (!running) return activeMs;
    const auto* timer = entry.GetDetail<TimeDetail>();
    return timer ? static_cast<float>(timer->GetActiveDuration()) : 0.0f;
}

SessionRow SessionRow::Of(const CollectionEntry& entry, std::vector<ActiveStretch>& stretches) {
    SessionRow row;
    // Set before the early return too: Follow cuts the stretch list back to this index when it
    // reads the row again, and a 0 from a row without a timer would drop the settled rows'
    // stretches.
    row.firstStretch = static_cast<uint32_t>(stretches.size());  // where its stretches go, or would
    const auto* timer = entry.GetDetail<TimeDetail>();
    if (!timer) return row;
    row.hasTimer = true;
    row.startedAt = timer->StartedAt();
    row.finishedAt = timer->FinishedAt();
    if (row.Finished()) {
        timer->AnyActiveStretch([&](int64_t from, int64_t to) {
            stretches.push_back({from, to});
            return false;
        });
        row.stretchCount = static_cast<uint32_t>(stretches.size()) - row.firstStretch;
    }
    return row;
}

void SessionRow::Totals::Add(const SessionRow& row, size_t index) {
    if (!row.hasTimer) return;
    if (!row.Finished()) {
        open.push_back(index);
        return;
    }
    if (!starts.empty() && row.startedAt < starts.back()) ordered = false;
    starts.push_back(row.startedAt);
    byStart.push_back({row.startedAt, row.finishedAt, row.firstStretch, row.stretchCount});
    // A running maximum: finishes 50, 30, 70 are kept as 50, 50, 70.
    latestFinish.push_back(std::max(latestFinish.empty() ? INT64_MIN : latestFinish.back(), row.finishedAt));
}

void SessionRow::Totals::Order() {
    if (ordered) return;
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const Finished& a, const Finished& b) { return a.start < b.start; });
    int64_t latest = INT64_MIN;
    // The sort moved only byStart, so the two parallel arrays are rebuilt from it: starts 10, 30,
    // 20 become 10, 20, 30, and the next Add again compares with the largest start.
    for (size_t i = 0; i < byStart.size(); ++i) {
        starts[i] = byStart[i].start;
        latestFinish[i] = latest = std::max(latest, byStart[i].finish);
    }
    ordered = true;
}

}  // namespace Zelto::Common::Classes::ML
