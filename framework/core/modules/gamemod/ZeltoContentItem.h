#pragma once
// The content catalogue's items: a numbered, named item with kind tags and detail records, the
// detail records with their validation, and the plain content records (payouts, rewards).
#include "framework/core/modules/gamestate/IGameStateManager.h"

#include "engine/Object.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Zelto::Modules::GameMod {

// Why a detail record is not valid.
enum class DetailErrorCode : int32_t {
    None = 0,
    Unknown = 1,
    MissingIcon = 2,
    InvalidShopCategoryId = 3,
    MissingPrefab = 4,
    InvalidAmount = 5,
    InvalidPriceType = 6,
    MinBiggerThanMax = 7,
    DefaultBiggerThanMax = 8,
    MinBiggerThanDefault = 9,
    StartBiggerThanEnd = 10,
    StartOverflows = 11,
    StartUnderflows = 12,
    EndOverflows = 13,
    EndUnderflows = 14,
    NoVisibleStates = 15,
    InvalidRewardId = 16
};

// A detail record attached to a catalogue item. `name` is the record's own name (see
// ContentItemUtility::AddDetail); a clone keeps it.
struct ContentItemDetail {
    std::string name;
    std::string itemDetailTag;

    virtual ~ContentItemDetail() = default;
    // True when the record is usable; code says why not (None when valid).
    virtual bool IsValid(DetailErrorCode& code) const {
        code = DetailErrorCode::None;
        return true;
    }
    bool IsValid() const {
        DetailErrorCode code;
        return IsValid(code);
    }
    virtual std::shared_ptr<ContentItemDetail> Clone() const { return std::make_shared<ContentItemDetail>(*this); }
    // The record type's name ("IconDetail", ...).
    virtual const char* TypeName() const { return "ContentItemDetail"; }
};

// The common part of every detail kind D: its clone and its type name (D::kTypeName).
template <class D>
struct DetailOf : ContentItemDetail {
    std::shared_ptr<ContentItemDetail> Clone() const override {
        return std::make_shared<D>(static_cast<const D&>(*this));
    }
    const char* TypeName() const override { return D::kTypeName; }
};

struct AmountDetail : DetailOf<AmountDetail> {
    static constexpr char kTypeName[] = "AmountDetail";
    int32_t defaultAmount = 0;
    int32_t minAmount = INT32_MIN;
    int32_t maxAmount = INT32_MAX;
    using ContentItemDetail::IsValid;
    bool IsValid(DetailErrorCode& code) const override;
};

enum class OfferAvailabilityRuleType : int32_t { TimeLimited = 0, AmountLimited = 1, Instant = 2 };

struct AvailabilityRule {
    OfferAvailabilityRuleType ruleType = OfferAvailabilityRuleType::TimeLimited;
    int32_t ruleValue = 0;
};

struct AvailabilityDetail : DetailOf<AvailabilityDetail> {
    static constexpr char kTypeName[] = "AvailabilityDetail";
    std::vector<AvailabilityRule> rules;
};

struct DefaultItemDetail : DetailOf<DefaultItemDetail> {
    static constexpr char kTypeName[] = "DefaultItemDetail";
    bool isDefaultItem = false;
};

struct IconDetail : DetailOf<IconDetail> {
    static constexpr char kTypeName[] = "IconDetail";
    Engine::SpritePtr itemIcon;
    using ContentItemDetail::IsValid;
    bool IsValid(DetailErrorCode& code) const override;  // no picture: MissingIcon
};

struct PackageContent {
    int32_t itemId = 0;
    int32_t amount = 0;
};

// What a shop offer gives: catalogue item ids with amounts.
struct PackageDetail : DetailOf<PackageDetail> {
    static constexpr char kTypeName[] = "PackageDetail";
    std::vector<PackageContent> items;
};

// A scene template.
struct PrefabDetail : DetailOf<PrefabDetail> {
    static constexpr char kTypeName[] = "PrefabDetail";
    Engine::Prefab prefab;
    using ContentItemDetail::IsValid;
    bool IsValid(DetailErrorCode& code) const override;  // no template: MissingPrefab
};

// A price in an in-game currency: `priceTypeId` is the id of the currency item paid with.
struct PriceDetail : DetailOf<PriceDetail> {
    static constexpr char kTypeName[] = "PriceDetail";
    int32_t amount = 0;
    int32_t priceTypeId = 0;
    using ContentItemDetail::IsValid;
    bool IsValid(DetailErrorCode& code) const override;  // amount < 0: InvalidAmount
};

// Names the catalogue item a reward grants.
struct RewardDetail : DetailOf<RewardDetail> {
    static constexpr char kTypeName[] = "RewardDetail";
    std::string rewardedItemName;
    using ContentItemDetail::IsValid;
    // Valid when the root object's game-mod module holds an item of that name tagged as a
    // currency or an inventory item; else InvalidRewardId.
    bool IsValid(DetailErrorCode& code) const override;
};

struct RibbonDetail : DetailOf<RibbonDetail> {
    static constexpr char kTypeName[] = "RibbonDetail";
    Engine::SpritePtr icon;
    std::string text;
};

// The shop category an item is listed under.
struct ShopCategoryDetail : DetailOf<ShopCategoryDetail> {
    static constexpr char kTypeName[] = "ShopCategoryDetail";
    int32_t categoryId = 0;
    using ContentItemDetail::IsValid;
    bool IsValid(DetailErrorCode& code) const override;  // < 0: InvalidShopCategoryId
};

