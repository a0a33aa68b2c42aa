#pragma once
// The five timelines of the player models: sessions, levels, banner, interstitial and rewarded
// ads. Every operation works on the newest entry, logs each inconsistency as an "[ML]" error and
// goes on as stated, and saves what it changed: the touched entries' details at once, then the
// container. The collection's JSON only grows (entries are never removed), so it is kept as text
// and extended by each new entry; it is written to the store by Flush, which the ML module runs
// every FlushInterval of its frame updates, so that a change costs the same at any size. Each
// container keeps the dense rows of the fields the models read of its kind (MLRows.h). Main
// thread only.
#include "framework/measurement/MLData.h"
#include "framework/measurement/MLRows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelto::Common::Classes::ML {

class BaseCollectionContainer {
public:
    static constexpr double FlushInterval = 0.25;  // seconds

    BaseCollectionContainer() = default;
    BaseCollectionContainer(const BaseCollectionContainer&) = delete;
    BaseCollectionContainer& operator=(const BaseCollectionContainer&) = delete;
    virtual ~BaseCollectionContainer();  // writes what is pending

    virtual MLDataCollection& Collection() { return collection; }
    virtual void SetCollection(MLDataCollection value);
    virtual std::string ContainerKey() const { return "base-container"; }
    virtual std::unique_ptr<CollectionEntry> CreateEntry() { return std::make_unique<CollectionEntry>(); }
    // Reads the collection and every entry's details; the summed length of the texts and keys read.
    // A missing or unreadable collection starts with one fresh entry, stored at once, and gives 0.
    virtual int64_t Load();
    // Marks the collection for writing (see Flush).
    virtual void Save();

    // Writes the collection when it changed since it was last written.
    void Flush();
    bool HasPendingWrite() const { return pending; }

protected:
    virtual void readRows() {}                         // brings the kind's rows level (see MLRows.h)
    CollectionEntry& newestEntry();                    // a fresh entry is made when there is none
    CollectionEntry& appendEntry();                    // CreateEntry, appended with its details saved
    static TimeDetail& timer(CollectionEntry& entry);  // made when the entry lacks one
    void saveEntry(CollectionEntry& entry);            // its details, then the container

    MLDataCollection collection;

private:
    std::string key;   // ContainerKey, kept for the destructor's write
    std::string text;  // the collection's JSON up to `written` entries
    size_t written = 0;
    bool textValid = false;
    bool pending = false;
};

// Loads the containers side by side (each on a thread of its own; nothing else may use them
// meanwhile) and returns the summed counts of their Load.
int64_t LoadAll(const std::vector<BaseCollectionContainer*>& containers);

// Sessions and levels record the online status of a running timer every ONLINE_STATUS_UPDATE_TIME.
class TimedCollectionContainer : public BaseCollectionContainer {
public:
    static constexpr float ONLINE_STATUS_UPDATE_TIME = 5.0f;
    void UpdateOnlineStatus(float frameTime);

protected:
    float _elapsedTime = 0;
};

class SessionContainer : public TimedCollectionContainer {
public:
    std::string ContainerKey() const override { return "session-container"; }
    std::unique_ptr<CollectionEntry> CreateEntry() override;

    void StartSession(int64_t sessionId, int64_t instant);  // the timer starts at now
    void PauseSession(int64_t sessionId, int64_t instant);
    void ContinueSession(int64_t sessionId, int64_t instant);
    void EndSession(int64_t sessionId, int64_t instant);
    // The data module's tracking record's last focus-lost time (-1 without one).
    static int64_t LastChurnTime();
    // The rows, brought level with the entries.
    const TimelineRows<SessionRow>& Rows();

protected:
    void readRows() override;

private:
    TimelineRows<SessionRow> rows;
};

class LevelContainer : public TimedCollectionContainer {
public:
    std::string ContainerKey() const override { return "level-container"; }
    std::unique_ptr<CollectionEntry> CreateEntry() override;

