// The catalogue's items and details: validity per detail record, detail lookups by exact type and
// tag, copies, the kind factories with their detail names, the settings' editing with its events
// and next ids, the payout value, and the UI module's own catalogue.
#include "framework/core/modules/gamemod/ContentItemUtility.h"
#include "framework/core/modules/gamemod/IGameModManager.h"
#include "framework/ui/GlobalUIConfigurations.h"

#include "engine/Debug.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

using namespace Zelto::Modules::GameMod;
using Code = DetailErrorCode;
using Strings = std::vector<std::string>;

namespace {
// The detail records' type names and names, in order.
Strings detailTypes(const ZeltoContentItem& item) {
    Strings out;
    for (const auto& d : item.itemDetails) out.push_back(d->TypeName());
    return out;
}

// Makes an item without details. The tags are written through the item's pointer into the list it
// already holds, so the list object itself stays the same.
ContentItemPtr item(int32_t id, const std::string& name, Strings tags = {}) {
    auto i = ContentItemUtility::CreateContentItem(id, name);
    *i->itemTags = std::move(tags);
    return i;
}

// Adds nothing to its base. It exists so that a lookup of the base type can be shown to pass over
// a subtype.
struct SpecialCategory : ShopCategoryDetail {};

// A maker of a detail of type D set up by set.
template <class D, class Set>
std::function<DetailPtr()> with(Set set) {
    // Captures set by copy, so the maker stays valid inside a table after this call has returned.
    // Each call of the maker builds a new detail.
    return [=] {
        auto d = std::make_shared<D>();
        set(*d);
        return DetailPtr(d);
    };
}
}  // namespace

// Each detail type judges only its own fields and reports one code. A missing picture is an error
// for IconDetail, for example, but not for RibbonDetail.
TEST(ContentDetails, EachRecordValidatesItself) {
    struct Case {
        const char* name;
        std::function<DetailPtr()> make;
        Code code;
    };
    // The arguments are in the order min, default, max. The inner lambda copies them, because it
    // runs long after the outer call has ended.
    auto amount = [](int32_t min, int32_t def, int32_t max) {
        return [=] {
            auto d = std::make_shared<AmountDetail>();
            d->minAmount = min;
            d->defaultAmount = def;
            d->maxAmount = max;
            return DetailPtr(d);
        };
    };
    // When several bounds are broken, min against max decides: 11, 3, 10 also has min above
    // default, and 12, 11, 10 breaks all three rules, yet both report MinBiggerThanMax. Equal
    // bounds such as 3, 3, 3 are valid. The last row needs a test without a running framework,
    // since that is why the reward id counts as invalid.
    const std::vector<Case> cases = {
        {"amount defaults", [] { return DetailPtr(std::make_shared<AmountDetail>()); }, Code::None},
        {"amount min 5 default 3 max 10", amount(5, 3, 10), Code::MinBiggerThanDefault},
        {"amount min 11 max 10", amount(11, 3, 10), Code::MinBiggerThanMax},
        {"amount default 11 max 10", amount(0, 11, 10), Code::DefaultBiggerThanMax},
        {"amount min and default above max", amount(12, 11, 10), Code::MinBiggerThanMax},
        {"amount at its bounds", amount(3, 3, 3), Code::None},
        {"icon without a picture", [] { return DetailPtr(std::make_shared<IconDetail>()); }, Code::MissingIcon},
        {"icon", with<IconDetail>([](IconDetail& d) { d.itemIcon = Engine::Sprites::Get("Test/Icon"); }), Code::None},
        {"prefab without a template", [] { return DetailPtr(std::make_shared<PrefabDetail>()); }, Code::MissingPrefab},
        {"prefab", with<PrefabDetail>([](PrefabDetail& d) { d.prefab = [](Engine::GameObject*) { return nullptr; }; }),
         Code::None},
        {"price below 0", with<PriceDetail>([](PriceDetail& d) { d.amount = -1; }), Code::InvalidAmount},
        {"price 0", [] { return DetailPtr(std::make_shared<PriceDetail>()); }, Code::None},
        {"category below 0", with<ShopCategoryDetail>([](ShopCategoryDetail& d) { d.categoryId = -1; }),
         Code::InvalidShopCategoryId},
        {"category 0", [] { return DetailPtr(std::make_shared<ShopCategoryDetail>()); }, Code::None},
        {"availability", [] { return DetailPtr(std::make_shared<AvailabilityDetail>()); }, Code::None},
        {"default item", [] { return DetailPtr(std::make_shared<DefaultItemDetail>()); }, Code::None},
        {"package", [] { return DetailPtr(std::make_shared<PackageDetail>()); }, Code::None},
        {"ribbon without a picture", [] { return DetailPtr(std::make_shared<RibbonDetail>()); }, Code::None},
        {"UI info", [] { return DetailPtr(std::make_shared<UIInfoDetail>()); }, Code::None},
        {"UI popup", [] { return DetailPtr(std::make_shared<UIPopupDetail>()); }, Code::None},
        {"unlock", [] { return DetailPtr(std::make_shared<UnlockDetail>()); }, Code::None},
        {"reward without a framework", [] { return DetailPtr(std::make_shared<RewardDetail>()); },
         Code::InvalidRewardId},
    };
    for (const auto& c : cases) {
        auto detail = c.make();
        // Starts from Unknown so that a result of None proves IsValid wrote the code, rather than
        // leaving the caller's value in place.
        Code code = Code::Unknown;
        EXPECT_EQ(detail->IsValid(code), c.code == Code::None) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        // The overload without a code must agree with the one that reports it.
        EXPECT_EQ(detail->IsValid(), c.code == Code::None) << c.name;
    }
}

