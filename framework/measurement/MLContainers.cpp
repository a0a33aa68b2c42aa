/*
 * Keeps timelines of sessions, levels and ads, each a collection of entries stored as JSON text in
 * the player prefs. A tracking call takes the newest entry, adding one if there is none, compares
 * it with the expected state, changes its details and ends in Save. Save only marks the container
 * as pending, and Flush does the writing. Calls that come out of order are logged and mostly
 * repaired rather than refused, so the timeline goes on. Load replaces whatever the container
 * holds, so it belongs before the first tracking call.
 */
#include "framework/measurement/MLContainers.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/modules/data/IDataManager.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <thread>

namespace Zelto::Common::Classes::ML {

using Engine::Debug;

namespace {
// pattern with {0} and {1} replaced.
std::string format(std::string pattern, const std::string& a, const std::string& b) {
    // Replaces the first occurrence of each mark, {0} before {1}; the 3 is the length of a mark. A
    // pattern without {1} leaves b unused: "[ML] {0} ad expired" with "X" becomes "[ML] X ad
    // expired".
    for (auto [mark, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}})
        if (auto at = pattern.find(mark); at != std::string::npos) pattern.replace(at, 3, *value);
    return pattern;
}

// A detail that the entry lacks is created on first use, so callers get a reference and need no
// null test.
template <class T>
T& detailOf(CollectionEntry& entry) {
    if (auto* d = entry.GetDetail<T>()) return *d;
    return *entry.AddDetail(std::make_unique<T>());
}
}  // namespace

// ---- the base container ----

BaseCollectionContainer::~BaseCollectionContainer() { Flush(); }

// Drops the cached text, because it describes the old collection; the next Flush then builds it
// whole instead of adding to it.
void BaseCollectionContainer::SetCollection(MLDataCollection value) {
    collection = std::move(value);
    textValid = false;
    Save();
}

// Returns a measure of size, not a status: what LoadEntries counts plus the lengths of text and
// key. A fresh timeline returns 0, whether the key was absent or its text could not be read.
int64_t BaseCollectionContainer::Load() {
    key = ContainerKey();
    if (Engine::PlayerPrefs::HasKey(key)) {
        std::string json = Engine::PlayerPrefs::GetString(key);
        MLDataCollection loaded;
        std::string why;
        if (MLDataCollection::FromJson(json, loaded, why)) {
            collection = std::move(loaded);
            int64_t count = collection.LoadEntries();
            text = std::move(json);
            written = collection.Entries().size();
            // Flush inserts new entries before the last two characters, so the stored text can be
            // reused only if it ends in "]}". With another ending, such as trailing whitespace, it
            // counts as invalid and is rebuilt whole. The size test keeps size() - 2 from wrapping
            // around.
            textValid = text.size() >= 2 && text.compare(text.size() - 2, 2, "]}") == 0;
            pending = false;
            readRows();
            return count + static_cast<int64_t>(TextLength(text) + TextLength(key));
        }
        Debug::LogError("[ML] The timeline stored under \"" + key + "\" cannot be read (" + why +
                        "); it starts fresh.");
    }
    collection = MLDataCollection{};
    collection.AddEntry(CreateEntry());
    readRows();
    textValid = false;
    Save();
    Flush();
    return 0;
}

int64_t LoadAll(const std::vector<BaseCollectionContainer*>& containers) {
    std::vector<int64_t> counts(containers.size(), 0);
    std::vector<std::thread> threads;
    // Each thread writes its own slot of counts, so no lock is needed; i is captured by value
    // because the loop goes on changing it. A null pointer counts 0. No container may appear
    // twice, or two threads would load it together.
    for (size_t i = 0; i < containers.size(); ++i)
        if (containers[i]) threads.emplace_back([&, i] { counts[i] = containers[i]->Load(); });
    // The threads refer to this function's locals, so they must finish before the sum is taken and
    // the function returns.
    for (auto& t : threads) t.join();
    int64_t sum = 0;
    for (auto c : counts) sum += c;
    return sum;
}

void BaseCollectionContainer::Save() {
    if (key.empty()) key = ContainerKey();
    if (!textValid || written != collection.Entries().size()) pending = true;
}

