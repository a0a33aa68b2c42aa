// The game in a real window on a private X display: a person's mouse (xdotool) clicks from the
// lobby into a draw, and the window must show exactly what the engine draws for that frame.
#include "tests/engine/TestSupport.h"
#include "tests/window/XDisplay.h"

#include "engine/ui/Sprite.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace Engine;

namespace {

constexpr int kWindowWidth = 640, kWindowHeight = 960;  // the screen at half size, 50-pixel bars beside it

// The engine's picture halved by averaging 2 x 2 blocks, as the window's linear scaling shows it.
XTest::Picture Halved(const Texture2D& t) {
    XTest::Picture p{t.width() / 2, t.height() / 2, {}};
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    uint32_t v = t.GetPixel(2 * x + dx, 2 * y + dy);
                    for (int c = 0; c < 3; ++c) sum[c] += (v >> (16 - 8 * c)) & 255;
                }
            p.pixels[static_cast<size_t>(y) * p.width + x] =
                uint32_t((sum[0] + 2) / 4) << 16 | uint32_t((sum[1] + 2) / 4) << 8 | uint32_t((sum[2] + 2) / 4);
        }
    return p;
}

struct Difference {
    double mean = 0;      // per channel
    double farShare = 0;  // share of pixels with a channel off by more than 24
};

// The window's picture (at left, top of the X screen) against the expected one.
Difference Compare(const XTest::Picture& screen, int left, int top, const XTest::Picture& expected) {
    double total = 0;
    long far = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            uint32_t a = screen.at(left + x, top + y), b = expected.at(x, y);
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(int((a >> (8 * c)) & 255) - int((b >> (8 * c)) & 255));
                total += d;
                worst = std::max(worst, d);
            }
            if (worst > 24) ++far;
        }
    double n = double(expected.width) * expected.height;
    return {total / (3 * n), far / n};
}

TexturePtr ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Texture2D::LoadImage(bytes.str());
}

struct RealWindow : ::testing::Test {
    TestSupport::TempDir dir;
    std::optional<XTest::Xvfb> x;

    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        x.emplace(dir.path(), 800, 1000);
        if (!x->ok()) GTEST_SKIP() << x->why;
    }

    // The window on the X screen: its id and where its top-left corner is.
    void findWindow(XTest::Mouse& mouse, const std::string& title, uint64_t& id, int& left, int& top) {
        id = mouse.WaitForWindow(title, 15);
        ASSERT_NE(id, 0u) << "no window titled " << title;
        int width = 0, height = 0;
        ASSERT_TRUE(mouse.Geometry(id, left, top, width, height));
        ASSERT_EQ(width, kWindowWidth);
        ASSERT_EQ(height, kWindowHeight);
    }
    // The X-screen point showing screen point (sx, sy) of the game: the test's own letterbox sums.
    static std::pair<int, int> onWindow(int left, int top, double sx, double sy) {
        return {left + 50 + static_cast<int>(sx / 2), top + static_cast<int>((1920 - sy) / 2)};
    }
    static std::string program() { return std::string(TREVOLO_BINARY_DIR) + "/app/trevolo"; }
    // Clicks what `tap` would press (a path or a "text") with the mouse, once nothing covers it; the
    // press wanders a few pixels, as a finger does, without becoming a drag.
    static void click(XTest::Child& game, XTest::Mouse& mouse, int left, int top, const std::string& what) {
        double sx = 0, sy = 0;
        bool found = false;
        for (auto until = XTest::Clock::now() + std::chrono::seconds(10); !found && XTest::Clock::now() < until;) {
            found = point(game, what, sx, sy);
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(found) << "nothing to click for " << what << "\n" << game.AskAll("point " + what);
        auto [wx, wy] = onWindow(left, top, sx, sy);
        ASSERT_TRUE(mouse.Press(wx, wy, 3, 2, 2));
    }
    // Whether the game logs that line within a few seconds.
    static bool logged(XTest::Child& game, const std::string& line) {
        std::string seen;
        for (auto until = XTest::Clock::now() + std::chrono::seconds(5); XTest::Clock::now() < until;) {
            seen += game.AskAll("log WINDOW");
            if (seen.find(line + "\n") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "not logged: " << line << "\nlogged:\n" << seen;
        return false;
    }
    static bool point(XTest::Child& game, const std::string& what, double& sx, double& sy) {
        std::istringstream answer(game.Ask("point " + what, 1));
        std::string status;
        return answer >> status >> sx >> sy && status == "ok";
    }
    // The window's picture, read while it stays the same across the engine's capture of the frame,
    // compared with that capture. The lobby's clocks tick each second, so each try starts just after
    // the window changed and settled, leaving the capture most of a second however slow the build;
    // the X server may take a moment to show what was presented, so a differing picture is looked at
    // again before it counts as wrong.
    void expectWindowShowsTheFrame(XTest::Child& game, int left, int top, const std::string& name) {
        std::string file = dir / (name + ".png");
        std::string last = "the window kept changing";
        for (int attempt = 0; attempt < 12; ++attempt) {
            // Wait for the next change, then until the screen has held still for 200 ms: the header's
            // clock follows the cards' by up to a tenth of a second, and a read can catch the server
            // mid-write. The file is compared as it stands and decoded only once it is the one.
            std::string before = x->ScreenFile();
            bool changed = false;
            auto stableSince = XTest::Clock::now();
            for (auto until = stableSince + std::chrono::milliseconds(1500); XTest::Clock::now() < until;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(changed ? 30 : 10));
                std::string now = x->ScreenFile();
                if (now != before) {
                    changed = true;
                    stableSince = XTest::Clock::now();
                    before = std::move(now);
                } else if (changed && XTest::Clock::now() - stableSince >= std::chrono::milliseconds(200)) {
                    break;
                }
            }
            ASSERT_EQ(game.Ask("snapshot \"" + file + "\""), "ok\n") << name;
            if (x->ScreenFile() != before) continue;  // a new picture came meanwhile
            auto after = XTest::Xvfb::Decode(before);
            ASSERT_TRUE(after) << "cannot read the X screen";
            auto capture = ReadPng(file);
            ASSERT_TRUE(capture);
            ASSERT_EQ(capture->width(), 1080);
            ASSERT_EQ(capture->height(), 1920);
            Difference d = Compare(*after, left + 50, top, Halved(*capture));
            // The bars beside the picture are black.
            int lit = 0;
            for (int y = 0; y < kWindowHeight; y += 97)
                for (int bx : {0, 49, 591, 639}) lit += after->at(left + bx, top + y) != 0;
            if (d.mean < 1.0 && d.farShare < 0.001 && lit == 0) return;
            last = "differs: mean " + std::to_string(d.mean) + " per channel, " + std::to_string(d.farShare * 100) +
                   "% of pixels far off, " + std::to_string(lit) + " bar pixels lit";
        }
        FAIL() << name << ": " << last;
    }
};

}  // namespace