// The tests on a panel don't stop at the first failure. Each later one replaces the code, so what
// is reported is the last rule broken.
TEST(ContentDetails, APanelsRangeTestsOverwriteEachOtherAndItNeedsAVisibleState) {
    using Zelto::Modules::GameState::GameState;
    struct Case {
        float start, end;
        bool states;
        Code code;
    };
    // Start 1.5 and end 2.0 are both above 1, and the end's code wins. Start 1.2 and end 0.9 are
    // also in the wrong order, but StartOverflows replaces that. Equal values count as
    // StartBiggerThanEnd, so an empty range is refused, and a missing visible state overrides all
    // the range codes, as the last row shows.
    for (auto c : {Case{0.5f, 0.5f, true, Code::StartBiggerThanEnd},
                   {0.2f, 0.8f, true, Code::None},
                   {1.5f, 2.0f, true, Code::EndOverflows},
                   {1.2f, 0.9f, true, Code::StartOverflows},
                   {-0.5f, 0.5f, true, Code::StartUnderflows},
                   {0.5f, -0.1f, true, Code::EndUnderflows},
                   {-0.5f, -0.1f, true, Code::EndUnderflows},
                   {0.2f, 0.8f, false, Code::NoVisibleStates},
                   {0.5f, 0.5f, false, Code::NoVisibleStates}}) {
        UIPanelDetail panel;
        panel.startPercentage = c.start;
        panel.endPercentage = c.end;
        if (c.states) panel.visibleStates = {GameState::MainMenu};
        Code code = Code::Unknown;
        EXPECT_EQ(panel.IsValid(code), c.code == Code::None) << c.start << " " << c.end << " " << c.states;
        EXPECT_EQ(code, c.code) << c.start << " " << c.end << " " << c.states;
    }
}

TEST(ContentDetails, OnlyShopCategoriesTolerateAMissingIcon) {
    // Pins the number of kinds in the table, so that a new kind fails here until its tolerated
    // errors have been decided on.
    ASSERT_EQ(ContentItemUtility::IgnoredErrors.size(), 8u);
    for (const auto& [type, codes] : ContentItemUtility::IgnoredErrors)
        EXPECT_EQ(codes,
                  type == ContentItemType::ShopCategory ? std::vector<Code>{Code::MissingIcon} : std::vector<Code>{})
            << static_cast<int>(type);
}

