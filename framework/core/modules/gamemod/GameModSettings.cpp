/*
 * Edits the settings' catalogue and hands out ids for new items, leaving the list work itself to
 * ContentItemUtility. Each edit changes contentItems first and raises its event afterwards, so a
 * listener that reads the catalogue sees the new state. The Create methods take an id from
 * GetNextItemID and return the item without adding it; it enters the catalogue through
 * AddContentItem.
 */
#include "framework/core/modules/gamemod/IGameModManager.h"

#include "engine/Debug.h"

#include <algorithm>
#include <optional>

namespace Zelto::Modules::GameMod {

using U = ContentItemUtility;

ContentItemList GameModSettings::GetCurrencyItems() { return U::GetCurrencyItems(contentItems); }
ContentItemList GameModSettings::GetInventoryItems() { return U::GetInventoryItems(contentItems); }
ContentItemList GameModSettings::GetShopCategoryItems() { return U::GetShopCategoryItems(contentItems); }
ContentItemList GameModSettings::GetUIPanelItems() { return U::GetUIPanelItems(contentItems); }
ContentItemList GameModSettings::GetUIPopupItems() { return U::GetUIPopupItems(contentItems); }
ContentItemList GameModSettings::GetUIPrefabItems() { return U::GetUIPrefabItems(contentItems); }
ContentItemList GameModSettings::GetShopOfferItems() { return U::GetShopOfferItems(contentItems); }

void GameModSettings::AddContentItem(ContentItemPtr item, ContentItemPtr replaced) {
    if (!item) return;
    if (!replaced) {
        contentItems.push_back(item);
        added.Raise(ContentItemAddition{item});
        return;
    }
    if (!U::ReplaceContentItem(contentItems, item, *replaced)) {
        Engine::Debug::LogError("[GAME MOD] " + item->ToString() + " cannot replace " + replaced->ToString() +
                                ": no catalogue item has its id.");
        return;
    }
    replacedEvent.Raise(ContentItemReplacement{item, replaced});
}

void GameModSettings::DeleteContentItem(const ZeltoContentItem& item) {
    auto removed = U::RemoveContentItems(contentItems, item.itemID);
    // The event takes over the removed pointers, so listeners can still read items that have
    // already left the catalogue.
    if (!removed.empty()) deleted.Raise(ContentItemDeletion{std::move(removed)});
}

int32_t GameModSettings::GetNextItemID() {
    // The scan runs only while lastItemId is negative; after that, calls count up without looking
    // at the catalogue again. With ids 3 and 7 the first call gives 8 and the next 9.
    if (lastItemId < 0) {
        std::optional<int32_t> largest;
        for (const auto& item : contentItems)
            if (item) largest = std::max(largest.value_or(item->itemID), item->itemID);
        // An empty catalogue leaves -1 here, so the first id handed out is 0.
        lastItemId = largest.value_or(-1);
    }
    return ++lastItemId;
}

ContentItemPtr GameModSettings::CreateShopCategoryItem() { return U::CreateShopCategoryItem(GetNextItemID(), ""); }
ContentItemPtr GameModSettings::CreateInventoryItem() { return U::CreateInventoryItem(GetNextItemID()); }
ContentItemPtr GameModSettings::CreateCurrencyItem() { return U::CreateCurrencyItem(GetNextItemID()); }
ContentItemPtr GameModSettings::CreateUIPrefabItem() { return U::CreateUIPrefabItem(GetNextItemID()); }
ContentItemPtr GameModSettings::CreateUIPanelItem() { return U::CreateUIPanelItem(GetNextItemID()); }
ContentItemPtr GameModSettings::CreateUIPopupItem() { return U::CreateUIPopupItem(GetNextItemID()); }
ContentItemPtr GameModSettings::CreateShopOfferItem() { return U::CreateShopOfferItem(GetNextItemID()); }

}  // namespace Zelto::Modules::GameMod