struct UIInfoDetail : DetailOf<UIInfoDetail> {
    static constexpr char kTypeName[] = "UIInfoDetail";
    std::string title;
    std::string description;
    std::string tooltip;
};

enum class UIPanelTypeEnum : int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3, Fade = 4, Zoom = 5 };

// A panel of the UI module: the catalogue items it shows and where it sits.
struct UIPanelDetail : DetailOf<UIPanelDetail> {
    static constexpr char kTypeName[] = "UIPanelDetail";
    std::vector<int32_t> contentPrefabs;  // catalogue item ids
    UIPanelTypeEnum panelPosition = UIPanelTypeEnum::Top;
    float startPercentage = 0;  // fractions of the screen, 0..1
    float endPercentage = 1;
    std::vector<GameState::GameState> visibleStates;
    Engine::TextAnchor childAlignment = Engine::TextAnchor::UpperLeft;
    Engine::RectOffset padding;
    float spacing = 0;
    using ContentItemDetail::IsValid;
    // Each range test overwrites the code of the one before; no visible state is NoVisibleStates.
    bool IsValid(DetailErrorCode& code) const override;
};

struct UIPopupDetail : DetailOf<UIPopupDetail> {
    static constexpr char kTypeName[] = "UIPopupDetail";
    std::string title;
    std::string message;
    std::string confirmationButtonText;
};

// The unlock rule kinds; their meaning is the economy module's.
enum class OfferUnlockRuleType : int32_t {
    RequireInventoryItem = 0,
    RequireCurrencyItem = 1,
    RequirePlayerLevel = 2,
    RequireGameLevel = 3,
    RequireShopOffer = 4,
    RequireCertainDate = 5,
    RequireSecondsAfterInstallation = 6,
    ComingSoon = 7
};

struct UnlockRule {
    OfferUnlockRuleType unlockRuleType = OfferUnlockRuleType::RequireInventoryItem;
    int32_t ruleItemId = 0;
    int32_t ruleItemAmount = 0;
};

struct UnlockDetail : DetailOf<UnlockDetail> {
    static constexpr char kTypeName[] = "UnlockDetail";
    std::vector<UnlockRule> rules;
};

using DetailPtr = std::shared_ptr<ContentItemDetail>;

// A catalogue item: id, name, kind tags and its detail records. A copy has the same name and id,
// shares the same tag list (one list for both) and holds a clone of every detail.
struct ZeltoContentItem {
    std::string itemName = "Test";
    int32_t itemID = -1;
    std::shared_ptr<std::vector<std::string>> itemTags = std::make_shared<std::vector<std::string>>();
    std::vector<DetailPtr> itemDetails;

    ZeltoContentItem() = default;
    ZeltoContentItem(const ZeltoContentItem& other);
    ZeltoContentItem& operator=(const ZeltoContentItem& other);
    ZeltoContentItem(ZeltoContentItem&&) = default;
    ZeltoContentItem& operator=(ZeltoContentItem&&) = default;

    int32_t ItemID() const { return itemID; }
    const std::string& ItemName() const { return itemName; }
    std::vector<std::string>& ItemTags() { return *itemTags; }
    const std::vector<std::string>& ItemTags() const { return *itemTags; }
    const std::vector<DetailPtr>& ItemDetails() const { return itemDetails; }

    // "({id}) {name}".
    std::string ToString() const;

    // The first detail whose type is exactly D (a subtype does not match) and, when tag is not
    // empty, whose tag equals it; null when none does.
    template <class D>
    std::shared_ptr<const D> GetDetail(const std::string& tag = "") const {
        for (const auto& d : itemDetails)
            if (d && typeid(*d) == typeid(D) && (tag.empty() || d->itemDetailTag == tag))
                return std::static_pointer_cast<const D>(d);
        return nullptr;
    }
    template <class D>
    std::shared_ptr<D> GetDetail(const std::string& tag = "") {
        return std::const_pointer_cast<D>(std::as_const(*this).GetDetail<D>(tag));
    }

    // Every given tag is one of the item's; no tags: false.
    bool HasTags(const std::vector<std::string>& tags) const;
    // For every given type some detail has exactly that type; no types: true.
    bool HasDetails(const std::vector<std::type_index>& types) const;
};

using ContentItemPtr = std::shared_ptr<ZeltoContentItem>;
using ContentItemList = std::vector<ContentItemPtr>;
using ConstContentItemPtr = std::shared_ptr<const ZeltoContentItem>;

// A plain content record: no tags, no details.
struct ContentItem {
    std::string itemName;
    int32_t itemID = 0;
    std::string group;

    std::string ToString() const;  // "({id}) {name}"
};

// One possible payout of a draw.
struct PayoutContentItem : ContentItem {
    int32_t rewardID = 0;  // the game-mod module's reward entry
    int32_t weight = 0;
    int32_t minAmount = 0;
    int32_t maxAmount = 0;
    int32_t unitValue = 0;

    // unitValue x (minAmount + maxAmount) / 2, the product taken before the halving, which
    // rounds toward zero; in 64 bits, so no amounts overflow.
    int64_t ExpectedValue() const;
};

enum class RewardTypeEnum : int32_t { Currency = 0, InventoryItem = 1 };

// A reward the result and shop screens grant: a currency or an inventory catalogue item.
struct RewardContentItem : ContentItem {
    Engine::SpritePtr rewardItemSprite;
    RewardTypeEnum rewardType = RewardTypeEnum::Currency;
    int32_t rewardItemID = 0;  // the catalogue item granted
};

}  // namespace Zelto::Modules::GameMod
