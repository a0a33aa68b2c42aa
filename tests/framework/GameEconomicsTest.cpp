// The economy module in a running framework: unlock rules and their recorded dates,
// availability, purchases (paid, refused, gifted), packages, activation, collection, payout draws
// in their three modes with scripted results, the stored records across restarts and the
// developer logs.
#include "tests/framework/CatalogueTestSupport.h"

#include "engine/PlayerPrefs.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Zelto::Modules::GameEconomics;
using namespace Zelto::Modules::GameMod;
using Strings = std::vector<std::string>;
using Engine::PlayerPrefs;

namespace {
// Coin 1 and Gem 2; category 10 with two hats (11, 12), a sword (13) of category 20; offers 21-24;
// two rewards; payout items and one specification per draw case.
const std::string kCatalogue = R"({
"game-mod-module": {
  "contentItems": [
    {"itemID": 1, "itemName": "Coin", "itemTags": ["zct_currency"]},
    {"itemID": 2, "itemName": "Gem", "itemTags": ["zct_currency"]},
    {"itemID": 10, "itemName": "Hats", "itemTags": ["zct_shopcategory"]},
    {"itemID": 11, "itemName": "Red Hat", "itemTags": ["zct_inventory"], "itemDetails": [
      {"detail": "ShopCategoryDetail", "categoryId": 10}]},
    {"itemID": 12, "itemName": "Blue Hat", "itemTags": ["zct_inventory"], "itemDetails": [
      {"detail": "ShopCategoryDetail", "categoryId": 10}]},
    {"itemID": 13, "itemName": "Sword", "itemTags": ["zct_inventory"], "itemDetails": [
      {"detail": "ShopCategoryDetail", "categoryId": 20}]},
    {"itemID": 21, "itemName": "Red Hat Offer", "itemTags": ["zct_shopoffer"], "itemDetails": [
      {"detail": "ShopCategoryDetail", "categoryId": 10},
      {"detail": "PriceDetail", "amount": 100, "priceTypeId": 1},
      {"detail": "AvailabilityDetail", "rules": [{"ruleType": 1, "ruleValue": 1}]},
      {"detail": "PackageDetail", "items": [{"itemId": 11, "amount": 1}]}]},
    {"itemID": 22, "itemName": "Bundle", "itemTags": ["zct_shopoffer"], "itemDetails": [
      {"detail": "PriceDetail", "amount": 50, "priceTypeId": 2},
      {"detail": "PackageDetail", "items": [{"itemId": 1, "amount": 50}, {"itemId": 11, "amount": 2},
                                            {"itemId": 10, "amount": 1}, {"itemId": 999, "amount": 5}]}]},
    {"itemID": 23, "itemName": "Blue Hat Offer", "itemTags": ["zct_shopoffer"], "itemDetails": [
      {"detail": "ShopCategoryDetail", "categoryId": 10},
      {"detail": "PriceDetail", "amount": 0, "priceTypeId": 1},
      {"detail": "PackageDetail", "items": [{"itemId": 12, "amount": 1}]}]},
    {"itemID": 24, "itemName": "Locked Offer", "itemTags": ["zct_shopoffer"], "itemDetails": [
      {"detail": "UnlockDetail", "rules": [{"unlockRuleType": 7}]},
      {"detail": "PriceDetail", "amount": -5, "priceTypeId": 1}]}
  ],
  "rewards": [
    {"itemID": 1, "itemName": "Coins", "rewardType": 0, "rewardItemID": 1},
    {"itemID": 2, "itemName": "Swords", "rewardType": 1, "rewardItemID": 13}
  ]
},
"game-economics-module": {
  "payoutContentItems": [
    {"itemID": 1, "itemName": "Small", "rewardID": 1, "weight": 3, "minAmount": 10, "maxAmount": 10, "unitValue": 1},
    {"itemID": 2, "itemName": "Big", "rewardID": 1, "weight": 1, "minAmount": 1000, "maxAmount": 1000, "unitValue": 1},
    {"itemID": 3, "itemName": "Hat", "rewardID": 2, "weight": 1, "minAmount": 1, "maxAmount": 1, "unitValue": 500},
    {"itemID": 4, "itemName": "Range", "rewardID": 1, "weight": 1, "minAmount": 1, "maxAmount": 6, "unitValue": 1}
  ],
  "allPayoutSpecs": [
    {"payoutContext": "Counts", "minItemsPerDraw": 1, "maxItemsPerDraw": 3, "includedPayoutItems": ["Small", "Range"],
     "drawMode": 0},
    {"payoutContext": "Odds", "minItemsPerDraw": 1, "maxItemsPerDraw": 1, "includedPayoutItems": ["Small", "Big"],
     "drawMode": 1, "drawModeValue": 2},
    {"payoutContext": "Target", "minItemsPerDraw": 1, "maxItemsPerDraw": 1, "includedPayoutItems": ["Small", "Big"],
     "drawMode": 2, "drawModeValue": 100},
    {"payoutContext": "Lonely", "minItemsPerDraw": 1, "maxItemsPerDraw": 1, "includedPayoutItems": ["Small"],
     "drawMode": 2, "drawModeValue": 100},
    {"payoutContext": "Empty", "minItemsPerDraw": 1, "maxItemsPerDraw": 1, "drawMode": 0},
    {"payoutContext": "Ghost", "minItemsPerDraw": 1, "maxItemsPerDraw": 1, "includedPayoutItems": ["Nobody"],
     "drawMode": 0},
    {"payoutContext": "Scripted", "minItemsPerDraw": 2, "maxItemsPerDraw": 2, "includedPayoutItems": ["Small"],
     "scriptedPayouts": [{"nthDraw": 3, "payoutName": "Big"}, {"nthDraw": 1, "payoutName": "Hat"},
                         {"nthDraw": 3, "payoutName": "Range"}],
     "drawMode": 1, "drawModeValue": 1}
  ]
}})";

