/*
 * Checks how a picture of fixed shape is centred in a window of another shape, and how points
 * convert between the two. Window points have y going down, screen points have y going up.
 */
#include "engine/window/Letterbox.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Letterbox, FitsThePortraitScreenKeepingItsAspect) {
    struct Case {
        int ww, wh, x, y, w, h;
    };
    // The smaller of the two ratios decides. For 1920 by 1080 it is 1080 / 1920 = 0.5625, the
    // width 607.5 becomes 608, and the bars are (1920 - 608) / 2 = 656 wide. Even a window of one
    // pixel keeps a picture of one pixel.
    for (auto c : {Case{540, 960, 0, 0, 540, 960},   // exact half
                   {640, 960, 50, 0, 540, 960},      // bars left and right
                   {540, 1200, 0, 120, 540, 960},    // bars above and below
                   {1920, 1080, 656, 0, 608, 1080},  // a landscape desktop
                   {1080, 1920, 0, 0, 1080, 1920},
                   {1, 1, 0, 0, 1, 1}}) {
        Letterbox b = Letterbox::Fit(c.ww, c.wh, 1080, 1920);
        EXPECT_EQ((std::vector<int>{b.x, b.y, b.width, b.height}), (std::vector<int>{c.x, c.y, c.w, c.h}))
            << c.ww << "x" << c.wh;
    }
}

TEST(Letterbox, WindowPointsMapToScreenPointsWithYUp) {
    Letterbox b = Letterbox::Fit(640, 960, 1080, 1920);
    // The picture's top-left corner is the screen's top-left (0, 1920); its bottom-right (1080, 0).
    EXPECT_EQ(b.ToScreen({50, 0}), Vector2(0, 1920));
    EXPECT_EQ(b.ToScreen({590, 960}), Vector2(1080, 0));
    // At half scale with a bar of 50: (320 - 50) * 2 = 540 and 1920 - 330 * 2 = 1260.
    EXPECT_EQ(b.ToScreen({320, 330}), Vector2(540, 1260));
    for (Vector2 s : {Vector2{0, 0}, Vector2{540, 960}, Vector2{1079, 1}, Vector2{13.5f, 1777.25f}}) {
        Vector2 back = b.ToScreen(b.ToWindow(s));
        EXPECT_NEAR(back.x, s.x, 1e-3) << s.x << "," << s.y;
        EXPECT_NEAR(back.y, s.y, 1e-3) << s.x << "," << s.y;
    }
    // The left and top edges belong to the picture, while the right edge at 590 doesn't.
    EXPECT_TRUE(b.Contains({50, 0}));
    EXPECT_TRUE(b.Contains({589.5f, 959.5f}));
    EXPECT_FALSE(b.Contains({49.5f, 500}));  // the left bar
    EXPECT_FALSE(b.Contains({590, 500}));    // the right bar
}
