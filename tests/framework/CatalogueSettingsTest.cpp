// The catalogue sections of the framework settings: every detail kind read with its fields and
// named as an added detail, pictures and templates resolved by name (a missing one logged and left
// out), and bad members refused with their path.
#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/gamemod/CatalogueSettingsReader.h"

#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules;
using namespace Zelto::Modules::GameMod;
using Strings = std::vector<std::string>;

namespace {
// Walks the installers in order and returns the settings of the first one that casts to
// GameModSettingsInstaller. The tests call it after ApplyFrameworkSettings and dereference the
// result without a check, so they rely on DefaultFrameworkSetup including that installer; a setup
// lacking it yields null.
std::shared_ptr<GameModSettings> gameModSettings(const Zelto::Common::ZeltoFrameworkSetup& setup) {
    for (auto& i : setup.installers)
        if (auto g = std::dynamic_pointer_cast<GameModSettingsInstaller>(i)) return g->settings;
    return nullptr;
}
// The same search for the economics module, again null when no installer of that type is in the
// setup.
std::shared_ptr<GameEconomics::GameEconomicsSettings> economySettings(const Zelto::Common::ZeltoFrameworkSetup& setup) {
    for (auto& i : setup.installers)
        if (auto g = std::dynamic_pointer_cast<GameEconomics::GameEconomicsSettingsInstaller>(i)) return g->settings;
    return nullptr;
}

// The details of item 5 stand in the order that DetailKindNames returns, because the first test
// compares the two lists element by element. A new detail kind therefore needs an entry here at
// the matching position. Item 6 has neither tags nor details, which covers the members being
// absent.
const std::string kEveryKind = R"({"game-mod-module": {
  "contentItems": [
    {"itemID": 5, "itemName": "Offer", "itemTags": ["zct_shopoffer", "sale"], "itemDetails": [
      {"detail": "AmountDetail", "defaultAmount": 3, "minAmount": 1, "maxAmount": 9},
      {"detail": "AvailabilityDetail", "rules": [{"ruleType": 1, "ruleValue": 2}, {"ruleType": 0, "ruleValue": 60000}]},
      {"detail": "DefaultItemDetail", "isDefaultItem": true},
      {"detail": "IconDetail", "itemDetailTag": "big", "itemIcon": "Test/Catalogue/Icon"},
      {"detail": "PackageDetail", "items": [{"itemId": 1, "amount": 50}]},
      {"detail": "PrefabDetail", "prefab": "Test/Catalogue/Preview"},
      {"detail": "PriceDetail", "amount": 250, "priceTypeId": 1},
      {"detail": "RewardDetail", "rewardedItemName": "Coin"},
      {"detail": "RibbonDetail", "icon": "Test/Catalogue/Icon", "text": "NEW"},
      {"detail": "ShopCategoryDetail", "categoryId": 10},
      {"detail": "UIInfoDetail", "title": "T", "description": "D", "tooltip": "Tip"},
      {"detail": "UIPanelDetail", "contentPrefabs": [1, 2], "panelPosition": 5, "startPercentage": 0.25,
       "endPercentage": 0.75, "visibleStates": [1, 2], "childAlignment": 4,
       "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}, "spacing": 8},
      {"detail": "UIPopupDetail", "title": "Hi", "message": "M", "confirmationButtonText": "OK"},
      {"detail": "UnlockDetail", "rules": [{"unlockRuleType": 4, "ruleItemId": 22, "ruleItemAmount": 1}]}]},
    {"itemID": 6, "itemName": "Bare"}
  ],
  "lastItemId": 7,
  "rewards": [{"itemID": 3, "itemName": "Coins", "group": "g", "rewardItemSprite": "Test/Catalogue/Icon",
               "rewardType": 1, "rewardItemID": 13}],
  "retryScreenWaitingSeconds": 9, "rewardMultiplierAfterAdWatch": 3, "askAppReviewInHours": 24
},
"game-economics-module": {
  "payoutContentItems": [{"itemID": 1, "itemName": "Coins 10", "group": "", "rewardID": 3, "weight": 4,
                          "minAmount": 10, "maxAmount": 20, "unitValue": 2}],
  "allPayoutSpecs": [{"payoutContext": "Spin", "minItemsPerDraw": 1, "maxItemsPerDraw": 2,
                      "includedPayoutItems": ["Coins 10"], "scriptedPayouts": [{"nthDraw": 1, "payoutName": "Coins 10"}],
                      "drawMode": 2, "drawModeValue": 15}]
}})";
}  // namespace

