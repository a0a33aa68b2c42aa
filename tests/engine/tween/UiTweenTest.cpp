/*
 * Runs tweens and sampled animation clips on UI objects: anchored positions, the alpha of a canvas
 * group, and the colour of texts and images. The tweens are advanced by frames of 1/30 s, while
 * the clip is sampled directly at a time without a frame. What the tests pin down is which
 * component an alpha goes to and which tweens conflict over it.
 */
#include "engine/Runtime.h"
#include "engine/anim/Animation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Builds a canvas with a panel that carries a CanvasGroup and has two children, a text and an
// image. The members are initialised in the order they are declared, so the runtime must stay
// first and each parent before its children.
struct UiTweens : ::testing::Test {
    Runtime rt;
    GameObject* canvas = CreateCanvas("Canvas");
    GameObject* panel = GameObject::Create<RectTransform>("Panel", canvas);
    RectTransform* rect = RectOf(panel);
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    Text* label = GameObject::Create<RectTransform>("Label", panel)->AddComponent<Text>();
    Image* icon = GameObject::Create<RectTransform>("Icon", panel)->AddComponent<Image>();
    int completions = 0;
};
}  // namespace

TEST_F(UiTweens, AnchoredMoveAndADelayedFadeIn) {
    rect->SetAnchoredPosition({10, 20});
    Tween::AnchorMove(rect, {110, -80}, 1).Ease(Ease::Linear()).Play();
    // Hidden at once when played, faded in from 0.5 s on.
    Tween::Fade(group, 1, 0.5f).From(0.0f).Delay(0.5f).Ease(Ease::Linear()).OnComplete([&] { ++completions; }).Play();
    EXPECT_FLOAT_EQ(group->alpha, 0);
    rt.RunFrames(15);
    // Halfway: 10 + 100 / 2 = 60 and 20 - 100 / 2 = -30. The fade's delay ends on this same frame,
    // with alpha still 0.
    EXPECT_NEAR(rect->anchoredPosition().x, 60, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition().y, -30, 1e-3);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    rt.RunFrames(9);
    // Frame 24 is 0.8 s, so 0.3 s of the 0.5 s fade have passed.
    EXPECT_NEAR(group->alpha, 0.6f, 1e-4);
    rt.RunFor(1);
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{110, -80}));
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(UiTweens, GraphicFadeAndColourShareTheAlpha) {
    label->color = Color::Black();
    auto tint = Tween::Color(label, Color::White(), 0.2f).Ease(Ease::Linear()).Play();
    rt.RunFrames(3);
    // 3 frames are half of the 0.2 s from black to white.
    EXPECT_NEAR(label->color.r, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    auto fade = Tween::Fade(label, 0, 0.2f).Play();          // writes the alpha a colour tween writes
    auto groupFade = Tween::Fade(group, 0.5f, 0.2f).Play();  // another component: not stopped by it
    rt.Frame();
    EXPECT_FALSE(tint.IsRunning());
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_TRUE(groupFade.IsRunning());
    float red = label->color.r;
    rt.RunFor(1);
    EXPECT_FLOAT_EQ(label->color.r, red);  // the fade leaves r, g and b alone
    EXPECT_FLOAT_EQ(label->color.a, 0);

    // Starts fully transparent, to show that fading in leaves the red as it was.
    icon->color = {1, 0, 0, 0};
    Tween::Fade(icon, 1, 0.2f).Play();
    rt.RunFor(0.5);
    EXPECT_EQ(icon->color, (Color{1, 0, 0, 1}));
}

TEST_F(UiTweens, ClipsKeyAnchoredPositionsAndAlpha) {
    AnimationClip hide("HideToBottom", 1);
    // An empty path keys the sampled object itself, and "Label" keys the child of that name.
    hide.SetCurve("", AnimProperty::AnchoredPositionY, AnimationCurve::Linear(0, 0, 1, -400))
        .SetCurve("", AnimProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0))
        .SetCurve("Label", AnimProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0.5f));
    rect->SetAnchoredPosition({30, 0});
    hide.Sample(panel, 0.25f);
    // A quarter of the way to -400. There is no curve for x, so 30 stays.
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{30, -100}));
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);     // the canvas group
    EXPECT_FLOAT_EQ(label->color.a, 0.875f);  // no group: the graphic's colour
}