// Save fills key before it sets pending, so the write finds its key, also when the destructor is
// the caller.
void BaseCollectionContainer::Flush() {
    if (!pending) return;
    const auto& entries = collection.Entries();
    if (!textValid) {
        text = collection.ToJson();
        textValid = true;
    } else if (written < entries.size()) {
        // Only entries past written are turned into JSON. With written 2 and four entries,
        // ",e3,e4" goes in before the closing "]}", and the rest of the text is reused.
        std::string added;
        for (size_t i = written; i < entries.size(); ++i) {
            added += ',';
            MLDataCollection::AppendEntryJson(added, *entries[i]);
        }
        // In an empty list there is no element for the first comma to follow, so it is removed:
        // "[]}" becomes "[e1,e2]}".
        if (written == 0) added.erase(0, 1);
        text.insert(text.size() - 2, added);  // before the closing "]}"
    }
    written = entries.size();
    Engine::PlayerPrefs::SetString(key, text);
    pending = false;
}

// An empty collection gets its first entry here, so callers can rely on one; code that must not
// create an entry asks LastEntry instead.
CollectionEntry& BaseCollectionContainer::newestEntry() {
    if (auto* e = collection.LastEntry()) return *e;
    return appendEntry();
}

CollectionEntry& BaseCollectionContainer::appendEntry() { return collection.AddEntry(CreateEntry()); }

TimeDetail& BaseCollectionContainer::timer(CollectionEntry& entry) { return detailOf<TimeDetail>(entry); }

void BaseCollectionContainer::saveEntry(CollectionEntry& entry) {
    entry.SaveDetails();
    Save();
}

// Acts once the frame times add up to more than the limit, and drops the surplus rather than
// carrying it over. LastEntry is used so that a tick does not add an entry to an empty collection.
void TimedCollectionContainer::UpdateOnlineStatus(float frameTime) {
    _elapsedTime += frameTime;
    if (_elapsedTime <= ONLINE_STATUS_UPDATE_TIME) return;
    _elapsedTime = 0;
    auto* entry = collection.LastEntry();
    if (!entry) return;
    auto& t = timer(*entry);
    if (!t.IsRunning()) return;
    t.UpdateOnlineStatus();
    saveEntry(*entry);
}

// ---- sessions ----

std::unique_ptr<CollectionEntry> SessionContainer::CreateEntry() {
    auto entry = std::make_unique<CollectionEntry>();
    entry->AddDetail(std::make_unique<IdentifierDetail>());
    entry->AddDetail(std::make_unique<TimeDetail>());
    return entry;
}

const TimelineRows<SessionRow>& SessionContainer::Rows() {
    rows.Follow(Collection());
    return rows;
}

void SessionContainer::readRows() { rows.Follow(Collection()); }

int64_t SessionContainer::LastChurnTime() {
    auto tracking = Modules::Data::RootTracking();
    return tracking && tracking->Data() ? tracking->Data()->LastFocusLostTime() : -1;
}

// A blank newest entry, such as EndSession leaves behind, is filled in place. Otherwise the
// session takes a new entry: one still running is first stopped and logged, one that ran and
// stopped is left alone, and one stopped without a start gets its finish as its start. The instant
// passed in is not used.
void SessionContainer::StartSession(int64_t sessionId, int64_t) {
    CollectionEntry* entry = &newestEntry();
    auto& last = timer(*entry);
    bool started = last._startedAt >= 1, stopped = last.IsStopped();
    if (started && !stopped) {
        last.Stop();
        entry->SaveDetails();
        Debug::LogError("[ML] Trying to start a new session while last session was started but it was not ended.");
        entry = &appendEntry();
    } else if (started) {
        entry = &appendEntry();
    } else if (stopped) {
        Debug::LogError("[ML] Last session was ended before it was started.");
        last._startedAt = last._finishedAt;
        last.UpdateOnlineStatus();
        entry->SaveDetails();
        entry = &appendEntry();
    }
    timer(*entry).Start();
    detailOf<IdentifierDetail>(*entry)._entryID = sessionId;
    saveEntry(*entry);
}

