/*
 * Builds small UI scenes on a 1080 x 1920 canvas, renders them and compares single pixels, pixel
 * counts, saved pictures, frame signatures and painting counts with values worked out from the
 * layout. The fixture sets the screen size, empties the sprite registry and makes the root canvas;
 * its helpers place elements by screen point. A scene is then drawn by a UiRenderer or saved
 * through the screenshot, console or recorder calls. Pixels are read with y up, so placing and
 * checking use the same coordinates. Tests that depend on time step the fixture's runtime
 * themselves, and the order of those steps and the checks is part of the test.
 */
#include "engine/Device.h"
#include "engine/Runtime.h"
#include "engine/automation/Console.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SnapshotRecorder.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include "../TestSupport.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Channels are plain ints rather than bytes so that near() can subtract them and get a negative
// difference.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
// Lets a failed EXPECT_EQ, or a message streamed after a check, show the colour as numbers.
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// The pixel at screen point (x, y), y up as in world space.
Rgba at(const Texture2D& img, int x, int y) {
    // Image rows count down from the top, so y is flipped: in a 1920-high picture y 1560 is row
    // 359. There is no range check here; y equal to the height would ask for row -1. The pixel is
    // packed with alpha in the top byte, then red, green and blue.
    uint32_t p = img.GetPixel(x, img.height() - 1 - y);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
            static_cast<int>(p >> 24)};
}
// The tolerance is inclusive and applies to each channel separately, alpha included. It absorbs
// rounding: half of 255 is 127.5, which may come out as 127 or 128.
bool near(Rgba a, Rgba b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}
// Pixels in the screen rectangle whose colour is within tol of c.
int count(const Texture2D& img, Rect r, Rgba c, int tol = 60) {
    // Bounds are cut to whole pixels and the far edges are left out, so x 400 with width 280
    // covers columns 400 to 679. The wide default tolerance also counts the slightly blended
    // pixels at the edges of glyphs.
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            if (near(at(img, x, y), c, tol)) ++n;
    return n;
}

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened yields an empty byte
// string here, so callers check the returned pointer before using it.
TexturePtr readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Texture2D::LoadImage(bytes.str());
}

// Opaque on purpose: at() returns alpha as well, so an exact match needs 255 there too.
const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255};

// GoogleTest makes a new fixture object for each test, so the runtime and the canvas are not
// carried over. The screen size and the sprite names are reached through static functions instead,
// which is why SetUp sets them again before it creates the canvas.
struct Render : ::testing::Test {
    Runtime rt;
    GameObject* canvas = nullptr;
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Sprites::Clear();
        canvas = CreateCanvas("Canvas");
    }
    // An element of the given size whose centre sits at screen point `at` (the canvas is the screen).
    template <class G>
    G* element(const char* name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
        // Without a parent the element goes on the canvas and centre is a screen point. With a
        // parent, centre is the offset from the parent's middle, because nothing is subtracted
        // below.
        auto* go = GameObject::Create<RectTransform>(name, parent ? parent : canvas);
        auto* r = RectOf(go);
        r->SetSizeDelta(size);
        // Half of 1080 x 1920. Anchored positions count from the middle of the canvas, so screen
        // point (240, 1560) becomes (-300, 600).
        Vector2 parentCentre = parent ? Vector2{} : Vector2{540, 960};
        r->SetAnchoredPosition(centre - parentCentre);
        return go->AddComponent<G>();
    }
    Image* image(const char* name, Vector2 centre, Vector2 size, Color c, GameObject* parent = nullptr) {
        auto* im = element<Image>(name, centre, size, parent);
        im->color = c;
        return im;
    }
};

}  // namespace

