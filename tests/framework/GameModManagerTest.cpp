// The game-mod module: its indexes by id, name and reward id with the repeated ones logged, the
// rebuild on added and deleted items (not on replaced ones), completion without its step, the
// excluded levels of the remote text and the reward detail's check against the catalogue.
#include "tests/framework/CatalogueTestSupport.h"

#include "framework/core/SDKInitializationStep.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules::GameMod;
using Strings = std::vector<std::string>;

namespace {
// Writes through the itemTags pointer, so it relies on CreateContentItem having allocated the tag
// list.
ContentItemPtr item(int32_t id, const std::string& name, Strings tags = {}) {
    auto i = ContentItemUtility::CreateContentItem(id, name);
    *i->itemTags = std::move(tags);
    return i;
}

RewardContentItem reward(int32_t id, const std::string& name) {
    RewardContentItem r;
    r.itemID = id;
    r.itemName = name;
    return r;
}

// Turns a lookup into comparable text, "(id) name" or "none" for a null result, so a failed check
// prints the item that was found.
std::string found(const ConstContentItemPtr& i) { return i ? i->ToString() : "none"; }

// Its step does nothing and so never reports an end; a module that waited for it would not
// complete.
struct NeverStep : Zelto::Common::SDKInitializationStep {
    NeverStep() : SDKInitializationStep("NeverStep") {}
    void InternalStep() override {}
};
}  // namespace

TEST(GameModModule, CompletesAtOnceWithItsIndexesAndLogsRepeatedNamesAndIds) {
    auto settings = std::make_shared<GameModSettings>();
    settings->_moduleInitializationStep = std::make_shared<NeverStep>();  // not waited for
    // Two clashes of different kinds: items 1 and 3 share the name "Coin", and "Hat" and "Cap"
    // share id 2. The first entry keeps the disputed key, while the later one can still be reached
    // by its other key, as "Cap" is by name and item 3 by id.
    settings->contentItems = {item(1, "Coin"), item(2, "Hat"), item(3, "Coin"), item(2, "Cap")};
    settings->rewards = {reward(7, "Coins"), reward(7, "More coins")};
    Engine::LogCapture log;
    GameModManager module;
    int completed = 0;
    module.InitCompleted().Add([&] { ++completed; });
    module.Initialize(settings);
    EXPECT_TRUE(module.IsInitRequested());
    EXPECT_TRUE(module.IsInitCompleted());
    EXPECT_EQ(completed, 1);

    EXPECT_EQ(found(module.GetContentItemById(3)), "(3) Coin");
    EXPECT_EQ(found(module.GetContentItemByName("Coin")), "(1) Coin");
    EXPECT_EQ(found(module.GetContentItemById(2)), "(2) Hat");  // the first of a repeated id
    EXPECT_EQ(found(module.GetContentItemByName("Cap")), "(2) Cap");
    EXPECT_EQ(found(module.GetContentItemById(5)), "none");
    EXPECT_EQ(found(module.GetContentItemByName("Gem")), "none");
    Strings list;
    // The result follows the requested ids: the unknown 9 is left out without a null entry, and 3
    // is returned twice because it was asked for twice.
    for (auto& i : module.GetContentItemsById({3, 9, 1, 3})) list.push_back(i->ToString());
    EXPECT_EQ(list, (Strings{"(3) Coin", "(1) Coin", "(3) Coin"}));
    ASSERT_NE(module.GetRewardItem(7), nullptr);
    EXPECT_EQ(module.GetRewardItem(7)->itemName, "Coins");
    EXPECT_EQ(module.GetRewardItem(8), nullptr);

    EXPECT_TRUE(log.Contains("[GAME MOD] (3) Coin has a duplicate name with (1) Coin"));
    EXPECT_TRUE(log.Contains("[GAME MOD] (2) Cap has a duplicate id with (2) Hat"));
    EXPECT_TRUE(log.Contains("[GAME MOD] The reward (7) More coins has a duplicate id with (7) Coins"));
    // One error for each clash, the name, the item id and the reward id, and none besides; the
    // lookups that found nothing log no error.
    int errors = 0;
    for (const auto& e : log.Entries()) errors += e.type == Engine::LogType::Error;
    EXPECT_EQ(errors, 3);
}

