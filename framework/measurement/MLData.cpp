/*
 * Turns the timeline entries and their details into JSON for the preference store and back, and
 * does the timers' time arithmetic. The collection's text holds just each entry's GUID and detail
 * tags; every detail is stored under a key of its own built from those two. Loading therefore runs
 * in two steps: FromJson rebuilds the bare entries, then LoadEntries fetches the detail texts in
 * one read and Resolve makes each detail from its tag. Records are tried with a strict in-order
 * reader first and go to the general JSON reader when that declines. A collection's stamp changes
 * whenever its entries are replaced or reloaded, but not when one is appended.
 */
#include "framework/measurement/MLData.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/platform/ZeltoPlatformClient.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <type_traits>

namespace Zelto::Common::Classes::ML {

using Engine::Debug;

// The order of the members here is the order InOrderReader expects. After adding, moving or
// renaming one, texts stored earlier no longer match it and take the slower general reader.
JSON_RECORD(MLDataDetail, _detailTag, _entryGUID)
JSON_RECORD(TimeDetail, _detailTag, _entryGUID, _startedAt, _finishedAt, _pausedAt, _continuedAt, _onlineAt, _offlineAt)
JSON_RECORD(IdentifierDetail, _detailTag, _entryGUID, _entryID)
JSON_RECORD(LevelDetail, _detailTag, _entryGUID, _levelState, _retried, _skipped)
JSON_RECORD(AdvertisementDetail, _detailTag, _entryGUID, _adType, _adState, _adUnitID, _networkName, _placementID,
            _priority, _price, _clicked, _rewarded, _churned, _context, _ruledOutTriggerCount, _requestedAt,
            _loadSuccessAt, _loadFailAt, _expiredAt, _triggeredAt, _impressionAt, _dismissedAt, _autoRefresh)

namespace {
// An entry as the collection's text holds it, without the details' contents. AppendEntryJson
// writes this shape by hand, so its member names and order must stay level with the JSON_RECORD
// below.
struct StoredEntry {
    std::string _entryGUID;
    std::vector<std::string> _detailTags;
};
struct StoredCollection {
    std::vector<StoredEntry> _entries;
};
JSON_RECORD(StoredEntry, _entryGUID, _detailTags)
JSON_RECORD(StoredCollection, _entries)

// Reads text exactly as ToJson writes it (the members in order, no white space, strings without
// escapes or non-ASCII bytes) without the general reader's checks and lookups; false for any
// other text, which the general reader then reads. Start-up reads every stored detail, so this
// is what the load costs.
class InOrderReader {
public:
    explicit InOrderReader(std::string_view text) : p(text.data()), e(text.data() + text.size()) {}

    // True only when the record ends exactly at the end of the text; anything left over, even a
    // trailing space, sends the text to the general reader. On false the record may be partly
    // filled, so the caller must reset it.
    template <class T>
    bool Record(T& record) {
        if (!record_(record)) return false;
        return p == e;
    }

