// The game's drawn pictures, painted as the renderer paints them: the symbols are distinct pictures
// inside their square, their looks and seasons differ, the tick is cut out of its disc and a
// panel's shadow falls below it.
#include "shell/kit/art/Art.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Engine::TexturePtr;

// Rasterises the vector sprites into small textures and judges them by pixel counts and sampled
// opacity instead of stored reference images. Paint makes the texture, Shape reduces it to a mask
// for comparing silhouettes, and Differing compares whole pixels, so it also sees colour and faint
// shadow.
constexpr int Side = 64;

// Null when there is no sprite or it has no vector picture. The texture can be larger than the
// size asked for, as a shadowed panel's is.
TexturePtr Paint(const Engine::SpritePtr& sprite, int w = Side, int h = Side) {
    return sprite && sprite->vector ? sprite->vector->Raster(w, h) : nullptr;
}
// Alpha is the top byte of the pixel, so an opaque one gives 255.
int Alpha(const Engine::Texture2D& t, int x, int y) { return static_cast<int>(t.GetPixel(x, y) >> 24); }

// The pixels at least half opaque.
std::vector<bool> Shape(const Engine::Texture2D& t) {
    std::vector<bool> out;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) out.push_back(Alpha(t, x, y) >= 128);
    return out;
}
int Count(const std::vector<bool>& shape) {
    int n = 0;
    for (bool b : shape) n += b;
    return n;
}
// Walks the first texture's pixels, so both must have the same size.
int Differing(const Engine::Texture2D& a, const Engine::Texture2D& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) n += a.pixels()[i] != b.pixels()[i];
    return n;
}

}  // namespace

TEST(Art, TheEightSymbolsAreDistinctPicturesInTheirSquare) {
    std::vector<std::vector<bool>> shapes;
    for (int i = 0; i < BonusTypes::Count; ++i) {
        const auto type = static_cast<BonusType>(i);
        SCOPED_TRACE(BonusTypes::Name(type));
        auto plain = Paint(Art::Symbol(type, Art::SymbolLook::Plain));
        ASSERT_TRUE(plain);
        ASSERT_EQ(plain->width(), Side);
        const auto shape = Shape(*plain);
        // Of 4096 pixels, more than 682 and fewer than 3686 must be set; two symbols must differ
        // in more than 204.
        EXPECT_GT(Count(shape), Side * Side / 6) << "a picture, not a speck";
        EXPECT_LT(Count(shape), Side * Side * 9 / 10) << "a picture, not a filled square";
        for (const auto& other : shapes) {
            int differ = 0;
            for (size_t p = 0; p < shape.size(); ++p) differ += shape[p] != other[p];
            EXPECT_GT(differ, Side * Side / 20) << "each symbol its own silhouette";
        }
        shapes.push_back(shape);
        // The shadowed look adds its shadow; the Christmas set its holly.
        auto shadowed = Paint(Art::Symbol(type, Art::SymbolLook::Shadowed));
        EXPECT_GT(Differing(*plain, *shadowed), Side * Side / 10);
        auto christmas = Paint(Art::Symbol(type, Art::SymbolLook::Plain, Art::Season::Christmas));
        EXPECT_GT(Differing(*plain, *christmas), 40);
    }
    EXPECT_TRUE(Paint(Art::Symbol(static_cast<BonusType>(BonusTypes::Count), Art::SymbolLook::Plain)))
        << "a value outside the eight: the unknown symbol";
}

TEST(Art, TheTickIsCutOutOfItsDiscAndAPanelsShadowFallsBelowIt) {
    auto tick = Paint(Art::Tick());
    ASSERT_TRUE(tick);
    EXPECT_EQ(Alpha(*tick, Side / 2, Side / 6), 255) << "the disc";
    EXPECT_EQ(Alpha(*tick, Side * 43 / 100, Side * 69 / 100), 0) << "the tick's corner, cut out";
    EXPECT_EQ(Alpha(*tick, 1, 1), 0) << "outside the disc";

    auto panel = Paint(Art::Panel(0.1f, true), 200, 100);
    ASSERT_TRUE(panel);
    // The bleed is equal above and below, so a raster 120 high would give a pad of 10.
    const int pad = (panel->height() - 100) / 2;
    ASSERT_GT(pad, 0) << "the shadow's bleed around the panel";
    EXPECT_EQ(Alpha(*panel, pad + 100, pad + 50), 255) << "the panel itself";
    // Samples half a pad outside the bottom and top edges, at equal distances, so only the
    // shadow's offset can make them differ.
    const int below = Alpha(*panel, pad + 100, pad + 100 + pad / 2), above = Alpha(*panel, pad + 100, pad / 2);
    EXPECT_GT(below, 0);
    EXPECT_GT(below, above) << "the shadow falls below";
    EXPECT_EQ(Alpha(*Paint(Art::Panel(0.1f, false), 200, 100), 0, 0), 0) << "a rounded corner";
}
