/*
 * Drives the UI controls through simulated taps, drags and typed text, and checks their values and
 * the callbacks they send. Further tests cover the playing state of audio and particles over time,
 * the decoding of PNG and JPEG bytes, and the sprites handed out by name. The controls tests share
 * a fixture with a canvas on a screen of fixed size; the sprite tests need no runtime. Pictures
 * are encoded in memory by two helpers, so no image files are required.
 */
#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cairo.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Controls : ::testing::Test {
    Runtime rt;
    GameObject* canvas = nullptr;
    void SetUp() override {
        // The size is fixed before the canvas is made. Pointer positions in the tests rely on it:
        // the middle of the screen is (540, 960).
        Screen::SetSize(1080, 1920);
        canvas = CreateCanvas("Canvas");
    }
    // Makes an object with an Image, placed relative to the middle of its parent; the slider test
    // computes its tap position from that.
    GameObject* box(const char* name, GameObject* parent, Vector2 size, Vector2 pos = {}) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        RectOf(go)->SetSizeDelta(size);
        RectOf(go)->SetAnchoredPosition(pos);
        go->AddComponent<Image>();
        return go;
    }
};

}  // namespace

TEST_F(Controls, ToggleGroupKeepsOneOnAndTapsFlipToggles) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        std::string name = "t";
        name += std::to_string(i);
        auto* go = box(name.c_str(), canvas, {100, 100}, {i * 150.0f, 0});
        auto* tog = go->AddComponent<Toggle>();
        // Set without notifying and before the listener is added, so the starting state leaves no
        // entry in the list of changes.
        tog->SetIsOnWithoutNotify(i == 0);
        tog->SetGroup(group);
        // The name is captured by value because it ends with this pass of the loop; the list
        // outlives the loop and is captured by reference.
        tog->onValueChanged.AddListener([&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
        t.push_back(tog);
    }
    EXPECT_TRUE(EventSystem::Tap(t[2]->gameObject()));
    // The toggle that gives way reports first, then the one that was tapped.
    EXPECT_EQ(changes, (std::vector<std::string>{"t0-", "t2+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[2]}));

    changes.clear();
    // The tap still counts as delivered although the group refuses the change, so the return value
    // says nothing about the toggle's state.
    EXPECT_TRUE(EventSystem::Tap(t[2]->gameObject()));  // no switching off the only one on
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(changes.empty());

    group->allowSwitchOff = true;
    EXPECT_TRUE(EventSystem::Tap(t[2]->gameObject()));
    EXPECT_FALSE(group->AnyTogglesOn());

    // None is on and switching is free at this point, so only the missing interactability can keep
    // this toggle off.
    t[1]->interactable = false;
    EXPECT_TRUE(EventSystem::Tap(t[1]->gameObject()));
    EXPECT_FALSE(t[1]->isOn());
}

TEST_F(Controls, SliderFollowsThePointerAndClampsValues) {
    auto* go = box("slider", canvas, {400, 40});
    auto* fill = RectOf(GameObject::Create<RectTransform>("fill", go));
    auto* s = go->AddComponent<Slider>();
    s->fillRect = fill;
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    float last = -1;
    s->onValueChanged.AddListener([&](float v) { last = v; });
    // The 400 wide slider is centred at 540 and so starts at 340. The tap at 640 is 300 of 400
    // along, 0.75 of the range 0 to 10.
    EventSystem::TapAt({540 - 200 + 300, 960});  // three quarters along
    EXPECT_FLOAT_EQ(s->value(), 8);              // 7.5 rounded
    EXPECT_FLOAT_EQ(last, 8);
    // The fill follows the rounded value, 8 of 10, and not the pointer's 0.75.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);
    // Values set from code are held to the range too: 42 becomes the maximum of 10.
    s->SetValue(42);
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
}

TEST_F(Controls, InputFieldTakesTypedTextOnceFocused) {
    auto* go = box("email", canvas, {400, 80});
    auto* label = GameObject::Create<RectTransform>("Text", go)->AddComponent<Text>();
    label->raycastTarget = false;
    auto* f = go->AddComponent<InputField>();
    f->textComponent = label;
    f->characterLimit = 5;
    std::vector<std::string> values;
    std::string ended;
    f->onValueChanged.AddListener([&](const std::string& v) { values.push_back(v); });
    f->onEndEdit.AddListener([&](const std::string& v) { ended = v; });

    // This text is dropped and not kept for later: after the field gets the focus, only what is
    // typed from then on appears.
    Input::TypeText("ignored");  // nothing focused yet
    rt.Frame();
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(EventSystem::Tap(go));
    EXPECT_TRUE(f->isFocused());
    // The bytes C3 A9 are one accented letter in UTF-8. The limit counts characters, so five of
    // them fit in six bytes and the z is refused.
    Input::TypeText("ab\xC3\xA9xyz");  // 6 characters, limit 5
    rt.Frame();
    EXPECT_EQ(f->text(), "ab\xC3\xA9xy");
    // One notification for each accepted character; the refused one sends none.
    EXPECT_EQ(values.size(), 5u);
    Input::KeyDown(KeyCode::Backspace);
    rt.Frame();
    EXPECT_EQ(f->text(), "ab\xC3\xA9x");
    Input::KeyUp(KeyCode::Backspace);
    // Return ends the editing: the focus goes and the end-of-edit callback gets the final text.
    Input::KeyDown(KeyCode::Return);
    rt.Frame();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "ab\xC3\xA9x");
    EXPECT_EQ(label->text, "ab\xC3\xA9x");

    f->contentType = InputField::ContentType::IntegerNumber;
    f->SetText("");
    f->ActivateInputField();
    // Feeds the field directly, with no frame in between. The letter and the point are filtered
    // out one by one while the rest is kept, so "-1a2.5" leaves "-125", which is also within the
    // limit of 5.
    f->Type("-1a2.5");
    EXPECT_EQ(f->text(), "-125");
    f->onEndEdit.RemoveAllListeners();  // the listeners' captures end with this test
    f->onValueChanged.RemoveAllListeners();
}

TEST_F(Controls, ScrollRectNormalisedPositionsAndClampedDrags) {
    auto* view = box("view", canvas, {400, 400});
    auto* content = RectOf(GameObject::Create<RectTransform>("content", view));
    content->SetAnchors({0, 1}, {1, 1});  // full width, top-anchored, 1000 high
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    auto* s = view->AddComponent<ScrollRect>();
    s->content = content;
    s->horizontal = false;
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1);  // top
    // 0 is the bottom. The content is 1000 high in a view of 400, which leaves 600 to scroll, and
    // it moves up by that much.
    s->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
    s->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 0.5f, 1e-5);

    // Dragging down by more than the way to the top stops at the top.
    std::vector<Vector2> changes;
    s->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
    rt.Frame();
    // The content stands at 300, so a drag of 500 has 200 more than it can use.
    EXPECT_TRUE(EventSystem::Drag(view, {0, -500}));
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1);
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back().y, 1);
}

