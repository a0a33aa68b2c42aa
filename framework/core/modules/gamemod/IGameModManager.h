#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/gamemod/ContentItemUtility.h"
#include "framework/core/modules/gamemod/ZeltoContentItem.h"

#include "engine/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The contract of the game-mod module: content catalogue and game mods; the root object holds one instance.
namespace Zelto::Modules::GameMod {

struct ContentItemAddition {
    ContentItemPtr item;
};
struct ContentItemDeletion {
    ContentItemList items;  // the removed items
};
struct ContentItemReplacement {
    ContentItemPtr item;          // the new item
    ContentItemPtr replacedItem;  // the item given as the one replaced
};

// The catalogue, the reward entries and the tuning values of the game-mod module. Main thread only.
class IGameModSettings : public Common::ModuleSettings {
public:
    virtual Engine::Event<const ContentItemAddition&>& ContentItemAdded() = 0;
    virtual Engine::Event<const ContentItemReplacement&>& ContentItemReplaced() = 0;
    virtual Engine::Event<const ContentItemDeletion&>& ContentItemsDeleted() = 0;
    // The catalogue filtered by one kind tag, in catalogue order.
    virtual ContentItemList GetCurrencyItems() = 0;
    virtual ContentItemList GetInventoryItems() = 0;
    virtual ContentItemList GetShopCategoryItems() = 0;
    virtual ContentItemList GetUIPanelItems() = 0;
    virtual ContentItemList GetUIPopupItems() = 0;
    virtual ContentItemList GetUIPrefabItems() = 0;
    virtual ContentItemList GetShopOfferItems() = 0;
    virtual const std::vector<RewardContentItem>& GetRewards() = 0;
    // Without replaced: appends the item and raises ContentItemAdded. With it: every item of the
    // replaced item's id makes way for the new item, which takes the place of the last of them,
    // and ContentItemReplaced is raised; when no item has that id nothing changes (logged).
    virtual void AddContentItem(ContentItemPtr item, ContentItemPtr replaced = nullptr) = 0;
    // Removes every item with the item's id; ContentItemsDeleted with them when there were any.
    virtual void DeleteContentItem(const ZeltoContentItem& item) = 0;
    virtual int32_t GetRetryScreenWaitingSeconds() = 0;
    virtual int32_t GetRewardMultiplierAfterAdWatch() = 0;
    // The whole catalogue, in order.
    virtual const ContentItemList& GetContentItems() = 0;
};

class GameModSettings : public IGameModSettings {
public:
    ContentItemList contentItems;
    int32_t lastItemId = -1;
    std::vector<RewardContentItem> rewards;
    int32_t retryScreenWaitingSeconds = 5;
    int32_t rewardMultiplierAfterAdWatch = 2;
    int32_t askAppReviewInHours = 72;

    Engine::Event<const ContentItemAddition&>& ContentItemAdded() override { return added; }
    Engine::Event<const ContentItemReplacement&>& ContentItemReplaced() override { return replacedEvent; }
    Engine::Event<const ContentItemDeletion&>& ContentItemsDeleted() override { return deleted; }
    ContentItemList GetCurrencyItems() override;
    ContentItemList GetInventoryItems() override;
    ContentItemList GetShopCategoryItems() override;
    ContentItemList GetUIPanelItems() override;
    ContentItemList GetUIPopupItems() override;
    ContentItemList GetUIPrefabItems() override;
    ContentItemList GetShopOfferItems() override;
    const std::vector<RewardContentItem>& GetRewards() override { return rewards; }
    void AddContentItem(ContentItemPtr item, ContentItemPtr replaced = nullptr) override;
    void DeleteContentItem(const ZeltoContentItem& item) override;
    int32_t GetRetryScreenWaitingSeconds() override { return retryScreenWaitingSeconds; }
    int32_t GetRewardMultiplierAfterAdWatch() override { return rewardMultiplierAfterAdWatch; }
    const ContentItemList& GetContentItems() override { return contentItems; }

    int32_t GetAskAppReviewInHours() const { return askAppReviewInHours; }
    void SetRetryScreenWaitingSeconds(int32_t seconds) { retryScreenWaitingSeconds = seconds; }
    void SetRewardMultiplierAfterAdWatch(int32_t multiplier) { rewardMultiplierAfterAdWatch = multiplier; }
    void SetAskAppReviewInHours(int32_t hours) { askAppReviewInHours = hours; }
    // Starting from the largest catalogue id (-1 for none) while lastItemId is negative: the next id.
    int32_t GetNextItemID();
    // Items of each kind with the next free id, an empty name, the kind tag and its standard details.
    ContentItemPtr CreateShopCategoryItem();
    ContentItemPtr CreateInventoryItem();
    ContentItemPtr CreateCurrencyItem();
    ContentItemPtr CreateUIPrefabItem();
    ContentItemPtr CreateUIPanelItem();
    ContentItemPtr CreateUIPopupItem();
    ContentItemPtr CreateShopOfferItem();

private:
    Engine::Event<const ContentItemAddition&> added;
    Engine::Event<const ContentItemReplacement&> replacedEvent;
    Engine::Event<const ContentItemDeletion&> deleted;
};

class IGameModManager : public Common::IModule, public Common::IConfigurable<IGameModSettings> {
public:
    // The catalogue item with that id, or null.
    virtual ConstContentItemPtr GetContentItemById(int32_t id) = 0;
    // The items found, in the order of the ids; ids not in the catalogue are skipped.
    virtual std::vector<ConstContentItemPtr> GetContentItemsById(const std::vector<int32_t>& ids) = 0;
    virtual ConstContentItemPtr GetContentItemByName(const std::string& name) = 0;
    // The reward entry with that id, or null; valid while the settings hold it.
    virtual const RewardContentItem* GetRewardItem(int32_t id) = 0;
    // The remote "excludedLevels" list (with A/B testing on), sorted ascending.
    virtual std::vector<int32_t> GetExcludedLevels() = 0;
};

using GameModSettingsInstaller = Common::SettingsInstaller<GameModSettings, IGameModSettings,
                                                           Common::ModuleKeys::GameMod, Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::GameMod