// Covers solid fill, edges, group transparency, text placement and the element count in one scene.
TEST_F(Render, KnownSceneHasExpectedPixels) {
    // Covers x 140 to 340 and y 1510 to 1610; the edge checks below sit 5 pixels to either side of
    // these limits.
    image("Red", {240, 1560}, {200, 100}, {1, 0, 0, 1});
    auto* label = element<Text>("Label", {540, 960}, {600, 120});
    label->text = "Hello";
    label->fontSize = 80;
    label->alignment = TextAnchor::MiddleCenter;
    // A half-transparent blue panel over the right half of the red image.
    auto* panel = GameObject::Create<RectTransform>("Panel", canvas);
    // Covers x 240 to 340 and y 1410 to 1710, so it reaches 100 pixels above the red image. That
    // gives one spot where it blends with red and one where it blends with the black background.
    RectOf(panel)->SetSizeDelta({100, 300});
    RectOf(panel)->SetAnchoredPosition({290 - 540, 1560 - 960});
    // The transparency comes from the group while the image's own colour stays opaque, so the
    // blended pixels show that group alpha reaches the image.
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};

    UiRenderer renderer;
    const Texture2D& img = renderer.Draw();
    ASSERT_EQ(img.width(), 1080);
    ASSERT_EQ(img.height(), 1920);
    EXPECT_EQ(at(img, 200, 1560), kRed);
    EXPECT_EQ(at(img, 145, 1560), kRed);  // inside the left edge (x 140)
    EXPECT_EQ(at(img, 135, 1560), kBlack);
    EXPECT_EQ(at(img, 200, 1615), kBlack);                                            // above the top (y 1610)
    EXPECT_TRUE(near(at(img, 300, 1560), {128, 0, 127, 255})) << at(img, 300, 1560);  // blended
    EXPECT_TRUE(near(at(img, 300, 1680), {0, 0, 128, 255})) << at(img, 300, 1680);    // panel over black

    // The text lies within its line, centred: white ink inside, nothing outside.
    float w = Text::MeasureWidth("Hello", 80, false);
    // As wide as the measured text and 96 high around the line's middle, y 912 to 1008. The
    // position follows from MeasureWidth, so the check also ties measuring to drawing.
    Rect ink{540 - w / 2, 960 - 48, w, 96};
    EXPECT_GT(count(img, ink, kWhite), 1500);
    // A 30-pixel strip that ends 10 pixels before the text; the gap leaves room for soft glyph
    // edges. The next check mirrors it on the right.
    EXPECT_EQ(count(img, {540 - w / 2 - 40, 900, 30, 120}, kWhite), 0);
    EXPECT_EQ(count(img, {540 + w / 2 + 10, 900, 30, 120}, kWhite), 0);
    // The label's rectangle ends at y 1020, so this band lies just above it.
    EXPECT_EQ(count(img, {400, 1025, 280, 40}, kWhite), 0);
    // The red image, the label and the panel's image. The canvas and the CanvasGroup add nothing
    // to the count.
    EXPECT_EQ(renderer.lastElementCount(), 3);
}

