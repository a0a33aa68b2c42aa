#include "tests/backend/FrameworkFixture.h"

#include "backend/Zelto.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using GameTest::Framework;
using Zelto::Modules::Consent::ConsentChangeReason;

namespace {
struct Bridge : ::testing::Test {
    GameTest::BridgeReset reset;
    Runtime rt;
    Framework fw;
    void SetUp() override {
        ASSERT_NE(fw.Create(), nullptr);
        rt.Frame();  // the root starts its modules
    }
    void applyConsent(bool ads) {
        Framework::Consent()->ApplyConsent(ConsentChangeReason::UserInitiated, true, ads, false);
    }
};
}  // namespace

TEST_F(Bridge, ConsentAppliedFollowsTheModulesCompletion) {
    Halvo::Zelto::WaitForConsent();
    rt.RunFrames(3);
    EXPECT_FALSE(Halvo::Zelto::ConsentApplied);
    ASSERT_TRUE(fw.CompleteConsent(rt));
    EXPECT_TRUE(Halvo::Zelto::ConsentApplied);
    EXPECT_EQ(Framework::Consent()->InitCompleted().Count(), 0);  // the bridge let go
}

TEST_F(Bridge, ConsentAlreadyCompletedIsSeenDuringTheCall) {
    ASSERT_TRUE(fw.CompleteConsent(rt));
    Halvo::Zelto::WaitForConsent();
    EXPECT_TRUE(Halvo::Zelto::ConsentApplied);
    EXPECT_EQ(Framework::Consent()->InitCompleted().Count(), 0);
}

TEST_F(Bridge, AdConsentIsTheFirstApplicationHeardAfterEachCall) {
    Halvo::Zelto::WaitForConsent();
    applyConsent(true);
    EXPECT_TRUE(Halvo::Zelto::AdConsent);
    applyConsent(false);  // not listened to any more
    EXPECT_TRUE(Halvo::Zelto::AdConsent);
    EXPECT_EQ(Framework::Consent()->ConsentApplied().Count(), 0);

    Halvo::Zelto::WaitForConsent();  // a second loader listens again
    applyConsent(false);
    EXPECT_FALSE(Halvo::Zelto::AdConsent);
}

TEST_F(Bridge, TwoLoadersBothLetGoWhenTheModuleCompletes) {
    Halvo::Zelto::WaitForConsent();
    Halvo::Zelto::WaitForConsent();
    EXPECT_EQ(Framework::Consent()->InitCompleted().Count(), 2);
    ASSERT_TRUE(fw.CompleteConsent(rt));
    EXPECT_TRUE(Halvo::Zelto::ConsentApplied);
    EXPECT_EQ(Framework::Consent()->InitCompleted().Count(), 0);
}

TEST_F(Bridge, EarlyWaitForZeltoSdkCallersEachRunOnceInCallOrderAndALateConsentWaitSeesTheLastAds) {
    std::vector<std::string> ran;
    Halvo::Zelto::WaitForZeltoSDK([&] { ran.push_back("first"); });
    Halvo::Zelto::WaitForZeltoSDK(nullptr);
    Halvo::Zelto::WaitForZeltoSDK([&] { ran.push_back("second"); });  // kept beside the first
    rt.RunFrames(3);
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(fw.CompleteConsent(rt));
    applyConsent(true);  // heard by nobody in the game yet
    ASSERT_TRUE(fw.StartFramework(rt));
    rt.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    Halvo::Zelto::WaitForZeltoSDK([&] { ran.push_back("third"); });  // after the start: at once
    EXPECT_EQ(ran.size(), 3u);

    Halvo::Zelto::WaitForConsent();  // a loader that starts after consent was applied
    EXPECT_TRUE(Halvo::Zelto::ConsentApplied);
    EXPECT_TRUE(Halvo::Zelto::AdConsent);
    applyConsent(false);  // the next application still counts for it
    EXPECT_FALSE(Halvo::Zelto::AdConsent);
}

TEST_F(Bridge, WaitForZeltoSdkAfterTheStartRunsBeforeReturning) {
    ASSERT_TRUE(fw.StartFramework(rt));
    int ran = 0;
    Halvo::Zelto::WaitForZeltoSDK([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    Halvo::Zelto::WaitForZeltoSDK(nullptr);  // no action: nothing to run
    rt.RunFrames(2);
    EXPECT_EQ(ran, 1);
}

TEST(BridgeWithoutFramework, LogsAndWaits) {
    GameTest::BridgeReset reset;
    Runtime rt;
    LogCapture log;
    Halvo::Zelto::WaitForConsent();
    int ran = 0;
    Halvo::Zelto::WaitForZeltoSDK([&] { ++ran; });
    rt.RunFrames(2);
    EXPECT_FALSE(Halvo::Zelto::ConsentApplied);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(log.Count("No framework"), 2);
}
