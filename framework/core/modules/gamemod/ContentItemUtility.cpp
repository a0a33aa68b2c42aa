/*
 * Builds catalogue items from a kind tag plus a fixed set of detail records, and filters, edits
 * and indexes lists of such items. An item's kind is not stored as a field: the create functions
 * write the tag from TagOf, and the per-kind getters look for that same tag, so both directions
 * depend on that one mapping. The functions hold no state between calls. Lists may contain null
 * entries, which the filters and the index pass over and the editing functions leave in place.
 */
#include "framework/core/modules/gamemod/ContentItemUtility.h"

#include "framework/core/ZeltoGlobalConfig.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace Zelto::Modules::GameMod {

// Every enumerator has an entry, so a lookup by a named kind finds one, and an empty list means
// that no error is tolerated. A new kind needs its own entry here as well as a case in TagOf. The
// map is filled during static initialization, so static initializers in other source files must
// not read it.
const std::map<ContentItemType, std::vector<DetailErrorCode>> ContentItemUtility::IgnoredErrors = {
    {ContentItemType::None, {}},      {ContentItemType::ShopCategory, {DetailErrorCode::MissingIcon}},
    {ContentItemType::Inventory, {}}, {ContentItemType::Currency, {}},
    {ContentItemType::UIPrefab, {}},  {ContentItemType::UIPanel, {}},
    {ContentItemType::UIPopup, {}},   {ContentItemType::ShopOffer, {}},
};

const char* ContentItemUtility::TagOf(ContentItemType type) {
    switch (type) {
        case ContentItemType::ShopCategory: return Common::ShopCategoryItemTag;
        case ContentItemType::Inventory: return Common::InventoryItemTag;
        case ContentItemType::Currency: return Common::CurrencyItemTag;
        case ContentItemType::UIPrefab: return Common::UIPrefabItemTag;
        case ContentItemType::UIPanel: return Common::UIPanelItemTag;
        case ContentItemType::UIPopup: return Common::UIPopupItemTag;
        case ContentItemType::ShopOffer: return Common::ShopOfferItemTag;
        case ContentItemType::None: break;
    }
    // Reached for None and for a number cast to the enum that matches no enumerator; the switch
    // has no default.
    return "";
}

ContentItemPtr ContentItemUtility::CreateContentItem(int32_t id, const std::string& name) {
    auto item = std::make_shared<ZeltoContentItem>();
    item->itemID = id;
    item->itemName = name;
    return item;
}

namespace {
using U = ContentItemUtility;

// An item of the kind with the standard details D, in order.
template <class... D>
ContentItemPtr kindItem(int32_t id, const std::string& name, ContentItemType type) {
    // Id and name must be set before the details are added, because AddDetail builds each detail's
    // name from them at that moment and a later rename of the item does not reach it.
    auto item = U::CreateContentItem(id, name);
    // The fold over the comma operator below runs left to right, so the details land in the item
    // in the order of the template arguments.
    item->ItemTags().push_back(U::TagOf(type));
    (U::AddDetail<D>(*item), ...);
    return item;
}
}  // namespace

ContentItemPtr ContentItemUtility::CreateShopCategoryItem(int32_t id, const std::string& categoryName) {
    return kindItem<IconDetail>(id, categoryName, ContentItemType::ShopCategory);
}
ContentItemPtr ContentItemUtility::CreateInventoryItem(int32_t id) {
    return kindItem<ShopCategoryDetail, DefaultItemDetail, IconDetail, PrefabDetail, PriceDetail, UnlockDetail>(
        id, "", ContentItemType::Inventory);
}
ContentItemPtr ContentItemUtility::CreateCurrencyItem(int32_t id) {
    return kindItem<AmountDetail, IconDetail>(id, "", ContentItemType::Currency);
}
ContentItemPtr ContentItemUtility::CreateUIPrefabItem(int32_t id) {
    return kindItem<PrefabDetail>(id, "", ContentItemType::UIPrefab);
}
ContentItemPtr ContentItemUtility::CreateUIPanelItem(int32_t id) {
    return kindItem<UIPanelDetail>(id, "", ContentItemType::UIPanel);
}
ContentItemPtr ContentItemUtility::CreateUIPopupItem(int32_t id) {
    return kindItem<PrefabDetail, IconDetail, UIPopupDetail>(id, "", ContentItemType::UIPopup);
}
ContentItemPtr ContentItemUtility::CreateShopOfferItem(int32_t id) {
    return kindItem<UIInfoDetail, ShopCategoryDetail, IconDetail, RibbonDetail, PriceDetail, AvailabilityDetail,
                    UnlockDetail, PackageDetail>(id, "", ContentItemType::ShopOffer);
}

// Item 12 with an empty name and an empty tag gives "12-_notag-" followed by the type name; the
// empty item name leaves nothing between the dash and the underscore.
std::string ContentItemUtility::DetailName(const ZeltoContentItem& item, const std::string& tag, const char* typeName) {
    return std::to_string(item.itemID) + "-" + item.itemName + "_" + (tag.empty() ? "notag" : tag) + "-" + typeName;
}