TEST(CatalogueSettings, EveryDetailKindIsReadWithItsFieldsAndName) {
    // The picture and the template are registered before the settings are applied, since names are
    // resolved during that call. Without them, the icon, ribbon, prefab and reward entries would
    // be logged as missing and the empty log expected below would fail.
    Engine::Sprites::Register("Test/Catalogue/Icon", Engine::PlaceholderArt{});
    // The builder returns null because the test only checks that the name resolves to a template
    // and never builds an object from it.
    Engine::Resources::RegisterPrefab("Test/Catalogue/Preview", [](Engine::GameObject*) { return nullptr; });
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    // The capture has to exist before the settings are applied, so that it sees whatever is logged
    // while they are read.
    Engine::LogCapture log;
    std::string why;
    // A fatal check, as everything after it reads the applied settings; on failure it prints the
    // reason the reader wrote to why.
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(kEveryKind, setup, &why)) << why;
    EXPECT_TRUE(log.Entries().empty());
    auto s = gameModSettings(setup);
    ASSERT_EQ(s->contentItems.size(), 2u);
    const auto& offer = *s->contentItems[0];
    EXPECT_EQ(offer.ToString(), "(5) Offer");
    EXPECT_EQ(offer.ItemTags(), (Strings{"zct_shopoffer", "sale"}));
    Strings kinds;
    for (const auto& d : offer.itemDetails) {
        kinds.push_back(d->TypeName());
        // An added detail is named from the item's id and name, its tag and its kind, with "notag"
        // in place of an empty tag. The icon tagged "big" becomes "5-Offer_big-IconDetail", while
        // the price becomes "5-Offer_notag-PriceDetail".
        EXPECT_EQ(d->name, "5-Offer_" + (d->itemDetailTag.empty() ? "notag" : d->itemDetailTag) + "-" + d->TypeName());
        // Each detail must be valid as read, except that RewardDetail passes here whatever IsValid
        // returns.
        EXPECT_TRUE(d->IsValid() || std::string(d->TypeName()) == "RewardDetail") << d->TypeName();
    }
    // Compares order as well as content, so a kind missing from the JSON, repeated or moved fails
    // here.
    EXPECT_EQ(kinds, DetailKindNames());
    EXPECT_EQ(offer.GetDetail<AmountDetail>()->defaultAmount, 3);
    EXPECT_EQ(offer.GetDetail<AvailabilityDetail>()->rules[1].ruleValue, 60000);
    // The second rule has ruleType 0, which is TimeLimited, so this also shows that rules keep
    // their JSON order.
    EXPECT_EQ(offer.GetDetail<AvailabilityDetail>()->rules[1].ruleType, OfferAvailabilityRuleType::TimeLimited);
    EXPECT_TRUE(offer.GetDetail<DefaultItemDetail>()->isDefaultItem);
    // Looks the detail up by kind and tag, as this icon is the one detail in the item that has a
    // tag.
    EXPECT_EQ(offer.GetDetail<IconDetail>("big")->itemIcon, Engine::Sprites::Get("Test/Catalogue/Icon"));
    EXPECT_EQ(offer.GetDetail<PackageDetail>()->items[0].amount, 50);
    EXPECT_TRUE(static_cast<bool>(offer.GetDetail<PrefabDetail>()->prefab));
    EXPECT_EQ(offer.GetDetail<PriceDetail>()->priceTypeId, 1);
    EXPECT_EQ(offer.GetDetail<RewardDetail>()->rewardedItemName, "Coin");
    EXPECT_EQ(offer.GetDetail<RibbonDetail>()->text, "NEW");
    EXPECT_NE(offer.GetDetail<RibbonDetail>()->icon, nullptr);
    EXPECT_EQ(offer.GetDetail<ShopCategoryDetail>()->categoryId, 10);
    EXPECT_EQ(offer.GetDetail<UIInfoDetail>()->tooltip, "Tip");
    auto panel = offer.GetDetail<UIPanelDetail>();
    // Enum members are written as numbers in the JSON: panelPosition 5 has to arrive as Zoom, and
    // childAlignment 4 below as MiddleCenter. Renumbering either enum would change the meaning of
    // existing settings.
    EXPECT_EQ(panel->panelPosition, UIPanelTypeEnum::Zoom);
    EXPECT_EQ(panel->visibleStates.size(), 2u);
    EXPECT_EQ(panel->childAlignment, Engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(panel->padding.bottom, 4);
    EXPECT_FLOAT_EQ(panel->spacing, 8);
    EXPECT_EQ(offer.GetDetail<UIPopupDetail>()->confirmationButtonText, "OK");
    EXPECT_EQ(offer.GetDetail<UnlockDetail>()->rules[0].unlockRuleType, OfferUnlockRuleType::RequireShopOffer);
    EXPECT_TRUE(s->contentItems[1]->ItemTags().empty());
    EXPECT_EQ(s->lastItemId, 7);
    ASSERT_EQ(s->rewards.size(), 1u);
    EXPECT_EQ(s->rewards[0].rewardType, RewardTypeEnum::InventoryItem);
    EXPECT_NE(s->rewards[0].rewardItemSprite, nullptr);
    EXPECT_EQ(s->GetRetryScreenWaitingSeconds(), 9);
    EXPECT_EQ(s->GetRewardMultiplierAfterAdWatch(), 3);
    EXPECT_EQ(s->GetAskAppReviewInHours(), 24);

    // The economics section sits in the same JSON text and was filled by the same apply call, but
    // it lives in another installer's settings.
    auto e = economySettings(setup);
    ASSERT_EQ(e->GetPayoutContentItems().size(), 1u);
    // With amounts from 10 to 20 and a unitValue of 2, the midpoint 15 times 2 gives 30; the
    // weight of 4 does not show in the result.
    EXPECT_EQ(e->GetPayoutContentItems()[0].ExpectedValue(), 30);
    ASSERT_EQ(e->GetAllPayoutSpecs().size(), 1u);
    EXPECT_EQ(e->GetAllPayoutSpecs()[0].drawMode, GameEconomics::PayoutDrawMode::TargetedValue);
    EXPECT_EQ(e->GetAllPayoutSpecs()[0].scriptedPayouts[0].payoutName, "Coins 10");
}

