#pragma once
// The data module's seven records. Each is stored as JSON text (keys in declaration order) under
// its StorageKey; StoreDefaultData writes the default record there. Lookup caches are not written.
#include "engine/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::GameMod {
class IGameModManager;
}

namespace Zelto::Modules::Data {

struct PublicAccountData {
    static constexpr char StorageKey[] = "public_account_data";
    std::string playerName = "default player";
    std::string countryCode = "UK";
    bool collectData = true;
    static void StoreDefaultData();
};

struct PrivateAccountData {
    static constexpr char StorageKey[] = "private_account_data";
    std::string email;
    static void StoreDefaultData();
};

struct CurrencyEntry {
    int32_t currencyID = 0;
    int32_t amount = 0;
};

struct CurrencyData {
    static constexpr char StorageKey[] = "currency_data";
    std::vector<CurrencyEntry> currencies{CurrencyEntry{1, 0}};

    // The entry of that id, appended (amount 0) when missing. The reference holds until the next
    // entry is appended.
    CurrencyEntry& GetCurrencyByID(int32_t currencyID);
    // Adds the amount (negative too, no lower bound); the sum saturates at the 32-bit bounds.
    void AddCurrency(int32_t currencyID, int32_t amount);
    static void StoreDefaultData();

    std::optional<std::map<int32_t, size_t>> currencyCache;  // id to index, built on first lookup
};

struct InventoryEntry {
    int32_t itemID = 0;
    int32_t amount = 0;
    std::string category;
    bool active = false;
};

struct InventoryData {
    static constexpr char StorageKey[] = "inventory_data";
    std::vector<InventoryEntry> inventory;

    // The entry of that id, appended (amount 0, inactive) when missing. The reference holds until
    // the next entry is appended.
    InventoryEntry& GetItemByID(int32_t itemID);
    // Adds to the amount; the sum saturates at the 32-bit bounds.
    void AddItem(int32_t itemID, int32_t amount);
    void SetItemActive(int32_t itemID, bool isActive);
    // Copies of the entries, in inventory order, whose catalogue item has a shop-category detail
    // whose id, as decimal text, is `category`; entries without such an item are skipped. The
    // catalogue is the game-mod module's (the root object's when none is given).
    std::vector<InventoryEntry> GetCategoryItems(const std::string& category) const;
    std::vector<InventoryEntry> GetCategoryItems(const std::string& category,
                                                 GameMod::IGameModManager* catalogue) const;
    static void StoreDefaultData();

    std::optional<std::map<int32_t, size_t>> inventoryCache;  // id to index, built on first lookup
};

struct PlayerData {
    static constexpr char StorageKey[] = "player_data";
    int32_t bestScore = 0;
    int32_t currentLevel = 1;
    float mmr = 5.0f;
    bool isSoundOn = true;
    bool isVibrationOn = true;

    void IncreaseMMR();  // +0.5 while below 100
    void ReduceMMR();    // -0.5 while above 5
    static void StoreDefaultData();
};

// Framework sessions and interstitial counts. Times are Unix ms of the server-corrected clock,
// -1 meaning unset. A return from the background after more than
// MAX_PAUSE_IN_MILLISECONDS_TO_RENEW_SESSION, or the first one ever, starts a new session; the
// session events go out on the root object's game-event bus. Main thread only.
struct TrackingData {
    static constexpr char StorageKey[] = "tracking_data";
    static constexpr int64_t MILLISECONDS_IN_A_DAY = 86400000;
    static constexpr int64_t MAX_PAUSE_IN_MILLISECONDS_TO_RENEW_SESSION = 600000;
    // A start or continue event has gone out in this process (not stored).
    static inline bool _didSendFirstSessionEvent = false;

    int32_t _sessionCountAllTime = 0;
    int32_t _interstitialCountForCurrentDay = 0;
    int32_t _interstitialCountForCurrentSession = 0;
    int64_t _sessionStartTime = -1;
    int64_t _sessionEndTime = -1;
    int64_t _lastFocusGainedTime = -1;
    int64_t _lastFocusLostTime = -1;
    int64_t _sessionLength = 0;
    int64_t _sessionID = 0;
    int64_t _lastActiveDay = 0;
    int64_t _lastInterstitialImpressionTime = 0;
    bool _visible = false;

    int64_t SessionID() const { return _sessionID; }
    // Return to the foreground (or the first call after loading); a second one without a pause
    // accounts for the missing pause first.
    void ProcessAppContinue();
    // Departure to the background, or quit; a second one without a continue accounts for the
    // missing continue first.
    void ProcessAppPause();
    // Counts a shown interstitial for the session and the server day (not saved here).
    void ProcessInterstitialShow();
    void ResetFocusTimes();
    int32_t SecondsSinceLastLogin() const;          // capped at the 32-bit maximum
    int32_t SecondsSinceLastInsterstitial() const;  // capped at the 32-bit maximum
    int32_t InterstitialCountForCurrentDay() const { return _interstitialCountForCurrentDay; }
    int32_t InterstitialCountForCurrentSession() const { return _interstitialCountForCurrentSession; }
    int64_t LastFocusLostTime() const { return _lastFocusLostTime; }
    bool IsFirstSession() const { return _sessionCountAllTime < 2; }
    static void StoreDefaultData();

