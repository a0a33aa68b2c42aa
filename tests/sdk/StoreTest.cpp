// The local store: purchases that end as scripted a moment later, with receipts a backend can
// check; subscriptions owned again by the next run; the settings text of `trevolo --store`.
#include "sdk/store/Store.h"

#include "tests/engine/TestSupport.h"

#include "engine/Device.h"
#include "engine/Runtime.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Sdk::Store;

namespace {

struct Store : ::testing::Test {
    // Declared before the runtime, so it is destroyed after it and the folder outlives whatever
    // the runtime still holds.
    TestSupport::TempDir dir;
    Engine::Runtime rt;
    // The store keeps its purchases under the persistent data path; a fresh folder per test keeps
    // one test's subscriptions out of the next.
    void SetUp() override { Engine::Device::SetPersistentDataPath(dir.path()); }
    void TearDown() override { Engine::Device::ResetForTests(); }

    // Buys and waits for the completion, which comes after the purchase time and not before.
    PurchaseResult Buy(LocalStore& store, const std::string& product, ProductKind kind, const std::string& account) {
        std::optional<PurchaseResult> got;
        store.Buy(product, kind, account, [&](const PurchaseResult& r) { got = r; });
        // Stops 0.1 s short of the purchase time, and the 0.2 s that follow end 0.1 s past it. The
        // margins keep rounding of the frame time from deciding the result.
        rt.RunFor(store.settings().purchaseSeconds - 0.1);
        EXPECT_FALSE(got) << "not before the purchase time";
        rt.RunFor(0.2);
        EXPECT_TRUE(got);
        return got.value_or(PurchaseResult{});
    }
    // Ownership is answered on the next frame, without the purchase delay.
    std::vector<Purchase> Owned(LocalStore& store, const std::string& account) {
        std::optional<std::vector<Purchase>> got;
        store.OwnedSubscriptions(account, [&](const std::vector<Purchase>& p) { got = p; });
        EXPECT_FALSE(got) << "answers after the call returned";
        rt.Frame();
        EXPECT_TRUE(got);
        return got.value_or(std::vector<Purchase>{});
    }
};

}  // namespace

TEST_F(Store, PurchasesEndAsScriptedThenGoThrough) {
    LocalStoreSettings s;
    // The empty entry at the end is a default outcome, which the table below expects to be a
    // successful purchase.
    s.outcomes = {{PurchaseOutcome::Cancelled, ""}, {PurchaseOutcome::Failed, "Card declined"}, {}};
    LocalStore store(s);
    struct Case {
        PurchaseOutcome outcome;
        const char* error;
    };
    const Case cases[] = {{PurchaseOutcome::Cancelled, ""},
                          {PurchaseOutcome::Failed, "Card declined"},
                          {PurchaseOutcome::Purchased, ""},
                          {PurchaseOutcome::Purchased, ""}};  // past the script
    std::vector<std::string> transactions;
    for (const auto& c : cases) {
        auto r = Buy(store, "vip", ProductKind::Subscription, "player-1");
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.error, c.error);
        // A purchase that did not go through must not carry a receipt, since a backend would
        // accept one as proof of payment.
        if (c.outcome != PurchaseOutcome::Purchased) {
            EXPECT_EQ(r.purchase.receipt, "");
            continue;
        }
        // The receipt names the product and the player, signed with the store's key.
        EXPECT_EQ(r.purchase.productId, "vip");
        auto receipt = ReadReceipt(r.purchase.receipt, DefaultReceiptKey);
        ASSERT_TRUE(receipt);
        EXPECT_EQ(receipt->productId, "vip");
        EXPECT_EQ(receipt->accountId, "player-1");
        transactions.push_back(receipt->transactionId);
        // Reading with another key yields nothing, so the signature is checked and the content is
        // not merely decoded.
        EXPECT_FALSE(ReadReceipt(r.purchase.receipt, "another key"));
    }
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_NE(transactions[0], transactions[1]) << "one transaction per purchase";
    // The count takes in the cancelled and the failed attempt too: 1 + 1 + 2 = 4.
    EXPECT_EQ(store.PurchaseCount(), 4);
}