TEST_F(RealWindow, APersonClicksFromTheLobbyIntoADraw) {
    XTest::Mouse mouse(*x);
    ASSERT_TRUE(mouse.available()) << "xdotool is not installed (scripts/setup installs it)";
    // The clock starts far from the twelve-hour draw (19:00 UTC), whose lines page this opens.
    XTest::Child game({program(), "--window", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight),
                       "--data", dir / "data", "--start", "2027-01-05T09:30:00Z"},
                      {x->env()});
    ASSERT_TRUE(game.started());
    uint64_t id = 0;
    int left = 0, top = 0;
    findWindow(mouse, "Trevolo", id, left, top);

    // A new player: the consent popup over the splash, the currency choice, then the lobby's draws page.
    ASSERT_EQ(game.Ask("until \"ACCEPT\" 30"), "ok\n") << game.transcript;
    click(game, mouse, left, top, "\"ACCEPT\"");
    ASSERT_EQ(game.Ask("until \"CHOOSE YOUR CURRENCY\" 30"), "ok\n") << game.transcript;
    // This road leaves the first-run tutorial out.
    ASSERT_EQ(game.Ask("prefs Onboarding 1", 1), "ok\nOnboarding = 1\n") << game.transcript;
    click(game, mouse, left, top, "\"\u00a3 GBP\"");
    click(game, mouse, left, top, "\"PLAY\"");
    ASSERT_EQ(game.Ask("until \"NEXT DRAW AT\" 30"), "ok\n") << game.transcript;
    expectWindowShowsTheFrame(game, left, top, "lobby");

    // A draw card's entry button opens the draw's lines page.
    click(game, mouse, left, top, "\"Draw twelvehours/FreeEntryButton\"");
    ASSERT_EQ(game.Ask("until \"DRAW CLOSES AT\" 10"), "ok\n") << game.transcript;
    expectWindowShowsTheFrame(game, left, top, "draw");

    // Focus moving away from the window pauses the game; coming back resumes it.
    XTest::WindowManager wm(*x);
    ASSERT_TRUE(wm.ok());
    game.AskAll("log WINDOW");
    wm.Focus(id);
    wm.Focus(0);
    EXPECT_TRUE(logged(game, "[WINDOW] focus lost: paused"));
    wm.Focus(id);
    EXPECT_TRUE(logged(game, "[WINDOW] focus gained: resumed"));

    click(game, mouse, left, top, "BackLinesButton");
    ASSERT_EQ(game.Ask("until \"NEXT DRAW AT\" 10"), "ok\n") << game.transcript;
    expectWindowShowsTheFrame(game, left, top, "lobby again");

    // The close button ends the game.
    wm.Close(id);
    ASSERT_TRUE(game.Exited(20));
    EXPECT_EQ(game.exitCode, 0);
}

TEST_F(RealWindow, HeadlessOpensNoWindow) {
    XTest::Mouse mouse(*x);
    ASSERT_TRUE(mouse.available()) << "xdotool is not installed (scripts/setup installs it)";
    XTest::Child headless({program(), "--headless", "--data", dir / "data"}, {x->env()});
    ASSERT_TRUE(headless.started());
    headless.CloseInput();  // no commands: the console front-end ends at the end of its input
    std::string out = headless.ReadToEnd(60);
    ASSERT_TRUE(headless.Exited(10));
    EXPECT_EQ(headless.exitCode, 0);
    // The console printed the screen: a first start waits for the consent answer.
    EXPECT_NE(out.find("ConsentPopup_Halvo  Canvas\n"), std::string::npos) << out;
    EXPECT_EQ(mouse.WaitForWindow("Trevolo", 0.5), 0u);
}
