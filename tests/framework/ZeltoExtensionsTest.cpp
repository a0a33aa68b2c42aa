#include "framework/core/ZeltoExtensions.h"

#include "framework/core/GenericSingletonClass.h"

#include "engine/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace Zelto::Common;
using Engine::TimeSpan;
using Engine::Vector3;

TEST(ZeltoExtensions, InvariantFixedPointText) {
    struct Case {
        double value;
        const char* text;
    };
    for (auto c : {Case{2.50, "2.5"},
                   {3.0, "3"},
                   {0.25, "0.25"},
                   {-1.5, "-1.5"},
                   {0, "0"},
                   {1e-7, "0.0000001"},
                   {123456789012.0, "123456789012"},
                   {1e21, "1000000000000000000000"},
                   {0.1 + 0.2, "0.3"},
                   {1.0 / 3, "0.333333333333333"},
                   {std::numeric_limits<double>::quiet_NaN(), "NaN"},
                   {-std::numeric_limits<double>::infinity(), "-Infinity"}})
        EXPECT_EQ(ZeltoExtensions::ToInvariantFixedPointString(c.value), c.text) << c.value;
    // Floats carry seven significant digits: a ratio reads as it was written.
    struct FCase {
        float value;
        const char* text;
    };
    for (auto c :
         {FCase{0.3f, "0.3"}, {1.0f, "1"}, {0.5f, "0.5"}, {0.1f, "0.1"}, {1.0f / 3, "0.3333333"}, {12.75f, "12.75"}})
        EXPECT_EQ(ZeltoExtensions::ToInvariantFixedPointString(c.value), c.text) << c.value;
}

