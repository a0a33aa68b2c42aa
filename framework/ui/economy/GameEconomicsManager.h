#pragma once
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/data/IDataManager.h"
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"

#include "engine/Random.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zelto::Modules::GameEconomics {

// The economy module: shop offers that unlock and stay available by rules, purchases paid in an
// in-game currency, the completed transactions, reward collection into the data module's
// currency and inventory records, and weighted payout draws. Offers, currencies and inventory
// items are the game-mod module's catalogue items. It completes as soon as Initialize returns.
// Times are the platform's server clock; draws come from a seedable generator. Main thread only.
class GameEconomicsManager : public Common::ModuleBase<IGameEconomicsManager, IGameEconomicsSettings> {
public:
    // The root object's data and game-mod modules are used.
    GameEconomicsManager();
    // These modules are used instead.
    GameEconomicsManager(std::shared_ptr<Data::IDataManager> data, std::shared_ptr<GameMod::IGameModManager> gameMod);

    ContentItemList GetAllShopOffers() override;
    ContentItemList GetUnlockedShopOffers() override;
    ContentItemList GetLockedShopOffers() override;
    ContentItemList GetAvailableShopOffers() override;
    ContentItemList GetUnavailableShopOffers() override;
    GameMod::ContentItemPtr GetOfferByName(const std::string& name) override;
    GameMod::ContentItemPtr GetOfferByID(int32_t id) override;
    const std::vector<ShopOfferTransaction>& GetAllTransactions() override;
    std::vector<ShopOfferTransaction> GetAllTransactionsOfOffer(const ZeltoContentItem& offer) override;
    void CompleteTransaction(const ZeltoContentItem& offer) override;
    bool CanPurchaseOffer(const ZeltoContentItem& offer) override;
    int64_t GetOfferUnlockDate(const ZeltoContentItem& offer) override;
    int32_t GetAmountInPlayer(int32_t itemId) override;
    // Rules in order while the result holds: TimeLimited, unlock date plus the value (ms) before now;
    // AmountLimited, fewer completed transactions than the value; Instant, no effect.
    bool IsOfferAvailable(const ZeltoContentItem& offer) override;
    void PurchaseOffer(const ZeltoContentItem& offer, bool isGifted, OnPurchaseCompletedCallback callback) override;
    void Collect(const GameMod::RewardContentItem& reward, int32_t amount) override;
    const GameMod::PayoutContentItem* GetPayoutContentItemByID(int32_t id) override;
    const GameMod::PayoutContentItem* GetPayoutContentItemByName(const std::string& name) override;
    const PayoutSpecification* GetPayoutSpecification(const std::string& context) override;
    // An unknown context: no results (the records are saved). A draw whose candidates or deck come
    // out empty, or whose payout name has no payout item, yields nothing and is logged. A context
    // configured after the records were made gets its entry at its first draw.
    std::vector<PayoutResult> DrawPayout(const std::string& payoutContext) override;
    void PrintResults(const std::vector<PayoutResult>& result, const std::string& specContext) override;
    void PrintDrawEntries(const std::string& specContext) override;
    void ActivateOfferItem(const ZeltoContentItem& offer) override;

    bool IsInitRequested() override { return IsInitCompleted(); }
    // Loads the three records (a missing draw record gets one entry per configured context, saved at
    // once; a record that does not read is logged, its text kept under StorageKey + ".unreadable",
    // and started fresh), builds the payout lookups (a repeated name, id or context is logged and
    // the first kept) and completes.
    void Initialize(std::shared_ptr<IGameEconomicsSettings> settings) override;

    // The generator of the draws (seeded from the crypto source at construction).
    Engine::Random& DrawRandom() { return random; }

private:
    std::shared_ptr<Data::IDataManager> dataModule();
    std::shared_ptr<GameMod::IGameModManager> gameModModule();
    Data::CurrencyData* currency();
    Data::InventoryData* inventory();
    void publishCurrency();
    void publishInventory();
    void addPackage(const ZeltoContentItem& offer);
    bool ruleHolds(const GameMod::UnlockRule& rule, int64_t now);
    int32_t transactionCount(int32_t offerId);
    std::optional<std::string> drawName(const PayoutSpecification& spec, DrawEntry& entry);
    int32_t between(int32_t low, int32_t high);  // uniform in [low, high]; low when high < low
    void saveDrawRecords();
    void saveUnlocks();
    void printEntry(const std::string& specContext, const std::vector<PayoutResult>* results);

    std::shared_ptr<Data::IDataManager> data;
    std::shared_ptr<GameMod::IGameModManager> gameMod;
    std::unordered_map<std::string, const PayoutSpecification*> payoutSpecContextCache;
    std::unordered_map<std::string, const GameMod::PayoutContentItem*> payoutContentItemNameCache;
    std::unordered_map<int32_t, const GameMod::PayoutContentItem*> payoutContentItemIDCache;
    DrawRecords payoutDrawRecords;
    TransactionsRecord completedTransactions;
    std::unordered_map<int32_t, int32_t> transactionCounts;  // offer id to completed transactions
    OfferUnlockRecord offerUnlockRecord;
    std::unordered_map<int32_t, int64_t> unlockDates;  // offer id to its recorded unlock
    OnPurchaseCompletedCallback OnPurchaseCompleted;
    Engine::Random random;
};

}  // namespace Zelto::Modules::GameEconomics