namespace {
// The checks that pause and continue share; false when the operation stops.
bool checkSession(CollectionEntry& entry, TimeDetail& t, int64_t sessionId, int64_t instant, const char* verb,
                  const char* participle) {
    if (detailOf<IdentifierDetail>(entry)._entryID != sessionId)
        Debug::LogError(std::string("[ML] Session ID Mismatch while trying to ") + verb + " a session.");
    // A start of 0 or less means not started; the session is then taken to have begun at this
    // instant, and the operation goes on. Only an ended session makes the check return false.
    if (t._startedAt < 1) {
        Debug::LogError(std::string("[ML] A session was ") + participle + " before it is started!");
        t._startedAt = instant;
        t.UpdateOnlineStatus();
        entry.SaveDetails();
    }
    if (t.IsStopped()) {
        Debug::LogError(std::string("[ML] A session was ") + participle + " after it is ended!");
        return false;
    }
    return true;
}
}  // namespace

void SessionContainer::PauseSession(int64_t sessionId, int64_t instant) {
    Debug::Log("[ML] trying to pause a session.");
    auto& entry = newestEntry();
    auto& t = timer(entry);
    if (!checkSession(entry, t, sessionId, instant, "pause", "paused")) return;
    if (t.IsPaused()) {
        Debug::LogError("[ML] A session was paused after it was already paused!");
        return;
    }
    t.PauseAt(instant);
    saveEntry(entry);
    Debug::Log("[ML] successfully paused a session.");
}

void SessionContainer::ContinueSession(int64_t sessionId, int64_t instant) {
    Debug::Log("[ML] trying to continue a session.");
    auto& entry = newestEntry();
    auto& t = timer(entry);
    if (!checkSession(entry, t, sessionId, instant, "continue", "continued")) return;
    if (!t.IsPaused()) {
        Debug::LogError("[ML] A session was continue before it was paused!");
        return;
    }
    t.ContinueAt(instant);
    saveEntry(entry);
    Debug::Log("[ML] successfully continued a session.");
}

void SessionContainer::EndSession(int64_t sessionId, int64_t instant) {
    auto& entry = newestEntry();
    auto& t = timer(entry);
    if (detailOf<IdentifierDetail>(entry)._entryID != sessionId)
        Debug::LogError("[ML] Session ID Mismatch while trying to end a session.");
    if (t._startedAt < 1) {
        Debug::LogError("[ML] A session was ended before it is started!");
        t._startedAt = instant;
        t.UpdateOnlineStatus();
    } else if (t.IsStopped()) {
        Debug::LogError("[ML] A session was ended after it was already ended!");
    }
    t._finishedAt = instant;
    entry.SaveDetails();
    // The blank entry waits for the next StartSession. It also raises the entry count, by which
    // Save sees that there is something to write.
    appendEntry();
    Save();
}

// ---- levels ----

std::unique_ptr<CollectionEntry> LevelContainer::CreateEntry() {
    auto entry = std::make_unique<CollectionEntry>();
    entry->AddDetail(std::make_unique<IdentifierDetail>());
    entry->AddDetail(std::make_unique<TimeDetail>());
    entry->AddDetail(std::make_unique<LevelDetail>());
    return entry;
}

const TimelineRows<LevelRow>& LevelContainer::Rows() {
    rows.Follow(Collection());
    return rows;
}

void LevelContainer::readRows() { rows.Follow(Collection()); }

void LevelContainer::StartLevel(int32_t level) {
    // A level still running here was never finished, so it is closed as churned, at the time from
    // churnTime or at -1 if none is set. ChurnAtLevel appends a blank entry, which the loop tests
    // next.
    while (detailOf<LevelDetail>(newestEntry())._levelState == LevelState::Running)
        ChurnAtLevel(churnTime ? churnTime() : -1);
    CollectionEntry* entry = &newestEntry();
    // The state is no longer Running but the timer is. The old entry is repaired after the new one
    // is added, so it must stay in place while the collection grows.
    if (timer(*entry).IsRunning()) {
        Debug::LogError("[ML] A new level has started before previous one's timer is stopped");
        CollectionEntry* previous = entry;
        entry = &appendEntry();
        SanityFixFinishLevel(*previous);
    } else if (detailOf<LevelDetail>(*entry)._levelState != LevelState::NotStarted) {
        entry = &appendEntry();
    }
    auto& state = detailOf<LevelDetail>(*entry);
    // RetryAtLevel or SkippedLevel may have flagged the blank entry before the start, so the flags
    // are reset here.
    state._retried = false;
    state._levelState = LevelState::Running;
    state._skipped = false;
    detailOf<IdentifierDetail>(*entry)._entryID = level;
    timer(*entry).Start();
    saveEntry(*entry);
}