DetailPtr ContentItemUtility::Clone(const ContentItemDetail& detail) { return detail.Clone(); }

// The result shares its items with the source list instead of copying them, so a change made
// through one is seen through the other.
ContentItemList ContentItemUtility::GetItemsWithTags(const ContentItemList& list,
                                                     const std::vector<std::string>& tags) {
    ContentItemList out;
    for (const auto& item : list)
        if (item && item->HasTags(tags)) out.push_back(item);
    return out;
}

ContentItemList ContentItemUtility::GetItemsWithDetails(const ContentItemList& list,
                                                        const std::vector<std::type_index>& types) {
    ContentItemList out;
    for (const auto& item : list)
        if (item && item->HasDetails(types)) out.push_back(item);
    return out;
}

// Only the tag decides: an item that carries the tags of two kinds is returned for both, whatever
// details it has.
ContentItemList ContentItemUtility::GetItemsOfType(const ContentItemList& list, ContentItemType type) {
    return GetItemsWithTags(list, {TagOf(type)});
}

ContentItemList ContentItemUtility::GetInventoryItems(const ContentItemList& list) {
    return GetItemsOfType(list, ContentItemType::Inventory);
}
ContentItemList ContentItemUtility::GetShopCategoryItems(const ContentItemList& list) {
    return GetItemsOfType(list, ContentItemType::ShopCategory);
}
ContentItemList ContentItemUtility::GetCurrencyItems(const ContentItemList& list) {
    return GetItemsOfType(list, ContentItemType::Currency);
}
ContentItemList ContentItemUtility::GetUIPanelItems(const ContentItemList& list) {
    return GetItemsOfType(list, ContentItemType::UIPanel);
}
ContentItemList ContentItemUtility::GetUIPopupItems(const ContentItemList& list) {
    return GetItemsOfType(list, ContentItemType::UIPopup);
}
ContentItemList ContentItemUtility::GetUIPrefabItems(const ContentItemList& list) {
    return GetItemsOfType(list, ContentItemType::UIPrefab);
}
ContentItemList ContentItemUtility::GetShopOfferItems(const ContentItemList& list) {
    return GetItemsOfType(list, ContentItemType::ShopOffer);
}

// Entries are matched by id, not by address, and the new item's own id is not checked against the
// replaced one. With ids 5, 7, 5, 9 and 5 replaced, the position is first 0, then 1 once 7 has
// been kept, so the result is 7, new item, 9.
bool ContentItemUtility::ReplaceContentItem(ContentItemList& list, ContentItemPtr item,
                                            const ZeltoContentItem& replaced) {
    ContentItemList kept;
    // One more than the current size, so the insert below fits without a reallocation even if
    // nothing was removed.
    kept.reserve(list.size() + 1);
    std::optional<size_t> at;
    for (auto& entry : list) {
        // A matching entry is not moved out but stays in the old list until that is overwritten at
        // the end. This keeps `replaced` alive through the loop when it refers to an item of this
        // very list.
        if (entry && entry->itemID == replaced.itemID) at = kept.size();
        else kept.push_back(std::move(entry));
    }
    if (!at) {
        // The loop has moved the entries into `kept`, so they must be moved back here, or the
        // caller would be left with a list of emptied pointers.
        list = std::move(kept);  // nothing was taken out of it
        return false;
    }
    // The position counts kept entries only, so it is an index into `kept` and not into the
    // original list.
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(*at), std::move(item));
    list = std::move(kept);
    return true;
}

ContentItemList ContentItemUtility::RemoveContentItems(ContentItemList& list, int32_t id) {
    ContentItemList removed;
    // The stable form keeps the relative order in both halves. Removing id 4 from 4, 9, 4 leaves 9
    // in the list and returns the two items with id 4 in their old order. Null entries count as
    // kept.
    auto gone = std::stable_partition(list.begin(), list.end(),
                                      [&](const ContentItemPtr& e) { return !(e && e->itemID == id); });
    // Copied out before the erase, which would otherwise drop the list's hold on these items.
    removed.assign(gone, list.end());
    list.erase(gone, list.end());
    return removed;
}

ContentItemIndex ContentItemUtility::IndexById(const ContentItemList& list, const std::string& logTag) {
    ContentItemIndex index;
    for (const auto& item : list) {
        if (!item) continue;
        // emplace leaves an existing entry untouched and returns its position, so on a duplicate
        // `at` is the earlier item, which the message names second.
        auto [at, added] = index.emplace(item->itemID, item);
        if (!added)
            Engine::Debug::LogError(logTag + " " + item->ToString() + " has a duplicate id with " +
                                    at->second->ToString());
    }
    return index;
}

// The result can be shorter than `ids`, so positions in the two do not correspond. A repeated id
// yields its item again: 3, 8, 3 with only 3 indexed gives item 3 twice.
std::vector<ConstContentItemPtr> ContentItemUtility::FindAll(const ContentItemIndex& index,
                                                             const std::vector<int32_t>& ids) {
    std::vector<ConstContentItemPtr> found;
    for (int32_t id : ids)
        if (auto it = index.find(id); it != index.end()) found.push_back(it->second);
    return found;
}

}  // namespace Zelto::Modules::GameMod
