/*
 * Implements validation, copying and lookup for catalogue items and their detail records. Each
 * IsValid override here sets the code on every path and returns true exactly when that code is
 * None. RewardDetail's check reaches through the root object into the live catalogue, so its
 * answer can change as items come and go; the others look only at their own fields.
 */
#include "framework/core/modules/gamemod/ZeltoContentItem.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/ZeltoGlobalConfig.h"
#include "framework/core/modules/gamemod/IGameModManager.h"

#include <algorithm>

namespace Zelto::Modules::GameMod {

namespace {
// "({id}) {name}".
std::string textForm(int32_t id, const std::string& name) {
    std::string text = "(";
    text += std::to_string(id);
    text += ") ";
    text += name;
    return text;
}

// Stores the code and derives the result from it, which keeps the two in step.
bool report(DetailErrorCode& code, DetailErrorCode value) {
    code = value;
    return value == DetailErrorCode::None;
}
}  // namespace

bool AmountDetail::IsValid(DetailErrorCode& code) const {
    // The first failing test decides. With min 5, max 3 and default 4 the code is
    // MinBiggerThanMax, although the default exceeds the max too.
    if (minAmount > maxAmount) return report(code, DetailErrorCode::MinBiggerThanMax);
    if (defaultAmount > maxAmount) return report(code, DetailErrorCode::DefaultBiggerThanMax);
    if (minAmount > defaultAmount) return report(code, DetailErrorCode::MinBiggerThanDefault);
    return report(code, DetailErrorCode::None);
}

bool IconDetail::IsValid(DetailErrorCode& code) const {
    return report(code, itemIcon ? DetailErrorCode::None : DetailErrorCode::MissingIcon);
}

bool PrefabDetail::IsValid(DetailErrorCode& code) const {
    return report(code, prefab ? DetailErrorCode::None : DetailErrorCode::MissingPrefab);
}

bool PriceDetail::IsValid(DetailErrorCode& code) const {
    return report(code, amount < 0 ? DetailErrorCode::InvalidAmount : DetailErrorCode::None);
}

bool RewardDetail::IsValid(DetailErrorCode& code) const {
    auto* root = Common::ZeltoGameManager::Instance();
    // Without a root object or module the item stays null, so the code is InvalidRewardId, the
    // same as for an unknown name.
    auto catalogue = root ? root->GameModManager() : nullptr;
    auto item = catalogue ? catalogue->GetContentItemByName(rewardedItemName) : nullptr;
    // HasTags wants every tag in its list, so accepting either kind takes two calls.
    bool grantable = item && (item->HasTags({Common::CurrencyItemTag}) || item->HasTags({Common::InventoryItemTag}));
    return report(code, grantable ? DetailErrorCode::None : DetailErrorCode::InvalidRewardId);
}

bool ShopCategoryDetail::IsValid(DetailErrorCode& code) const {
    return report(code, categoryId < 0 ? DetailErrorCode::InvalidShopCategoryId : DetailErrorCode::None);
}

bool UIPanelDetail::IsValid(DetailErrorCode& code) const {
    code = DetailErrorCode::None;
    // Equal bounds fail as well. Start 1.5 with end 1.2 sets StartBiggerThanEnd, then
    // StartOverflows, and finishes as EndOverflows.
    if (startPercentage >= endPercentage) code = DetailErrorCode::StartBiggerThanEnd;
    if (startPercentage > 1) code = DetailErrorCode::StartOverflows;
    if (startPercentage < 0) code = DetailErrorCode::StartUnderflows;
    if (endPercentage > 1) code = DetailErrorCode::EndOverflows;
    if (endPercentage < 0) code = DetailErrorCode::EndUnderflows;
    // Replaces whatever range code was set above.
    if (visibleStates.empty()) return report(code, DetailErrorCode::NoVisibleStates);
    return code == DetailErrorCode::None;
}

ZeltoContentItem::ZeltoContentItem(const ZeltoContentItem& other)
    : itemName(other.itemName), itemID(other.itemID), itemTags(other.itemTags) {
    itemDetails.reserve(other.itemDetails.size());
    // Null entries are copied as null, so positions stay the same. Clone is virtual and keeps the
    // concrete type, which GetDetail and HasDetails match on.
    for (const auto& d : other.itemDetails) itemDetails.push_back(d ? d->Clone() : nullptr);
}

ZeltoContentItem& ZeltoContentItem::operator=(const ZeltoContentItem& other) {
    // The full copy is built first and then move-assigned, so a clone that throws leaves this item
    // as it was.
    if (this != &other) *this = ZeltoContentItem(other);
    return *this;
}

std::string ZeltoContentItem::ToString() const { return textForm(itemID, itemName); }

bool ZeltoContentItem::HasTags(const std::vector<std::string>& tags) const {
    // itemTags is null in a moved-from item, because the pointer moves away with the contents.
    if (tags.empty() || !itemTags) return false;
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
        return std::find(itemTags->begin(), itemTags->end(), tag) != itemTags->end();
    });
}

bool ZeltoContentItem::HasDetails(const std::vector<std::type_index>& types) const {
    return std::all_of(types.begin(), types.end(), [&](const std::type_index& type) {
        return std::any_of(itemDetails.begin(), itemDetails.end(),
                           [&](const DetailPtr& d) { return d && std::type_index(typeid(*d)) == type; });
    });
}

std::string ContentItem::ToString() const { return textForm(itemID, itemName); }

int64_t PayoutContentItem::ExpectedValue() const {
    // With unitValue 3 and amounts 1 to 2 this is 3 x 3 / 2 = 4; halving the sum first would give
    // 3.
    return int64_t{unitValue} * (int64_t{minAmount} + int64_t{maxAmount}) / 2;
}

}  // namespace Zelto::Modules::GameMod
