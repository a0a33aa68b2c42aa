/*
 * Implements the behaviour of the stored records: default writing, currency and inventory lookups,
 * session tracking and ad statistics. Currency, inventory, player and tracking methods change the
 * record in memory and leave its saving to the caller, while the ad setters save and republish
 * through the root's ad container. App continue and pause drive the session: they share the focus
 * times and the visible flag, and a continue decides whether the old session goes on or a new one
 * starts. Click rates are not stored but counted from the player-model timelines on each call.
 * Managers are reached through the root object, and a null root or manager gives empty or zero
 * results.
 */
#include "framework/core/modules/data/DataRecords.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/ZeltoGlobalConfig.h"
#include "framework/core/modules/gamemod/IGameModManager.h"
#include "framework/measurement/MLContainers.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Zelto::Modules::Data {

namespace {
// Writes a value-initialised record straight to the preference store, past any GameData. A
// GameData that is already loaded keeps its old record in memory until it is made dirty and
// requested again.
template <class T>
void storeDefault() {
    Engine::PlayerPrefs::SetString(T::StorageKey, Engine::Json::ToJson(T{}));
}

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, then limited: 2147483647
// + 1 gives 2147483647 instead of wrapping to a negative amount.
int32_t saturatingAdd(int32_t a, int32_t b) {
    int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// The entry of that id, through the id-to-index cache built on first use; appended when missing.
template <class Entry, class Id>
Entry& lookup(std::vector<Entry>& list, std::optional<std::map<int32_t, size_t>>& cache, Id idOf, int32_t id,
              Entry fresh) {
    // The cache holds positions, not pointers, so it survives a reallocation of the list. It does
    // not notice changes made elsewhere: code that removes, reorders or appends entries directly
    // must reset the cache, or ids resolve to the wrong entry or get appended twice.
    if (!cache) {
        cache.emplace();
        // emplace keeps an existing key, so when a loaded list holds the same id twice, lookups
        // resolve to the first entry.
        for (size_t i = 0; i < list.size(); ++i) cache->emplace(idOf(list[i]), i);
    }
    auto it = cache->find(id);
    if (it == cache->end()) {
        // push_back may move the whole list, which ends references from earlier lookups. The index
        // is taken after it, so size() - 1 is the new entry.
        list.push_back(std::move(fresh));
        it = cache->emplace(id, list.size() - 1).first;
    }
    return list[it->second];
}
}  // namespace

void PublicAccountData::StoreDefaultData() { storeDefault<PublicAccountData>(); }
void PrivateAccountData::StoreDefaultData() { storeDefault<PrivateAccountData>(); }
void CurrencyData::StoreDefaultData() { storeDefault<CurrencyData>(); }
void InventoryData::StoreDefaultData() { storeDefault<InventoryData>(); }
void PlayerData::StoreDefaultData() { storeDefault<PlayerData>(); }
void TrackingData::StoreDefaultData() { storeDefault<TrackingData>(); }
void AdvertisementData::StoreDefaultData() { storeDefault<AdvertisementData>(); }

CurrencyEntry& CurrencyData::GetCurrencyByID(int32_t currencyID) {
    return lookup(
        currencies, currencyCache, [](const CurrencyEntry& e) { return e.currencyID; }, currencyID,
        CurrencyEntry{currencyID, 0});
}

// An unknown id is first appended with amount 0, so adding 50 to it leaves an entry of 50.
void CurrencyData::AddCurrency(int32_t currencyID, int32_t amount) {
    auto& entry = GetCurrencyByID(currencyID);
    entry.amount = saturatingAdd(entry.amount, amount);
}

InventoryEntry& InventoryData::GetItemByID(int32_t itemID) {
    return lookup(
        inventory, inventoryCache, [](const InventoryEntry& e) { return e.itemID; }, itemID,
        InventoryEntry{itemID, 0, "", false});
}

void InventoryData::AddItem(int32_t itemID, int32_t amount) {
    auto& entry = GetItemByID(itemID);
    entry.amount = saturatingAdd(entry.amount, amount);
}

// Setting the flag on an id the player does not have also creates an entry, with amount 0.
void InventoryData::SetItemActive(int32_t itemID, bool isActive) { GetItemByID(itemID).active = isActive; }

// The local smart pointer holds the manager while the overload below uses the raw pointer; a null
// one gives an empty list.
std::vector<InventoryEntry> InventoryData::GetCategoryItems(const std::string& category) const {
    auto* root = Common::ZeltoGameManager::Instance();
    auto catalogue = root ? root->GameModManager() : nullptr;
    return GetCategoryItems(category, catalogue.get());
}

std::vector<InventoryEntry> InventoryData::GetCategoryItems(const std::string& category,
                                                            GameMod::IGameModManager* catalogue) const {
    std::vector<InventoryEntry> found;
    if (!catalogue) return found;
    for (const auto& entry : inventory) {
        auto item = catalogue->GetContentItemById(entry.itemID);
        auto shopCategory = item ? item->GetDetail<GameMod::ShopCategoryDetail>() : nullptr;
        // The match is on text, so categoryId 7 matches "7" but not "07". The category comes from
        // the catalogue; the entry's own category field is not consulted.
        if (shopCategory && std::to_string(shopCategory->categoryId) == category) found.push_back(entry);
    }
    return found;
}

// Starting from the default 5.0, steps of 0.5 are exact in a float, so the rating lands on exactly
// 100 and stops there.
void PlayerData::IncreaseMMR() {
    if (mmr < 100) mmr += 0.5f;
}

// The default rating of 5.0 is already the floor, so a reduction on a fresh record changes
// nothing.
void PlayerData::ReduceMMR() {
    if (mmr > 5) mmr -= 0.5f;
}

}  // namespace Zelto::Modules::Data