TEST_F(Render, FillsPlaceholdersRichTextAndTransforms) {
    // Spans x 100 to 300. Half filled, it shows x 100 to 200, so 150 is green and 250 is black.
    auto* half = image("Half", {200, 200}, {200, 100}, {0, 1, 0, 1});
    half->type = Image::Type::Filled;
    half->fillMethod = Image::FillMethod::Horizontal;
    half->fillAmount = 0.5f;
    // Spans x 600 to 800 and y 100 to 300. Only the quadrant right of 700 and above 200 is filled;
    // the checks take the middle of each quadrant.
    auto* quarter = image("Quarter", {700, 200}, {200, 200}, {0, 1, 0, 1});
    quarter->type = Image::Type::Filled;
    quarter->fillMethod = Image::FillMethod::Radial360;
    quarter->fillOrigin = 2;  // from the top, clockwise: the upper-right quarter
    quarter->fillAmount = 0.25f;

    Sprites::Register("Ball", PlaceholderArt{SpriteShape::Circle, {0, 0, 1, 1}, "07", Color::White()}, {100, 100});
    // The white image colour leaves the sprite's own colours as they are. At 200 x 200 the disc
    // has a radius of 100 around (200, 600).
    auto* ball = image("Ball 7", {200, 600}, {200, 200}, Color::White());
    ball->SetSprite("Ball");

    auto* rich = element<Text>("Rich", {700, 600}, {400, 100});
    rich->text = "<color=#FF0000FF>RRRR</color><b><color=#00FF00>GGGG</color></b>";
    rich->fontSize = 60;
    rich->alignment = TextAnchor::MiddleCenter;

    // Turned by 45 degrees and doubled: a 40 x 40 square becomes an 80 x 80 diamond.
    auto* turned = image("Turned", {540, 1200}, {40, 40}, {1, 0, 0, 1});
    turned->transform()->localEulerAngles.z = 45;
    turned->transform()->localScale = {2, 2, 1};

    UiRenderer renderer;
    const Texture2D& img = renderer.Draw();
    EXPECT_EQ(at(img, 150, 200), kGreen);
    EXPECT_EQ(at(img, 250, 200), kBlack);
    EXPECT_EQ(at(img, 750, 250), kGreen);
    for (auto p : {Vector2{650, 250}, {650, 150}, {750, 150}})
        EXPECT_EQ(at(img, int(p.x), int(p.y)), kBlack) << p.x << "," << p.y;

    EXPECT_EQ(at(img, 200, 680), kBlue);                          // inside the disc, above the label
    // This point is 90 right-to-left and 90 upwards from the centre, about 127 away and so beyond
    // the radius of 100.
    EXPECT_EQ(at(img, 110, 690), kBlack);                         // the rectangle's corner is outside it
    EXPECT_GT(count(img, {150, 570, 100, 60}, kWhite, 30), 200);  // the label "07"

    float redWidth = Text::MeasureWidth("RRRR", 60, false);
    // The tags take up no width. The line is as wide as four regular R and four bold G together
    // and is centred on 700, so its left end is half that width before 700 and the colour changes
    // at left + redWidth.
    float left = 700 - (redWidth + Text::MeasureWidth("GGGG", 60, true)) / 2;
    EXPECT_GT(count(img, {left, 560, redWidth, 80}, kRed), 300);
    EXPECT_EQ(count(img, {left, 560, redWidth, 80}, kGreen), 0);
    EXPECT_GT(count(img, {left + redWidth, 560, 200, 80}, kGreen), 300);

    EXPECT_EQ(at(img, 540, 1200 + 52), kRed);  // corners of the diamond reach 56.6 up
    EXPECT_EQ(at(img, 540 + 52, 1200), kRed);
    // Along a diagonal the offsets add up: 35 + 35 = 70 is more than 56.6, so the point is outside
    // the diamond. An 80 x 80 square that was not turned would reach 40 each way and cover it.
    EXPECT_EQ(at(img, 540 + 35, 1200 + 35), kBlack);  // the square's corner would be here
}

TEST_F(Render, CanvasesDrawInSortingOrderAndInactiveObjectsNot) {
    // The fixture's canvas is created without an explicit order, and the last step below relies on
    // its order lying between -1 and 5.
    auto* top = CreateCanvas("Top", 5);
    image("Over", {540, 960}, {100, 100}, {0, 1, 0, 1}, nullptr);
    auto* red = image("Under", {540, 960}, {100, 100}, {1, 0, 0, 1});
    // Both squares sit at the middle of their canvas, so after the move they still overlap exactly
    // and the pixel at the centre tells which was drawn last.
    red->transform()->SetParent(top->transform(), false);
    // The red one is on the canvas with the higher order: it covers the green.
    UiRenderer renderer;
    EXPECT_EQ(at(renderer.Draw(), 540, 960), kRed);
    red->gameObject()->SetActive(false);
    EXPECT_EQ(at(renderer.Draw(), 540, 960), kGreen);
    // The same renderer is used again, so this also checks that the order is read at each draw and
    // not kept from the first one.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    red->gameObject()->SetActive(true);
    EXPECT_EQ(at(renderer.Draw(), 540, 960), kGreen);
}