    // RecordVisit calls this with each member in turn. The reader must stand at the comma or at
    // the quoted name, and it moves past the name before the value overload for the field's type
    // takes over.
    template <class F>
    void operator()(const char* name, F& field) {
        // A failure can't stop the visit from here, so the remaining members are skipped by this
        // flag.
        if (!ok) return;
        if (!first && !lit(',')) return fail();
        first = false;
        size_t n = std::char_traits<char>::length(name);
        // The 3 stands for two quotes and the colon: "_price": has a name of 6 characters and
        // takes 9 bytes. The length is tested first, which keeps the accesses to p[n + 1] and p[n
        // + 2] inside the text.
        if (static_cast<size_t>(e - p) < n + 3 || p[0] != '"' || std::memcmp(p + 1, name, n) != 0 || p[n + 1] != '"' ||
            p[n + 2] != ':')
            return fail();
        p += n + 3;
        if (!value(field)) fail();
    }

private:
    template <class T>
    bool record_(T& record) {
        if (!lit('{')) return false;
        // A nested record starts its own comma count, and the outer one gets its state back
        // afterwards. Without this, the first member of an entry inside an array would be expected
        // to follow a comma.
        bool outerFirst = first;
        first = true;
        RecordVisit(record, *this);
        first = outerFirst;
        return ok && lit('}');
    }
    void fail() { ok = false; }
    bool lit(char c) {
        if (p == e || *p != c) return false;
        ++p;
        return true;
    }
    bool numberStart() const {
        if (p == e) return false;
        const char* d = *p == '-' ? p + 1 : p;
        // Requiring a digit also keeps out words such as inf and nan, which from_chars would
        // accept for a double.
        if (d == e || *d < '0' || *d > '9') return false;
        return !(*d == '0' && d + 1 < e && d[1] >= '0' && d[1] <= '9');  // no leading zeros
    }
    template <class I>
    bool integer(I& v) {
        if (!numberStart()) return false;
        auto [end, ec] = std::from_chars(p, e, v);
        // An integer followed by a fraction or exponent is declined as a whole: from 12.5 or 1e3
        // from_chars would take just 12 or 1. Values too large for the type are declined through
        // ec.
        if (ec != std::errc() || (end < e && (*end == '.' || *end == 'e' || *end == 'E'))) return false;
        p = end;
        return true;
    }
    bool value(int64_t& v) { return integer(v); }
    bool value(int32_t& v) { return integer(v); }
    template <class En>
    requires std::is_enum_v<En>
    bool value(En& v) {
        // Enums are stored as their numbers and are not checked against the enumerators, so a
        // stored value can lie outside them; the Name functions answer "Unknown" for those.
        std::underlying_type_t<En> u{};
        if (!integer(u)) return false;
        v = static_cast<En>(u);
        return true;
    }
    bool value(float& v) {
        if (!numberStart()) return false;
        double d = 0;
        auto [end, ec] = std::from_chars(p, e, d);
        // The number is parsed as a double and narrowed afterwards, so the range check must come
        // before the cast: converting a value beyond float's range is undefined.
        if (ec != std::errc() || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        p = end;
        v = static_cast<float>(d);
        return true;
    }
    bool value(bool& v) {
        if (e - p >= 4 && std::memcmp(p, "true", 4) == 0) {
            p += 4;
            v = true;
            return true;
        }
        if (e - p >= 5 && std::memcmp(p, "false", 5) == 0) {
            p += 5;
            v = false;
            return true;
        }
        return false;
    }
    bool value(std::string& v) {
        if (!lit('"')) return false;
        const char* start = p;
        while (p < e && *p != '"') {
            auto c = static_cast<unsigned char>(*p);
            // Escapes, control bytes and non-ASCII text are left to the general reader, so the
            // bytes between the quotes can be copied unchanged.
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++p;
        }
        if (p == e) return false;
        v.assign(start, static_cast<size_t>(p - start));
        ++p;
        return true;
    }
    template <class T>
    bool value(std::vector<T>& v) {
        if (!lit('[')) return false;
        v.clear();
        if (lit(']')) return true;
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            size_t n = 1;  // one allocation: the elements hold no brackets
            // Counts commas up to the first closing bracket: [10,20,30] has two, so three places
            // are reserved. It is just a capacity hint; a string holding a comma or bracket makes
            // it wrong but does not change what is read.
            for (const char* q = p; q < e && *q != ']'; ++q) n += *q == ',';
            v.reserve(n);
        }
        do {
            v.emplace_back();
            if (!value(v.back())) return false;
        } while (lit(','));
        return lit(']');
    }
    template <class T>
    requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T>) bool value(T& record) { return record_(record); }