// Listed in the order of allPayoutSpecs in kCatalogue. The test of fresh draw records builds its
// expected text by walking this list, so a context added to or moved in the catalogue has to
// change here too.
const Strings kContexts = {"Counts", "Odds", "Target", "Lonely", "Empty", "Ghost", "Scripted"};

// Each test gets its own fixture, already started on kCatalogue. The log and the Services base
// outlive every run: run is declared last and so is destroyed first, and start() replaces only the
// run, which is how data and log entries carry over a restart.
struct Economy : ::testing::Test, FrameworkTest::Services {
    Engine::LogCapture log;
    std::unique_ptr<CatalogueTest::CatalogueRun> run;

    Economy() { start(); }
    // The program's next start on the same data.
    void start(const std::string& settings = kCatalogue) {
        // The old run has to be gone before the next one is built. Assigning the new pointer alone
        // would construct the second run while the first still lived on the same services.
        run.reset();
        run = std::make_unique<CatalogueTest::CatalogueRun>(*this, settings);
    }
    GameEconomicsManager& economy() { return run->Economy(); }
    // Null for an id that is no offer, such as 11, so tests dereference it only for 21 to 24.
    ContentItemPtr offer(int32_t id) { return economy().GetOfferByID(id); }
    int32_t coins(int32_t id = 1) { return economy().GetAmountInPlayer(id); }
    // Writes the balance field directly, without a purchase or a collection, so it does not add to
    // the publish counts that some tests check.
    void setCoins(int32_t amount, int32_t id = 1) { run->Currency().GetCurrencyByID(id).amount = amount; }
    Strings names(const std::vector<PayoutResult>& results) {
        Strings out;
        for (const auto& r : results) out.push_back(r.payoutName);
        return out;
    }
    // The stored entry of the context.
    DrawEntry entry(const std::string& context) {
        // Read from the stored text and not from the manager, so each check through this helper
        // also proves that the draw was saved. The result is a copy because the parsed records end
        // with this call.
        DrawRecords records;
        EXPECT_TRUE(Engine::Json::FromJson(PlayerPrefs::GetString(DrawRecords::StorageKey), records));
        auto* e = records.Find(context);
        EXPECT_NE(e, nullptr) << context;
        return e ? *e : DrawEntry{};
    }
    // Counts over everything captured since the fixture was made or the log last cleared, earlier
    // runs included. The comparison yields a bool that adds 0 or 1 per entry.
    int errors(const std::string& containing) {
        int n = 0;
        for (const auto& e : log.Entries())
            n += e.type == Engine::LogType::Error && e.message.find(containing) != std::string::npos;
        return n;
    }
};

// Builds an offer that the catalogue does not contain. Unlock dates and transactions are recorded
// by offer id, so an id reused within a test would meet the earlier offer's history.
ContentItemPtr offerWith(int32_t id, std::vector<UnlockRule> rules) {
    auto o = ContentItemUtility::CreateShopOfferItem(id);
    o->GetDetail<UnlockDetail>()->rules = std::move(rules);
    return o;
}

UnlockRule rule(OfferUnlockRuleType type, int32_t item, int32_t amount) { return {type, item, amount}; }

// Changes the first match only. A failed ASSERT leaves just this helper, not the calling test,
// which then goes on with unchanged text.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Keeps the list's order, so comparisons through it check the order of the offers as well as their
// presence.
std::vector<int32_t> ids(const ContentItemList& list) {
    std::vector<int32_t> out;
    for (const auto& i : list) out.push_back(i->itemID);
    return out;
}
}  // namespace