TEST(ZeltoExtensions, TimeSpansPercentagesAndTexts) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (auto c : {Case{3725, "1 h 2 m 5 s"},
                   {59, "59 s"},
                   {60, "1 m 0 s"},
                   {90061, "1 d 1 h 1 m 1 s"},
                   {0, "0 s"},
                   {86400, "1 d 0 h 0 m 0 s"}})
        EXPECT_EQ(ZeltoExtensions::GetFormettedTimeSpan(TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
    EXPECT_EQ(ZeltoExtensions::GetTimerText(58.2), "59 s");  // rounded up first
    EXPECT_EQ(ZeltoExtensions::GetTimerText(3600), "1 h 0 m 0 s");

    EXPECT_EQ(ZeltoExtensions::ToPercentage(0.125), "12.50 %");
    EXPECT_EQ(ZeltoExtensions::ToPercentage(1), "100.00 %");
    EXPECT_EQ(ZeltoExtensions::ToPercentage(12.3456), "1,234.56 %");
    EXPECT_EQ(ZeltoExtensions::ToPercentage(-0.5), "-50.00 %");

    EXPECT_EQ(ZeltoExtensions::ToAlphanumericUnderscore("Level 1-a_b!\xC3\xA9"), "Level1a_b");
    EXPECT_TRUE(ZeltoExtensions::IsValidBundleIndentifierElement("trevolo"));
    EXPECT_FALSE(ZeltoExtensions::IsValidBundleIndentifierElement(""));
    EXPECT_FALSE(ZeltoExtensions::IsValidBundleIndentifierElement("a b"));
    EXPECT_FALSE(ZeltoExtensions::IsValidBundleIndentifierElement("ab\t"));

    // Clamped to the maximum first, then to the minimum (the minimum wins when they cross).
    EXPECT_EQ(ZeltoExtensions::Clip({5, -5, 2}, {0, 0, 3}, {4, 4, 1}), (Vector3{4, 0, 3}));
    EXPECT_EQ(ZeltoExtensions::ToDateTime(86400000).ToUnixMs(), 86400000);
    EXPECT_EQ(ZeltoCollectionExtensions::Clone(std::vector<int>{3, 1, 2}), (std::vector<int>{3, 1, 2}));
}

TEST(ZeltoExtensions, ChildrenHelpers) {
    Engine::Runtime rt;
    auto* a = Engine::GameObject::Create("a");
    auto* b = Engine::GameObject::Create("b");
    for (float x : {1.0f, 3.0f}) Engine::GameObject::Create("c", a)->transform()->localPosition = {x, 2, 0};
    EXPECT_EQ(ZeltoExtensions::GetGroupCenterPosition(a->transform()), (Vector3{2, 2, 0}));
    EXPECT_EQ(ZeltoExtensions::GetGroupCenterPosition(b->transform()), (Vector3{}));
    ZeltoExtensions::TransferAllChildren(a->transform(), b->transform());
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(b->childCount(), 2);
    ZeltoExtensions::DestroyAllChildren(b->transform());
    EXPECT_EQ(b->childCount(), 2);  // at the end of the frame
    rt.Frame();
    EXPECT_EQ(b->childCount(), 0);
    Engine::GameObject::Create("d", b);
    ZeltoExtensions::DestroyAllChildrenImmediate(b->transform());
    EXPECT_EQ(b->childCount(), 0);
}

TEST(ZeltoExtensions, PointerOverUIFollowsTheFirstTouchElseTheMouse) {
    Engine::Runtime rt;
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    EXPECT_FALSE(ZeltoExtensions::IsPointerOverUIObject()) << "no event system";
    auto* canvas = Engine::CreateCanvas("Canvas");
    auto* button = Engine::GameObject::Create<Engine::RectTransform>("Button", canvas);
    Engine::RectOf(button)->SetSizeDelta({200, 200});  // at the centre (540, 960)
    button->AddComponent<Engine::Image>();
    struct Step {
        const char* what;
        std::function<void()> input;
        bool over;
    };
    const Step steps[] = {
        {"the mouse over the button",
         [] {
             Engine::Input::PointerMove({540, 960});
         },
         true},
        {"the mouse beside it",
         [] {
             Engine::Input::PointerMove({900, 960});
         },
         false},
        {"a touch on it, the mouse beside",
         [] {
             Engine::Input::PointerDown({560, 980}, 1);
         },
         true},
        {"the touch lifted",
         [] {
             Engine::Input::PointerUp({560, 980}, 1);
         },
         false},
    };
    for (const auto& s : steps) {
        s.input();
        rt.Frame();
        if (Engine::Input::touchCount() > 0 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Ended)
            rt.Frame();  // an ended touch is gone the frame after
        EXPECT_EQ(ZeltoExtensions::IsPointerOverUIObject(), s.over) << s.what;
    }
}

TEST(ZeltoExtensions, AnimatorParametersByNameAndTypeAndSolidTextures) {
    Engine::Runtime rt;
    auto* animator = Engine::GameObject::Create("Badge")->AddComponent<Engine::Animator>();
    animator->AddParameter("Play", Engine::AnimatorParameterType::Bool)
        .AddParameter("Go", Engine::AnimatorParameterType::Trigger);
    using T = Engine::AnimatorParameterType;
    EXPECT_TRUE(ZeltoExtensions::HasParameter(animator, "Play", T::Bool));
    EXPECT_TRUE(ZeltoExtensions::HasParameter(animator, "Go", T::Trigger));
    EXPECT_FALSE(ZeltoExtensions::HasParameter(animator, "Play", T::Trigger));  // another type
    EXPECT_FALSE(ZeltoExtensions::HasParameter(animator, "Stop", T::Bool));
    EXPECT_FALSE(ZeltoExtensions::HasParameter(nullptr, "Play", T::Bool));

    auto texture = ZeltoExtensions::ToTexture({1, 0.5f, 0, 0.5f}, 3, 2);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    for (uint32_t pixel : texture->pixels()) EXPECT_EQ(pixel, 0x80804000u);  // premultiplied ARGB
    EXPECT_EQ(ZeltoExtensions::ToTexture(Engine::Color::White(), 0, 4), nullptr);
}

namespace {
struct AudioBox : GenericSingletonClass<AudioBox> {};
}  // namespace

TEST(GenericSingletonClass, CreatesFindsAndKeepsOne) {
    Engine::Runtime rt;
    EXPECT_EQ(GenericSingletonClass<AudioBox>::TypeName(), "AudioBox");
    auto* first = AudioBox::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "AudioBox");
    EXPECT_EQ(AudioBox::Instance(), first);
    Engine::Ref<AudioBox> second = Engine::GameObject::Create("another")->AddComponent<AudioBox>();
    rt.Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioBox::Instance(), first);
}