TEST_F(Controls, ScrollSnapTurnsPagesAndShowsThemOnItsIndicators) {
    auto* view = box("pages", canvas, {500, 300});
    auto* content = GameObject::Create<RectTransform>("content", view);
    auto* dots = GameObject::Create<RectTransform>("dots", canvas);
    auto* group = dots->AddComponent<ToggleGroup>();
    auto* snap = view->AddComponent<HorizontalScrollSnap>();
    snap->content = RectOf(content);
    snap->pagination = dots;
    // Chosen before the first frame, which is when the page is applied and the content moved.
    snap->startingPage = 1;
    for (int i = 0; i < 3; ++i) {
        // The page's own size of 10 does not matter for the paging: pages are as far apart as the
        // view is wide, 500.
        snap->AddPage(box("page", canvas, {10, 10}));
        auto* dot = GameObject::Create<RectTransform>("dot", dots)->AddComponent<Toggle>();
        dot->SetGroup(group);
    }
    std::vector<int> shown;
    snap->onPageChanged.AddListener([&](int p) { shown.push_back(p); });
    rt.Frame();
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_NEAR(RectOf(content)->anchoredPosition().x, -500, 1e-3);
    EXPECT_TRUE(dots->GetChild(1)->GetComponent<Toggle>()->isOn());

    // A swipe to the left of a fifth of a page turns to the next page.
    EXPECT_TRUE(EventSystem::Drag(view, {-100, 0}));
    // Gives the snap movement time to finish, so that the position can be compared with the
    // resting place of page 2, -2 * 500.
    rt.RunFor(0.5);
    EXPECT_EQ(snap->currentPage(), 2);
    EXPECT_NEAR(RectOf(content)->anchoredPosition().x, -1000, 1e-3);
    EXPECT_TRUE(dots->GetChild(2)->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(dots->GetChild(1)->GetComponent<Toggle>()->isOn());
    // The starting page is reported as a change as well, hence the 1.
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));

    // A short drag snaps back; pages out of range are ignored.
    EXPECT_TRUE(EventSystem::Drag(view, {30, 0}));
    rt.RunFor(0.5);
    EXPECT_EQ(snap->currentPage(), 2);
    snap->GoToPage(7);
    EXPECT_EQ(snap->currentPage(), 2);
    // With false as second argument the content is at its place at once; no frame runs before the
    // check.
    snap->GoToPage(0, false);
    EXPECT_NEAR(RectOf(content)->anchoredPosition().x, 0, 1e-3);
}

