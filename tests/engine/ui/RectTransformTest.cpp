/*
 * Checks how anchors, pivot, size and position turn into a rectangle, and how the canvas scale
 * maps canvas units to pixels. Tests set a few layout values and compare the result in world
 * space, where y grows upwards from the bottom-left corner of the screen. The position is one
 * state seen from several sides: local, anchored and world values must agree whichever of them was
 * written. The last test covers the scale computation and when a new reference resolution takes
 * effect.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct RectTransforms : ::testing::Test {
    Runtime rt;
    GameObject* canvas = nullptr;
    void SetUp() override {
        // At this size the canvas scale is 1, so canvas units and pixels are the same number in
        // most tests here.
        Screen::SetSize(1080, 1920);
        canvas = CreateCanvas("Canvas");
    }
    RectTransform* make(const char* name, GameObject* parent) {
        return RectOf(GameObject::Create<RectTransform>(name, parent));
    }
};

// Takes the lower-left corner and the size. The tolerance absorbs float rounding from the chain of
// transforms.
void expectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

}  // namespace

TEST_F(RectTransforms, RootCanvasCoversTheScreenAtItsScaleFactor) {
    auto* root = RectOf(canvas);
    expectRect(root->WorldRect(), 0, 0, 1080, 1920);
    Screen::SetSize(540, 960);  // half the reference: scale 0.5, same canvas units
    // The local rectangle is measured from the pivot, here the centre, and in canvas units, so
    // halving the screen leaves it alone. The world rectangle is in pixels and does halve.
    expectRect(root->rect(), -540, -960, 1080, 1920);
    expectRect(root->WorldRect(), 0, 0, 540, 960);
    Screen::SetSize(1080, 1920);
}

TEST_F(RectTransforms, AnchorsPivotAndSizeGiveTheRectangle) {
    auto* panel = make("panel", canvas);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({-100, -200});  // 50 / 100 inset on each side
    expectRect(panel->WorldRect(), 50, 100, 980, 1720);

    auto* corner = make("corner", panel->gameObject());
    // Both anchors sit on the panel's top-right corner, which is at (50 + 980, 100 + 1720) =
    // (1030, 1820). The pivot is the top-right corner too, so the anchored position is the gap
    // between the two corners.
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({200, 100});
    corner->SetAnchoredPosition({-10, -20});
    expectRect(corner->WorldRect(), 1030 - 10 - 200, 1820 - 20 - 100, 200, 100);
    // Offsets run from the anchors to the rectangle's corners: the upper one is the gap itself,
    // the lower one is the gap less the size, -10 - 200 and -20 - 100.
    EXPECT_EQ(corner->offsetMin(), (Vector2{-210, -120}));
    EXPECT_EQ(corner->offsetMax(), (Vector2{-10, -20}));

    // The parent growing moves the top-right anchored child with it.
    panel->SetSizeDelta({0, 0});
    expectRect(corner->WorldRect(), 1080 - 210, 1920 - 120, 200, 100);
}

TEST_F(RectTransforms, OffsetsInsetAStretchedRectangle) {
    auto* bar = make("bar", canvas);
    // Stretched across the width but pinned to half the height, so the x size is relative to the
    // parent while the y size is the real height.
    bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->SetSizeDelta({0, 40});
    // Setting one offset moves that corner and leaves the opposite one in place. The y value is
    // handed back unchanged so that the bar keeps its height of 40 around y 960, from 940 to 980.
    bar->SetOffsetMin({10, bar->offsetMin().y});
    bar->SetOffsetMax({-130, bar->offsetMax().y});
    expectRect(bar->WorldRect(), 10, 940, 1080 - 140, 40);
    EXPECT_EQ(bar->offsetMin().x, 10);
    EXPECT_EQ(bar->offsetMax().x, -130);
}

TEST_F(RectTransforms, DirectLocalPositionWritesMoveTheAnchoredPosition) {
    auto* box = make("box", canvas);
    box->SetAnchors({0, 0}, {0, 0});
    box->SetAnchoredPosition({100, 100});
    // The anchor is the canvas's left edge, 540 to the left of its centre: 100 - 540 = -440.
    EXPECT_EQ(box->localPosition.x, -440);  // the canvas pivot is its centre
    box->localPosition.x = -340;            // as a tween writes it
    EXPECT_EQ(box->anchoredPosition(), (Vector2{200, 100}));
    // World position (540, 960) is read from an anchor at the screen's origin, so the anchored
    // position has the same numbers.
    box->SetPosition({540, 960, 0});
    EXPECT_EQ(box->anchoredPosition(), (Vector2{540, 960}));
}

TEST_F(RectTransforms, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
    auto* a = make("a", canvas);
    a->SetSizeDelta({400, 400});
    a->SetAnchoredPosition({200, 0});
    auto* child = make("child", canvas);
    child->SetAnchors({0, 0}, {0, 0});
    child->SetAnchoredPosition({10, 10});

    // Passing false keeps the anchored numbers, so the child jumps on screen: its anchor is now
    // a's lower-left corner, at x 540 + 200 - 200 = 540, which puts it at 550.
    child->gameObject()->SetParent(a->gameObject(), false);
    EXPECT_EQ(child->anchoredPosition(), (Vector2{10, 10}));
    EXPECT_NEAR(child->position().x, 540 + 200 - 200 + 10, 1e-3);

    // Passing true keeps the place on screen and works out a new anchored position, 550 from the
    // canvas's left edge.
    child->gameObject()->SetParent(canvas, true);
    EXPECT_NEAR(child->position().x, 550, 1e-3);
    EXPECT_NEAR(child->anchoredPosition().x, 550, 1e-3);
}

TEST_F(RectTransforms, InsetFromParentEdgeAndRotationHitTest) {
    auto* r = make("r", canvas);
    // Each call sets a single axis, so it takes both to place the rectangle. Its top is at 1920 -
    // 100 = 1820 and its bottom at 1520.
    r->SetInsetAndSizeFromParentEdge(2, 100, 300);  // 100 below the top, 300 high
    r->SetInsetAndSizeFromParentEdge(0, 40, 200);   // 40 from the left, 200 wide
    expectRect(r->WorldRect(), 40, 1920 - 400, 200, 300);
    EXPECT_TRUE(r->ContainsScreenPoint({50, 1600}));
    // Turned, it covers x -10 to 290 and y 1570 to 1770. The point at y 1790 was inside before and
    // is now outside; the one at x 280 is the reverse.
    r->localEulerAngles.z = 90;  // about the centre (140, 1670): now 300 wide, 200 high
    EXPECT_FALSE(r->ContainsScreenPoint({140, 1790}));
    EXPECT_TRUE(r->ContainsScreenPoint({280, 1670}));
}

// The blend is made on the logarithm of the two ratios. For 540 by 1920 the ratios are 0.5 and 1,
// and a match of 0.5 gives the square root of 0.5, about 0.707, where a plain average would give
// 0.75. Halving and doubling thus weigh the same.
TEST(CanvasScalers, ScaleLogInterpolatesBetweenWidthAndHeight) {
    Runtime rt;
    auto* s = CreateCanvas("c")->GetComponent<CanvasScaler>();
    struct Case {
        float w, h, match, scale;
    };
    for (auto c : {Case{1080, 1920, 0, 1}, Case{540, 1920, 0, 0.5f}, Case{540, 1920, 1, 1},
                   Case{540, 1920, 0.5f, 0.70710678f}, Case{2160, 1920, 0.5f, 1.41421356f}}) {
        s->matchWidthOrHeight = c.match;
        EXPECT_NEAR(s->ComputeScale(c.w, c.h), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
    }
    // A new reference resolution takes effect by the next frame; the root keeps covering the screen.
    s->matchWidthOrHeight = 0.5f;
    s->referenceResolution = {540, 960};
    rt.Frame();
    auto* canvas = s->GetComponent<Canvas>();
    // Width and height both give 2 (1080 / 540 and 1920 / 960), so the match value has no
    // influence here. The root's size is the screen divided by this scale.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(RectOf(canvas->gameObject())->size(), (Vector2{540, 960}));
    canvas->SetScaleFactor(1);  // the scaler decides
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
}
