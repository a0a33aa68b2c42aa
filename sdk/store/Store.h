#pragma once
// The platform's store: buying a product for the player, and the subscriptions the player owns.
// Called on the main thread; each call completes once, on the main thread.
//
// The local store completes a purchase a moment later, as scripted from tests or from a settings
// text, and keeps the subscriptions bought in the data folder, so they are owned again next run:
//
//   {"owned": ["trevolo.vip.monthly"], "outcomes": ["cancelled", {"fail": "Card declined"}, "purchased"]}
//
// "owned": subscriptions held from the start; "outcomes": how the next purchases end, in order,
// then "purchased".
#include "sdk/common/ScriptedCompletion.h"
#include "sdk/store/Receipts.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sdk::Store {

enum class ProductKind { Consumable, Subscription };

struct Purchase {
    std::string productId;
    std::string receipt;  // signed by the store, for the backend's check
};

enum class PurchaseOutcome { Purchased, Cancelled, Failed };

struct PurchaseResult {
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    Purchase purchase;  // when purchased
    std::string error;  // when failed
};

class IStore {
public:
    using PurchaseCallback = std::function<void(const PurchaseResult&)>;
    using OwnedCallback = std::function<void(const std::vector<Purchase>&)>;

    virtual ~IStore() = default;
    // Buys the product for the player accountId (the receipt names both).
    virtual void Buy(const std::string& productId, ProductKind kind, const std::string& accountId,
                     PurchaseCallback done) = 0;
    // The subscriptions the player owns, each with its receipt.
    virtual void OwnedSubscriptions(const std::string& accountId, OwnedCallback done) = 0;
};

struct ScriptedOutcome {
    PurchaseOutcome outcome = PurchaseOutcome::Purchased;
    std::string error;  // of a failed purchase
};

struct LocalStoreSettings {
    std::vector<std::string> owned;         // subscriptions owned from the start
    std::vector<ScriptedOutcome> outcomes;  // of the next purchases, in order; then purchased
    std::string receiptKey = DefaultReceiptKey;
    double purchaseSeconds = 0.5;  // real time until a purchase completes
};

// The local store. A subscription bought is kept in "store-purchases.json" of the data folder (the
// folder at the time of the purchase). Each call is logged ("[STORE] ..."), never a receipt.
class LocalStore : public IStore {
public:
    explicit LocalStore(LocalStoreSettings settings = {});

    void Buy(const std::string& productId, ProductKind kind, const std::string& accountId,
             PurchaseCallback done) override;
    void OwnedSubscriptions(const std::string& accountId, OwnedCallback done) override;

    LocalStoreSettings& settings() { return cfg; }
    int PurchaseCount() const { return purchases; }

    static constexpr const char* PurchasesFile = "store-purchases.json";

private:
    PurchaseResult complete(const std::string& productId, ProductKind kind, const std::string& accountId);
    std::string receiptFor(const std::string& productId, const std::string& accountId) const;

    LocalStoreSettings cfg;
    size_t nextOutcome = 0;
    int purchases = 0;
    std::vector<std::pair<std::string, Purchase>> scriptedOwned;  // (player, purchase) made for `owned`
    ScriptedCompletion completions;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // completions after destruction are dropped
};

// The service the game uses: a LocalStore until one is set.
std::shared_ptr<IStore> Service();
void SetService(std::shared_ptr<IStore> service);  // null: a fresh default on next use

// Reads a settings text (see above); false with a message naming the member when it is not one.
bool ParseStoreSettings(const std::string& json, LocalStoreSettings& out, std::string* error = nullptr);
// Installs a local store made from the settings as the current service.
void InstallLocalService(const LocalStoreSettings& settings);

}  // namespace Sdk::Store
