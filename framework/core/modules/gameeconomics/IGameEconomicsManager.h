#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/gameeconomics/GameEconomicsTypes.h"
#include "framework/core/modules/gamemod/IGameModManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The contract of the economy module: shop offers, payouts and currencies; the root object holds one
// instance. No store and no money: every price is an amount of an in-game currency.
namespace Zelto::Modules::GameEconomics {

using GameMod::ContentItemList;
using GameMod::ZeltoContentItem;

class IGameEconomicsSettings : public Common::ModuleSettings {
public:
    virtual const std::vector<PayoutSpecification>& GetAllPayoutSpecs() = 0;
    virtual const std::vector<GameMod::PayoutContentItem>& GetPayoutContentItems() = 0;
    // The shop category and currency items of the game-mod settings (the root object's game-mod
    // module's when none is given).
    virtual ContentItemList GetShopCategoryItems(GameMod::IGameModManager* gameMod = nullptr) = 0;
    virtual ContentItemList GetCurrencyItems(GameMod::IGameModManager* gameMod = nullptr) = 0;
};

class GameEconomicsSettings : public IGameEconomicsSettings {
public:
    std::vector<GameMod::PayoutContentItem> payoutContentItems;
    std::vector<PayoutSpecification> allPayoutSpecs;

    const std::vector<PayoutSpecification>& GetAllPayoutSpecs() override { return allPayoutSpecs; }
    const std::vector<GameMod::PayoutContentItem>& GetPayoutContentItems() override { return payoutContentItems; }
    ContentItemList GetShopCategoryItems(GameMod::IGameModManager* gameMod = nullptr) override;
    ContentItemList GetCurrencyItems(GameMod::IGameModManager* gameMod = nullptr) override;
};

// The end of a purchase: the offer and whether it was bought.
using OnPurchaseCompletedCallback = std::function<void(const ZeltoContentItem& offer, bool success)>;

class IGameEconomicsManager : public Common::IModule, public Common::IConfigurable<IGameEconomicsSettings> {
public:
    // The shop offer items of the game-mod settings, in their order.
    virtual ContentItemList GetAllShopOffers() = 0;
    virtual ContentItemList GetUnlockedShopOffers() = 0;  // unlock date above 0
    virtual ContentItemList GetLockedShopOffers() = 0;    // the others
    virtual ContentItemList GetAvailableShopOffers() = 0;
    virtual ContentItemList GetUnavailableShopOffers() = 0;
    virtual GameMod::ContentItemPtr GetOfferByName(const std::string& name) = 0;  // the first, or null
    virtual GameMod::ContentItemPtr GetOfferByID(int32_t id) = 0;                 // the first, or null
    virtual const std::vector<ShopOfferTransaction>& GetAllTransactions() = 0;
    virtual std::vector<ShopOfferTransaction> GetAllTransactionsOfOffer(const ZeltoContentItem& offer) = 0;
    // Records {offer id, now} and saves the transactions.
    virtual void CompleteTransaction(const ZeltoContentItem& offer) = 0;
    // The balance of the price's currency is at least the price.
    virtual bool CanPurchaseOffer(const ZeltoContentItem& offer) = 0;
    // Unix ms of server time at which the offer unlocked (recorded by the first query after its
    // rules hold, never taken back), or -1 while they do not.
    virtual int64_t GetOfferUnlockDate(const ZeltoContentItem& offer) = 0;
    // The balance of a currency item, the count of an inventory item, else 0.
    virtual int32_t GetAmountInPlayer(int32_t itemId) = 0;
    virtual bool IsOfferAvailable(const ZeltoContentItem& offer) = 0;
    // Gifted: the package is given. Otherwise, when the price can be paid, it is deducted and the
    // package given. The callback runs once: true when the offer was bought or given, false when
    // the balance was short.
    virtual void PurchaseOffer(const ZeltoContentItem& offer, bool isGifted, OnPurchaseCompletedCallback callback) = 0;
    // Adds the amount to the reward's currency or inventory item.
    virtual void Collect(const GameMod::RewardContentItem& reward, int32_t amount) = 0;
    // From the settings' lookups; valid while the settings hold them.
    virtual const GameMod::PayoutContentItem* GetPayoutContentItemByID(int32_t id) = 0;
    virtual const GameMod::PayoutContentItem* GetPayoutContentItemByName(const std::string& name) = 0;
    virtual const PayoutSpecification* GetPayoutSpecification(const std::string& context) = 0;
    // Draws the payouts of one call of the context and records them; granting them is the caller's.
    virtual std::vector<PayoutResult> DrawPayout(const std::string& payoutContext) = 0;
    // Developer logs of the context's draw entry (and of the results).
    virtual void PrintResults(const std::vector<PayoutResult>& result, const std::string& specContext) = 0;
    virtual void PrintDrawEntries(const std::string& specContext) = 0;
    // Marks every inventory item of the offer's shop category inactive and its first package item active.
    virtual void ActivateOfferItem(const ZeltoContentItem& offer) = 0;
};

using GameEconomicsSettingsInstaller =
    Common::SettingsInstaller<GameEconomicsSettings, IGameEconomicsSettings, Common::ModuleKeys::GameEconomics,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::GameEconomics