    const char* p;
    const char* e;
    bool ok = true;
    bool first = true;
};

// Reads the record from text, the fast way when it can; on failure the record is at its initial
// values again and why says what is wrong.
template <class T>
bool readRecord(std::string_view text, T& record, std::string& why) {
    if (InOrderReader(text).Record(record)) return true;
    // The quick attempt may have filled some members before it gave up. Without the reset, those
    // values would survive wherever the general reader finds no such member.
    record = T{};
    if (Engine::Json::FromJson(text, record, &why)) return true;
    record = T{};
    return false;
}

// -1 stands for "no such event yet" and sorts before every real time, which the comparisons in the
// timer rely on.
int64_t lastOf(const std::vector<int64_t>& list) { return list.empty() ? -1 : list.back(); }
}  // namespace

const char* Name(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Rewarded: return "Rewarded";
        case AdType::Interstitial: return "Interstitial";
    }
    return "Unknown";
}

const char* Name(AdState state) {
    static constexpr std::array<const char*, 9> names = {"NotStarted",    "Requested",       "LoadingSuccessful",
                                                         "LoadingFailed", "Expired",         "Triggered",
                                                         "Impression",    "FailedToWatched", "Dismissed"};
    // A negative state becomes a huge index in this cast, so the one comparison covers both ends
    // of the range.
    auto i = static_cast<size_t>(state);
    return i < names.size() ? names[i] : "Unknown";
}

const char* Name(LevelState state) {
    static constexpr std::array<const char*, 6> names = {"NotStarted", "Running", "Success",
                                                         "Failed",     "Churned", "Unknown"};
    auto i = static_cast<size_t>(state);
    return i < names.size() ? names[i] : "Unknown";
}

int64_t NowMs() {
    return ZeltoExternals::ZeltoPlatformUtils::ToUnixTimeMilliseconds(
        ZeltoExternals::ZeltoPlatformClient::ServerTime());
}

int64_t DeviceNowMs() { return Engine::DeviceClock::UtcNowMs(); }

// Length in UTF-16 code units of a UTF-8 text, not in bytes: "aé" is 3 bytes and gives 2, and a
// four-byte emoji gives 2 from its lead byte and nothing from the other three.
size_t TextLength(std::string_view text) {
    size_t units = 0;
    // One per code point (every byte but continuation bytes), two above the BMP.
    for (unsigned char c : text) units += static_cast<size_t>((c & 0xC0) != 0x80) + static_cast<size_t>(c >= 0xF0);
    return units;
}

// ---- details ----

std::string MLDataDetail::ToJson() const { return Engine::Json::ToJson(*this); }
// Each detail type needs its own ToJson and read, because the static type of *this selects the
// member list. A type that inherited them would store and read the base members alone.
bool MLDataDetail::read(std::string_view json, std::string& why) { return readRecord(json, *this, why); }
std::string TimeDetail::ToJson() const { return Engine::Json::ToJson(*this); }
bool TimeDetail::read(std::string_view json, std::string& why) { return readRecord(json, *this, why); }
std::string IdentifierDetail::ToJson() const { return Engine::Json::ToJson(*this); }
bool IdentifierDetail::read(std::string_view json, std::string& why) { return readRecord(json, *this, why); }
std::string LevelDetail::ToJson() const { return Engine::Json::ToJson(*this); }
bool LevelDetail::read(std::string_view json, std::string& why) { return readRecord(json, *this, why); }
std::string AdvertisementDetail::ToJson() const { return Engine::Json::ToJson(*this); }
bool AdvertisementDetail::read(std::string_view json, std::string& why) { return readRecord(json, *this, why); }

// Loading looks a detail up under the key detailKeys builds from the entry's GUID and the tag, so
// StorageKey has to give the same text, and both members must be set before saving.
void MLDataDetail::Save() const { Engine::PlayerPrefs::SetString(StorageKey(), ToJson()); }