// A name that cannot be resolved is not an error: applying still succeeds, and the detail or
// reward stays in place with an empty reference. The names used here must stay unregistered by
// other tests in the same process.
TEST(CatalogueSettings, AMissingPictureOrTemplateIsLoggedAndLeftOut) {
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    Engine::LogCapture log;
    std::string why;
    ASSERT_TRUE(Zelto::Common::ApplyFrameworkSettings(R"({"game-mod-module": {"contentItems": [
        {"itemID": 3, "itemName": "Hat", "itemDetails": [{"detail": "IconDetail", "itemIcon": "Test/Nowhere"},
                                                          {"detail": "PrefabDetail", "prefab": "Test/NoPrefab"}]}],
        "rewards": [{"itemID": 1, "itemName": "Coins", "rewardItemSprite": "Test/Nowhere"}]}})",
                                                      setup, &why))
        << why;
    // The reference outlives the temporary pointer returned by the helper because setup still
    // holds the installer, and with it the settings that own the item.
    const auto& hat = *gameModSettings(setup)->contentItems.at(0);
    // Filled in by the IsValid calls, so it is read only after one of them has returned.
    DetailErrorCode code;
    EXPECT_FALSE(hat.GetDetail<IconDetail>()->IsValid(code));
    EXPECT_EQ(code, DetailErrorCode::MissingIcon);
    EXPECT_FALSE(hat.GetDetail<PrefabDetail>()->IsValid(code));
    EXPECT_EQ(code, DetailErrorCode::MissingPrefab);
    EXPECT_EQ(gameModSettings(setup)->rewards.at(0).rewardItemSprite, nullptr);
    // Looking up a missing picture must not register an entry under its name.
    EXPECT_FALSE(Engine::Sprites::Has("Test/Nowhere"));
    // The whole list is compared, so each missing name is logged exactly once, content items come
    // before rewards, and details follow their JSON order. Messages about details carry the
    // generated detail name, which makes the offending entry findable.
    EXPECT_EQ(log.Messages(), (Strings{"[GAME MOD] (3) Hat, detail 3-Hat_notag-IconDetail: the picture "
                                       "\"Test/Nowhere\" does not exist; it is left out.",
                                       "[GAME MOD] (3) Hat, detail 3-Hat_notag-PrefabDetail: the scene template "
                                       "\"Test/NoPrefab\" does not exist; it is left out.",
                                       "[GAME MOD] the reward (1) Coins: the picture \"Test/Nowhere\" does not "
                                       "exist; it is left out."}));
}

