#pragma once
// The player-model timelines' records: detail records (an id, a timer, a level state, an ad
// record), the entries that group them and the collection of entries. A detail is stored as JSON
// under "ml-detail-" + entry GUID + "-" + its tag; an entry's details are always read back from
// there. Times are Unix ms, -1 meaning unset. Main thread only; nothing here throws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Zelto::Common::Classes::ML {

enum class AdType : int32_t { Banner = 0, Rewarded = 1, Interstitial = 2 };
enum class AdState : int32_t {
    NotStarted = 0,
    Requested = 1,
    LoadingSuccessful = 2,
    LoadingFailed = 3,
    Expired = 4,
    Triggered = 5,
    Impression = 6,
    FailedToWatched = 7,
    Dismissed = 8,
};
enum class LevelState : int32_t { NotStarted = 0, Running = 1, Success = 2, Failed = 3, Churned = 4, Unknown = 5 };

const char* Name(AdType type);
const char* Name(AdState state);
const char* Name(LevelState state);

// The platform client's server-corrected now, and the device clock's now.
int64_t NowMs();
int64_t DeviceNowMs();

// The length of text in UTF-16 units, as the stored-size counts give it.
size_t TextLength(std::string_view text);

class MLDataDetail {
public:
    static constexpr char DefaultDetailTag[] = "";
    virtual ~MLDataDetail() = default;

    std::string _detailTag;
    std::string _entryGUID;

    std::string StorageKey() const { return "ml-detail-" + _entryGUID + "-" + _detailTag; }
    virtual std::string ToJson() const;
    void Save() const;

    // The detail the text stores, read as the kind the tag names (a bare detail for another tag).
    // Text that does not read as that kind is logged and gives the kind's initial values.
    static std::unique_ptr<MLDataDetail> Resolve(const std::string& tag, std::string_view json);

protected:
    virtual bool read(std::string_view json, std::string& why);
};

class TimeDetail : public MLDataDetail {
public:
    static constexpr char DefaultDetailTag[] = "zelto-time-detail";
    static constexpr float CancelThresholdMs = 100;  // a pause and continue this close cancel out
    static constexpr int MaxSweepSteps = 999;
    enum class StepType : int32_t { PAUSE = 0, CONTINUE = 1, TO_ONLINE = 2, TO_OFFLINE = 3 };

    TimeDetail() { _detailTag = DefaultDetailTag; }

    int64_t _startedAt = -1;
    int64_t _finishedAt = -1;
    std::vector<int64_t> _pausedAt;
    std::vector<int64_t> _continuedAt;
    std::vector<int64_t> _onlineAt;
    std::vector<int64_t> _offlineAt;

    void Start() { StartAt(NowMs()); }
    void StartAt(int64_t instant);  // then the online status is recorded
    void Stop() { StopAt(NowMs()); }
    void StopAt(int64_t instant) { _finishedAt = instant; }
    void Pause() { PauseAt(NowMs()); }
    void Continue() { ContinueAt(NowMs()); }
    void PauseAt(int64_t instant);
    void ContinueAt(int64_t instant);
    // Records now as online or offline when the reachability differs from the last record.
    void UpdateOnlineStatus();

    bool IsStarted() const { return _startedAt > 0; }
    bool IsRunning() const { return _startedAt > 0 && (_finishedAt <= 0 || _finishedAt < _startedAt); }
    bool IsStopped() const { return _finishedAt > 0 && _finishedAt >= _startedAt; }
    bool IsPaused() const;  // logs its reasoning as [MLVerbose]

    int64_t GetTotalDuration() const;
    // The active time spent online (or offline) between the start and the finish (now while running).
    int64_t GetDuration(bool online) const;
    int64_t GetOnlineDuration() const { return GetDuration(true); }
    int64_t GetOfflineDuration() const { return GetDuration(false); }
    int64_t GetActiveDuration() const;  // online + offline, in one sweep
    int64_t GetInactiveDuration() const { return GetTotalDuration() - GetOnlineDuration() - GetOfflineDuration(); }
    // Whether an active stretch of the timer meets the window [startFrom, startFrom + duration].
    bool ActiveIn(int64_t startFrom, int32_t duration) const;
    // The active stretches up to the finish (now while unfinished): the start to the first pause,
    // then each continue to the pause after it; f(from, to) returning true ends the walk with true.
    template <class F>
    bool AnyActiveStretch(F&& f) const {
        const int64_t end = stretchEnd();
        if (f(_startedAt, _pausedAt.empty() ? end : _pausedAt.front())) return true;
        for (size_t i = 0; i < _continuedAt.size(); ++i)
            if (f(_continuedAt[i], i + 1 < _pausedAt.size() ? _pausedAt[i + 1] : end)) return true;
        return false;
    }
    // ActiveIn's two parts, for a timer read before: whether a timer of this start and finish can
    // meet the window at all, and whether one stretch meets it.
    static bool MayBeActiveIn(int64_t startedAt, int64_t finishedAt, int64_t startFrom, int32_t duration) {
        return !(0 < finishedAt && finishedAt < startFrom) && startFrom + duration >= startedAt;
    }
    static bool StretchMeets(int64_t from, int64_t to, int64_t startFrom, int32_t duration) {
        const int64_t windowEnd = startFrom + duration;
        return (startFrom < from && from < windowEnd) || (from < startFrom && startFrom < to);
    }

    int64_t StartedAt() const { return _startedAt; }
    int64_t FinishedAt() const { return _finishedAt; }
    const std::vector<int64_t>& PausedAt() const { return _pausedAt; }
    const std::vector<int64_t>& ContinuedAt() const { return _continuedAt; }