TEST_F(Economy, EachUnlockRuleHoldsAtItsBound) {
    using T = OfferUnlockRuleType;
    const int64_t now = run->ServerTime();
    struct Case {
        // Names the case in a failure message, since all cases share the same two expectations.
        const char* name;
        UnlockRule rule;
        std::function<void()> below, at;  // just short of the rule, then just enough
    };
    // Each of these returns a step to run later. The number is captured by value because the outer
    // call's parameter is gone by the time the step runs.
    auto inventory = [&](int32_t n) { return [&, n] { run->Inventory().GetItemByID(11).amount = n; }; };
    auto currency = [&](int32_t n) { return [&, n] { setCoins(n); }; };
    auto level = [&](int32_t n) { return [&, n] { run->Player().currentLevel = n; }; };
    // Records a transaction for offer 21 without asking for its price, which is all the shop offer
    // rule counts.
    auto bought = [&] { economy().CompleteTransaction(*offer(21)); };
    auto clock = [&](int64_t ms) { return [&, ms] { run->SetServerTime(ms); }; };
    auto nothing = [] {};
    // The date rule holds seconds while the clock runs in milliseconds. With a start at 5000 ms
    // the rule reads 5 + 10 = 15 s, so 14999 ms is short of it and 15000 ms meets it. The division
    // drops any part of a second, so the two bounds fit only a start time of whole seconds.
    const std::vector<Case> cases = {
        {"inventory", rule(T::RequireInventoryItem, 11, 2), inventory(1), inventory(2)},
        {"currency", rule(T::RequireCurrencyItem, 1, 100), currency(99), currency(100)},
        {"player level", rule(T::RequirePlayerLevel, 0, 3), level(2), level(3)},
        {"game level", rule(T::RequireGameLevel, 0, 4), level(3), level(4)},
        {"shop offer", rule(T::RequireShopOffer, 21, 1), nothing, bought},
        {"date", rule(T::RequireCertainDate, 0, static_cast<int32_t>(now / 1000) + 10), clock(now + 9999),
         clock(now + 10000)},
        {"seconds after installation", rule(T::RequireSecondsAfterInstallation, 0, 999999), nullptr, nothing},
    };
    // Every case takes a fresh id from 101 on, so no unlock stored by an earlier case can answer
    // for it. Player state and clock do carry over from case to case.
    int32_t id = 100;
    for (const auto& c : cases) {
        auto o = offerWith(++id, {c.rule});
        // A null step means the case has no state short of its rule to try. A refused query
        // records nothing, so the same offer can be asked again after the second step.
        if (c.below) {
            c.below();
            EXPECT_EQ(economy().GetOfferUnlockDate(*o), -1) << c.name;
        }
        c.at();
        EXPECT_EQ(economy().GetOfferUnlockDate(*o), run->ServerTime()) << c.name;
    }
    // The clock moves far ahead to show that waiting does not open a ComingSoon rule. In the line
    // after it an amount of 0 would be met by having no transactions at all, yet an offer id
    // missing from the catalogue keeps the rule closed.
    run->SetServerTime(now + 1'000'000);
    EXPECT_EQ(economy().GetOfferUnlockDate(*offerWith(200, {rule(T::ComingSoon, 0, 0)})), -1);
    EXPECT_EQ(economy().GetOfferUnlockDate(*offerWith(201, {rule(T::RequireShopOffer, 999, 0)})), -1);  // no such offer
}