TEST_F(Render, ScreenshotFileIsWrittenWholeAfterTheFrame) {
    TestSupport::TempDir dir;
    // The relative name given to the capture below is resolved against this folder. The shots
    // subfolder does not exist yet; the capture has to create it.
    Device::SetPersistentDataPath(dir.path());
    image("Red", {540, 960}, {300, 300}, {1, 0, 0, 1});

    std::string reported;
    ScreenCapture::CaptureScreenshot("shots/screenshot.png", [&](bool ok, const std::string& p) {
        EXPECT_TRUE(ok) << p;
        reported = p;
    });
    std::string path = dir / "shots/screenshot.png";
    // The request is only queued at this point; the file and the callback come with the next
    // frame.
    EXPECT_FALSE(fs::exists(path));
    rt.Frame();
    ASSERT_EQ(reported, path);
    ASSERT_TRUE(fs::exists(path));
    // Fails on a leftover partial or temporary file beside the finished one.
    for (auto& entry : fs::directory_iterator(dir / "shots")) EXPECT_EQ(entry.path().filename(), "screenshot.png");

    auto decoded = readPng(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 1080);
    EXPECT_EQ(at(*decoded, 540, 960), kRed);
    EXPECT_EQ(at(*decoded, 10, 10), kBlack);

    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    // Nothing changed since the capture and PNG loses nothing, so a fresh capture has to match the
    // decoded file pixel for pixel.
    EXPECT_EQ(shot->pixels(), decoded->pixels());

    // A path that cannot be written reports the failure and leaves nothing behind.
    bool failed = false;
    // The target is an existing folder, so no file can take its name.
    fs::create_directories(dir / "taken");
    ScreenCapture::CaptureScreenshot(dir / "taken", [&](bool ok, const std::string&) { failed = !ok; });
    rt.Frame();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(fs::is_empty(dir / "taken"));
}

TEST_F(Render, SnapshotRecorderWritesOnePictureWhenTheScreenChanges) {
    TestSupport::TempDir dir;
    // Covers the whole canvas, so each pixel outside the popup has a known colour.
    image("Background", {540, 960}, {1080, 1920}, {0.2f, 0.2f, 0.3f, 1});
    auto* popup = image("Popup", {540, 960}, {600, 400}, {1, 1, 1, 1});
    popup->gameObject()->SetActive(false);

    SnapshotRecorder recorder(dir.path(), {5, 60});
    rt.RunFrames(20);
    ASSERT_EQ(recorder.files().size(), 1u);  // the first screen, once settled
    rt.RunFrames(20);
    EXPECT_EQ(recorder.files().size(), 1u);  // nothing changed

    // The popup opens sliding in: one picture, taken once it has stopped.
    popup->gameObject()->SetActive(true);
    // Every frame shows a different position, so the screen never settles inside the loop and no
    // picture may be added yet. The popup ends 100 pixels lower, centred on y 860.
    for (int i = 0; i < 10; ++i) {
        popup->transform()->localPosition.y -= 10;
        rt.Frame();
    }
    EXPECT_EQ(recorder.files().size(), 1u);
    rt.RunFrames(10);
    ASSERT_EQ(recorder.files().size(), 2u);
    EXPECT_EQ(fs::path(recorder.files()[1]).filename(), "snapshot-0002.png");

    auto pic = readPng(recorder.files()[1]);
    ASSERT_TRUE(pic);
    EXPECT_EQ(at(*pic, 540, 960 - 100), kWhite);  // where the popup came to rest
    // The popup now spans y 660 to 1060. At its starting place it reached 1160 and would have
    // covered y 1110, so the background here shows that the picture was not taken too early. The
    // colour is 0.2 * 255 = 51 and 0.3 * 255 = 76.5, drawn as 76.
    EXPECT_EQ(at(*pic, 540, 960 + 150), (Rgba{51, 51, 76, 255}));
}

