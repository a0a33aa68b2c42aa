// VIP and no-ads purchases against the in-process backend: the receipt of a purchase starts VIP or
// a no-ads period once; a receipt replayed, altered or missing credits nothing; what was bought
// holds in the next run.
#include "tests/backend/LoginTestSupport.h"

#include "bonus/VIPController.h"
#include "bonus/VIPPurchases.h"

#include "sdk/store/Store.h"

#include "wire/draws/LinesRecords.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>

namespace {

class VIPBackend : public LoginTest::LoginFixture {
protected:
    std::shared_ptr<Sdk::Store::LocalStore> store = std::make_shared<Sdk::Store::LocalStore>();

    void SetUp() override {
        LoginFixture::SetUp();
        Sdk::Store::SetService(store);
    }
    void TearDown() override {
        Sdk::Store::SetService(nullptr);
        LoginFixture::TearDown();
    }
    // The login objects up and the start-up checks answered, past the run's first 30 s.
    void StartUp() {
        Build();
        RunToLoginDecision();
        rt->RunFor(31 - Engine::Time::fixedTime());
    }
    VIPController* vip() const { return login.vip; }
    int Balance() const {
        LinesManagerRecords::GetStateResponse s;
        EXPECT_TRUE(
            Engine::Json::FromJson(backend->Invoke("Trevolo-getState", R"({"FBid":"device-1"})", "multidraw").body, s));
        return s.tokens;
    }
    // The receipt of the last request to a VIP function.
    std::string LastReceipt(const std::string& function) const {
        auto calls = client->Of(function);
        VIPController::CheckVIPRequest r;
        if (calls.empty()) {
            ADD_FAILURE() << "no call of " << function;
            return {};
        }
        EXPECT_TRUE(Engine::Json::FromJson(BackendTest::WithoutRequestId(calls.back().payload), r));
        return r.receipt;
    }
};

}  // namespace

TEST_F(VIPBackend, AVIPStartWithItsReceiptPaysTheSignUpBonusOnce) {
    StartUp();
    ASSERT_TRUE(vip());
    ASSERT_EQ(Balance(), 100000);
    VIPPurchases::instance->subscribe();
    rt->RunFor(1);
    EXPECT_TRUE(vip()->isVIP);
    EXPECT_EQ(Balance(), 200000) << "the sign-up bonus";
    const std::string receipt = LastReceipt("Trevolo-VIPSignUpBonus");
    ASSERT_FALSE(receipt.empty());

    // Replayed, altered or missing: refused, nothing credited.
    std::string altered = receipt;
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {receipt, altered, std::string()}) {
        vip()->subscriptionPurchased(bad);
        rt->RunFor(1);
        EXPECT_EQ(Balance(), 200000) << bad;
    }
    EXPECT_EQ(client->Of("Trevolo-VIPSignUpBonus").size(), 5u) << "the start-up check, the purchase, three refused";
}

TEST_F(VIPBackend, ANoAdsReceiptStartsOnePeriodOnly) {
    StartUp();
    for (const std::string& bad : {std::string(), std::string("not a receipt")}) {
        vip()->noAds(bad);
        rt->RunFor(1);
        EXPECT_TRUE(vip()->showAds) << "refused: no period";
    }
    VIPPurchases::instance->buyNoAds();
    rt->RunFor(1);
    EXPECT_FALSE(vip()->showAds);
    const int64_t start = vip()->timeNoAdsPurchased;
    EXPECT_GT(start, 0);
    rt->RunFor(5);
    vip()->noAds(LastReceipt("Trevolo-NoAdsPurchased"));  // the same purchase again
    rt->RunFor(1);
    EXPECT_TRUE(vip()->showAds) << "refused";
    vip()->checkIfNoAds();
    rt->RunFor(1);
    EXPECT_FALSE(vip()->showAds);
    EXPECT_EQ(vip()->timeNoAdsPurchased, start) << "the period was not started again";
}

TEST_F(VIPBackend, WhatWasBoughtHoldsInTheNextRun) {
    StartUp();
    VIPPurchases::instance->buyNoAds();
    rt->RunFor(1);
    VIPPurchases::instance->subscribe();
    rt->RunFor(1);
    const int64_t start = vip()->timeNoAdsPurchased;
    ASSERT_TRUE(vip()->isVIP);

    Restart(24 * 3600);  // the next day: the sign-up bonus was the first day's bonus
    fresh();
    Build();
    EXPECT_FALSE(vip()->isVIP) << "off at every start";
    EXPECT_TRUE(vip()->showAds);
    RunToLoginDecision();
    rt->RunFor(2);
    EXPECT_TRUE(vip()->isVIP) << "the store's subscription";
    EXPECT_FALSE(vip()->showAds);
    EXPECT_EQ(vip()->timeNoAdsPurchased, start) << "the backend's period";
    EXPECT_EQ(Balance(), 210000) << "the sign-up bonus once, then the day's bonus";
}
