#include "tests/backend/FrameworkFixture.h"

#include "backend/scenes/SplashScene.h"

#include "backend/LogoAnimation.h"
#include "backend/SceneLoader.h"
#include "backend/Zelto.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>
#include <string>

using namespace Engine;
using GameTest::Framework;

namespace {
constexpr const char* kNext = "SplashTestNext";

struct Splash : ::testing::Test {
    GameTest::BridgeReset reset;
    Runtime rt;
    Framework fw;

    void SetUp() override {
        SceneManager::RegisterScene(kNext, [] { GameObject::Create("NextSceneMarker"); });
    }
    // Loads a splash scene with these settings; the splash's first frame has not run yet. With
    // consentDone the consent module completes as the framework starts, before the splash's first frame.
    void loadSplash(bool logo, float staticTime, bool consentDone) {
        SplashSceneSettings s;
        s.nextScene = kNext;
        s.logoAnimation = logo;
        s.staticSceneTime = staticTime;
        s.framework = [this] { return fw.Setup(); };
        SceneManager::RegisterScene("SplashTest", [s] { BuildSplashScene(s); });
        SceneManager::LoadScene("SplashTest");
        if (consentDone) fw.consentStep->Finish();
        rt.Frame();  // loaded at the end of this frame
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "SplashTest");
    }
    bool onNext() const { return SceneManager::GetActiveScene().name() == kNext; }
    // Frames run until the next scene is active, or -1 within the limit.
    int framesUntilNext(int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            rt.Frame();
            if (onNext()) return i;
        }
        return -1;
    }
};
}  // namespace

TEST_F(Splash, LogoClipThenConsentAlreadyCompleted) {
    loadSplash(true, 99, true);  // with a logo the fixed time is not used
    ASSERT_NE(GameObject::Find("SplashCanvas/Logo"), nullptr);
    int frames = framesUntilNext();
    EXPECT_TRUE(Halvo::Zelto::ConsentApplied);
    // The clip's 2 s at 30 fps: the consent test runs as the clip ends and the load follows at
    // the end of that frame.
    EXPECT_EQ(frames, LogoClipSeconds * 30 + 1);
    EXPECT_TRUE(Framework::Root() != nullptr);  // the framework root is kept across the load
    EXPECT_NE(GameObject::Find("NextSceneMarker"), nullptr);
}

TEST_F(Splash, FixedTimeWithoutLogo) {
    loadSplash(false, 0.5f, true);
    EXPECT_EQ(GameObject::Find("SplashCanvas/Logo"), nullptr);
    EXPECT_EQ(framesUntilNext(), 15 + 1);
}

TEST_F(Splash, ZeroFixedTimeStillWaitsForTheNextFrame) {
    loadSplash(false, 0, true);
    rt.Frame();  // the splash's first frame: consent is seen, nothing loads yet
    EXPECT_TRUE(Halvo::Zelto::ConsentApplied);
    EXPECT_FALSE(onNext());
    rt.Frame();  // the consent test, and the load at the end of this frame
    EXPECT_TRUE(onNext());
}

TEST_F(Splash, StaysUntilTheConsentModuleCompletes) {
    loadSplash(true, 0, false);
    rt.RunFor(10);  // long past the logo clip
    EXPECT_FALSE(onNext());
    EXPECT_FALSE(Halvo::Zelto::ConsentApplied);
    ASSERT_TRUE(fw.CompleteConsent(rt));
    EXPECT_GE(framesUntilNext(3), 1);
}

TEST_F(Splash, LogoRaisesItsCompletionOnceAfterTheClip) {
    loadSplash(true, 0, false);
    auto* logo = GameObject::Find("SplashCanvas/Logo")->GetComponent<LogoAnimation>();
    int completions = 0;
    logo->OnCompleteAction.Add([&] { ++completions; });
    rt.RunFor(LogoClipSeconds - 0.1);
    EXPECT_EQ(completions, 0);
    rt.RunFor(0.2);
    EXPECT_EQ(completions, 1);
    rt.RunFor(3);
    EXPECT_EQ(completions, 1);
}

// ---- SceneLoader ----

TEST(SceneLoaderSlider, ProgressOverNineTenthsClamped) {
    struct Case {
        float progress, shown;
    };
    for (auto c : {Case{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {1, 1}, {-0.1f, 0}})
        EXPECT_NEAR(SceneLoader::SliderValue(c.progress), c.shown, 1e-6) << c.progress;
}

namespace {
struct Loader : ::testing::Test {
    GameTest::BridgeReset reset;
    Runtime rt;
    Framework fw;
    Animator* animator = nullptr;
    Slider* slider = nullptr;
    SceneLoader* loader = nullptr;

    // A loader whose transition state lasts `transitionSeconds`.
    void build(bool useSlider, float transitionSeconds) {
        SceneManager::RegisterScene(SceneLoader::SceneToLoad, [] { GameObject::Create("MainMarker"); });
        fw.Create();
        ASSERT_TRUE(fw.CompleteConsent(rt));
        rt.Build([&] {
            slider = GameObject::Create("Slider")->AddComponent<Slider>();
            auto* go = GameObject::Create("Loader");
            animator = go->AddComponent<Animator>();
            animator->AddState("Transition", AnimationClip("Transition", transitionSeconds));
            loader = go->AddComponent<SceneLoader>();
            loader->useSlider = useSlider;
            loader->_slider = slider;
        });
    }
    bool onMain() const { return GameObject::Find("MainMarker") != nullptr; }
};
}  // namespace

TEST_F(Loader, SliderFollowsTheLoadAndActivationWaitsForTheTransition) {
    build(true, 3);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 0);
    LogCapture log;
    rt.RunFor(2.5);  // 1 s wait, then the load holds at 0.9
    EXPECT_FALSE(onMain());
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(log.Messages().back(), "0.9");  // the raw progress
    rt.RunFor(0.6);                           // the transition has played through: activation
    EXPECT_TRUE(rt.RunUntil([&] { return onMain(); }, 0.2));
}

TEST_F(Loader, WithoutSliderOnlyTheTransitionGates) {
    build(false, 0.2f);  // played through before the background load starts
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    LogCapture log;
    rt.RunFor(1.0);
    EXPECT_FALSE(onMain());
    EXPECT_TRUE(rt.RunUntil([&] { return onMain(); }, 0.5));  // allowed on the first pass
    EXPECT_TRUE(log.Messages("0.").empty());                  // no progress logged
}