void LevelContainer::ChurnAtLevel(int64_t instant) {
    auto& entry = newestEntry();
    auto& t = timer(entry);
    auto& state = detailOf<LevelDetail>(entry);
    if (t._startedAt <= 0) Debug::LogError("[ML] Churn at level called for a level whose timer was not started.");
    if (state._levelState != LevelState::Running)
        Debug::LogError("[ML] Churn at level called for a level that was not running.");
    // Set directly instead of through Stop, since the level ended at the given instant and not at
    // the time of this call.
    t._finishedAt = instant;
    state._levelState = LevelState::Churned;
    entry.SaveDetails();
    appendEntry();
    Save();
}

void LevelContainer::SanityFixFinishLevel(CollectionEntry& entry) {
    detailOf<LevelDetail>(entry)._levelState = LevelState::Unknown;
    auto& t = timer(entry);
    if (t._startedAt <= 0) t.Start();
    if (!t.IsStopped()) t.Stop();
    saveEntry(entry);
}

// Closes the newest entry whatever id it carries; a mismatch is only logged. FinishLevel(7, true)
// on a running level 7 stops the timer, sets Success and appends a blank entry for the next
// StartLevel.
void LevelContainer::FinishLevel(int32_t level, bool success) {
    auto& entry = newestEntry();
    auto& t = timer(entry);
    auto& state = detailOf<LevelDetail>(entry);
    if (detailOf<IdentifierDetail>(entry)._entryID != level) Debug::LogError("[ML] Level id missmatch.");
    bool setState = true;
    if (state._levelState == LevelState::NotStarted) {
        Debug::LogError("[ML] A level entry has finished before it is started.");
    } else if (state._levelState != LevelState::Running) {
        Debug::LogError("[ML] A level that has already finished before has ended again.");
        // The first outcome stands: a repeated finish does not turn Failed into Success.
        setState = false;
    }
    if (t.IsStopped()) {
        Debug::LogError("[ML] A levels timer was stopped after it is already been stopped.");
    } else {
        if (t._startedAt <= 0) {
            Debug::LogError("[ML] A levels timer was stopped before it was started.");
            t.Start();
        }
        t.Stop();
    }
    if (setState) state._levelState = success ? LevelState::Success : LevelState::Failed;
    entry.SaveDetails();
    appendEntry();
    Save();
}

bool LevelContainer::IsCurrentLevelRunning() {
    auto* entry = collection.LastEntry();
    return entry && detailOf<LevelDetail>(*entry)._levelState == LevelState::Running;
}

// Marks the newest entry, so it belongs between StartLevel and FinishLevel: earlier, StartLevel
// clears the flag again, and later, the newest entry is already the blank one.
void LevelContainer::RetryAtLevel() {
    auto& entry = newestEntry();
    detailOf<LevelDetail>(entry)._retried = true;
    saveEntry(entry);
}

void LevelContainer::SkippedLevel() {
    auto& entry = newestEntry();
    detailOf<LevelDetail>(entry)._skipped = true;
    saveEntry(entry);
}

void LevelContainer::PauseLevel(int64_t instant) {
    auto& entry = newestEntry();
    if (!timer(entry).IsRunning()) return;
    timer(entry).PauseAt(instant);
    saveEntry(entry);
}

void LevelContainer::ContinueLevel(int64_t instant) {
    auto& entry = newestEntry();
    if (!timer(entry).IsRunning()) return;
    timer(entry).ContinueAt(instant);
    saveEntry(entry);
}

// ---- ads ----

std::unique_ptr<CollectionEntry> BaseAdContainer::CreateEntry() {
    auto entry = std::make_unique<CollectionEntry>();
    entry->AddDetail(std::make_unique<TimeDetail>());
    entry->AddDetail(std::make_unique<AdvertisementDetail>())->_adType = adType;
    return entry;
}

const TimelineRows<AdRow>& BaseAdContainer::Rows() {
    rows.Follow(Collection());
    return rows;
}