namespace {
// A detail of the kind the tag names, at its initial values.
std::unique_ptr<MLDataDetail> detailOfTag(const std::string& tag) {
    if (tag == IdentifierDetail::DefaultDetailTag) return std::make_unique<IdentifierDetail>();
    if (tag == TimeDetail::DefaultDetailTag) return std::make_unique<TimeDetail>();
    if (tag == LevelDetail::DefaultDetailTag) return std::make_unique<LevelDetail>();
    if (tag == AdvertisementDetail::DefaultDetailTag) return std::make_unique<AdvertisementDetail>();
    // An unknown tag still yields a detail, so that an entry keeps one detail for each of its
    // tags, at the same index.
    auto bare = std::make_unique<MLDataDetail>();
    bare->_detailTag = tag;
    return bare;
}
}  // namespace

std::unique_ptr<MLDataDetail> MLDataDetail::Resolve(const std::string& tag, std::string_view json) {
    auto detail = detailOfTag(tag);
    std::string why;
    if (!detail->read(json, why)) {
        Debug::LogError("[ML] A stored " + tag + " detail cannot be read (" + (json.empty() ? "no text" : why) +
                        "); it starts at its initial values.");
        detail = detailOfTag(tag);
    }
    // The tag listed by the entry wins over whatever the text contained, since the storage key is
    // built from it.
    detail->_detailTag = tag;
    return detail;
}

// ---- the timer ----

void TimeDetail::StartAt(int64_t instant) {
    // The status is recorded right after the start, so a timer has a first online or offline stamp
    // without waiting for the next periodic update.
    _startedAt = instant;
    UpdateOnlineStatus();
}

void TimeDetail::PauseAt(int64_t instant) {
    int64_t lastPause = lastOf(_pausedAt), lastContinue = lastOf(_continuedAt);
    // Each pause needs a continue after the previous one. With a pause at 1000 and no continue
    // since, a second pause is ignored and the earlier time stands.
    if (lastPause != -1 && lastPause >= lastContinue) return;  // already paused
    // A pause that follows a continue by less than the threshold takes that continue back instead
    // of being added, so the earlier pause simply goes on. Without any continue the difference is
    // taken from -1 and is far too large to cancel.
    if (std::fabs(static_cast<float>(instant - lastContinue)) < CancelThresholdMs) {
        if (!_continuedAt.empty()) _continuedAt.pop_back();
        return;
    }
    _pausedAt.push_back(instant);
}

void TimeDetail::ContinueAt(int64_t instant) {
    int64_t lastPause = lastOf(_pausedAt), lastContinue = lastOf(_continuedAt);
    if (!_continuedAt.empty() && lastContinue != -1 && lastContinue >= lastPause) return;  // already continued
    // The mirror of PauseAt: a continue that comes within the threshold of the pause removes that
    // pause, as if the timer had run through.
    if (std::fabs(static_cast<float>(instant - lastPause)) < CancelThresholdMs) {
        if (!_pausedAt.empty()) _pausedAt.pop_back();
        return;
    }
    _continuedAt.push_back(instant);
}

void TimeDetail::UpdateOnlineStatus() {
    int64_t lastOnline = lastOf(_onlineAt), lastOffline = lastOf(_offlineAt);
    // Only changes are recorded. With online at 100 and offline at 200, a further offline reading
    // adds nothing, while an online one is appended. The stamps come from NowMs, not from the
    // instant passed to StartAt.
    if (Engine::Device::internetReachability() != Engine::NetworkReachability::NotReachable) {
        if (lastOnline == -1 || lastOnline < lastOffline) _onlineAt.push_back(NowMs());
    } else if (lastOffline == -1 || lastOffline < lastOnline) {
        _offlineAt.push_back(NowMs());
    }
}