TEST(ContentItems, GetDetailMatchesTheExactTypeAndTheTag) {
    auto i = item(3, "Hat");
    // Two details of one type on one item are allowed; the tag tells them apart. Asking without a
    // tag gives the first in list order, here a.
    auto a = ContentItemUtility::AddDetail<IconDetail>(*i, "a");
    auto b = ContentItemUtility::AddDetail<IconDetail>(*i, "b");
    EXPECT_EQ(i->GetDetail<IconDetail>("b"), b);
    EXPECT_EQ(i->GetDetail<IconDetail>(), a);
    EXPECT_EQ(i->GetDetail<IconDetail>("c"), nullptr);

    auto special = std::make_shared<SpecialCategory>();
    i->itemDetails.push_back(special);
    // The item does hold something derived from ShopCategoryDetail, but types are compared for
    // equality. A dynamic_cast in the lookup would find it and break this.
    EXPECT_EQ(i->GetDetail<ShopCategoryDetail>(), nullptr);  // a subtype does not match
    EXPECT_EQ(i->GetDetail<SpecialCategory>(), special);
    EXPECT_FALSE(i->HasDetails({typeid(ShopCategoryDetail)}));
    EXPECT_TRUE(i->HasDetails({typeid(IconDetail), typeid(SpecialCategory)}));
    EXPECT_FALSE(i->HasDetails({typeid(IconDetail), typeid(PriceDetail)}));
    // Asking for no details is true of any item. HasTags goes the other way and answers false for
    // an empty list, so the two can't be swapped for each other.
    EXPECT_TRUE(i->HasDetails({}));
}

TEST(ContentItems, TagsAreAllRequiredAndNoTagsMatchNothing) {
    auto i = item(1, "Coin", {"zct_currency", "special"});
    EXPECT_TRUE(i->HasTags({"zct_currency"}));
    EXPECT_TRUE(i->HasTags({"special", "zct_currency"}));
    EXPECT_FALSE(i->HasTags({"zct_currency", "zct_inventory"}));
    // No tags asked for means no match, so a filter with an empty tag list selects nothing rather
    // than the whole catalogue.
    EXPECT_FALSE(i->HasTags({}));
    EXPECT_EQ(i->ToString(), "(1) Coin");
}

TEST(ContentItems, ACopySharesTheTagListAndClonesEachDetailUnderItsName) {
    auto original = ContentItemUtility::CreateShopCategoryItem(4, "Hats");
    auto icon = original->GetDetail<IconDetail>();
    icon->itemIcon = Engine::Sprites::Get("Test/Hats");
    // Copying is deep for details and shallow for tags. Whoever edits the tags of a copy also
    // edits those of the original, while a change to a detail stays with the copy.
    ZeltoContentItem copy = *original;
    EXPECT_EQ(copy.ToString(), "(4) Hats");
    copy.ItemTags().push_back("extra");
    EXPECT_EQ(original->ItemTags(), (Strings{"zct_shopcategory", "extra"}));  // one list for both

    auto cloned = copy.GetDetail<IconDetail>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, icon);
    // The name is built as id-name_tag-type, with "notag" standing for an empty tag. The clone
    // keeps it unchanged, without any mark that it is a copy.
    EXPECT_EQ(cloned->name, "4-Hats_notag-IconDetail");
    EXPECT_EQ(cloned->itemIcon, icon->itemIcon);
    // Clears the clone's picture to show that the two details are separate objects, though both
    // pointed to the same sprite until now.
    cloned->itemIcon = nullptr;
    EXPECT_NE(icon->itemIcon, nullptr);

    auto price = ContentItemUtility::AddDetail<PriceDetail>(*original, "sale");
    price->amount = 7;
    // Clone is passed a detail and must return one of the same actual type, or the cast would give
    // null. The tag, its part of the name and the type's own fields come along.
    auto clone = std::dynamic_pointer_cast<PriceDetail>(ContentItemUtility::Clone(*price));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "4-Hats_sale-PriceDetail");
    EXPECT_EQ(clone->itemDetailTag, "sale");
    EXPECT_EQ(clone->amount, 7);
}