void BaseAdContainer::readRows() { rows.Follow(Collection()); }

AdvertisementDetail& BaseAdContainer::ad(CollectionEntry& entry) { return detailOf<AdvertisementDetail>(entry); }

void BaseAdContainer::logError(const std::string& pattern, const AdvertisementDetail& detail) const {
    Debug::LogError(format("[ML] {0} " + pattern, Name(detail._adType), Name(detail._adState)));
}

void BaseAdContainer::startIfNotStarted(TimeDetail& t, const AdvertisementDetail& detail,
                                        const std::string& pattern) const {
    if (t.IsStarted()) return;
    logError(pattern, detail);
    t.Start();
}

// Takes an ad one step on: stores the time in the field that at points to, sets the new state and
// makes sure the timer has started. A wrong previous state is logged before it is overwritten, but
// does not prevent the step. The caller saves, so it can fill in more fields first.
CollectionEntry& BaseAdContainer::advance(AdState from, AdState to, int64_t AdvertisementDetail::*at,
                                          const std::string& what, bool stop) {
    auto& entry = newestEntry();
    auto& a = ad(entry);
    if (a._adState != from) logError(what + " from a faulty state. Previous State: {1}", a);
    a.*at = NowMs();
    a._adState = to;
    auto& t = timer(entry);
    startIfNotStarted(t, a, what + " before its timer started.");
    if (stop) t.Stop();
    return entry;
}

void BaseAdContainer::setImpression(AdvertisementDetail& a, const std::string& networkName,
                                    const std::string& placementId, double revenue, int32_t priority) {
    a._networkName = networkName;
    a._placementID = placementId;
    a._price = static_cast<float>(revenue);
    a._priority = priority;
}

void BaseAdContainer::AdRequested(const std::string& adUnitId) {
    CollectionEntry* entry = &newestEntry();
    if (ad(*entry)._adState != AdState::NotStarted) {
        auto& t = timer(*entry);
        // A request while the last ad's timer still runs means that ad was left behind, so it is
        // stopped and, unless it is a banner, marked churned. An ad whose timer has already
        // stopped is not marked.
        if (t.IsRunning()) {
            t.Stop();
            if (ad(*entry)._adType != AdType::Banner) ad(*entry)._churned = true;
            entry->SaveDetails();
        }
        entry = &appendEntry();
    }
    auto& a = ad(*entry);
    timer(*entry).Start();
    a._adUnitID = adUnitId;
    a._requestedAt = NowMs();
    a._adState = AdState::Requested;
    saveEntry(*entry);
}

void BaseAdContainer::AdLoaded() {
    saveEntry(advance(AdState::Requested, AdState::LoadingSuccessful, &AdvertisementDetail::_loadSuccessAt,
                      "ad Loaded Called", false));
}

// Covers two failures: from Requested it is a failed load, from Triggered a failed showing.
// Another state is logged, and then only NotStarted counts as a failed load: LoadingSuccessful
// ends as FailedToWatched with _dismissedAt set.
void BaseAdContainer::AdFailed() {
    auto& entry = newestEntry();
    auto& a = ad(entry);
    bool asRequested = a._adState == AdState::Requested;
    if (a._adState != AdState::Requested && a._adState != AdState::Triggered) {
        logError("ad Failed Called from a faulty state. Previous State: {1}", a);
        asRequested = a._adState == AdState::NotStarted;
    }
    if (asRequested) {
        a._loadFailAt = NowMs();
        a._adState = AdState::LoadingFailed;
    } else {
        a._dismissedAt = NowMs();
        a._adState = AdState::FailedToWatched;
    }
    auto& t = timer(entry);
    startIfNotStarted(t, a, "ad failed before its timer started.");
    t.Stop();
    saveEntry(entry);
}

void BaseAdContainer::AdTriggered(const std::string& context) {
    auto& entry = advance(AdState::LoadingSuccessful, AdState::Triggered, &AdvertisementDetail::_triggeredAt,
                          "ad triggered", false);
    ad(entry)._context = context;
    saveEntry(entry);
}

void BaseAdContainer::AdImpression(const std::string& networkName, const std::string& placementId, double revenue,
                                   int32_t priority) {
    auto& entry = advance(AdState::Triggered, AdState::Impression, &AdvertisementDetail::_impressionAt,
                          "ad impression happened", false);
    setImpression(ad(entry), networkName, placementId, revenue, priority);
    saveEntry(entry);
}