TEST(GameModModule, AddedAndDeletedItemsRebuildTheIndexesReplacedOnesDoNot) {
    auto settings = std::make_shared<GameModSettings>();
    settings->contentItems = {item(1, "Coin"), item(2, "Hat")};
    GameModManager module;
    module.Initialize(settings);

    settings->AddContentItem(item(3, "Gem"));
    EXPECT_EQ(found(module.GetContentItemByName("Gem")), "(3) Gem");

    // The second argument is the item to be replaced. It is a new object equal to the listed one,
    // so the match does not depend on the pointer. From here the list and the indexes differ until
    // the next rebuild.
    settings->AddContentItem(item(4, "Cap"), item(2, "Hat"));
    EXPECT_EQ(found(module.GetContentItemById(2)), "(2) Hat");  // not rebuilt
    EXPECT_EQ(found(module.GetContentItemById(4)), "none");

    // This rebuild also brings in the earlier replacement: id 4 appears and id 2 disappears
    // together with the deleted id 1.
    settings->DeleteContentItem(*item(1, "Coin"));
    EXPECT_EQ(found(module.GetContentItemById(1)), "none");
    EXPECT_EQ(found(module.GetContentItemById(4)), "(4) Cap");  // rebuilt from the list as it is
    EXPECT_EQ(found(module.GetContentItemById(2)), "none");

    // The settings outlive the module's use of them, so Dispose must take its listeners off both
    // events; the item added afterwards no longer reaches the indexes.
    module.Dispose();
    settings->AddContentItem(item(5, "Late"));
    EXPECT_EQ(found(module.GetContentItemById(5)), "none");
    EXPECT_EQ(settings->ContentItemAdded().Count(), 0);
    EXPECT_EQ(settings->ContentItemsDeleted().Count(), 0);
}

TEST(GameModModule, ExcludedLevelsComeFromTheRemoteTextWithABTestingOn) {
    // Entries are trimmed and sorted, and those that aren't numbers are dropped. Repeated levels
    // are kept, which is why 3 appears twice.
    EXPECT_EQ(GameModManager::ParseExcludedLevels(" 7, 3,word , 12 ,3"), (std::vector<int32_t>{3, 3, 7, 12}));
    // A sign is accepted, so "+4" gives 4. The empty entry, "5x", "1 2" and 99999999999, which
    // does not fit in int32_t, are skipped without spoiling the rest.
    EXPECT_EQ(GameModManager::ParseExcludedLevels("+4,-2,,5x, 99999999999,1 2"), (std::vector<int32_t>{-2, 4}));

    const std::string declared = R"({"ab-testing-module": {"abtestingAdapter": "FirebaseABTestingAdapter",
        "_defaultStringVariants": [{"variantKey": "excludedLevels", "defaultValue": "5, 1"},
            {"variantKey": "mlAdToleratorTrue", "defaultValue": "{}"},
            {"variantKey": "mlAdToleratorFalse", "defaultValue": "{}"}]}})";
    struct Case {
        const char* name;
        bool abTesting;
        CatalogueTest::RemoteValues remote;
        std::vector<int32_t> levels;
    };
    // An empty remote text is a value of its own: it gives no levels instead of falling back to
    // the declared "5, 1". With A/B testing off neither the remote text nor the declared default
    // is used.
    const std::vector<Case> cases = {
        {"remote text", true, {{"excludedLevels", std::string(" 7, 3,word, 12 , 3")}}, {3, 3, 7, 12}},
        {"declared default", true, {}, {1, 5}},
        {"empty text", true, {{"excludedLevels", std::string("")}}, {}},
        {"A/B testing off", false, {{"excludedLevels", std::string("7, 3")}}, {}},
    };
    for (const auto& c : cases) {
        // Built anew for every case and declared ahead of the run, so that it is destroyed after
        // the run that refers to it.
        FrameworkTest::Services services;
        CatalogueTest::CatalogueRun run(services, declared, c.abTesting, c.remote);
        EXPECT_EQ(run.Catalogue().GetExcludedLevels(), c.levels) << c.name;
    }
}

TEST(GameModModule, ARewardDetailNamesACurrencyOrInventoryItemOfTheCatalogue) {
    FrameworkTest::Services services;
    // The tag decides, not the mere presence of the name: "Hats" is in the catalogue but is
    // refused with the same code as the absent "Gem".
    CatalogueTest::CatalogueRun run(services, R"({"game-mod-module": {"contentItems": [
        {"itemID": 1, "itemName": "Coin", "itemTags": ["zct_currency"]},
        {"itemID": 2, "itemName": "Hat", "itemTags": ["zct_inventory"]},
        {"itemID": 3, "itemName": "Hats", "itemTags": ["zct_shopcategory"]}]}})");
    for (auto [name, code] : {std::pair{"Coin", DetailErrorCode::None},
                              {"Hat", DetailErrorCode::None},
                              {"Hats", DetailErrorCode::InvalidRewardId},
                              {"Gem", DetailErrorCode::InvalidRewardId}}) {
        RewardDetail detail;
        detail.rewardedItemName = name;
        // Starts from a value that no case expects, so None can only come from IsValid writing it
        // on success as well.
        DetailErrorCode got = DetailErrorCode::Unknown;
        EXPECT_EQ(detail.IsValid(got), code == DetailErrorCode::None) << name;
        EXPECT_EQ(got, code) << name;
    }
}
