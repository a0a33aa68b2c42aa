#pragma once
// Dense rows of the fields the player models read, one per entry of a timeline, kept by its
// container beside the entries. A pass over rows reads a few contiguous bytes an entry instead of
// following each entry to its details across memory.
//
// Entries are only appended, and the containers change no entry but the newest two, so a row read
// from an older entry stays true: `Follow` keeps those (the settled rows), reads the newest two
// again every time, and starts afresh when the collection is another list (its stamp). A kind of
// row may keep totals of the settled rows, added to as rows settle (`Totals`), so that a read
// adds only the newest two. Values that move with the clock are not kept: a running level's
// duration and an unfinished session are read from their entry by the pass. Main thread only, or
// the thread that loads the container.
#include "framework/measurement/MLData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zelto::Common::Classes::ML {

// An active stretch of a finished session's timer (see TimeDetail::AnyActiveStretch).
struct ActiveStretch {
    int64_t from, to;
};

// An ad entry: its advertisement detail's price, trigger and dismissal.
struct AdRow {
    int64_t triggeredAt = -1, dismissedAt = -1;
    float price = 0;
    bool hasRecord = false;  // the entry has an advertisement detail
    static AdRow Of(const CollectionEntry& entry);

    // Of rows with a record, in timeline order: the summed price, the triggered ads, and the
    // triggers of those never closed (a failure to show sets the dismissal).
    struct Totals {
        float revenue = 0;
        int32_t triggered = 0;
        std::vector<int64_t> exitedAt;
        void Add(const AdRow& row, size_t) {
            if (!row.hasRecord) return;
            revenue += row.price;
            if (row.triggeredAt <= 0) return;
            ++triggered;
            if (row.dismissedAt <= 0) exitedAt.push_back(row.triggeredAt);
        }

        // Which of the first `ads` exited ads came back by one of the first `sessionRows` settled
        // rows of the session timeline of `sessionStamp` (settled rows never change, so a came-back
        // stays one); kept by the features' reading, which knows the window (MLFeatures.cpp).
        struct CameBack {
            int32_t back = 0;
            std::vector<uint32_t> notBack;  // the others, in order
            size_t ads = 0, sessionRows = 0;
            uint64_t sessionStamp = 0;
        };
        mutable CameBack cameBack;
    };
};

// A level entry: its state, number, start and active duration.
struct LevelRow {
    int64_t startedAt = -1;  // -1 without a timer
    float activeMs = 0;      // the timer's active duration, unless running
    int32_t id = -1;         // the level number, as 32 bits
    LevelState state = LevelState::NotStarted;
    bool running = false;  // a started, unfinished timer: its duration grows with the clock
    static LevelRow Of(const CollectionEntry& entry);
    // The active duration: as kept, or the running timer's now (the entry is the row's).
    float ActiveMs(const CollectionEntry& entry) const;
};

// A session entry: its timer's start and finish and, once finished, its active stretches.
struct SessionRow {
    int64_t startedAt = -1, finishedAt = -1;
    uint32_t firstStretch = 0, stretchCount = 0;  // in the rows' stretch list (none unless finished)
    bool hasTimer = false;
    bool Finished() const { return hasTimer && finishedAt > 0; }
    static SessionRow Of(const CollectionEntry& entry, std::vector<ActiveStretch>& stretches);

    // The finished timers ordered by start (rows of one start in timeline order), with the latest
    // finish up to each, and the rows of the unfinished ones in timeline order. The starts, which
    // a search runs along, stand apart.
    struct Totals {
        struct Finished {
            int64_t start, finish;
            uint32_t firstStretch, stretchCount;
        };
        std::vector<int64_t> starts;
        std::vector<Finished> byStart;
        std::vector<int64_t> latestFinish;
        std::vector<size_t> open;
        bool ordered = true;
        void Add(const SessionRow& row, size_t index);
        void Order();  // after the rows added, when one came out of order
    };
};

template <class Row>
struct TotalsOf {
    struct type {};
};
template <class Row>
requires requires { typename Row::Totals; }
struct TotalsOf<Row> {
    using type = typename Row::Totals;
};

template <class Row>
class TimelineRows {
public:
    static constexpr size_t Unsettled = 2;  // the newest entries, which the containers still change
    static constexpr bool HasTotals = requires { typename Row::Totals; };

    // Brings the rows level with the collection's entries.
    void Follow(const MLDataCollection& collection) {
        if (collection.Stamp() != stamp) {
            Clear();
            stamp = collection.Stamp();
        }
        followed = &collection;
        const auto& entries = collection.Entries();
        const size_t n = entries.size();
        const size_t settledNow = n > Unsettled ? n - Unsettled : 0;
        if (settled < rows.size()) {  // the rows of entries that were among the newest: read again
            if constexpr (requires(Row r) { r.firstStretch; }) stretches.resize(rows[settled].firstStretch);
            rows.resize(settled);
        }
        rows.reserve(n);
        for (size_t i = rows.size(); i < n; ++i) {
            if constexpr (requires { Row::Of(*entries[i], stretches); })
                rows.push_back(Row::Of(*entries[i], stretches));
            else rows.push_back(Row::Of(*entries[i]));
        }
        if constexpr (HasTotals) {
            for (; settled < settledNow; ++settled) totals.Add(rows[settled], settled);
            if constexpr (requires { totals.Order(); }) totals.Order();
        }
        settled = settledNow;
    }

    const std::vector<Row>& Rows() const { return rows; }
    uint64_t Stamp() const { return stamp; }  // of the collection followed, 0 before any
    // The rows before this one are settled; the totals are theirs.
    size_t Settled() const { return settled; }
    const auto& SettledTotals() const requires HasTotals { return totals; }
    // The entry of row i, as of the last Follow.
    const CollectionEntry& Entry(size_t i) const { return *followed->Entries()[i]; }
    const std::vector<ActiveStretch>& Stretches() const { return stretches; }

private:
    void Clear() {
        rows.clear();
        stretches.clear();
        settled = 0;
        stamp = 0;
        followed = nullptr;
        if constexpr (HasTotals) totals = {};
    }

    std::vector<Row> rows;
    std::vector<ActiveStretch> stretches;
    size_t settled = 0;  // rows read while their entries were older than the newest two
    uint64_t stamp = 0;  // of the collection the rows are of
    const MLDataCollection* followed = nullptr;
    [[no_unique_address]] typename TotalsOf<Row>::type totals;
};

}  // namespace Zelto::Common::Classes::ML