bool TimeDetail::IsPaused() const {
    if (!IsRunning()) {
        Debug::Log("[MLVerbose] session is not running so it is not paused.");
        return false;
    }
    if (_pausedAt.empty()) {
        Debug::Log("[MLVerbose] There are no pause entries");
        return false;
    }
    int64_t lastPause = _pausedAt.back();
    // A timer that was never continued is measured against its start. The comparison is strict, so
    // a pause stamped at that same instant does not count.
    int64_t lastActive = _continuedAt.empty() ? _startedAt : _continuedAt.back();
    bool paused = lastActive < lastPause;
    Debug::Log("[MLVerbose] last pause: " + std::to_string(lastPause) + " | last active: " +
               std::to_string(lastActive) + " | paused: " + ZeltoExtensions::BoolText(paused) + " ");
    return paused;
}

int64_t TimeDetail::GetTotalDuration() const {
    // Pauses are included here; GetActiveDuration leaves them out. A timer that was not started
    // gives 0, which the sweep uses as its sign to stop at once.
    if (_startedAt == -1) return 0;
    return (_finishedAt == -1 ? NowMs() : _finishedAt) - _startedAt;
}

namespace {
struct Durations {
    int64_t online = 0, offline = 0;
};

// The duration sweep: the active time up to the finish (now while running), split by online status.
Durations sweep(const TimeDetail& t) {
    Durations out;
    if (t.GetTotalDuration() == 0) return out;
    // The order must follow the values of StepType, because the index of the chosen list is cast
    // to it below.
    const std::array<const std::vector<int64_t>*, 4> lists = {&t._pausedAt, &t._continuedAt, &t._onlineAt,
                                                              &t._offlineAt};
    std::array<size_t, 4> next{};
    const int64_t end = t._finishedAt == -1 ? NowMs() : t._finishedAt;
    int64_t previous = t._startedAt;
    // Time before the first recorded change counts as active and online.
    bool active = true, isOnline = true;
    // Merges the four sorted lists by repeatedly taking the earliest pending event. Start 1000,
    // pause 1100, continue 1150, offline 1200, finish 1300: 100 online, 50 skipped, 50 online,
    // then 100 offline, giving 150 and 100. Time beyond MaxSweepSteps events is not counted.
    for (int step = 0; step < TimeDetail::MaxSweepSteps; ++step) {
        size_t kind = 0;
        int64_t instant = 0;
        for (size_t k = 0; k < lists.size(); ++k) {
            // An exhausted list offers the end time, so once no earlier event is left the last
            // step closes the final stretch at the finish.
            int64_t candidate = next[k] < lists[k]->size() ? (*lists[k])[next[k]] : end;
            if (k == 0 || candidate < instant) {  // ties go to the earlier kind
                kind = k;
                instant = candidate;
            }
        }
        // The stretch up to this event belongs to the state before it, so it has to be added
        // before the switch changes active or isOnline.
        if (active) (isOnline ? out.online : out.offline) += instant - previous;
        switch (static_cast<TimeDetail::StepType>(kind)) {
            case TimeDetail::StepType::PAUSE: active = false; break;
            case TimeDetail::StepType::CONTINUE: active = true; break;
            case TimeDetail::StepType::TO_ONLINE: isOnline = true; break;
            case TimeDetail::StepType::TO_OFFLINE: isOnline = false; break;
        }
        if (next[kind] < lists[kind]->size()) ++next[kind];
        previous = instant;
        if (instant >= end) break;
    }
    return out;
}
}  // namespace

int64_t TimeDetail::GetDuration(bool online) const {
    Durations d = sweep(*this);
    return online ? d.online : d.offline;
}

int64_t TimeDetail::GetActiveDuration() const {
    Durations d = sweep(*this);
    return d.online + d.offline;
}

// An unfinished timer's last stretch runs to the device's clock, whereas the duration sums above
// use NowMs.
int64_t TimeDetail::stretchEnd() const { return _finishedAt > 0 ? _finishedAt : DeviceNowMs(); }

