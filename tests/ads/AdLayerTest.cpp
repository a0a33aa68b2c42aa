/*
 * Runs an ad controller frame by frame over a scripted advert provider on the same game object,
 * then checks the provider's load and show counters, the stored preferences and the recorded
 * events. The fixture sets the start flags before a frame has run, so a test chooses between an
 * automatic start, a wait for the consent popup and a start by Init. The controller instance,
 * popup listeners and preferences outlive a single step, so the tests rewrite, remove or destroy
 * them where later steps depend on it.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "ads/AdController.h"
#include "ads/ScriptedAdvert.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>

using namespace LobbyTest;
using Engine::GameObject;

namespace {

// The ad layer's start and its ad-consent popup, over the scripted provider.
class AdLayer : public LobbyFixture {
protected:
    ScriptedAdvert* provider = nullptr;
    // The flags are assigned after AddComponent returns, which works because the start that reads
    // them comes with a later frame. The factory's object carries the name the tests look up with
    // Find.
    AdController* Make(bool startManually, bool showPopup) {
        auto* object = GameObject::Create("AdController");
        provider = object->AddComponent<ScriptedAdvert>();
        auto* ads = object->AddComponent<AdController>();
        ads->_startManually = startManually;
        ads->_showGDPROnStart = showPopup;
        ads->GDPRPopup = [] { return GameObject::Create("GDPRPopup"); };
        return ads;
    }
};

TEST_F(AdLayer, StartsOnceAtItsFirstFrameOrAfterThePopupIsAnswered) {
    struct Case {
        const char* what;
        bool startManually, showPopup, seen;
        bool startedAtFirstFrame, popup;
    };
    for (const Case& c : {Case{"plain start", false, false, false, true, false},
                          Case{"started by hand", true, false, false, false, false},
                          Case{"popup not yet seen", false, true, false, false, true},
                          Case{"popup seen", false, true, true, true, false}}) {
        SCOPED_TRACE(c.what);
        // Written for both values, since a 1 left by an earlier case would keep the popup from
        // showing.
        Engine::PlayerPrefs::SetInt("hasSeenGDPR", c.seen ? 1 : 0);
        AdController* ads = Make(c.startManually, c.showPopup);
        rt->RunFrames(2);
        EXPECT_EQ(ads->Initialized(), c.startedAtFirstFrame);
        EXPECT_EQ(GameObject::Find("GDPRPopup") != nullptr, c.popup);
        EXPECT_EQ(provider->interstitial.loads, c.startedAtFirstFrame ? 1 : 0) << "nothing loaded before the answer";
        if (c.popup) {
            ads->CloseGDPRPopup(true);
            rt->RunFrames(1);
            EXPECT_TRUE(ads->Initialized());
            EXPECT_EQ(GameObject::Find("GDPRPopup"), nullptr);
            ads->ServeGDPRPopup({});
            ads->CloseGDPRPopup(false);  // a later close starts nothing again
            EXPECT_EQ(provider->interstitial.loads, 1);
        }
        // In the row started by hand this is the first Init, so loads goes from 0 to 1; in the
        // other three rows it stays at 1.
        ads->Init(true, true, true);  // again: nothing
        EXPECT_EQ(provider->interstitial.loads, c.startManually ? 1 : (c.startedAtFirstFrame || c.popup ? 1 : 0));
        // Destroyed at once, because a controller still alive would make the next case's
        // controller a second one, which destroys itself.
        Engine::DestroyImmediate(ads->gameObject());
    }
}

TEST_F(AdLayer, ASecondControllerDestroysItselfAndTheFirstKeepsWorking) {
    AdController* first = Make(true, false);
    Engine::Ref<AdController> second = Make(true, false);
    rt->RunFrames(1);
    EXPECT_EQ(AdController::Instance, first);
    EXPECT_FALSE(second) << "the second destroys itself";
    first->Init(true, false, false);
    EXPECT_TRUE(first->Initialized());
}

TEST_F(AdLayer, ThePopupStoresTheChoiceThenTellsTheListenersAndKeepsThem) {
    AdController* ads = Make(true, true);
    std::vector<std::string> order;
    // Reading HasSeenGDPR inside the listener shows that the flag is stored before the listeners
    // run.
    auto listener = AdController::OnGDPRPopupComplete.Add([&](bool on) {
        order.push_back(std::string("listener ") + (on ? "on" : "off") +
                        (AdController::HasSeenGDPR() ? " seen" : " unseen"));
    });
    for (bool choice : {true, false}) {
        ads->ServeGDPRPopup([&](bool on) { order.push_back(std::string("completion ") + (on ? "on" : "off")); });
        ads->CloseGDPRPopup(choice);
        EXPECT_EQ(AdController::TargettedAdsEnabled(), choice);
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("targetedAdsEnabled", -1), choice ? 1 : 0);
    }
    AdController::ServeGDPRPopupNoAction();
    ads->CloseGDPRPopup(true);
    EXPECT_EQ(order, (std::vector<std::string>{"listener on seen", "completion on", "listener off seen",
                                               "completion off", "listener on seen"}));
    // The event is static and the listener holds a reference to the local vector, so it must not
    // stay registered after this test.
    AdController::OnGDPRPopupComplete.Remove(listener);
}

TEST_F(AdLayer, ARandomInterstitialAtMostOncePerNinetySecondsAndOnlyWhenOneIsReady) {
    AdController* ads = Make(true, false);
    ads->Init(true, true, true);
    rt->RunFor(1);
    struct Step {
        double at;  // game seconds from the first call
        bool ready;
        int shows;
    };
    const double start = Engine::Time::time();
    int shows = 0;
    // At 90 s after the first call it is still too soon, at 91 s an ad shows again. The step at
    // 273 comes 182 s after the last show and 91 s after the attempt that found none ready, so it
    // passes whichever of the two the wait counts from.
    for (const Step& s : {Step{0, true, 1}, Step{30, true, 0}, Step{90, true, 0}, Step{91, true, 1},
                          Step{182, false, 0}, Step{273, true, 1}}) {
        // Each step itself runs 1.5 s, so the wait is taken from the clock: for the step at 30
        // about 28.5 s remain.
        rt->RunFor(start + s.at - Engine::Time::time());
        provider->interstitial.loaded = s.ready;
        provider->interstitial.readyAfter = -1;
        const int loads = provider->interstitial.loads;
        ads->showRandomInterstitial();
        rt->RunFor(1.5);
        shows += s.shows;
        EXPECT_EQ(provider->interstitial.shows, shows) << "at " << s.at;
        EXPECT_FALSE(LoadingShown());
        if (!s.ready) {
            EXPECT_EQ(provider->interstitial.loads, loads + 1) << "none ready: one is requested";
        }
    }
}

TEST_F(AdLayer, ADismissalRunsOnlyTheCompletionOfItsOwnShow) {
    AdController* ads = Make(true, false);
    int first = 0;
    provider->interstitial.loaded = true;
    ads->ShowInterstitialAd([&] { first++; });
    rt->RunFor(2);
    provider->interstitial.loaded = true;
    ads->ShowInterstitialAd();  // no completion: the earlier one does not run again
    rt->RunFor(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(provider->interstitial.shows, 2);
}

TEST_F(AdLayer, BannerFailuresAndClicksAreRecorded) {
    Make(true, false);
    provider->OnBannerRequestFail("No fill");
    provider->OnBannerClicked();
    rt->RunFor(6);
    auto failed = SentEvents("Banner_Request_Failed");
    auto clicked = SentEvents("Banner_Request_Clicked");
    // Asserted rather than expected, because the lines below index the first element.
    ASSERT_EQ(failed.size(), 1u);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(failed[0].eventDescription2, "No fill");
    EXPECT_EQ(clicked[0].eventDescription2, "");
    EXPECT_EQ(failed[0].numberInfo, 0);
}

}  // namespace