    // The state of the player-model timelines' newest started session (with the session number
    // given) and level entry, on the bus (events 35 and 36); without an entry, a log line and
    // nothing. Sent after each session event and after the integration facade's level events.
    static void DispatchSessionStateUpdate(const std::string& sessionNo);
    static void DispatchLevelStateUpdate();

private:
    void createNewSession();
};

// Per-ad-type statistics of the mediation adapter. Setters save the record through the data
// module (save, then request, which republishes it); an ad type outside the three is ignored by
// setters and gives the defaults from getters.
struct AdvertisementData {
    enum class AdType : int32_t { RewardedAd = 0, InterstitialAd = 1, BannerAd = 2 };
    static constexpr char StorageKey[] = "advertisement_data";
    static constexpr float CTRBuckets[] = {0, 0.02f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};

    std::vector<int32_t> uniqueLevelIds;
    int32_t rewardedPriority = -1, interstitialPriority = -1, bannerPriority = -1;
    std::string lastRewardedNetwork, lastInterstitialNetwork, lastBannerNetwork;
    int32_t lastRewardedPrice = -1, lastInterstitialPrice = -1, lastBannerPrice = -1;
    int32_t rewardedImpressionCount = 0, interstitialImpressionCount = 0, bannerImpressionCount = 0;
    bool lastRewardedRequestStatus = true, lastInterstitialRequestStatus = true, lastBannerRequestStatus = true;

    void SetUniqueLevelIds(int32_t levelId);
    void SetLastAdRequestStatus(AdType adType, bool status);
    bool GetLastAdRequestStatus(AdType adType);
    void SetLastApproxPrice(AdType adType, double price);
    int32_t GetLastApproxPrice(AdType adType);
    bool HasLastApproxPrice(AdType adType);
    void SetLastNetwork(AdType adType, const std::string& networkName);
    std::string GetLastNetwork(AdType adType);
    bool HasLastNetwork(AdType adType);
    int32_t GetAdImpressionCount(AdType adType);
    void SetAdImpressionCount(AdType adType, int32_t count);
    void IncrementAdImpressionCount(AdType adType);
    void SetPriority(AdType adType, std::optional<int32_t> priority);
    int32_t GetPriorty(AdType adType);
    bool HasPriority(AdType adType);

    // Entries of the player-model ad timelines that were triggered (banners: loaded), or clicked.
    static int32_t InterstitialSeen();
    static int32_t RewardedSeen();
    static int32_t BannerSeen();
    static int32_t InterstitialClicked();
    static int32_t RewardedClicked();
    static int32_t BannerClicked();
    static bool HasCTR(AdType adType);
    // The greatest of CTRBuckets not above clicked / seen; 0 without views.
    static float GetCTR(AdType adType);

    // The stored form of a price: -1 for zero (and for a price that is not a finite number);
    // banners round(price x 4000) x 25, the others round(price x 200) x 5, halves to even, at
    // least 0 and at most the 32-bit maximum.
    static int32_t QuantizePrice(AdType adType, double price);
    static void StoreDefaultData();

private:
    void save();
};

JSON_RECORD(PublicAccountData, playerName, countryCode, collectData)
JSON_RECORD(PrivateAccountData, email)
JSON_RECORD(CurrencyEntry, currencyID, amount)
JSON_RECORD(CurrencyData, currencies)
JSON_RECORD(InventoryEntry, itemID, amount, category, active)
JSON_RECORD(InventoryData, inventory)
JSON_RECORD(PlayerData, bestScore, currentLevel, mmr, isSoundOn, isVibrationOn)
JSON_RECORD(TrackingData, _sessionCountAllTime, _interstitialCountForCurrentDay, _interstitialCountForCurrentSession,
            _sessionStartTime, _sessionEndTime, _lastFocusGainedTime, _lastFocusLostTime, _sessionLength, _sessionID,
            _lastActiveDay, _lastInterstitialImpressionTime, _visible)
JSON_RECORD(AdvertisementData, uniqueLevelIds, rewardedPriority, interstitialPriority, bannerPriority,
            lastRewardedNetwork, lastInterstitialNetwork, lastBannerNetwork, lastRewardedPrice, lastInterstitialPrice,
            lastBannerPrice, rewardedImpressionCount, interstitialImpressionCount, bannerImpressionCount,
            lastRewardedRequestStatus, lastInterstitialRequestStatus, lastBannerRequestStatus)

}  // namespace Zelto::Modules::Data