    void StartLevel(int32_t level);
    void FinishLevel(int32_t level, bool success);
    void ChurnAtLevel(int64_t instant);
    bool IsCurrentLevelRunning();
    void RetryAtLevel();
    void SkippedLevel();
    void PauseLevel(int64_t instant);
    void ContinueLevel(int64_t instant);
    void SanityFixFinishLevel(CollectionEntry& entry);

    // Where a level still running at the next start ends (default: SessionContainer::LastChurnTime).
    std::function<int64_t()> churnTime = &SessionContainer::LastChurnTime;
    // The rows, brought level with the entries.
    const TimelineRows<LevelRow>& Rows();

protected:
    void readRows() override;

private:
    TimelineRows<LevelRow> rows;
};

class BaseAdContainer : public BaseCollectionContainer {
public:
    std::unique_ptr<CollectionEntry> CreateEntry() override;

    virtual void AdRequested(const std::string& adUnitId);
    virtual void AdFailed();
    virtual void AdLoaded();
    virtual void AdTriggered(const std::string& context);
    virtual void AdImpression(const std::string& networkName, const std::string& placementId, double revenue,
                              int32_t priority);
    virtual void AdClicked();

    AdType Type() const { return adType; }
    // The rows, brought level with the entries.
    const TimelineRows<AdRow>& Rows();

protected:
    explicit BaseAdContainer(AdType type) : adType(type) {}
    void readRows() override;
    static AdvertisementDetail& ad(CollectionEntry& entry);
    // "[ML] {0} <what>" with {0} the entry's ad type and {1} its state.
    void logError(const std::string& pattern, const AdvertisementDetail& detail) const;
    // The not-started error of the operation and a timer start.
    void startIfNotStarted(TimeDetail& t, const AdvertisementDetail& detail, const std::string& pattern) const;
    // The newest entry's ad moved to `to`, its time stamped in `at`: "<what> from a faulty state"
    // logged when it was not in `from`, "<what> before its timer started" when its timer had not
    // started; the timer stopped when `stop`. The caller saves the entry.
    CollectionEntry& advance(AdState from, AdState to, int64_t AdvertisementDetail::*at, const std::string& what,
                             bool stop);
    // An impression's network, placement, price and priority.
    static void setImpression(AdvertisementDetail& a, const std::string& networkName, const std::string& placementId,
                              double revenue, int32_t priority);

    const AdType adType;

private:
    TimelineRows<AdRow> rows;
};

class BaseVideoAdContainer : public BaseAdContainer {
public:
    virtual void AdExpired();
    virtual void AdDismissed();

protected:
    using BaseAdContainer::BaseAdContainer;
};

class BannerAdContainer : public BaseAdContainer {
public:
    BannerAdContainer() : BaseAdContainer(AdType::Banner) {}
    std::string ContainerKey() const override { return "banner-ad-container"; }

    using BaseAdContainer::AdRequested;
    void AdRequested(const std::string& adUnitId, bool autoRefresh);
    void AdLoaded() override;
    void AdFailed() override;
    void AdImpression(const std::string& networkName, const std::string& placementId, double revenue,
                      int32_t priority) override;
    // Opens the next banner entry, already requested, with the previous one's ad unit id.
    void AutoStartBannerEntry(const CollectionEntry& previous);
};

class InterstitialAdContainer : public BaseVideoAdContainer {
public:
    InterstitialAdContainer() : BaseVideoAdContainer(AdType::Interstitial) {}
    std::string ContainerKey() const override { return "interstitial-ad-container"; }
};

class RewardedAdContainer : public BaseVideoAdContainer {
public:
    RewardedAdContainer() : BaseVideoAdContainer(AdType::Rewarded) {}
    std::string ContainerKey() const override { return "rewarded-ad-container"; }
    virtual void AdRewarded();
};

}  // namespace Zelto::Common::Classes::ML