bool TimeDetail::ActiveIn(int64_t startFrom, int32_t duration) const {
    // This test needs just the start and finish, so the pause lists are walked only for timers it
    // lets through.
    if (!MayBeActiveIn(_startedAt, _finishedAt, startFrom, duration)) return false;
    return AnyActiveStretch([&](int64_t from, int64_t to) { return StretchMeets(from, to, startFrom, duration); });
}

// ---- entries and the collection ----

CollectionEntry::CollectionEntry() : _entryGUID(Engine::Format::NewGuid()) {}

// For entries read from the store: they have their tags but no details until LoadDetails or
// LoadEntries has run.
CollectionEntry::CollectionEntry(std::string guid, std::vector<std::string> tags)
    : _entryGUID(std::move(guid)), _detailTags(std::move(tags)) {}

// Takes ownership and returns the entry's own pointer, or null when the detail was refused, in
// which case it is destroyed. An entry holds one detail per concrete type, compared by typeid and
// not by tag. Nothing is stored until SaveDetails.
MLDataDetail* CollectionEntry::AddDetail(std::unique_ptr<MLDataDetail> detail) {
    if (!detail) return nullptr;
    for (const auto& d : _details)
        if (d && typeid(*d) == typeid(*detail)) {
            Debug::LogError("[ML] Detail type already exists for this data entry.");
            return nullptr;
        }
    detail->_entryGUID = _entryGUID;
    // Tags and details grow together: loading pairs the text at position i with tag i.
    _detailTags.push_back(detail->_detailTag);
    _details.push_back(std::move(detail));
    return _details.back().get();
}

void CollectionEntry::SaveDetails() const {
    for (const auto& d : _details) d->Save();
}

namespace {
// The keys of the entry's details, in tag order, appended to keys; their summed length.
int64_t detailKeys(const CollectionEntry& entry, std::vector<std::string>& keys) {
    int64_t length = 0;
    for (const auto& tag : entry._detailTags) {
        std::string& key = keys.emplace_back();
        // 11 is the ten characters of the prefix plus the dash before the tag.
        key.reserve(11 + entry._entryGUID.size() + tag.size());
        key.append("ml-detail-").append(entry._entryGUID).append("-").append(tag);
        length += static_cast<int64_t>(TextLength(key));
    }
    return length;
}

// Makes the entry's details from texts[first...], one per tag; the texts' summed length.
int64_t attachDetails(CollectionEntry& entry, const std::vector<std::string>& texts, size_t first) {
    // Existing details are replaced, including changes not yet saved. The texts must hold one
    // element per tag from first on: with first 6 and two tags, elements 6 and 7 are read. An
    // unreadable text still gives a detail, at its initial values.
    entry._details.clear();
    entry._details.reserve(entry._detailTags.size());
    int64_t count = 0;
    for (size_t i = 0; i < entry._detailTags.size(); ++i) {
        const std::string& text = texts[first + i];
        count += static_cast<int64_t>(TextLength(text));
        auto detail = MLDataDetail::Resolve(entry._detailTags[i], text);
        // A detail at initial values has no GUID of this entry; without this line it would later
        // be saved under another key.
        detail->_entryGUID = entry._entryGUID;
        entry._details.push_back(std::move(detail));
    }
    return count;
}

constexpr size_t kParallelFrom = 4096;  // entries; fewer are read on the calling thread alone
}  // namespace

int64_t CollectionEntry::LoadDetails() {
    std::vector<std::string> keys;
    int64_t count = detailKeys(*this, keys);
    return count + attachDetails(*this, Engine::PlayerPrefs::GetStrings(keys), 0);
}

// Stamps are unique across all collections of the process, so two collections can't share one by
// chance even after moves between them.
uint64_t MLDataCollection::nextStamp() {
    static std::atomic<uint64_t> last{0};  // timelines load side by side
    return ++last;
}

MLDataCollection::MLDataCollection(MLDataCollection&& other) noexcept
    : _entries(std::move(other._entries)), stamp(nextStamp()) {
    // The source lost its entries as well, so it is left empty and gets a new stamp of its own.
    other._entries.clear();
    other.stamp = nextStamp();
}