TEST(CatalogueSettings, BadMembersAreRefusedWithTheirPath) {
    // Puts the given text between the brackets of contentItems. It may hold several items
    // separated by commas, which is how one case below gets its error at index 1.
    auto section = [](const std::string& items) { return R"({"game-mod-module": {"contentItems": [)" + items + "]}}"; };
    struct Case {
        std::string json;
        // A fragment that must occur somewhere in the reported reason, not the full message.
        const char* error;
    };
    // The cases cover unknown members, wrong JSON types, unknown detail kinds and enum numbers
    // outside their range. The enum values lie just past a limit: 8 where 7 is the last unlock
    // rule, -1 below the first availability rule, 6 where 5 is the last visible state. Indexes in
    // the paths count from zero. The GlowDetail fragment stops after two of the listed kinds, so
    // kinds added later in that list do not disturb it.
    const std::vector<Case> cases = {
        {R"({"game-mod-module": {"contentItem": []}})", "member 'game-mod-module': unknown member 'contentItem'"},
        {R"({"game-mod-module": {"contentItems": {}}})", "member 'game-mod-module': contentItems: expected an array"},
        {R"({"game-mod-module": {"lastItemId": "7"}})", "field 'lastItemId': expected integer, got string"},
        {section(R"({"itemID": 1}, {"itemID": "two"})"), "contentItems[1]: field 'itemID': expected integer"},
        {section(R"({"itemID": 1, "colour": "red"})"), "contentItems[0]: unknown member 'colour'"},
        {section(R"({"itemDetails": [{"detail": "IconDetail"}, {"detail": "GlowDetail"}]})"),
         "contentItems[0]: itemDetails[1]: detail: no detail kind named GlowDetail (AmountDetail, AvailabilityDetail,"},
        {section(R"({"itemDetails": [{"categoryId": 2}]})"),
         "contentItems[0]: itemDetails[0]: detail: expected the detail kind's name"},
        {section(R"({"itemDetails": [{"detail": "PriceDetail", "amount": 1, "currency": 2}]})"),
         "itemDetails[0]: unknown member 'currency'"},
        {section(R"({"itemDetails": [{"detail": "PriceDetail", "amount": 1.5}]})"),
         "itemDetails[0]: field 'amount': expected integer"},
        {section(R"({"itemDetails": [{"detail": "IconDetail", "itemIcon": 3}]})"),
         "itemDetails[0]: itemIcon: expected a sprite name"},
        {section(R"({"itemDetails": [{"detail": "UnlockDetail", "rules": [{"unlockRuleType": 8}]}]})"),
         "itemDetails[0]: rules[0].unlockRuleType: expected 0 (RequireInventoryItem) to 7 (ComingSoon)"},
        {section(R"({"itemDetails": [{"detail": "AvailabilityDetail", "rules": [{"ruleType": -1}]}]})"),
         "rules[0].ruleType: expected 0 (TimeLimited) to 2 (Instant)"},
        {section(R"({"itemDetails": [{"detail": "UIPanelDetail", "visibleStates": [1, 6]}]})"),
         "visibleStates[1]: expected 0 (Start) to 5 (GameOverVictory)"},
        {R"({"game-mod-module": {"rewards": [{"itemID": 1, "rewardType": 2}]}})",
         "rewards[0]: rewardType: expected 0 (Currency) or 1 (InventoryItem)"},
        {R"({"game-economics-module": {"allPayoutSpecs": [{"drawMode": 3}]}})",
         "member 'game-economics-module': allPayoutSpecs[0].drawMode: expected 0 (FullRandom) to 2 (TargetedValue)"},
        {R"({"game-economics-module": {"payoutContentItems": [{"weight": "heavy"}]}})",
         "field 'payoutContentItems[0].weight': expected integer, got string"},
        {R"({"game-economics-module": {"payouts": []}})", "unknown member 'payouts'"},
        {R"({"game-mods": {}})", "member 'game-mods': no such module or asset"},
    };
    for (const auto& c : cases) {
        // Each case gets its own setup, so nothing a refused text may have changed carries over
        // into the next one.
        auto setup = Zelto::Common::DefaultFrameworkSetup();
        std::string why;
        EXPECT_FALSE(Zelto::Common::ApplyFrameworkSettings(c.json, setup, &why)) << c.json;
        // Searching for the fragment leaves room for an outer path before it and further detail
        // after it. On failure both the JSON and the actual reason are printed, which identifies
        // the case within the loop.
        EXPECT_NE(why.find(c.error), std::string::npos) << c.json << "\n" << why;
    }
}