    std::string ToJson() const override;

protected:
    bool read(std::string_view json, std::string& why) override;

private:
    int64_t stretchEnd() const;  // the finish, or the device's now while unfinished
};

class IdentifierDetail : public MLDataDetail {
public:
    static constexpr char DefaultDetailTag[] = "zelto-identifier-detail";
    IdentifierDetail() { _detailTag = DefaultDetailTag; }

    int64_t _entryID = -1;  // the session id or the level number

    int64_t EntryID() const { return _entryID; }
    void SetEntryID(int64_t id) { _entryID = id; }

    std::string ToJson() const override;

protected:
    bool read(std::string_view json, std::string& why) override;
};

class LevelDetail : public MLDataDetail {
public:
    static constexpr char DefaultDetailTag[] = "zelto-level-detail";
    LevelDetail() { _detailTag = DefaultDetailTag; }

    ML::LevelState _levelState = ML::LevelState::NotStarted;
    bool _retried = false;
    bool _skipped = false;

    ML::LevelState LevelState() const { return _levelState; }
    void SetLevelState(ML::LevelState state) { _levelState = state; }
    bool Retried() const { return _retried; }
    void SetRetried(bool value) { _retried = value; }
    bool Skipped() const { return _skipped; }
    void SetSkipped(bool value) { _skipped = value; }

    std::string ToJson() const override;

protected:
    bool read(std::string_view json, std::string& why) override;
};

// One ad's life. Fields are public: they are its getters and setters.
class AdvertisementDetail : public MLDataDetail {
public:
    static constexpr char DefaultDetailTag[] = "zelto-advertisement-detail";
    AdvertisementDetail() { _detailTag = DefaultDetailTag; }

    AdType _adType = AdType::Banner;
    AdState _adState = AdState::NotStarted;
    std::string _adUnitID;
    std::string _networkName;
    std::string _placementID;
    int32_t _priority = 0;
    float _price = 0;  // revenue of the impression
    bool _clicked = false;
    bool _rewarded = false;
    bool _churned = false;
    std::string _context;
    int32_t _ruledOutTriggerCount = 0;
    int64_t _requestedAt = -1;
    int64_t _loadSuccessAt = -1;
    int64_t _loadFailAt = -1;
    int64_t _expiredAt = -1;
    int64_t _triggeredAt = -1;
    int64_t _impressionAt = -1;
    int64_t _dismissedAt = -1;
    bool _autoRefresh = true;

    std::string ToJson() const override;

protected:
    bool read(std::string_view json, std::string& why) override;
};

class CollectionEntry {
public:
    CollectionEntry();  // with a new GUID
    explicit CollectionEntry(std::string guid, std::vector<std::string> tags = {});

    std::vector<std::unique_ptr<MLDataDetail>> _details;
    std::string _entryGUID;
    std::vector<std::string> _detailTags;

    // The first attached detail whose kind is exactly T, or null. (An entry holds one detail of a
    // kind; the kinds are told apart by their type objects first, by name only when none matches.)
    template <class T>
    T* GetDetail() const {
        for (const auto& d : _details)
            if (d && &typeid(*d) == &typeid(T)) return static_cast<T*>(d.get());
        for (const auto& d : _details)
            if (d && typeid(*d) == typeid(T)) return static_cast<T*>(d.get());
        return nullptr;
    }
    // Attaches the detail to this entry; null (and an error logged) when one of its kind is attached.
    MLDataDetail* AddDetail(std::unique_ptr<MLDataDetail> detail);
    template <class T>
    T* AddDetail(std::unique_ptr<T> detail) {
        return static_cast<T*>(AddDetail(std::unique_ptr<MLDataDetail>(std::move(detail))));
    }
    void SaveDetails() const;
    // Reads every detail of the tag list from its own key; the summed length of the keys and texts read.
    int64_t LoadDetails();
};

// A timeline's entries, oldest first. The list only grows: entries are appended, never removed
// or put in another's place; the list is replaced whole (made, assigned, read from JSON).
class MLDataCollection {
public:
    MLDataCollection() : stamp(nextStamp()) {}
    MLDataCollection(MLDataCollection&& other) noexcept;
    MLDataCollection& operator=(MLDataCollection&& other) noexcept;

    const std::vector<std::unique_ptr<CollectionEntry>>& Entries() const { return _entries; }
    // Appends the entry and saves its details.
    CollectionEntry& AddEntry(std::unique_ptr<CollectionEntry> entry);
    // Appends the entry as it is, unsaved (a timeline built in memory).
    CollectionEntry& Append(std::unique_ptr<CollectionEntry> entry);
    CollectionEntry* LastEntry() const { return _entries.empty() ? nullptr : _entries.back().get(); }
    // Reads every entry's details anew (which counts as a new list).
    int64_t LoadEntries();
    // Tells the lists apart: a new number whenever this list is replaced or its details read anew;
    // appending keeps it.
    uint64_t Stamp() const { return stamp; }

    // The collection's JSON: the entries with their GUIDs and tag lists.
    std::string ToJson() const;
    static void AppendEntryJson(std::string& out, const CollectionEntry& entry);
    // Entries without details from the collection's JSON; false (why set) when it does not read.
    static bool FromJson(std::string_view json, MLDataCollection& out, std::string& why);

private:
    static uint64_t nextStamp();
    std::vector<std::unique_ptr<CollectionEntry>> _entries;
    uint64_t stamp;
};

}  // namespace Zelto::Common::Classes::ML
