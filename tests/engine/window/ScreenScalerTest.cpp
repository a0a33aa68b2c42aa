/*
 * Checks a scaler that resizes a picture of 32-bit pixels by averaging what each output pixel
 * covers, and that redoes as few rows as it can. A scaler is given its sizes first, then a pointer
 * to the source pixels per update, and returns the range of output rows it made. It keeps state
 * between updates, so one instance must live on for partial updates to be seen. Expected values
 * come from a direct average, from flat colours, or from a second scaler that starts anew.
 */
#include "engine/window/ScreenScaler.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using Engine::ScreenScaler;

namespace {

// Alpha is in the top byte and blue in the lowest. Values must be 0 to 255, since nothing is
// masked and a larger one would spill into its neighbour.
uint32_t argb(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); }

}  // namespace

TEST(ScreenScaler, HalvingAveragesEachTwoByTwoBlock) {
    const int w = 8, h = 6;
    std::vector<uint32_t> src(w * h);
    // The fixed seed avoids a new sequence on every run. The order in which the three arguments
    // below are drawn is up to the compiler, which does no harm because the expectation is
    // computed from the same pixels.
    std::mt19937 rng(7);
    for (auto& p : src) p = argb(255, rng() % 256, rng() % 256, rng() % 256);
    ScreenScaler s;
    s.SetSize(w, h, w / 2, h / 2);
    auto rows = s.Update(src.data());
    EXPECT_EQ(rows.first, 0);
    // The range is half open: last is one past the final row. A first update has nothing to
    // compare with and makes every row.
    EXPECT_EQ(rows.last, h / 2);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int shift : {0, 8, 16, 24}) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += channel(src[(2 * y + dy) * w + 2 * x + dx], shift);
                // Adding 2 before dividing by 4 rounds to nearest: a sum of 9 gives 2, a sum of 10
                // gives 3.
                EXPECT_EQ(channel(s.output()[y * (w / 2) + x], shift), (sum + 2) / 4) << x << "," << y;
            }
}

TEST(ScreenScaler, FlatColoursStayExactAtAnyScaleAndEdgesBlend) {
    struct Case {
        int sw, sh, ow, oh;
    };
    // Covers an uneven reduction, an exact half, an enlargement by 2.5, and odd sizes where the
    // colour border falls inside an output pixel.
    for (auto c : {Case{1080, 1920, 506, 900}, {1080, 1920, 540, 960}, {100, 60, 250, 150}, {7, 5, 3, 2}}) {
        std::vector<uint32_t> src(static_cast<size_t>(c.sw) * c.sh);
        // Left half red, right half blue.
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x)
                src[y * c.sw + x] = x < c.sw / 2 ? argb(255, 200, 0, 0) : argb(255, 0, 0, 200);
        ScreenScaler s;
        s.SetSize(c.sw, c.sh, c.ow, c.oh);
        s.Update(src.data());
        ASSERT_EQ(s.output().size(), size_t(c.ow) * c.oh);
        for (int y = 0; y < c.oh; ++y) {
            // The outermost columns lie wholly in one colour, so they must match exactly. For 7 to
            // 3 the first output pixel covers x 0 to 2.33, and red runs up to 3.
            EXPECT_EQ(s.output()[y * c.ow], argb(255, 200, 0, 0)) << c.ow << "x" << c.oh;
            EXPECT_EQ(s.output()[y * c.ow + c.ow - 1], argb(255, 0, 0, 200)) << c.ow << "x" << c.oh;
            for (int x = 0; x < c.ow; ++x) {
                uint32_t p = s.output()[y * c.ow + x];
                EXPECT_EQ(channel(p, 24), 255);
                EXPECT_EQ(channel(p, 8), 0);
                // Red and blue shares must add up to the original 200. One unit is allowed because
                // the two channels are rounded separately.
                EXPECT_NEAR(channel(p, 16) + channel(p, 0), 200, 1) << "a mix of the two, no more, no less, at " << x;
            }
        }
    }
}

// Only the output rows over changed screen rows are made again, and they come out as a fresh
// scaling of the whole picture would make them.
TEST(ScreenScaler, RemakesOnlyTheRowsOverChangedScreenRows) {
    const int sw = 1080, sh = 1920, ow = 506, oh = 900;
    std::vector<uint32_t> src(static_cast<size_t>(sw) * sh, argb(255, 20, 30, 110));
    ScreenScaler live;
    live.SetSize(sw, sh, ow, oh);
    live.Update(src.data());
    // Update gets nothing but a pointer, so the scaler itself has to find out that no row differs
    // from the previous call.
    EXPECT_TRUE(live.Update(src.data()).empty());  // the same picture: nothing to do

    std::mt19937 rng(11);
    for (int round = 0; round < 5; ++round) {
        // The largest top is 1839 and the largest height 80, so the band ends at row 1919 at most
        // and stays inside the picture.
        int top = static_cast<int>(rng() % (sh - 80)), height = 1 + static_cast<int>(rng() % 80);
        for (int y = top; y < top + height; ++y)
            for (int x = 100; x < 700; ++x) src[y * sw + x] = argb(255, rng() % 256, rng() % 256, rng() % 256);
        auto rows = live.Update(src.data());
        // Output row y covers screen rows [y * sh / oh, (y + 1) * sh / oh).
        EXPECT_LE(rows.first, top * oh / sh) << round;
        // One extra row is tolerated above and below. With top 1000 and height 40, 1000 * 900 /
        // 1920 is 468, so first may be 467 or 468. The last changed row, 1039, falls in output row
        // 487, so last may be 488 or 489.
        EXPECT_GE(rows.first, top * oh / sh - 1) << round;
        EXPECT_GE(rows.last, (top + height - 1) * oh / sh + 1) << round;
        EXPECT_LE(rows.last, (top + height) * oh / sh + 2) << round;

        // A scaler without a past makes the whole picture. Exact equality shows that no changed
        // row was missed and that rows kept from earlier rounds are still right, as the changes
        // pile up in the same source.
        ScreenScaler fresh;
        fresh.SetSize(sw, sh, ow, oh);
        fresh.Update(src.data());
        ASSERT_EQ(live.output(), fresh.output()) << round;
    }
}