// The window redraws when FrameSignature changes: it must see every change a person could see,
// including those too small for the snapshot recorder's coarser Signature, and stay put otherwise.
TEST_F(Render, FrameSignatureSeesEveryVisibleChange) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* panel = image("Panel", {540, 960}, {600, 400}, {0.5f, 0.5f, 0.5f, 1});
    auto* bar = image("Bar", {540, 400}, {800, 40}, {0, 1, 0, 1});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    auto* label = element<Text>("Label", {540, 1400}, {600, 120});
    label->text = "Draw 1";
    UiRenderer renderer;
    uint64_t base = renderer.FrameSignature();
    rt.RunFrames(3);
    EXPECT_EQ(renderer.FrameSignature(), base);  // nothing changed, nothing to redraw

    // Each undo has to restore the exact starting state, because every entry is compared with the
    // same base. The undo values for fill origin, alignment, font style and background repeat
    // defaults that the scene above does not set, so a changed default means changing them here as
    // well.
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    // The steps are small but visible: 0.50 to 0.51 moves a channel by about 2.5 of 255, and one
    // hundredth of the 800-wide bar is 8 pixels.
    std::vector<Change> changes = {
        {"colour by 1/100", [&] { panel->color.r = 0.51f; }, [&] { panel->color.r = 0.5f; }},
        {"alpha by 1/100", [&] { panel->color.a = 0.99f; }, [&] { panel->color.a = 1; }},
        {"moved one pixel", [&] { panel->transform()->localPosition.x += 1; },
         [&] { panel->transform()->localPosition.x -= 1; }},
        {"fill by 1/100", [&] { bar->fillAmount = 0.51f; }, [&] { bar->fillAmount = 0.5f; }},
        {"fill origin", [&] { bar->fillOrigin = 1; }, [&] { bar->fillOrigin = 0; }},
        {"text alignment", [&] { label->alignment = TextAnchor::MiddleCenter; },
         [&] { label->alignment = TextAnchor::UpperLeft; }},
        {"bold", [&] { label->fontStyle = FontStyle::Bold; }, [&] { label->fontStyle = FontStyle::Normal; }},
        {"background", [&] { camera->backgroundColor.g = 0.11f; }, [&] { camera->backgroundColor.g = 0.1f; }},
    };
    for (auto& c : changes) {
        c.apply();
        EXPECT_NE(renderer.FrameSignature(), base) << c.what;
        c.undo();
        EXPECT_EQ(renderer.FrameSignature(), base) << c.what << " undone";
    }
}

TEST_F(Render, ScrollViewsShowTheirContentOnlyInsideTheViewport) {
    // Spans y 760 to 1160 around the screen's middle. The viewport inside it takes y 760 to 960.
    auto* scroll = GameObject::Create<RectTransform>("Scroll", canvas);
    RectOf(scroll)->SetSizeDelta({400, 400});
    auto* sr = scroll->AddComponent<ScrollRect>();
    auto* viewport = GameObject::Create<RectTransform>("Viewport", scroll);
    RectOf(viewport)->SetSizeDelta({400, 200});  // the lower half of the scroll view
    RectOf(viewport)->SetAnchoredPosition({0, -100});
    sr->viewport = RectOf(viewport);
    // The position is relative to the viewport, so the content spans y 360 to 1360 and sticks out
    // at both ends; whatever is missing there was clipped.
    auto* content = image("Content", {0, 0}, {300, 1000}, {0, 1, 0, 1}, viewport);
    sr->content = content->rectTransform();
    auto* outside = image("Outside", {540, 1500}, {100, 100}, {1, 0, 0, 1});

    UiRenderer renderer;
    const Texture2D& img = renderer.Draw();
    EXPECT_EQ(at(img, 540, 960 - 100), kGreen);  // inside the viewport
    EXPECT_EQ(at(img, 540, 960 - 195), kGreen);
    EXPECT_EQ(at(img, 540, 960 - 205), kBlack);  // content below the viewport is cut
    EXPECT_EQ(at(img, 540, 960 + 50), kBlack);   // and above it
    EXPECT_EQ(at(img, 540, 1500), kRed);         // others are not clipped

    // Without a viewport the limit is y 1160: 1010 becomes visible, while 1165 stays black
    // although the content reaches 1360.
    sr->viewport = nullptr;  // the scroll view's own rectangle
    EXPECT_EQ(at(renderer.Draw(), 540, 960 + 50), kGreen);
    EXPECT_EQ(at(renderer.Draw(), 540, 960 + 205), kBlack);
    (void)outside;
}

