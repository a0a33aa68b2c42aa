#include <gtest/gtest.h>

#include "ads/AdController.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "tests/draws/LobbyTestSupport.h"

using namespace LobbyTest;
using Engine::GameObject;

namespace {

class AdControllerTest : public LobbyFixture {
protected:
    AdController* ads = nullptr;
    void SetUp() override {
        LobbyFixture::SetUp();
        ads = GameObject::Create("AdController")->AddComponent<AdController>();
    }
};

TEST_F(AdControllerTest, NoAdIsEverReadyAndARewardedRequestFailsAtOnce) {
    ads->LoadAds(true, true, true);
    rt->RunFor(5);
    EXPECT_FALSE(ads->IsInterstitialAdReady());
    EXPECT_FALSE(ads->IsRewardedAdReady());
    Engine::LogCapture log;
    int success = 0, fail = 0;
    ads->ShowRewardedAd([&] { success++; }, [&] { fail++; });
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(log.Contains("No Video Loaded"));
    ads->ShowRewardedAd([&] { success++; }, {});   // no fail action given: nothing runs
    ads->WaitForAdAndShow(false, [&] { success++; }, [&] { fail++; });
    EXPECT_EQ(fail, 2);
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(LoadingShown());                  // no wait behind the loading popup
}

TEST_F(AdControllerTest, AnInterstitialThatCannotShowRecordsItsFailureAndSkipsItsAction) {
    Engine::LogCapture log;
    int completed = 0;
    ads->ShowInterstitialAd([&] { completed++; });
    rt->RunFrames(2);
    EXPECT_TRUE(log.Contains("Attempting Display of interstitial"));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(CountEvents("Inter_Request_Failed"), 1);
    int failed = 0;
    ads->WaitForAdAndShow(true, [&] { completed++; }, [&] { failed++; });
    rt->RunFrames(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(LoadingShown());
}

TEST_F(AdControllerTest, ARandomInterstitialWithNoAdReadyAttemptsNothing) {
    Engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        ads->showRandomInterstitial();
        rt->RunFor(100);   // past the 90-s spacing each time
    }
    EXPECT_FALSE(log.Contains("Attempting Display of interstitial"));
    EXPECT_EQ(CountEvents("Inter_Request_Failed"), 0) << "no failed display is recorded for an ad never shown";
    EXPECT_FALSE(LoadingShown());
}

TEST_F(AdControllerTest, OneControllerPerRunAndTheTargetedAdsSetting) {
    Engine::Ref<GameObject> second(GameObject::Create("AdController2"));
    second->AddComponent<AdController>();
    rt->Frame();
    EXPECT_EQ(AdController::Instance, ads);
    EXPECT_FALSE(second);
    EXPECT_FALSE(AdController::TargettedAdsEnabled());
    Engine::PlayerPrefs::SetInt("targetedAdsEnabled", 1);
    EXPECT_TRUE(AdController::TargettedAdsEnabled());
}

}  // namespace
