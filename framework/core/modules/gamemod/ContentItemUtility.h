#pragma once
#include "framework/core/modules/gamemod/ZeltoContentItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Zelto::Modules::GameMod {

// The item kinds, each with its kind tag.
enum class ContentItemType : int32_t {
    None = 0,
    ShopCategory = 1,
    Inventory = 2,
    Currency = 3,
    UIPrefab = 4,
    UIPanel = 5,
    UIPopup = 6,
    ShopOffer = 7
};

using ContentItemIndex = std::unordered_map<int32_t, ConstContentItemPtr>;

// Builds catalogue items of each kind with their standard details and filters item lists.
class ContentItemUtility {
public:
    // The validation errors tolerated per item kind.
    static const std::map<ContentItemType, std::vector<DetailErrorCode>> IgnoredErrors;

    // The kind's tag ("zct_..."); "" for None.
    static const char* TagOf(ContentItemType type);

    // An item with that id and name, no tags, no details.
    static ContentItemPtr CreateContentItem(int32_t id, const std::string& name);
    static ContentItemPtr CreateShopCategoryItem(int32_t id, const std::string& categoryName);
    // An item with an empty name, its kind tag and its standard details.
    static ContentItemPtr CreateInventoryItem(int32_t id);
    static ContentItemPtr CreateCurrencyItem(int32_t id);
    static ContentItemPtr CreateUIPrefabItem(int32_t id);
    static ContentItemPtr CreateUIPanelItem(int32_t id);
    static ContentItemPtr CreateUIPopupItem(int32_t id);
    static ContentItemPtr CreateShopOfferItem(int32_t id);

    // A new detail record of type D with that tag, named "{id}-{name}_{tag}-{type}" ("notag" for an
    // empty tag), appended to the item.
    template <class D>
    static std::shared_ptr<D> AddDetail(ZeltoContentItem& item, const std::string& tag = "") {
        auto detail = std::make_shared<D>();
        detail->itemDetailTag = tag;
        detail->name = DetailName(item, tag, D::kTypeName);
        item.itemDetails.push_back(detail);
        return detail;
    }
    static std::string DetailName(const ZeltoContentItem& item, const std::string& tag, const char* typeName);
    // A copy of the detail record with the same name.
    static DetailPtr Clone(const ContentItemDetail& detail);

    // The items for which HasTags / HasDetails holds, in list order.
    static ContentItemList GetItemsWithTags(const ContentItemList& list, const std::vector<std::string>& tags);
    static ContentItemList GetItemsWithDetails(const ContentItemList& list, const std::vector<std::type_index>& types);
    // GetItemsWithTags with the one kind tag.
    static ContentItemList GetItemsOfType(const ContentItemList& list, ContentItemType type);
    static ContentItemList GetInventoryItems(const ContentItemList& list);
    static ContentItemList GetShopCategoryItems(const ContentItemList& list);
    static ContentItemList GetCurrencyItems(const ContentItemList& list);
    static ContentItemList GetUIPanelItems(const ContentItemList& list);
    static ContentItemList GetUIPopupItems(const ContentItemList& list);
    static ContentItemList GetUIPrefabItems(const ContentItemList& list);
    static ContentItemList GetShopOfferItems(const ContentItemList& list);

    // The catalogues' editing, shared by the game-mod settings and the UI catalogue.
    // Removes every item with the replaced item's id and inserts item where the last of them
    // stood; false, and nothing changed, when no item has that id.
    static bool ReplaceContentItem(ContentItemList& list, ContentItemPtr item, const ZeltoContentItem& replaced);
    // Removes every item with the id; the removed items, in list order.
    static ContentItemList RemoveContentItems(ContentItemList& list, int32_t id);

    // Every item entered by id in list order; a repeated id is logged naming both items
    // (logTag first) and the first one kept.
    static ContentItemIndex IndexById(const ContentItemList& list, const std::string& logTag);
    // The indexed items of the ids, in the order of the ids; ids not indexed are skipped.
    static std::vector<ConstContentItemPtr> FindAll(const ContentItemIndex& index, const std::vector<int32_t>& ids);
};

}  // namespace Zelto::Modules::GameMod