TEST_F(Controls, AudioAndParticlesReportTheirStateOverTime) {
    auto* go = GameObject::Create("fx");
    auto* a = go->AddComponent<AudioSource>();
    a->clip = AudioClip::Create("music", 1.0f);
    a->Play();
    EXPECT_TRUE(a->isPlaying());
    rt.RunFor(0.5);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->time(), 0.5, 0.05);
    // 1.1 s in all, more than the 1 s clip, so it has ended by itself.
    rt.RunFor(0.6);
    EXPECT_FALSE(a->isPlaying());
    a->loop = true;
    a->Play();
    // Two and a half lengths of the clip: with looping on, only Stop ends it.
    rt.RunFor(2.5);
    EXPECT_TRUE(a->isPlaying());
    a->Stop();
    EXPECT_FALSE(a->isPlaying());

    auto* p = go->AddComponent<ParticleSystem>();
    // The argument limits the playing time: still on after 0.2 s, off after 0.4 s.
    p->Play(0.3f);
    rt.RunFor(0.2);
    EXPECT_TRUE(p->isPlaying());
    rt.RunFor(0.2);
    EXPECT_FALSE(p->isPlaying());
    // Played without a duration this time, so that it is the deactivation that ends it.
    p->Play();
    go->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(a->isPlaying());
}

namespace {
// Returns a PNG of one opaque colour, with the components given from 0 to 1. The drawing context
// is released before the surface is encoded, and the surface after.
std::string pngBytes(int w, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    // Cairo takes a plain function pointer, so the lambda captures nothing and gets the string
    // through the closure pointer. It may be called several times, once for each piece of the
    // file, and therefore appends.
    cairo_surface_write_to_png_stream(
        s,
        [](void* c, const unsigned char* d, unsigned int n) {
            static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// Returns a JPEG in pure blue, encoded in memory with libjpeg. The order of the calls matters:
// error handler, create, destination, picture format, defaults, start, rows, finish.
std::string jpegBytes(int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Null and 0 make libjpeg allocate the buffer itself. Both are final only after
    // jpeg_finish_compress, and the buffer then belongs to this function, which copies it and
    // frees it.
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Derives the other settings from the input colour space, so it has to come after that is set.
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = 0;
        row[x * 3 + 1] = 0;
        row[x * 3 + 2] = 255;
    }
    // jpeg_write_scanlines advances next_scanline, which ends the loop. The same row serves for
    // the whole height.
    while (c.next_scanline < c.image_height) {
        unsigned char* p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<char*>(buf), size);
    free(buf);
    return out;
}
}  // namespace

TEST(Sprites, PicturesDecodeFromPngAndJpegAndBadBytesGiveNull) {
    auto png = Texture2D::LoadImage(pngBytes(3, 2, 1, 0, 0));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 3);
    EXPECT_EQ(png->height(), 2);
    // Alpha is in the top byte, then red, green and blue: opaque red.
    EXPECT_EQ(png->GetPixel(2, 1), 0xFFFF0000u);
    // The empty rectangle stands for the whole picture, as the size of 3 by 2 shows.
    auto sprite = Sprite::Create(png, {}, {0.5f, 0.5f}, "pic");
    EXPECT_EQ(sprite->size, (Vector2{3, 2}));
    EXPECT_FALSE(sprite->isPlaceholder());

    auto jpg = Texture2D::LoadImage(jpegBytes(8, 4));
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width(), 8);
    // JPEG is lossy, so the colour is compared within limits and not exactly.
    uint32_t px = jpg->GetPixel(4, 2);
    EXPECT_GT(px & 0xFF, 240u);  // blue
    EXPECT_LT((px >> 16) & 0xFF, 16u);

    LogCapture logs;
    std::string png2 = pngBytes(3, 2, 1, 0, 0), jpg2 = jpegBytes(8, 4);
    // Five inputs: empty, plain text, a PNG cut in half, a JPEG cut off after 40 bytes, and bytes
    // that merely begin like a JPEG. The last two get past a look at the first bytes and have to
    // fail in the decoder.
    for (std::string bad : {std::string(), std::string("not a picture"), png2.substr(0, png2.size() / 2),
                            jpg2.substr(0, 40), std::string("\xFF\xD8\xFF garbage", 12)})
        EXPECT_FALSE(Texture2D::LoadImage(bad));
    // One message for each failed picture, the empty one included.
    EXPECT_EQ(logs.Count("not a readable PNG or JPEG"), 5);
}

TEST(Sprites, NamedPlaceholdersAreMadeOnFirstUse) {
    Sprites::Register("bgTwohours", PlaceholderArt{SpriteShape::Rectangle, {0.2f, 0.4f, 1, 1}, "2H"}, {1080, 400});
    auto s = Sprites::Get("bgTwohours");
    EXPECT_EQ(s->art.label, "2H");
    EXPECT_EQ(s->size, (Vector2{1080, 400}));
    // A name that was not registered still gives a sprite: a placeholder labelled with the name
    // itself. Asking again returns the same object; only the empty name gives null.
    auto unknown = Sprites::Get("logo_scratch");
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->isPlaceholder());
    EXPECT_EQ(unknown->art.label, "logo_scratch");
    EXPECT_EQ(Sprites::Get("logo_scratch"), unknown);
    EXPECT_EQ(Sprites::Get(""), nullptr);
}