TEST_F(Render, ConsoleSnapshotWritesThePicture) {
    TestSupport::TempDir dir;
    image("Red", {540, 960}, {300, 300}, {1, 0, 0, 1});
    ScreenCapture::InstallConsoleSnapshot();
    Automation::Console console;
    std::string file = dir / "out/home.png";
    // No frame is run before the file is read, so the command has to write the picture before it
    // answers.
    EXPECT_EQ(console.Execute("snapshot " + file).Text(), "ok\n");
    // The handler is set through a static function and would stay for later tests. It is cleared
    // before the ASSERT, which may leave the test early.
    Automation::Console::SetSnapshotHandler(nullptr);
    auto pic = readPng(file);
    ASSERT_TRUE(pic);
    EXPECT_EQ(at(*pic, 540, 960), kRed);
}

namespace {
// An emitter at screen point `at` on the test canvas, for `seconds` of emission.
ParticleSystem* emitter(GameObject* canvas, Vector2 at, float seconds) {
    // Uses the same screen-to-canvas shift as element(). The emitter is returned without being
    // played, so the caller can set it up first.
    auto* go = GameObject::Create<RectTransform>("Emitter", canvas);
    RectOf(go)->SetSizeDelta({10, 10});
    RectOf(go)->SetAnchoredPosition(at - Vector2{540, 960});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = seconds;
    return ps;
}
}  // namespace