// ---- sessions ----

namespace Zelto::Modules::Data {

namespace {
using GameEvent::GameEventType;
namespace ML = Zelto::Common::Classes::ML;

// The number of entries of the player-model session timeline, as text.
std::string sessionNumber() {
    // If the root, the manager or the container is null, the text is "0".
    auto* root = Common::ZeltoGameManager::Instance();
    auto ml = root ? root->MLManager() : nullptr;
    auto sessions = ml ? ml->SessionCollectionContainer() : nullptr;
    return std::to_string(sessions ? sessions->Collection().Entries().size() : 0);
}

// Every session event goes out here; the four session events (their last text the session
// number) are followed by the session state update.
void raiseSessionEvent(GameEventType type, std::vector<std::string> texts) {
    auto* root = Common::ZeltoGameManager::Instance();
    if (auto bus = root ? root->GameEventManager() : nullptr) bus->DispatchGameEvent(type, texts);
    // Reads the session number back from the last text, so a session event must be raised with
    // that text last and the list never empty. SignUp is left out because its last text is the
    // device model. The update is sent even when there is no bus for the event itself.
    if (type != GameEventType::SignUp) TrackingData::DispatchSessionStateUpdate(texts.back());
}

// Division drops the fraction, so 1999 ms is 1 second. The clamp comes before the narrowing cast,
// which would otherwise cut off high bits.
int32_t cappedSeconds(int64_t fromMs, int64_t toMs) {
    int64_t seconds = (toMs - fromMs) / 1000;
    return static_cast<int32_t>(
        std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void TrackingData::ProcessAppContinue() {
    const int64_t now = ServerTimeNowMs();
    _lastFocusGainedTime = now;
    // A repeated continue runs a pause first. The nested call finds _visible still true and so
    // does not call back, which keeps the two methods from recursing endlessly.
    if (_visible) {
        Engine::Debug::LogError("Consecutive App Continue Requested For Tracking Data");
        _lastFocusLostTime = now;
        ProcessAppPause();
    }
    // Set after the branch above, because the nested pause clears it.
    _visible = true;
    // The limit itself still continues the session: a pause of 600000 ms resumes it, 600001 ms
    // starts a new one. A start time of -1 means no session was ever started, so the gap does not
    // matter then.
    if (_sessionStartTime == -1 || now - _lastFocusLostTime > MAX_PAUSE_IN_MILLISECONDS_TO_RENEW_SESSION) {
        createNewSession();
    } else {
        raiseSessionEvent(GameEventType::OnSessionContinue,
                          {Common::ZeltoGameSDKVersion, std::to_string(_sessionID),
                           std::to_string(_lastFocusGainedTime), std::to_string(_sessionLength),
                           Common::ZeltoExtensions::BoolText(!_didSendFirstSessionEvent), sessionNumber()});
    }
    // Set only after the event is out, since both the start and the continue event send the
    // negated flag to mark the first one of this process.
    _didSendFirstSessionEvent = true;
}

void TrackingData::ProcessAppPause() {
    const int64_t now = ServerTimeNowMs();
    _lastFocusLostTime = now;
    // Mirror of the check in ProcessAppContinue: the nested continue finds _visible false, so it
    // does not call back, and it may start a session if none exists yet.
    if (!_visible) {
        Engine::Debug::LogError("Consecutive App Pause Requested For Tracking Data");
        _lastFocusGainedTime = now;
        ProcessAppContinue();
    }
    // Only foreground time counts towards the length: focus gained at 1000 and lost at 61000 adds
    // 60000 ms. This precedes the event, which reports the total including this stretch.
    _sessionLength += _lastFocusLostTime - _lastFocusGainedTime;
    _visible = false;
    raiseSessionEvent(GameEventType::OnSessionPause,
                      {Common::ZeltoGameSDKVersion, std::to_string(_sessionID), std::to_string(_lastFocusLostTime),
                       std::to_string(_sessionLength), sessionNumber()});
}

// Closes the previous session and opens the next. The order matters: the end event needs the old
// id and length, so both are replaced only after it is raised.
void TrackingData::createNewSession() {
    _interstitialCountForCurrentSession = 0;
    // The old session ended when the app last lost focus, not now, when the return is noticed.
    _sessionEndTime = _lastFocusLostTime;
    _sessionCountAllTime += 1;
    // Prices from the earlier session are dropped to -1, so HasLastApproxPrice is false for the
    // three types until a new price is set. This saves without a request, so the data listeners
    // are not called.
    if (auto adData = RootAdData(); adData && adData->Data()) {
        adData->Data()->lastBannerPrice = adData->Data()->lastRewardedPrice = adData->Data()->lastInterstitialPrice =
            -1;
        adData->SaveData();
    }
    // The count already includes the new session, so 2 or more means there is an earlier one to
    // end.
    if (_sessionCountAllTime >= 2)
        raiseSessionEvent(GameEventType::OnSessionEnd,
                          {Common::ZeltoGameSDKVersion, std::to_string(_sessionID), std::to_string(_sessionEndTime),
                           std::to_string(_sessionLength), sessionNumber()});
    _sessionLength = 0;
    _sessionStartTime = _lastFocusGainedTime;
    // The clock fills the upper digits and leaves the last four for the random part: 1700000000000
    // ms with 42 gives 17000000000000042. That fits in 64 bits but is beyond the exact range of a
    // double, so keep it an integer or text.
    _sessionID = ServerTimeNowMs() * 10000 + Engine::Random::Shared().Range(0, 9999);
    raiseSessionEvent(GameEventType::OnSessionStart,
                      {Common::ZeltoGameSDKVersion, std::to_string(_sessionID), std::to_string(_sessionStartTime),
                       Common::ZeltoExtensions::BoolText(!_didSendFirstSessionEvent), sessionNumber()});
    if (_sessionCountAllTime < 2)
        raiseSessionEvent(GameEventType::SignUp, {Engine::Device::applicationVersion(), Engine::Device::deviceModel()});
}

void TrackingData::ProcessInterstitialShow() {
    const int64_t now = ServerTimeNowMs();
    _lastInterstitialImpressionTime = now;
    _interstitialCountForCurrentSession += 1;
    // Days are whole multiples of 86400000 ms since the Unix epoch, so they change at midnight
    // UTC: 1700000000000 ms is day 19675. The count is cleared before the increment below, so the
    // first show of a day gives 1. A clock that moves back does not clear it.
    if (_lastActiveDay < now / MILLISECONDS_IN_A_DAY) {
        _interstitialCountForCurrentDay = 0;
        _lastActiveDay = now / MILLISECONDS_IN_A_DAY;
    }
    _interstitialCountForCurrentDay += 1;
}

// Brings both times together, so a continue right afterwards sees almost no gap and does not renew
// an existing session. The visible flag is left as it is.
void TrackingData::ResetFocusTimes() {
    _lastFocusLostTime = ServerTimeNowMs();
    _lastFocusGainedTime = ServerTimeNowMs();
}

int32_t TrackingData::SecondsSinceLastLogin() const { return cappedSeconds(_sessionStartTime, ServerTimeNowMs()); }

// Before any impression the stored time is 0, so the result is the seconds since the Unix epoch,
// which reads as very long ago.
int32_t TrackingData::SecondsSinceLastInsterstitial() const {
    return cappedSeconds(_lastInterstitialImpressionTime, ServerTimeNowMs());
}

// ---- ad statistics ----

namespace {
using AdType = AdvertisementData::AdType;

std::string typeName(AdType type) {
    switch (type) {
        case AdType::RewardedAd: return "RewardedAd";
        case AdType::InterstitialAd: return "InterstitialAd";
        case AdType::BannerAd: return "BannerAd";
    }
    return std::to_string(static_cast<int32_t>(type));
}

// The field of that type among the three, null for another type.
template <class F>
F* pick(AdType type, F& rewarded, F& interstitial, F& banner) {
    // The pointer leads into the record itself, so the setters write through it; null is how they
    // recognise a type to ignore.
    switch (type) {
        case AdType::RewardedAd: return &rewarded;
        case AdType::InterstitialAd: return &interstitial;
        case AdType::BannerAd: return &banner;
    }
    return nullptr;
}

void log(const std::string& what, AdType type, const std::string& value) {
    Engine::Debug::Log("[MOPUB_AD_DATA] " + what + ":" + typeName(type) + ":" + value);
}

std::shared_ptr<Modules::ML::IMachineLearningManager> mlModule() {
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->MLManager() : nullptr;
}

// Entries of the ad timeline whose advertisement detail passes the test.
template <class Container, class Test>
int32_t countEntries(const std::shared_ptr<Container>& container, Test test) {
    // A null container counts as no entries. Otherwise the whole timeline is walked on each call,
    // and entries without an advertisement detail are skipped.
    if (!container) return 0;
    int32_t n = 0;
    for (const auto& entry : container->Collection().Entries())
        if (auto* ad = entry->template GetDetail<ML::AdvertisementDetail>(); ad && test(*ad)) ++n;
    return n;
}

bool seen(const ML::AdvertisementDetail& ad) { return ad._triggeredAt > 0; }
bool clicked(const ML::AdvertisementDetail& ad) { return ad._clicked; }

int32_t seenOf(AdType type) {
    switch (type) {
        case AdType::RewardedAd: return AdvertisementData::RewardedSeen();
        case AdType::InterstitialAd: return AdvertisementData::InterstitialSeen();
        case AdType::BannerAd: return AdvertisementData::BannerSeen();
    }
    return 0;
}

int32_t clickedOf(AdType type) {
    switch (type) {
        case AdType::RewardedAd: return AdvertisementData::RewardedClicked();
        case AdType::InterstitialAd: return AdvertisementData::InterstitialClicked();
        case AdType::BannerAd: return AdvertisementData::BannerClicked();
    }
    return 0;
}
}  // namespace

// Writes the root container's record, so changes to a separate AdvertisementData object are not
// stored. The request runs the data listeners before it returns. If the container is dirty, it
// loads a new record object in place of the current one, so keep this the last step of a setter.
void AdvertisementData::save() {
    if (auto container = RootAdData()) {
        container->SaveData();
        container->RequestData();
    }
}

void AdvertisementData::SetUniqueLevelIds(int32_t levelId) {
    // A known level returns before the save, so repeats cause no write and no publishing.
    if (std::find(uniqueLevelIds.begin(), uniqueLevelIds.end(), levelId) != uniqueLevelIds.end()) return;
    Engine::Debug::Log("[AdManager] Unique level added to list");
    uniqueLevelIds.push_back(levelId);
    save();
}

void AdvertisementData::SetLastAdRequestStatus(AdType adType, bool status) {
    auto* field = pick(adType, lastRewardedRequestStatus, lastInterstitialRequestStatus, lastBannerRequestStatus);
    if (!field) return;
    *field = status;
    log("Last Request Status SET", adType, Common::ZeltoExtensions::BoolText(status));
    save();
}

bool AdvertisementData::GetLastAdRequestStatus(AdType adType) {
    auto* field = pick(adType, lastRewardedRequestStatus, lastInterstitialRequestStatus, lastBannerRequestStatus);
    bool status = field ? *field : true;
    log("Last Request Status GET", adType, Common::ZeltoExtensions::BoolText(status));
    return status;
}

int32_t AdvertisementData::QuantizePrice(AdType adType, double price) {
    // -1 is what HasLastApproxPrice reads as no price, so setting a zero price clears the stored
    // one.
    if (price == 0 || !std::isfinite(price)) return -1;
    const bool banner = adType == AdType::BannerAd;
    // Banners use finer steps and another scale: 0.0123 gives 49 steps and 1225 for a banner, but
    // 2 steps and 10 for the other types, so stored prices compare only within the same scale. A
    // negative price becomes 0, and so does a tiny one, which still counts as a price.
    double steps = std::max(0.0, std::nearbyint(price * (banner ? 4000.0 : 200.0)));
    double stored = steps * (banner ? 25.0 : 5.0);
    // The limit is checked while the value is a double, because casting one outside the 32-bit
    // range is undefined.
    return stored >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(stored);
}

void AdvertisementData::SetLastApproxPrice(AdType adType, double price) {
    auto* field = pick(adType, lastRewardedPrice, lastInterstitialPrice, lastBannerPrice);
    if (!field) return;
    *field = QuantizePrice(adType, price);
    log("Approx Price SET", adType, std::to_string(*field));
    save();
}

int32_t AdvertisementData::GetLastApproxPrice(AdType adType) {
    auto* field = pick(adType, lastRewardedPrice, lastInterstitialPrice, lastBannerPrice);
    int32_t price = field ? *field : 0;
    log("Approx Price GET", adType, std::to_string(price));
    return price;
}

bool AdvertisementData::HasLastApproxPrice(AdType adType) {
    auto* field = pick(adType, lastRewardedPrice, lastInterstitialPrice, lastBannerPrice);
    // Compares with -1 rather than testing for a positive value, since 0 is a valid rounded price.
    return (field ? *field : 0) != -1;
}

void AdvertisementData::SetLastNetwork(AdType adType, const std::string& networkName) {
    auto* field = pick(adType, lastRewardedNetwork, lastInterstitialNetwork, lastBannerNetwork);
    if (!field) return;
    *field = networkName;
    Engine::Debug::Log("[MOPUB_AD_DATA] Network name SET:" + typeName(adType) + ":" + networkName);
    save();
}

std::string AdvertisementData::GetLastNetwork(AdType adType) {
    auto* field = pick(adType, lastRewardedNetwork, lastInterstitialNetwork, lastBannerNetwork);
    if (!field) return "";
    Engine::Debug::Log("[MOPUB_AD_DATA] Network Name GET:" + typeName(adType) + ":" + *field);
    return *field;
}

bool AdvertisementData::HasLastNetwork(AdType adType) {
    auto* field = pick(adType, lastRewardedNetwork, lastInterstitialNetwork, lastBannerNetwork);
    // An empty name stands for no network, so storing one clears the earlier name.
    return field && !field->empty();
}

int32_t AdvertisementData::GetAdImpressionCount(AdType adType) {
    auto* field = pick(adType, rewardedImpressionCount, interstitialImpressionCount, bannerImpressionCount);
    int32_t count = field ? *field : 0;
    log("Impression Count GET", adType, std::to_string(count));
    return count;
}

void AdvertisementData::SetAdImpressionCount(AdType adType, int32_t count) {
    auto* field = pick(adType, rewardedImpressionCount, interstitialImpressionCount, bannerImpressionCount);
    if (!field) return;
    *field = count;
    log("Impression Count SET", adType, std::to_string(count));
    save();
}

// Goes through the getter and the setter, so each impression is logged twice, saved and published.
// The count stays at the 32-bit maximum once reached.
void AdvertisementData::IncrementAdImpressionCount(AdType adType) {
    SetAdImpressionCount(adType, saturatingAdd(GetAdImpressionCount(adType), 1));
}

void AdvertisementData::SetPriority(AdType adType, std::optional<int32_t> priority) {
    auto* field = pick(adType, rewardedPriority, interstitialPriority, bannerPriority);
    if (!field) return;
    // No value leaves the stored priority untouched; it does not clear it.
    if (!priority) {
        Engine::Debug::Log("[MOPUB_AD_DATA] Start Prio SET:" + typeName(adType) + ": has no value");
        return;
    }
    *field = *priority;
    log("Start Prio SET", adType, std::to_string(*priority));
    save();
}

int32_t AdvertisementData::GetPriorty(AdType adType) {
    auto* field = pick(adType, rewardedPriority, interstitialPriority, bannerPriority);
    int32_t priority = field ? *field : -1;
    log("Start Prio GET", adType, std::to_string(priority));
    return priority;
}

bool AdvertisementData::HasPriority(AdType adType) {
    auto* field = pick(adType, rewardedPriority, interstitialPriority, bannerPriority);
    // Only positive priorities count, so the default -1 and a 0 both read as none.
    return field && *field > 0;
}

int32_t AdvertisementData::InterstitialSeen() {
    auto ml = mlModule();
    return countEntries(ml ? ml->InterstitialAdCollectionContainer() : nullptr, seen);
}
int32_t AdvertisementData::RewardedSeen() {
    auto ml = mlModule();
    return countEntries(ml ? ml->RewardedAdCollectionContainer() : nullptr, seen);
}
int32_t AdvertisementData::BannerSeen() {
    auto ml = mlModule();
    // A banner counts as seen once it has loaded, while the other two types need a trigger time.
    return countEntries(ml ? ml->BannerAdCollectionContainer() : nullptr,
                        [](const ML::AdvertisementDetail& ad) { return ad._loadSuccessAt > 0; });
}
int32_t AdvertisementData::InterstitialClicked() {
    auto ml = mlModule();
    return countEntries(ml ? ml->InterstitialAdCollectionContainer() : nullptr, clicked);
}
int32_t AdvertisementData::RewardedClicked() {
    auto ml = mlModule();
    return countEntries(ml ? ml->RewardedAdCollectionContainer() : nullptr, clicked);
}
int32_t AdvertisementData::BannerClicked() {
    auto ml = mlModule();
    return countEntries(ml ? ml->BannerAdCollectionContainer() : nullptr, clicked);
}

// Tells a type without views from one that was seen but not clicked, as GetCTR returns 0 for both.
bool AdvertisementData::HasCTR(AdType adType) { return seenOf(adType) != 0; }

float AdvertisementData::GetCTR(AdType adType) {
    int32_t views = seenOf(adType);
    if (views == 0) return 0;
    float ratio = static_cast<float>(clickedOf(adType)) / static_cast<float>(views);
    // Finds the first bucket above the ratio and returns the one before it: 3 clicks in 40 views
    // is 0.075, the first greater bucket is 0.1, so the result is 0.05. The loop starts at 1 so
    // that i - 1 stays valid, and needs the buckets in ascending order.
    for (size_t i = 1; i < std::size(CTRBuckets); ++i)
        if (CTRBuckets[i] > ratio) return CTRBuckets[i - 1];
    // No bucket is above the ratio, so 0.5 and higher all give the last one.
    return CTRBuckets[std::size(CTRBuckets) - 1];
}

}  // namespace Zelto::Modules::Data
