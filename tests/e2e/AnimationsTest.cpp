// The UI kit seen on the game's pictures: a draw's lines page entering with its header's animation,
// and a tab button springing back past its rest size just after a console tap.
#include "tests/e2e/Programs.h"

#include "engine/ui/Sprite.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::shared_ptr<Engine::Texture2D> Picture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Engine::Texture2D::LoadImage(bytes.str());
}

struct Rgb {
    int r, g, b;
};
Rgb At(const Engine::Texture2D& picture, int x, int y) {
    uint32_t p = picture.GetPixel(x, y);
    return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)};
}
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

// Gold pixels on row y between x0 and x1: the width of a gold bar crossing that row.
int GoldWidth(const Engine::Texture2D& picture, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        Rgb c = At(picture, x, y);
        if (c.r > 150 && c.g > 100 && c.b < 120) ++n;
    }
    return n;
}

}  // namespace

TEST(Animations, TheLinesHeaderEntersAndATappedTabSpringsPastItsRestSize) {
    E2E::TempDir data, shots;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/animations.txt")}),
                        120, shots.path());
    ASSERT_EQ(run.status, 0) << run.output;
    auto entering = Picture(shots / "lines-entering.png"), entered = Picture(shots / "lines-entered.png");
    auto rest = Picture(shots / "draws-at-rest.png"), tapped = Picture(shots / "home-tapped.png");
    ASSERT_TRUE(entering && entered && rest && tapped) << run.output;

    // The lower edge of the lines header at its place (screen rows from the top): the header's own
    // navy once it has entered; 0.1 s into the entrance it is still higher up, the page shows there.
    const Rgb header{15, 23, 61};
    EXPECT_TRUE(Near(At(*entered, 30, 465), header));
    EXPECT_FALSE(Near(At(*entering, 30, 465), header));
    EXPECT_TRUE(Near(At(*entering, 30, 480), At(*entered, 30, 480)));  // below the header: the same page

    // The "Home" tab's gold marker, 220 wide at rest, is wider while the tab springs back.
    const int atRest = GoldWidth(*rest, 1887, 340, 740);
    EXPECT_EQ(atRest, 220);
    EXPECT_GT(GoldWidth(*tapped, 1887, 340, 740), atRest + 2);
}