TEST_F(Render, EmittersSendOutParticlesThatFallAgeAndDie) {
    auto* ps = emitter(canvas, {540, 1500}, 1);
    ParticleSettings& s = ps->settings;
    s.burst = 5;
    s.emissionRate = 30;
    s.lifetime = 0.5f;
    s.startSpeed = 100;
    s.direction = -90;
    s.gravity = {0, -400};
    s.startColor = {1, 0, 0, 1};
    s.endColor = {1, 0, 0, 0};
    ps->Play();
    // No frame has run yet, so the burst has to come from Play itself.
    EXPECT_EQ(ps->particleCount(), 5) << "the burst at once";

    rt.RunFor(0.2);
    ASSERT_GT(ps->particleCount(), 5);
    // A copy, because later frames change the list. The front particle belongs to the burst, so
    // its age is close to the time since Play.
    const Particle first = ps->particles().front();
    EXPECT_NEAR(first.age, 0.2, 0.04);
    // Down at its start speed and faster under gravity: y = -100 t - 200 t^2.
    EXPECT_NEAR(first.position.y, -100 * first.age - 200 * first.age * first.age, 4);
    EXPECT_LT(ps->ColorOf(first).a, 1) << "fading over its life";

    rt.RunFor(0.4);
    for (const Particle& p : ps->particles()) EXPECT_LT(p.age, p.lifetime) << "the burst has died";
    // 30 per second living 0.5 seconds gives 15 alive, with 2 to spare for the timing of frames.
    EXPECT_LE(ps->particleCount(), 30 * 0.5 + 2) << "about the rate times the lifetime alive";

    rt.RunFor(0.6);  // the emission is over; what was sent out lives out its lifetime
    EXPECT_FALSE(ps->isPlaying());
    // 1.7 seconds after Play. The last particle left by 1.0 and lived until 1.5 at the latest.
    rt.RunFor(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Render, AnEmitterRepeatsItsPlayAndStopsWithItsObject) {
    auto* ps = emitter(canvas, {540, 960}, 5);
    ps->settings.emissionRate = 20;
    // The spreads make the particles differ from one another, so equal positions show that the
    // random sequence is repeated.
    ps->settings.spread = 60;
    ps->settings.speedSpread = 50;
    auto positions = [&] {
        std::vector<std::pair<float, float>> out;
        for (const Particle& p : ps->particles()) out.emplace_back(p.position.x, p.position.y);
        return out;
    };
    ps->Play();
    rt.RunFor(0.5);
    auto once = positions();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(once.empty());
    ps->Play();  // from the start, with the same seed
    rt.RunFor(0.5);
    EXPECT_EQ(positions(), once);

    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    // Set before the object becomes active, since activation is what reads it.
    ps->playOnAwake = true;
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "plays each time its object becomes active";
}

TEST_F(Render, ParticlesAreDrawnInTheirObjectsPlaceAndMoveTheFrame) {
    image("Under", {540, 960}, {400, 400}, {0, 0, 1, 1});
    auto* ps = emitter(canvas, {540, 960}, 10);
    image("Over", {540, 1060}, {400, 200}, {0, 1, 0, 1});  // drawn after the emitter
    ParticleSettings& s = ps->settings;
    // One particle, no further emission and no start speed: a single still disc of radius 30 whose
    // colour and size stay constant.
    s.burst = 1;
    s.emissionRate = 0;
    s.startSpeed = 0;
    s.startSize = 60;
    s.endSize = 60;
    s.lifetime = 100;
    s.startColor = s.endColor = {1, 0, 0, 1};
    UiRenderer renderer;
    uint64_t before = renderer.FrameSignature();
    uint64_t snapshotBefore = renderer.Signature(true);
    ps->Play();
    const Texture2D& img = renderer.Draw();
    EXPECT_EQ(at(img, 540, 940), kRed) << "a disc over what comes before it";
    // The green image starts at y 960 and hides the disc's upper half, so draw order follows the
    // order in which the objects were created.
    EXPECT_EQ(at(img, 540, 975), kGreen) << "under what comes after it";
    EXPECT_EQ(at(img, 540 + 35, 940), kBlue) << "the disc's size";
    EXPECT_NE(renderer.FrameSignature(), before);
    EXPECT_EQ(renderer.Signature(true), snapshotBefore) << "a snapshot does not wait for moving particles";

    uint64_t resting = renderer.FrameSignature();
    // Acts on the particle already in flight. Half of 10000 * 0.2 * 0.2 is a fall of about 200.
    s.gravity = {0, -10000};
    rt.RunFor(0.2);
    EXPECT_NE(renderer.FrameSignature(), resting) << "a falling particle is a new frame";
    float y = ps->particles().front().position.y;
    // Leaves room for frame steps, yet guarantees that the disc of radius 30 has cleared the point
    // at y 940 checked below.
    ASSERT_LT(y, -150);
    const Texture2D& moved = renderer.Draw();
    EXPECT_EQ(at(moved, 540, 940), kBlue);
    EXPECT_EQ(at(moved, 540, 960 + static_cast<int>(y)), kRed) << "drawn where it fell";
}

// A drawn picture: a red left half and a green right half, with a blue frame of its bleed.
std::shared_ptr<const VectorArt> halves() {
    return std::make_shared<VectorArt>(
        [](cairo_t* cr, double w, double h) {
            // The origin is the corner of the picture itself, so the bleed lies at negative
            // coordinates: a 100 x 100 picture is filled from -10 to 110. Blue goes first because
            // the two halves are painted over it. The 0.1 used here has to agree with the bleed
            // passed as the last argument.
            cairo_set_source_rgb(cr, 0, 0, 1);
            cairo_rectangle(cr, -0.1 * std::min(w, h), -0.1 * std::min(w, h), w + 0.2 * std::min(w, h),
                            h + 0.2 * std::min(w, h));
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_rectangle(cr, 0, 0, w / 2, h);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 1, 0);
            cairo_rectangle(cr, w / 2, 0, w / 2, h);
            cairo_fill(cr);
        },
        0.1f);
}