TEST_F(Store, SubscriptionsBoughtAreOwnedInTheNextRunByTheirPlayer) {
    {
        // The inner scope ends the first store before the next one is made, so what the second
        // knows can only come from the data folder.
        LocalStore store;
        EXPECT_TRUE(Owned(store, "player-1").empty());
        Buy(store, "vip", ProductKind::Subscription, "player-1");
        Buy(store, "noads", ProductKind::Consumable, "player-1");
    }
    LocalStore next;  // a new run on the same data folder
    auto owned = Owned(next, "player-1");
    ASSERT_EQ(owned.size(), 1u) << "a consumable is not kept";
    EXPECT_EQ(owned[0].productId, "vip");
    // The receipt read back from disk still verifies and still names its buyer.
    EXPECT_EQ(ReadReceipt(owned[0].receipt, DefaultReceiptKey)->accountId, "player-1");
    EXPECT_TRUE(Owned(next, "player-2").empty());

    // A damaged file owns nothing.
    std::ofstream(dir / LocalStore::PurchasesFile) << "[{";
    EXPECT_TRUE(Owned(next, "player-1").empty());
}

TEST_F(Store, ScriptedSubscriptionsAreOwnedWithOneReceiptEach) {
    LocalStoreSettings s;
    // Scripted subscriptions belong to whichever account asks, without a purchase.
    s.owned = {"vip"};
    LocalStore store(s);
    auto first = Owned(store, "player-1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(ReadReceipt(first[0].receipt, DefaultReceiptKey)->accountId, "player-1");
    // The whole receipt text is compared, so a receipt signed anew with another transaction id
    // would fail here.
    EXPECT_EQ(Owned(store, "player-1")[0].receipt, first[0].receipt) << "asked again: the same purchase";
    // The other player gets a receipt in their own name, not a copy of the first player's.
    EXPECT_EQ(ReadReceipt(Owned(store, "player-2")[0].receipt, DefaultReceiptKey)->accountId, "player-2");
}

TEST_F(Store, SettingsText) {
    LocalStoreSettings s;
    std::string why;
    ASSERT_TRUE(ParseStoreSettings(
        R"({"owned": ["vip"], "outcomes": ["purchased", "cancelled", {"fail": "Card declined"}]})", s, &why))
        << why;
    EXPECT_EQ(s.owned, std::vector<std::string>{"vip"});
    ASSERT_EQ(s.outcomes.size(), 3u);
    EXPECT_EQ(s.outcomes[0].outcome, PurchaseOutcome::Purchased);
    EXPECT_EQ(s.outcomes[1].outcome, PurchaseOutcome::Cancelled);
    EXPECT_EQ(s.outcomes[2].outcome, PurchaseOutcome::Failed);
    EXPECT_EQ(s.outcomes[2].error, "Card declined");
    // Parsed into the settings filled above: members that are absent come out empty and do not
    // keep their earlier values.
    ASSERT_TRUE(ParseStoreSettings("{}", s, &why)) << why;
    EXPECT_TRUE(s.owned.empty() && s.outcomes.empty());

    struct Bad {
        const char* text;
        const char* error;
    };
    // The messages give the path to the faulty member, with its index in a list. A missing "fail"
    // and one of the wrong type are reported alike.
    const Bad bad[] = {
        {"[", "store settings: not JSON"},
        {"[]", "store settings: expected an object with the members owned and outcomes"},
        {R"({"own": []})", "store settings: unknown member 'own' (owned, outcomes)"},
        {R"({"owned": "vip"})", "store settings: member 'owned': expected a list of product ids"},
        {R"({"owned": [""]})", "store settings: member 'owned[0]': expected a product id"},
        {R"({"outcomes": {}})", "store settings: member 'outcomes': expected a list of outcomes"},
        {R"({"outcomes": ["purchased", "refunded"]})",
         R"(store settings: member 'outcomes[1]': expected "purchased", "cancelled" or {"fail": text})"},
        {R"({"outcomes": [{"fail": 1}]})", "store settings: member 'outcomes[0].fail': expected the error text"},
        {R"({"outcomes": [{}]})", "store settings: member 'outcomes[0].fail': expected the error text"},
        {R"({"outcomes": [{"fail": "x", "code": 3}]})", "store settings: unknown member 'outcomes[0].code' (fail)"},
    };
    for (const auto& b : bad) {
        // Starts with a value that none of the texts contain, so a parse that fails halfway and
        // has already written to its target is noticed.
        LocalStoreSettings kept;
        kept.owned = {"kept"};
        EXPECT_FALSE(ParseStoreSettings(b.text, kept, &why)) << b.text;
        // Compares just the start of the message, so it may go on with further detail, such as the
        // parser's own words after "not JSON".
        EXPECT_EQ(why.substr(0, std::string(b.error).size()), b.error) << b.text;
        EXPECT_EQ(kept.owned, std::vector<std::string>{"kept"}) << "left as it was";
    }
}