// The order of the details is part of the contract, since detailTypes lists them as stored and the
// lists are compared element by element.
TEST(ContentItems, FactoriesGiveEachKindItsTagAndStandardDetailsInOrder) {
    struct Case {
        ContentItemPtr item;
        const char* tag;
        Strings details;
    };
    using U = ContentItemUtility;
    const std::vector<Case> cases = {
        {U::CreateShopCategoryItem(1, "Hats"), "zct_shopcategory", {"IconDetail"}},
        {U::CreateInventoryItem(2),
         "zct_inventory",
         {"ShopCategoryDetail", "DefaultItemDetail", "IconDetail", "PrefabDetail", "PriceDetail", "UnlockDetail"}},
        {U::CreateCurrencyItem(3), "zct_currency", {"AmountDetail", "IconDetail"}},
        {U::CreateUIPrefabItem(4), "zct_ui_prefab", {"PrefabDetail"}},
        {U::CreateUIPanelItem(5), "zct_ui_panel", {"UIPanelDetail"}},
        {U::CreateUIPopupItem(6), "zct_ui_popup", {"PrefabDetail", "IconDetail", "UIPopupDetail"}},
        {U::CreateShopOfferItem(7),
         "zct_shopoffer",
         {"UIInfoDetail", "ShopCategoryDetail", "IconDetail", "RibbonDetail", "PriceDetail", "AvailabilityDetail",
          "UnlockDetail", "PackageDetail"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item->ItemTags(), Strings{c.tag});
        EXPECT_EQ(detailTypes(*c.item), c.details) << c.tag;
        // Only item 1 was given a name; the other factories were called with the id alone and
        // leave it empty. The detail names then run from "1-Hats_notag-IconDetail" to forms such
        // as "4-_notag-PrefabDetail".
        const std::string name = c.item->itemID == 1 ? "Hats" : "";
        EXPECT_EQ(c.item->itemName, name);
        for (const auto& d : c.item->itemDetails)
            EXPECT_EQ(d->name, std::to_string(c.item->itemID) + "-" + name + "_notag-" + d->TypeName());
    }
    // The plain factory is the base case: neither a tag nor details, so none of the kind filters
    // would pick such an item up.
    EXPECT_EQ(U::CreateContentItem(9, "Plain")->ItemTags(), Strings{});
    EXPECT_TRUE(U::CreateContentItem(9, "Plain")->itemDetails.empty());
}

TEST(ContentItems, FiltersKeepTheListOrder) {
    // Item 4 has the currency tag but no AmountDetail. It separates the two ways of filtering: by
    // kind it is a currency (1, 3, 4), by detail it is not (1, 3).
    ContentItemList list = {ContentItemUtility::CreateCurrencyItem(1), ContentItemUtility::CreateShopOfferItem(2),
                            ContentItemUtility::CreateCurrencyItem(3), item(4, "Bare", {"zct_currency", "rare"})};
    auto ids = [](const ContentItemList& l) {
        std::vector<int32_t> out;
        for (auto& i : l) out.push_back(i->itemID);
        return out;
    };
    EXPECT_EQ(ids(ContentItemUtility::GetCurrencyItems(list)), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(ids(ContentItemUtility::GetShopOfferItems(list)), (std::vector<int32_t>{2}));
    EXPECT_EQ(ids(ContentItemUtility::GetItemsWithTags(list, {"rare", "zct_currency"})), (std::vector<int32_t>{4}));
    EXPECT_EQ(ids(ContentItemUtility::GetItemsWithDetails(list, {typeid(AmountDetail)})), (std::vector<int32_t>{1, 3}));
    // An empty requirement lets every item through, in line with HasDetails({}).
    EXPECT_EQ(ids(ContentItemUtility::GetItemsWithDetails(list, {})), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(ContentItemUtility::GetUIPanelItems(list).empty());
}

TEST(ContentRecords, APayoutsExpectedValueHalvesTheProductTowardZeroIn64Bits) {
    struct Case {
        int32_t unit, min, max;
        int64_t expected;
    };
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    // The value is unit * (min + max) / 2, halved last. For 3, 1, 2 that is 9 / 2 = 4, where
    // halving the sum first would give 3. For -3 it is -9 / 2 = -4, rounded toward zero and not
    // down to -5. The last row needs 64 bits throughout: twice the square of the largest 32-bit
    // value still just fits before the halving.
    for (auto c : {Case{3, 1, 2, 4},
                   {1, 1, 2, 1},
                   {-3, 1, 2, -4},
                   {3, -2, 1, -1},
                   {0, 5, 9, 0},
                   {top, top, top, int64_t{top} * top}}) {
        PayoutContentItem payout;
        payout.unitValue = c.unit;
        payout.minAmount = c.min;
        payout.maxAmount = c.max;
        EXPECT_EQ(payout.ExpectedValue(), c.expected) << c.unit << " " << c.min << " " << c.max;
    }
}

namespace {
// The listeners keep a pointer to this object, so it must neither move nor go away while the
// settings can still raise events.
struct Events {
    Strings seen;
    explicit Events(IGameModSettings& s) {
        s.ContentItemAdded().Add(
            [this](const ContentItemAddition& a) { seen.push_back("added " + a.item->ToString()); });
        s.ContentItemReplaced().Add([this](const ContentItemReplacement& r) {
            seen.push_back("replaced " + r.replacedItem->ToString() + " by " + r.item->ToString());
        });
        s.ContentItemsDeleted().Add([this](const ContentItemDeletion& d) {
            std::string text = "deleted";
            // One deletion raises one event for all the items it removed, so their names are
            // joined into a single entry.
            for (auto& i : d.items) text += " " + i->ToString();
            seen.push_back(text);
        });
    }
};

Strings names(const ContentItemList& list) {
    Strings out;
    for (auto& i : list) out.push_back(i->ToString());
    return out;
}
}  // namespace

// Replacing and deleting match by id alone. The names in the arguments differ from the stored ones
// on purpose, to show that they play no part.
TEST(GameModCatalogue, AddReplaceAndDeleteRaiseTheirEvents) {
    GameModSettings s;
    // The list is filled directly, which raises no event, and holds id 1 twice to show what
    // happens to duplicates.
    s.contentItems = {item(1, "A"), item(2, "B"), item(1, "C"), item(3, "D")};
    Events events(s);
    Engine::LogCapture log;

    s.AddContentItem(item(4, "E"));
    // The list before this is A, B, C, D, E. A and C both have id 1 and both go, and the new item
    // stands where C, the later one, stood: between B and D. The event carries the item passed as
    // the one to replace, not the ones removed.
    s.AddContentItem(item(5, "New"), item(1, "whatever has id 1"));  // both items of id 1 go
    EXPECT_EQ(names(s.contentItems), (Strings{"(2) B", "(5) New", "(3) D", "(4) E"}));

    // A replacement without a match doesn't turn into an addition. The list stays as it is, a log
    // line gives the reason, and no event is raised.
    s.AddContentItem(item(6, "Stray"), item(9, "Absent"));  // nothing to replace: refused
    EXPECT_EQ(names(s.contentItems), (Strings{"(2) B", "(5) New", "(3) D", "(4) E"}));
    EXPECT_TRUE(log.Contains("[GAME MOD] (6) Stray cannot replace (9) Absent: no catalogue item has its id."));

    s.contentItems.push_back(item(3, "D2"));
    // D and D2 share id 3 and leave together, in one event that names both in list order.
    s.DeleteContentItem(*item(3, "any"));
    s.DeleteContentItem(*item(8, "none"));  // nothing removed: no event
    EXPECT_EQ(names(s.contentItems), (Strings{"(2) B", "(5) New", "(4) E"}));
    EXPECT_EQ(events.seen,
              (Strings{"added (4) E", "replaced (1) whatever has id 1 by (5) New", "deleted (3) D (3) D2"}));
}

TEST(GameModCatalogue, NextIdsStartAfterTheLargestIdUnlessOneIsRemembered) {
    GameModSettings s;
    EXPECT_EQ(s.GetNextItemID(), 0);  // empty: from -1
    // A value of -1 means that no id is remembered, so the next call has to search the list: the
    // largest id is 9, which gives 10.
    s.lastItemId = -1;
    s.contentItems = {item(4, "A"), item(9, "B")};
    EXPECT_EQ(s.GetNextItemID(), 10);
    // 11 although no item 10 was ever added. The id handed out is remembered, so two calls in a
    // row can't give the same one.
    EXPECT_EQ(s.GetNextItemID(), 11);
    // A remembered id wins over the list. The largest id there is still 9, but counting goes on
    // from 20.
    s.lastItemId = 20;
    EXPECT_EQ(s.GetNextItemID(), 21);
    // The factory takes its id from the same counter, so 22 follows 21, and the category made
    // further down gets 23.
    auto offer = s.CreateShopOfferItem();
    EXPECT_EQ(offer->itemID, 22);
    EXPECT_EQ(offer->itemName, "");
    EXPECT_TRUE(offer->HasTags({"zct_shopoffer"}));
    // The id-only factory on the settings must give the same details in the same order as the
    // utility's. Only types are compared, since the names contain the id.
    EXPECT_EQ(detailTypes(*offer), detailTypes(*ContentItemUtility::CreateShopOfferItem(0)));
    EXPECT_EQ(s.CreateShopCategoryItem()->itemID, 23);
    EXPECT_EQ(s.contentItems.size(), 2u);  // the factories do not add
    EXPECT_EQ(s.GetRetryScreenWaitingSeconds(), 5);
    EXPECT_EQ(s.GetRewardMultiplierAfterAdWatch(), 2);
    EXPECT_EQ(s.GetAskAppReviewInHours(), 72);
}

TEST(UICatalogue, LookupsAnswerForListedKeysOnly) {
    using namespace Zelto::Modules::UI;
    GlobalUIConfigurations ui;
    int built = 0;
    // The template only counts its calls, so the test can tell that the link returned is the one
    // registered and that looking it up doesn't build anything.
    ui.prefabLinks = {{UIPanelTypeEnum::Bottom, [&](Engine::GameObject*) {
                           ++built;
                           return nullptr;
                       }}};
    // Left is listed twice with opposite values, to show that the first entry decides. Right isn't
    // listed at all and reads as not horizontal.
    ui.layoutingLinks = {{UIPanelTypeEnum::Left, true}, {UIPanelTypeEnum::Left, false}, {UIPanelTypeEnum::Top, false}};
    ui.deviceSpecs = {{MobileDeviceType::iPhone_XR, {828, 1792}, nullptr}};

    ASSERT_NE(ui.GetPrefabForPanel(UIPanelTypeEnum::Bottom), nullptr);
    (*ui.GetPrefabForPanel(UIPanelTypeEnum::Bottom))(nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ui.GetPrefabForPanel(UIPanelTypeEnum::Zoom), nullptr);
    EXPECT_TRUE(ui.IsPanelHorizontal(UIPanelTypeEnum::Left));  // the first link counts
    EXPECT_FALSE(ui.IsPanelHorizontal(UIPanelTypeEnum::Top));
    EXPECT_FALSE(ui.IsPanelHorizontal(UIPanelTypeEnum::Right));
    ASSERT_NE(ui.GetSpecForDevice(MobileDeviceType::iPhone_XR), nullptr);
    EXPECT_EQ(ui.GetSpecForDevice(MobileDeviceType::iPhone_XR)->resolution[1], 1792);
    EXPECT_EQ(ui.GetSpecForDevice(MobileDeviceType::iPhone_8), nullptr);

    // Looking up in the empty catalogue first matters: the miss must not stick, since the same id
    // has to be found once the item has been added.
    EXPECT_EQ(ui.GetContentItemById(1), nullptr);  // an empty map is built again at the next lookup
    ui.AddContentItem(item(1, "Popup"));
    ui.AddContentItem(item(2, "Other"));
    ASSERT_NE(ui.GetContentItemById(1), nullptr);
    // The result follows the ids asked for, not the catalogue's order, and an unknown id leaves no
    // null behind. Its size can thus be smaller than the request.
    auto found = ui.GetContentItemsById({2, 7, 1});  // in the order of the ids, 7 skipped
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->ToString(), "(2) Other");
    EXPECT_EQ(found[1]->ToString(), "(1) Popup");
    // As in the game catalogue, replacing and deleting go by id: "old" and "gone" are not the
    // stored names, yet items 1 and 2 both go and only the replacement is left.
    ui.AddContentItem(item(3, "Replacement"), item(1, "old"));
    ui.DeleteContentItem(*item(2, "gone"));
    EXPECT_EQ(names(ui.UIContentItems()), (Strings{"(3) Replacement"}));

    // No particular id is expected here, only one from 0 up to but not including the largest
    // 32-bit value, so the bounds are checked over repeated calls.
    for (int n = 0; n < 20; ++n) {
        auto popup = ui.CreateUIPopupItem();
        EXPECT_GE(popup->itemID, 0);
        EXPECT_LT(popup->itemID, std::numeric_limits<int32_t>::max());
        EXPECT_EQ(detailTypes(*popup), (Strings{"PrefabDetail", "IconDetail", "UIPopupDetail"}));
        EXPECT_TRUE(popup->HasTags({"zct_ui_popup"}));
    }
    // Still just the replacement: the twenty popups were handed to the caller and not entered into
    // the catalogue.
    EXPECT_EQ(ui.UIContentItems().size(), 1u);
}