void BaseAdContainer::AdClicked() {
    auto& entry = newestEntry();
    auto& a = ad(entry);
    a._clicked = true;
    // A banner's timer stops at its impression, so a click on a banner with a stopped timer is
    // expected and not logged.
    if (!timer(entry).IsRunning() && a._adType != AdType::Banner) logError("ad clicked while it was not active.", a);
    saveEntry(entry);
}

void BaseVideoAdContainer::AdExpired() {
    saveEntry(
        advance(AdState::LoadingSuccessful, AdState::Expired, &AdvertisementDetail::_expiredAt, "ad expired", true));
}

void BaseVideoAdContainer::AdDismissed() {
    saveEntry(
        advance(AdState::Impression, AdState::Dismissed, &AdvertisementDetail::_dismissedAt, "ad dismissed", true));
}

void RewardedAdContainer::AdRewarded() {
    auto& entry = newestEntry();
    auto& a = ad(entry);
    // A flag and not a state, so _adState is left as it is. A reward that arrives after the
    // dismissal has stopped the timer is logged but still kept.
    a._rewarded = true;
    if (!timer(entry).IsRunning()) logError("ad rewarded while it was not active.", a);
    saveEntry(entry);
}

void BannerAdContainer::AdRequested(const std::string& adUnitId, bool autoRefresh) {
    BaseAdContainer::AdRequested(adUnitId);
    Debug::Log("[ML] AdRequested, autoRefresh: " + ZeltoExtensions::BoolText(autoRefresh));
    auto& entry = newestEntry();
    ad(entry)._autoRefresh = autoRefresh;
    saveEntry(entry);
}

void BannerAdContainer::AdLoaded() {
    auto& entry = newestEntry();
    auto& a = ad(entry);
    a._loadSuccessAt = NowMs();
    a._adState = AdState::LoadingSuccessful;
    saveEntry(entry);
}

// For a banner the failure counts as a failed load whatever the state was. It is saved before the
// automatic entry is added, so this one is complete when the next begins.
void BannerAdContainer::AdFailed() {
    auto& entry = newestEntry();
    auto& a = ad(entry);
    a._loadFailAt = NowMs();
    a._adState = AdState::LoadingFailed;
    timer(entry).Stop();
    saveEntry(entry);
    if (a._autoRefresh) {
        Debug::Log("[ML] AdFailed, autoRefresh: true, Starting new banner entry.");
        AutoStartBannerEntry(entry);
    } else {
        Debug::Log("[ML] AdFailed, autoRefresh: false");
    }
}

void BannerAdContainer::AdImpression(const std::string& networkName, const std::string& placementId, double revenue,
                                     int32_t priority) {
    // The impression ends a banner's entry, so the timer stops here, while for video ads it runs
    // on until they are dismissed.
    auto& entry = advance(AdState::LoadingSuccessful, AdState::Impression, &AdvertisementDetail::_impressionAt,
                          "ad impression happened", true);
    auto& a = ad(entry);
    setImpression(a, networkName, placementId, revenue, priority);
    saveEntry(entry);
    if (a._autoRefresh) {
        Debug::Log("[ML] AdImpression, autoRefresh: true, Starting new banner entry.");
        AutoStartBannerEntry(entry);
    } else {
        Debug::Log("[ML] AdImpression, autoRefresh: false");
    }
}

void BannerAdContainer::AutoStartBannerEntry(const CollectionEntry& previous) {
    // Copied out before the new entry is added, so nothing below depends on the previous one. A
    // missing detail gives an empty id.
    std::string adUnitId =
        previous.GetDetail<AdvertisementDetail>() ? previous.GetDetail<AdvertisementDetail>()->_adUnitID : "";
    auto& entry = appendEntry();
    auto& a = ad(entry);
    a._adState = AdState::Requested;
    a._adType = AdType::Banner;
    a._adUnitID = adUnitId;
    a._churned = false;
    a._clicked = false;
    a._context = "";
    a._requestedAt = NowMs();
    timer(entry).Start();
    saveEntry(entry);
}

}  // namespace Zelto::Common::Classes::ML