TEST_F(Render, DrawnPicturesArePaintedAtTheirShownSizeOncePerSize) {
    auto art = halves();
    Sprites::Register("Halves", Sprite::Drawn(art, {100, 100}));
    auto* small = image("Small", {200, 200}, {100, 100}, Color::White());
    small->SetSprite("Halves");
    auto* large = image("Large", {700, 700}, {400, 200}, {1, 1, 1, 1});
    large->SetSprite("Halves");
    // Shares the 100 x 100 painting with Small, so the tint has to be applied when drawing and not
    // painted in.
    auto* tinted = image("Tinted", {200, 1400}, {100, 100}, {0.5f, 0.5f, 0.5f, 1});
    tinted->SetSprite("Halves");

    UiRenderer renderer;
    const Texture2D& img = renderer.Draw();
    EXPECT_EQ(art->paintings(), 2) << "one painting per size shown, shared by equal sizes";
    EXPECT_EQ(at(img, 160, 200), kRed);
    EXPECT_EQ(at(img, 240, 200), kGreen);
    // The picture starts at x 150 and its bleed of a tenth of 100 reaches back to 140.
    EXPECT_EQ(at(img, 145, 200), kBlue) << "the bleed beyond its left edge";
    EXPECT_EQ(at(img, 135, 200), kBlack) << "and no further";
    // Stretched to 400 x 200: the halves split at its centre, sharp at full size.
    EXPECT_EQ(at(img, 698, 700), kRed);
    EXPECT_EQ(at(img, 702, 700), kGreen);
    EXPECT_EQ(at(img, 510, 790), kRed);
    EXPECT_EQ(at(img, 890, 610), kGreen);
    EXPECT_TRUE(near(at(img, 160, 1400), {128, 0, 0, 255})) << at(img, 160, 1400);

    // Drawn again at the same sizes: nothing painted anew; scaled up, painted at its new size.
    renderer.Draw();
    EXPECT_EQ(art->paintings(), 2);
    // Grows to 600 x 300, x 400 to 1000. The count of 3 shows that the size asked for includes the
    // scale and not just the rectangle.
    large->transform()->localScale = {1.5f, 1.5f, 1};
    const Texture2D& grown = renderer.Draw();
    EXPECT_EQ(art->paintings(), 3);
    EXPECT_EQ(at(grown, 420, 700), kRed);
    EXPECT_EQ(at(grown, 980, 700), kGreen);
}

// Needs no runtime or canvas, since the art is rasterised directly.
TEST(DrawnPictures, RasterSizesRoundUpAndTheLatestAreKept) {
    auto art = halves();
    auto first = art->Raster(97, 50);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 100 + 2 * 6) << "100 wide, and a bleed of a tenth of its 52-pixel side, rounded up";
    EXPECT_EQ(first->height(), 52 + 2 * 6);
    // Pointers are compared, not pixels: equality means the kept painting was handed back. Sizes
    // go up to the next multiple of 4, so 97 x 50 and 100 x 52 are one entry.
    EXPECT_EQ(art->Raster(100, 52), first) << "the same step";
    EXPECT_EQ(art->Raster(0, 52), nullptr);
    // Steps of 4 make each width a new entry: 104, 108 and so on. Together they fill the store and
    // push out the first.
    for (int i = 1; i <= VectorArt::KeptSizes; ++i) art->Raster(100 + 4 * i, 52);
    EXPECT_EQ(art->paintings(), 1 + VectorArt::KeptSizes);
    EXPECT_NE(art->Raster(100, 52), first) << "the oldest size was let go";
    auto widest = art->Raster(1 << 20, 8);
    // The width is capped at MaxSide. The bleed is a tenth of the shorter side, 0.8, rounded up to
    // 1 on each side.
    EXPECT_EQ(widest->width(), VectorArt::MaxSide + 2);
    // Large paintings are kept only up to a number of pixels: two screens' worth let the first go.
    auto screen = art->Raster(1080, 1920), again = art->Raster(1080, 1924);
    EXPECT_EQ(art->Raster(1080, 1924), again);
    // Taken after the kept painting was asked for again, so the rise by one belongs to the first
    // size alone.
    const int before = art->paintings();
    EXPECT_NE(art->Raster(1080, 1920), screen);
    EXPECT_EQ(art->paintings(), before + 1) << "painted anew";
}