TEST_F(Economy, AllRulesOfAListMustHoldAndAnUnlockIsKeptForGood) {
    using T = OfferUnlockRuleType;
    EXPECT_FALSE(PlayerPrefs::HasKey(OfferUnlockRecord::StorageKey));  // nothing queried yet
    setCoins(100);
    auto both = offerWith(30, {rule(T::RequireCurrencyItem, 1, 100), rule(T::RequirePlayerLevel, 0, 5)});
    // The 100 coins meet the first rule, but level 5 is not reached, so the list as a whole fails
    // and no record is written.
    EXPECT_EQ(economy().GetOfferUnlockDate(*both), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey(OfferUnlockRecord::StorageKey));
    run->Player().currentLevel = 5;
    const int64_t unlocked = run->ServerTime();
    EXPECT_EQ(economy().GetOfferUnlockDate(*both), unlocked);

    setCoins(0);  // the rule no longer holds, the unlock stands
    // Moving the clock makes the two outcomes differ: a date worked out again would be a minute
    // later than the one kept.
    run->SetServerTime(unlocked + 60'000);
    EXPECT_EQ(economy().GetOfferUnlockDate(*both), unlocked);
    auto open = offerWith(31, {});  // no rules: unlocked by its first query
    EXPECT_EQ(economy().GetOfferUnlockDate(*open), unlocked + 60'000);
    EXPECT_EQ(PlayerPrefs::GetString(OfferUnlockRecord::StorageKey),
              R"({"allRecords":[{"offerID":30,"unlockedAt":)" + std::to_string(unlocked) +
                  R"(},{"offerID":31,"unlockedAt":)" + std::to_string(unlocked + 60'000) + "}]}");

    // Neither offer is in the catalogue, so after the restart only the stored ids can link them to
    // their dates. The clock is set later than both dates to expose any new dating.
    start();
    run->SetServerTime(unlocked + 120'000);
    EXPECT_EQ(economy().GetOfferUnlockDate(*both), unlocked);
    EXPECT_EQ(economy().GetOfferUnlockDate(*open), unlocked + 60'000);
}

TEST_F(Economy, LockedAndUnlockedAvailableAndUnavailablePartitionTheOffers) {
    EXPECT_EQ(ids(economy().GetAllShopOffers()), (std::vector<int32_t>{21, 22, 23, 24}));
    // Offer 24 is the only one with an unlock rule in the catalogue, and that rule does not hold
    // here. The other three have none and open when first asked.
    EXPECT_EQ(ids(economy().GetUnlockedShopOffers()), (std::vector<int32_t>{21, 22, 23}));
    EXPECT_EQ(ids(economy().GetLockedShopOffers()), (std::vector<int32_t>{24}));
    // Being locked and being available are judged separately: 24 is locked above and still counts
    // as available, because it carries no availability rule.
    EXPECT_EQ(ids(economy().GetAvailableShopOffers()), (std::vector<int32_t>{21, 22, 23, 24}));
    EXPECT_TRUE(economy().GetUnavailableShopOffers().empty());

    // Gifting spares the test from setting a balance, and the null callback shows that a caller
    // may leave it out.
    economy().PurchaseOffer(*offer(21), true, nullptr);  // AmountLimited 1: one transaction makes it unavailable
    EXPECT_EQ(ids(economy().GetAvailableShopOffers()), (std::vector<int32_t>{22, 23, 24}));
    EXPECT_EQ(ids(economy().GetUnavailableShopOffers()), (std::vector<int32_t>{21}));
    EXPECT_EQ(economy().GetOfferByName("Bundle")->itemID, 22);
    EXPECT_EQ(economy().GetOfferByName("Red Hat"), nullptr);  // an inventory item, not an offer
    EXPECT_EQ(economy().GetOfferByID(11), nullptr);
}

TEST_F(Economy, AvailabilityRulesApplyInOrderWhileTheyHold) {
    using A = OfferAvailabilityRuleType;
    // A locked offer is made with a ComingSoon rule, which no state in these tests satisfies.
    // Otherwise the rule list is empty and the first query unlocks the offer.
    auto offerOf = [](int32_t id, std::vector<AvailabilityRule> rules, bool locked = false) {
        auto o = offerWith(id, locked ? std::vector<UnlockRule>{{OfferUnlockRuleType::ComingSoon, 0, 0}}
                                      : std::vector<UnlockRule>{});
        o->GetDetail<AvailabilityDetail>()->rules = std::move(rules);
        return o;
    };
    const int64_t t = run->ServerTime();
    // The first query also records t as the unlock date, and the later queries measure from it. At
    // t + 1000 the sum is equal to the clock and not before it; one millisecond later it is.
    auto timed = offerOf(40, {{A::TimeLimited, 1000}});
    EXPECT_FALSE(economy().IsOfferAvailable(*timed));  // unlocked now: now + 1000 is not before now
    run->SetServerTime(t + 1000);
    EXPECT_FALSE(economy().IsOfferAvailable(*timed));
    run->SetServerTime(t + 1001);
    EXPECT_TRUE(economy().IsOfferAvailable(*timed));
    // As the rule reads: a locked offer's date is -1, so its time is long past.
    EXPECT_TRUE(economy().IsOfferAvailable(*offerOf(41, {{A::TimeLimited, 1000}}, true)));

    // Instant holds and passes the decision on to the limit of 2. One transaction is below the
    // limit, the second reaches it. CompleteTransaction is enough here because the limit counts
    // records, not payments.
    auto limited = offerOf(42, {{A::Instant, 0}, {A::AmountLimited, 2}});
    economy().CompleteTransaction(*limited);
    EXPECT_TRUE(economy().IsOfferAvailable(*limited));
    economy().CompleteTransaction(*limited);
    EXPECT_FALSE(economy().IsOfferAvailable(*limited));
    // With no transactions 0 is not below a limit of 0, so the first rule fails. The second would
    // hold, its time being long past, but a later rule cannot make up for a failed one.
    EXPECT_FALSE(economy().IsOfferAvailable(*offerOf(43, {{A::AmountLimited, 0}, {A::TimeLimited, -1'000'000}})));
    EXPECT_EQ(economy().GetAllTransactionsOfOffer(*limited).size(), 2u);
    EXPECT_EQ(economy().GetAllTransactions().size(), 2u);
    // Both transactions belong to one offer and carry the same date, as the clock last moved to t
    // + 1001. Repeated purchases are separate entries and are not merged.
    EXPECT_EQ(PlayerPrefs::GetString(TransactionsRecord::StorageKey),
              R"({"completedTransactions":[{"offerID":42,"executionDate":)" + std::to_string(t + 1001) +
                  R"(},{"offerID":42,"executionDate":)" + std::to_string(t + 1001) + "}]}");
}

TEST_F(Economy, APurchaseIsPaidRefusedOrGiftedAndCallsBackOnce) {
    // Collects each callback in order, so comparing the whole list catches a missing or a repeated
    // call as well as a wrong result.
    Strings calls;
    auto callback = [&](const ZeltoContentItem& o, bool success) {
        calls.push_back(o.ToString() + (success ? " bought" : " refused"));
    };
    int published = 0;
    run->root->DataManager()->GetCurrency()->SubscribeDataLoadedListener([&](auto&) { ++published; });

    // One coin short of the price of 100. The refusal must leave the balance, the transactions and
    // the inventory as they were, while the callback still reports it.
    setCoins(99);
    EXPECT_FALSE(economy().CanPurchaseOffer(*offer(21)));
    economy().PurchaseOffer(*offer(21), false, callback);
    EXPECT_EQ(calls, (Strings{"(21) Red Hat Offer refused"}));
    EXPECT_EQ(coins(), 99);
    EXPECT_TRUE(economy().GetAllTransactions().empty());
    EXPECT_EQ(economy().GetAmountInPlayer(11), 0);

    setCoins(130);
    EXPECT_TRUE(economy().CanPurchaseOffer(*offer(21)));
    // CanPurchaseOffer above only asks: the price is taken once, here, and 130 - 100 leaves 30.
    economy().PurchaseOffer(*offer(21), false, callback);
    EXPECT_EQ(coins(), 30);
    EXPECT_EQ(economy().GetAmountInPlayer(11), 1);
    EXPECT_GE(published, 1);
    // The new balance must be in the stored text too; the checks before it see only the running
    // state.
    EXPECT_NE(PlayerPrefs::GetString("currency_data").find(R"({"currencyID":1,"amount":30})"), std::string::npos);

    // Offer 21 already has a transaction and its limit is 1, but that does not stop a gift. The
    // gift hands over a second hat and is recorded like a paid purchase.
    economy().PurchaseOffer(*offer(21), true, callback);  // gifted: no balance needed
    EXPECT_EQ(coins(), 30);
    EXPECT_EQ(economy().GetAmountInPlayer(11), 2);
    EXPECT_EQ(calls, (Strings{"(21) Red Hat Offer refused", "(21) Red Hat Offer bought", "(21) Red Hat Offer bought"}));
    EXPECT_EQ(economy().GetAllTransactionsOfOffer(*offer(21)).size(), 2u);

    // A negative price would pay the player: refused.
    setCoins(1000);
    // The 1000 coins rule out a short balance as the reason, so the refusal can be traced to the
    // price of -5, which the logged error confirms.
    economy().PurchaseOffer(*offer(24), false, callback);
    EXPECT_EQ(calls.back(), "(24) Locked Offer refused");
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(errors("[GEM] (24) Locked Offer has a negative price and cannot be bought."), 1);
}

TEST_F(Economy, APackageGivesCurrenciesAndInventoryItemsAndSkipsTheRest) {
    // 10 gems against a price of 50. Since the refused purchase publishes nothing, the counters
    // below belong to the second purchase alone.
    setCoins(10, 2);
    int currencies = 0, inventories = 0;
    run->root->DataManager()->GetCurrency()->SubscribeDataLoadedListener([&](auto&) { ++currencies; });
    run->root->DataManager()->GetInventory()->SubscribeDataLoadedListener([&](auto&) { ++inventories; });
    economy().PurchaseOffer(*offer(22), false, nullptr);  // the price is refused: 50 gems
    EXPECT_EQ(coins(), 0);
    setCoins(60, 2);
    // Pays 50 of 60 gems, then works through the package: 50 coins, two of item 11, and two
    // entries that are passed over without stopping the purchase.
    economy().PurchaseOffer(*offer(22), false, nullptr);
    EXPECT_EQ(coins(2), 10);
    EXPECT_EQ(coins(1), 50);
    EXPECT_EQ(economy().GetAmountInPlayer(11), 2);
    EXPECT_EQ(economy().GetAmountInPlayer(10), 0);   // a shop category is no balance
    EXPECT_EQ(economy().GetAmountInPlayer(999), 0);  // not in the catalogue
    EXPECT_EQ(currencies, 2);                        // the price, then the package's coins
    EXPECT_EQ(inventories, 1);
    EXPECT_NE(PlayerPrefs::GetString("inventory_data").find(R"({"itemID":11,"amount":2,)"), std::string::npos);
}

TEST_F(Economy, ActivationMarksTheOffersItemAloneActiveInItsCategory) {
    auto& inventory = run->Inventory();
    for (int32_t id : {11, 12, 13}) inventory.AddItem(id, 1);
    // Starts with one active item in each category, so the test can tell clearing category 10 from
    // clearing everything.
    inventory.SetItemActive(11, true);
    inventory.SetItemActive(13, true);
    // Offer 23 leads to item 12 through its package. Nothing is bought on the way: the stored text
    // below still shows an amount of 1.
    economy().ActivateOfferItem(*offer(23));
    auto active = [&](int32_t id) { return run->Inventory().GetItemByID(id).active; };
    EXPECT_FALSE(active(11));
    EXPECT_TRUE(active(12));
    EXPECT_TRUE(active(13));  // another category
    EXPECT_NE(PlayerPrefs::GetString("inventory_data").find(R"({"itemID":12,"amount":1,"category":"","active":true})"),
              std::string::npos);
}

TEST_F(Economy, CollectingARewardAddsToItsCurrencyOrItem) {
    auto* catalogue = &run->Catalogue();
    // A reward names its target by type and id: reward 1 leads to currency 1, reward 2 to
    // inventory item 13.
    economy().Collect(*catalogue->GetRewardItem(1), 25);
    economy().Collect(*catalogue->GetRewardItem(2), 3);
    // A negative amount is taken off, so 3 - 1 leaves 2 swords.
    economy().Collect(*catalogue->GetRewardItem(2), -1);
    EXPECT_EQ(coins(), 25);
    EXPECT_EQ(economy().GetAmountInPlayer(13), 2);
    EXPECT_NE(PlayerPrefs::GetString("currency_data").find(R"({"currencyID":1,"amount":25})"), std::string::npos);
}

TEST_F(Economy, FullRandomDrawCountsAndAmountsStayWithinTheirBounds) {
    // The loop below does not seed the generator, so it checks bounds and coverage rather than
    // exact results. If the three sizes are equally likely, the chance that 300 draws miss one is
    // about 3 x (2/3)^300, too small to matter.
    std::map<size_t, int> sizes;
    std::map<std::string, int> drawn;
    for (int n = 0; n < 300; ++n) {
        auto results = economy().DrawPayout("Counts");
        ++sizes[results.size()];
        for (const auto& name : names(results)) ++drawn[name];
        for (const auto& r : results) {
            // Looked up by name for every result, since the bounds differ: Small is fixed at 10,
            // Range goes from 1 to 6. The ASSERT guards the reads that follow.
            auto* item = economy().GetPayoutContentItemByName(r.payoutName);
            ASSERT_NE(item, nullptr);
            EXPECT_GE(r.amount, item->minAmount);
            EXPECT_LE(r.amount, item->maxAmount);
            EXPECT_EQ(r.rewardID, item->rewardID);
        }
    }
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes.begin()->first, 1u);
    EXPECT_EQ(sizes.rbegin()->first, 3u);
    EXPECT_EQ(drawn.size(), 2u);  // both included names, weights aside
    EXPECT_TRUE(economy().DrawPayout("Unknown").empty());

    // The draws' generator is seedable: the same seed draws the same payouts.
    std::vector<Strings> runs;
    // This counter hides the fixture's member of the same name inside the loop; economy() still
    // reaches the member.
    for (int run = 0; run < 2; ++run) {
        // Seeding again before the second pass is what makes the passes equal. The context's draw
        // counters have moved on by then, but it has no scripted payouts that could depend on
        // them.
        economy().DrawRandom().Seed(7);
        Strings seen;
        for (int n = 0; n < 20; ++n)
            for (const auto& r : economy().DrawPayout("Counts"))
                seen.push_back(r.payoutName + std::to_string(r.amount));
        runs.push_back(seen);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(Economy, ScriptedPayoutsDecideTheirDrawAcrossCallsAndRestarts) {
    // Draws are numbered per item and not per call: two items a call make the three calls cover
    // draws 1-2, 3-4 and 5-6. Hat and Big are not among the included items, so a script may name
    // other payout items.
    EXPECT_EQ(names(economy().DrawPayout("Scripted")), (Strings{"Hat", "Small"}));  // draw 1 scripted
    // The next call has to continue at draw 3, which it can know only from the stored entry.
    start();
    EXPECT_EQ(names(economy().DrawPayout("Scripted")), (Strings{"Big", "Small"}));  // draw 3: the first listed
    EXPECT_EQ(names(economy().DrawPayout("Scripted")), (Strings{"Small", "Small"}));
    const auto& e = entry("Scripted");
    // The number of the next draw, counted from 1, so it is one ahead of the six draws made.
    EXPECT_EQ(e.nthDraw, 7);
    EXPECT_EQ(e.totalDrawCount, 6);
    // Each draw is worth its amount times its unit value: Hat 1 x 500, Big 1000 x 1, Small 10 x 1.
    // The sum is 1540.
    EXPECT_EQ(e.totalDrawValue, 500 + 10 + 1000 + 10 + 10 + 10);
}

TEST_F(Economy, FixedOddsDealsAWholeDeckBeforeRefilling) {
    std::map<std::string, int> dealt;
    // The deck holds weight times drawModeValue copies: Small 3 x 2 = 6 and Big 1 x 2 = 2. Eight
    // draws therefore empty it exactly, whatever the order, and the totals are certain without a
    // seed.
    for (int n = 0; n < 8; ++n) {
        auto results = economy().DrawPayout("Odds");
        ASSERT_EQ(results.size(), 1u);
        ++dealt[results[0].payoutName];
        // Falls from 7 after the first draw to 0 after the eighth. The deck is stored after every
        // draw, so a restart would not deal a new one.
        EXPECT_EQ(entry("Odds").deck.size(), 7u - n);
    }
    EXPECT_EQ(dealt, (std::map<std::string, int>{{"Big", 2}, {"Small", 6}}));  // twice over, weights 3 and 1
    // The ninth draw finds the deck empty, fills it with 8 and takes one.
    economy().DrawPayout("Odds");
    EXPECT_EQ(entry("Odds").deck.size(), 7u);  // refilled
}

TEST_F(Economy, TargetedValueDrawsOnlyTheNearestToTheValueThatMeetsTheTarget) {
    // Small is worth 10 and Big 1000 against a target of 100: after n draws of Small the value that
    // brings the average to 100 is 100 + n x 90, nearer to Big from the fifth on.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(names(economy().DrawPayout("Target")), Strings{"Small"}) << n;
    // Five Smalls total 50, so the sixth draw needs 600 - 50 = 550, which is 540 from Small and
    // 450 from Big. One draw earlier the needed value was 460, still nearer to Small by 450 to
    // 540.
    EXPECT_EQ(names(economy().DrawPayout("Target")), Strings{"Big"});
    // The six draws total 1050, so a seventh would need 700 - 1050 = -350 to reach the target, and
    // Small is the nearer again.
    EXPECT_EQ(names(economy().DrawPayout("Target")), Strings{"Small"});  // the average is 175 now
    EXPECT_EQ(entry("Target").totalDrawValue, 60 + 1000);

    EXPECT_TRUE(economy().DrawPayout("Lonely").empty());  // one candidate: the farthest gets no copy
    EXPECT_TRUE(economy().DrawPayout("Empty").empty());
    EXPECT_TRUE(economy().DrawPayout("Ghost").empty());
    EXPECT_EQ(errors("[GEM] \"Lonely\": the deck is empty; the draw yields nothing."), 1);
    EXPECT_EQ(errors("[GEM] \"Empty\": no payout items are included; the draw yields nothing."), 1);
    EXPECT_EQ(errors("[GEM] \"Ghost\": no payout item is named \"Nobody\"; the draw yields nothing."), 1);
    // A draw that yields nothing is not counted, so it does not use up a number that a scripted
    // payout might wait for.
    EXPECT_EQ(entry("Lonely").nthDraw, 1);
}

TEST_F(Economy, TheDrawRecordsStartWithOneEntryPerContextAndGrowIn64Bits) {
    // The key's spelling belongs to the stored format and has to match it letter by letter,
    // because the text is compared as a whole.
    std::string fresh = R"({"allDrawEnteries":[)";
    for (size_t i = 0; i < kContexts.size(); ++i)
        fresh += (i ? "," : "") + std::string(R"({"payoutContext":")") + kContexts[i] +
                 R"(","deck":[],"totalDrawCount":0,"totalDrawValue":0,"nthDraw":1})";
    fresh += "]}";
    EXPECT_EQ(PlayerPrefs::GetString(DrawRecords::StorageKey), fresh);
    // A second start finds every context already there and must neither add entries nor change
    // them.
    start();
    EXPECT_EQ(PlayerPrefs::GetString(DrawRecords::StorageKey), fresh);

    // The count stands at the largest signed 32-bit number and nthDraw one above it, so the next
    // draw passes that limit in both counters. The average is 1000, far above the target of 100,
    // which makes Small the certain result.
    PlayerPrefs::SetString(DrawRecords::StorageKey,
                           R"({"allDrawEnteries":[{"payoutContext":"Target","deck":[],"totalDrawCount":2147483647,)"
                           R"("totalDrawValue":2147483647000,"nthDraw":2147483648}]})");
    const std::string late = R"(,{"payoutContext":"Late","minItemsPerDraw":1,"maxItemsPerDraw":1,)"
                             R"("includedPayoutItems":["Big"],"drawMode":0}]}})";
    std::string settings = kCatalogue;
    // The four characters replaced are the end of the specification list and of the two objects
    // around it. The new text begins with a comma and brings its own closing brackets.
    settings.replace(settings.rfind("]\n}}"), 4, late);
    start(settings);
    EXPECT_EQ(names(economy().DrawPayout("Target")), Strings{"Small"});  // the average is 1000
    EXPECT_EQ(entry("Target").totalDrawCount, 2147483648);
    EXPECT_EQ(entry("Target").totalDrawValue, 2147483647010);
    EXPECT_EQ(names(economy().DrawPayout("Late")), Strings{"Big"});  // its entry made at its first draw
    EXPECT_EQ(entry("Late").nthDraw, 2);
}

TEST_F(Economy, UnreadableRecordsAreKeptAsideAndStartFresh) {
    // Two ways to be unreadable: this text is not JSON at all, while the next one parses but holds
    // a string where the list belongs.
    PlayerPrefs::SetString(DrawRecords::StorageKey, "{broken");
    PlayerPrefs::SetString(TransactionsRecord::StorageKey, R"({"completedTransactions":"none"})");
    start();
    EXPECT_EQ(PlayerPrefs::GetString("payout_draw_records.unreadable"), "{broken");
    EXPECT_EQ(PlayerPrefs::GetString("shop_offer_transactions.unreadable"), R"({"completedTransactions":"none"})");
    // The fresh record is written at once, replacing the bad text under the original key after
    // that was copied aside.
    EXPECT_EQ(PlayerPrefs::GetString(TransactionsRecord::StorageKey), R"({"completedTransactions":[]})");
    EXPECT_EQ(entry("Scripted").nthDraw, 1);
    EXPECT_EQ(errors("[GEM] The record stored under \"payout_draw_records\" cannot be read"), 1);
    EXPECT_EQ(errors("[GEM] The record stored under \"shop_offer_transactions\" cannot be read"), 1);
    // A lost record is logged but does not keep the module from finishing its start.
    EXPECT_TRUE(economy().IsInitCompleted());
    EXPECT_TRUE(economy().IsInitRequested());
}

TEST_F(Economy, RepeatedPayoutNamesIdsAndContextsAreLoggedAndTheFirstKept) {
    std::string settings = kCatalogue;
    // The changed item clashes twice, by id with (1) Small and by name with (2) Big, so one edit
    // covers both messages.
    replaceOnce(settings, R"({"itemID": 4, "itemName": "Range")", R"({"itemID": 1, "itemName": "Big")");
    replaceOnce(settings, R"("payoutContext": "Lonely")", R"("payoutContext": "Target")");
    start(settings);
    EXPECT_TRUE(economy().IsInitCompleted());
    EXPECT_EQ(economy().GetPayoutContentItemByName("Big")->itemID, 2);
    EXPECT_EQ(economy().GetPayoutContentItemByID(1)->itemName, "Small");
    // The list tells the two specifications apart: the kept one includes Small and Big, the
    // renamed one only Small.
    EXPECT_EQ(economy().GetPayoutSpecification("Target")->includedPayoutItems, (Strings{"Small", "Big"}));
    EXPECT_EQ(errors("[GEM] The payout item (1) Big has a duplicate name with (2) Big; the first is kept."), 1);
    EXPECT_EQ(errors("[GEM] The payout item (1) Big has a duplicate id with (1) Small; the first is kept."), 1);
    // Specifications are numbered from 1 in the message: the renamed one is fourth in the list and
    // the original Target third.
    EXPECT_EQ(errors("[GEM] The payout specification 4 has a duplicate context with specification 3 "
                     "(\"Target\"); the first is kept."),
              1);
}

TEST_F(Economy, TheDeveloperLogsShowTheEntryAndTheResults) {
    // Leaves known numbers for the log. The scripted Hat takes nothing from the deck, which is
    // filled with 3 x 1 copies of Small and gives up one, leaving 2. The value is 500 + 10 = 510
    // and the average 255.
    economy().DrawPayout("Scripted");
    // Drops what the start and the draw logged, so the comparison below covers the printed lines
    // alone.
    log.Clear();
    // The results are made up here, as only the entry part comes from the records. Each line shows
    // the amount and the reward's name; reward 9 does not exist, so the payout's own name stands
    // in.
    economy().PrintResults({{"Hat", 2, 1}, {"Small", 1, 10}, {"Gone", 9, 4}}, "Scripted");
    // A context without draws prints an average of 0, so the count of 0 must not be divided by.
    economy().PrintDrawEntries("Counts");
    economy().PrintDrawEntries("Unknown");
    EXPECT_EQ(log.Messages(), (Strings{"============= ENTRY ============",
                                       "Name = Scripted",
                                       "DeckCount = 2",
                                       "Nth Draw = 3",
                                       "Count = 2",
                                       "Value = 510",
                                       "Avrg = 255",
                                       "============= DRAWS ============",
                                       "1. Draw: 1 Swords",
                                       "2. Draw: 10 Coins",
                                       "3. Draw: 4 Gone",
                                       "==============  END  ===========",
                                       "============= ENTRY ============",
                                       "Name = Counts",
                                       "DeckCount = 0",
                                       "Nth Draw = 1",
                                       "Count = 0",
                                       "Value = 0",
                                       "Avrg = 0",
                                       "==============  END  ===========",
                                       "[GEM] No draw entry for \"Unknown\"."}));
}