MLDataCollection& MLDataCollection::operator=(MLDataCollection&& other) noexcept {
    // Going on with a self-move would end in clearing the entries that were to be kept.
    if (this == &other) return *this;
    _entries = std::move(other._entries);
    stamp = nextStamp();
    other._entries.clear();
    other.stamp = nextStamp();
    return *this;
}

CollectionEntry& MLDataCollection::AddEntry(std::unique_ptr<CollectionEntry> entry) {
    // The details are stored before the entry joins the collection, so the collection can't list
    // an entry whose details were not yet handed to the store.
    entry->SaveDetails();
    return Append(std::move(entry));
}

CollectionEntry& MLDataCollection::Append(std::unique_ptr<CollectionEntry> entry) {
    _entries.push_back(std::move(entry));
    // The entries are held by pointer, so this reference stays valid when the vector grows.
    return *_entries.back();
}

int64_t MLDataCollection::LoadEntries() {
    stamp = nextStamp();
    // One read of the store for all details; turning the texts into details is shared among a
    // few threads for a long timeline (each builds the details of its own entries).
    std::vector<std::string> keys;
    std::vector<size_t> firstKey;
    firstKey.reserve(_entries.size());
    int64_t count = 0;
    for (const auto& e : _entries) {
        // Where the entry's keys begin in the shared list: entries with 2, 3 and 1 tags start at
        // 0, 2 and 5.
        firstKey.push_back(keys.size());
        count += detailKeys(*e, keys);
    }
    const std::vector<std::string> texts = Engine::PlayerPrefs::GetStrings(keys);
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    size_t workers =
        _entries.size() < kParallelFrom ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<int64_t> counts(workers, 0);
    auto work = [&](size_t w) {
        // Each worker takes every workers-th entry: of four, worker 1 handles 1, 5, 9 and so on.
        // As each writes just its own entries and its own counter, and the texts are read-only, no
        // lock is needed.
        for (size_t i = w; i < _entries.size(); i += workers)
            counts[w] += attachDetails(*_entries[i], texts, firstKey[i]);
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work, w);
    // The calling thread does the first share itself. The others must be joined before the
    // counters are summed and before the locals they refer to go out of scope.
    work(0);
    for (auto& t : threads) t.join();
    for (auto c : counts) count += c;
    return count;
}

// Appends one entry without a separator; the caller adds the comma between entries. Names and
// strings go out without white space, in the form InOrderReader accepts.
void MLDataCollection::AppendEntryJson(std::string& out, const CollectionEntry& entry) {
    out += "{\"_entryGUID\":";
    Engine::Json::detail::AppendString(out, entry._entryGUID);
    out += ",\"_detailTags\":[";
    for (size_t i = 0; i < entry._detailTags.size(); ++i) {
        if (i) out += ',';
        Engine::Json::detail::AppendString(out, entry._detailTags[i]);
    }
    out += "]}";
}

std::string MLDataCollection::ToJson() const {
    std::string out = "{\"_entries\":[";
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (i) out += ',';
        AppendEntryJson(out, *_entries[i]);
    }
    out += "]}";
    return out;
}

bool MLDataCollection::FromJson(std::string_view json, MLDataCollection& out, std::string& why) {
    StoredCollection stored;
    // Parsed into a separate record first, so on failure out keeps its entries and stamp. On
    // success its entries carry tags alone, and LoadEntries must follow before their details are
    // used.
    if (!readRecord(json, stored, why)) return false;
    out._entries.clear();
    out.stamp = nextStamp();
    out._entries.reserve(stored._entries.size());
    for (auto& e : stored._entries)
        out._entries.push_back(std::make_unique<CollectionEntry>(std::move(e._entryGUID), std::move(e._detailTags)));
    return true;
}

}  // namespace Zelto::Common::Classes::ML
