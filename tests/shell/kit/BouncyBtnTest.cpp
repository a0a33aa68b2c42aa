// Button behaviours through the real input path: pointer events queued for the next frame, raycast
// and delivered by the event system, tweens stepped by the tween facility on the simulated clock.
#include "shell/kit/BouncyBtn.h"

#include "shell/kit/UIButtonIconPosition.h"
#include "shell/kit/UiBuilder.h"

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace Engine;

namespace {

// Puts buttons on a canvas, touches them with simulated fingers and checks their scale, their
// clicks and the static press lock after a chosen number of frames. Make builds a button with a
// listener that counts into clicks; Press and Release queue a pointer event and run the frame that
// delivers it. A press takes _canPressAbtn and the end of a bounce-back gives it back, so the
// tests run the clock past the bounce before they read final counts.
enum class Standard { None, Enabled, Disabled };

struct Bouncy : ::testing::Test {
    Runtime rt;
    GameObject* canvas = CreateCanvas("Canvas");
    std::map<std::string, int> clicks;

    // The lock is static and outlives the fixture. If an earlier test left it taken, presses here
    // would be refused for no visible reason, so the test stops at once.
    void SetUp() override { ASSERT_TRUE(BouncyBtn::_canPressAbtn); }

    // A 200 x 200 button; the click counts under its name whoever delivers it.
    BouncyBtn* Make(const std::string& name, Vector2 at, Standard standard = Standard::None) {
        auto* image = UiBuilder::Box(name, canvas, at, {200, 200}, UiBuilder::Colors::Gold);
        auto* go = image->gameObject();
        // The name is captured by value because the listener outlives this call.
        auto count = [this, name] { ++clicks[name]; };
        if (standard != Standard::None) {
            auto* button = go->AddComponent<Button>();
            button->onClick.AddListener(count);
            button->SetEnabled(standard == Standard::Enabled);
        }
        auto* bouncy = go->AddComponent<BouncyBtn>();
        // With a standard button the counter sits on that button's onClick alone, even when it is
        // disabled, so a count there shows that onClick was raised, whether by the button or by
        // the bounce.
        if (standard == Standard::None) bouncy->_onClick.AddListener(count);
        return bouncy;
    }
    // The result is dereferenced unchecked, so the object must have a tap point.
    static Vector2 Centre(const Component* c) { return *EventSystem::TapPoint(c->gameObject()); }
    // Eighty units each way from the middle stays 20 inside a 200-unit button and clear of a
    // 60-unit icon near its centre.
    static Vector2 Corner(const Component* c) { return Centre(c) + Vector2{-80, -80}; }
    // The frame that delivers the press also takes the first step of the shrink, so the scale has
    // already changed on return.
    void Press(Vector2 p, int finger = 0) {
        Input::PointerDown(p, finger);
        rt.Frame();
    }
    void Release(Vector2 p, int finger = 0) {
        Input::PointerUp(p, finger);
        rt.Frame();
    }
    static float Scale(const Component* c) { return c->transform()->localScale.x; }
};

}  // namespace

TEST_F(Bouncy, APressShrinksLinearlyAndTheReleaseBouncesBackPastRest) {
    auto* b = Make("A", {0, 0});
    auto* withText = UiBuilder::Rect("WithText", canvas, {0, -500}, {200, 200});
    auto* caption = UiBuilder::Label("Caption", withText, {.text = "GO", .size = {200, 200}});
    // Switched on by hand, so that finding it off below can only come from adding the BouncyBtn.
    caption->raycastTarget = true;
    withText->AddComponent<BouncyBtn>();
    EXPECT_FALSE(caption->raycastTarget);  // texts below stop taking hits

    Press(Centre(b));
    EXPECT_NEAR(Scale(b), 1 - 0.1f / 3, 1e-4);  // one frame of 0.1 s
    EXPECT_FALSE(BouncyBtn::_canPressAbtn);
    // The first frame took a third of the shrink, so two more complete it: 1 - 3 * 0.1 / 3 = 0.9.
    rt.RunFrames(2);
    EXPECT_FLOAT_EQ(Scale(b), 0.9f);
    Release(Centre(b));
    // The dip starts above any scale the bounce reaches, so it falls below 1 only if a frame after
    // the overshoot really went under the rest size.
    float peak = Scale(b), dip = 2;
    for (int i = 0; i < 4; ++i) {
        rt.Frame();
        peak = std::max(peak, Scale(b));
        if (peak > 1.05f) dip = std::min(dip, Scale(b));
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.08f);
    EXPECT_LT(dip, 1);
    EXPECT_EQ(clicks["A"], 0);  // delivered when the bounce-back ends
    // The release's own frame and the four in the loop make five; this sixth one ends the bounce,
    // 6 / 30 = 0.2 s after it began.
    rt.Frame();
    EXPECT_FLOAT_EQ(Scale(b), 1);
    EXPECT_EQ(clicks["A"], 1);
    EXPECT_TRUE(BouncyBtn::_canPressAbtn);
}

TEST_F(Bouncy, ASecondPressWaitsForTheLockAndItsReleaseFreesIt) {
    // The second pass gives B a complete press and release first, because that earlier press
    // changes whether its refused press ends in a click.
    for (bool pressedBefore : {false, true}) {
        auto* a = Make("A", {-300, 0});
        auto* b = Make("B", {300, 0});
        if (pressedBefore) {
            Press(Centre(b));
            Release(Centre(b));
            rt.RunFor(0.3);
        }
        // Drops the click of B's warm-up press.
        clicks.clear();
        Press(Centre(a), 0);
        Press(Centre(b), 1);
        rt.RunFrames(3);
        EXPECT_FLOAT_EQ(Scale(b), 1) << "refused while A is held";
        EXPECT_FLOAT_EQ(Scale(a), 0.9f);
        // Finger 0 still holds A. B's release starts a bounce-back although its press was refused,
        // and the end of that bounce frees the lock A took.
        Release(Centre(b), 1);
        EXPECT_FALSE(BouncyBtn::_canPressAbtn);
        rt.RunFor(0.25);
        EXPECT_TRUE(BouncyBtn::_canPressAbtn) << "any bounce-back's end frees the lock";
        EXPECT_EQ(clicks["B"], pressedBefore ? 1 : 0) << pressedBefore;
        Release(Centre(a), 0);
        rt.RunFor(0.3);
        EXPECT_EQ(clicks["A"], 1);
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        rt.Frame();
    }
}

TEST_F(Bouncy, OnlyAReleaseOverTheButtonOrItsChildrenClicks) {
    auto* a = Make("A", {0, 0});
    auto* icon = UiBuilder::Box("Icon", a->gameObject(), {0, 0}, {60, 60}, Color::White());
    // It shares the name but is a sibling, not a child, so matching the release target by name
    // would wrongly click.
    auto* namesake = UiBuilder::Box("A", canvas, {0, 500}, {200, 200}, Color::White());
    struct Case {
        const char* where;
        Vector2 point;
        int clicks;
    };
    const Case cases[] = {{"its own object", Corner(a), 1},
                          {"its child", Centre(icon), 1},
                          {"another object named like it", Centre(namesake), 0},
                          {"nothing", {1000, 100}, 0}};
    for (const auto& c : cases) {
        clicks.clear();
        // The press lands on the button's own object in each case, clear of the icon; only the
        // place of the release varies.
        Press(Corner(a));
        Release(c.point);
        rt.RunFor(0.3);
        EXPECT_FLOAT_EQ(Scale(a), 1) << c.where;
        EXPECT_EQ(clicks["A"], c.clicks) << c.where;
    }
}

TEST_F(Bouncy, TheStandardButtonClicksAtOnceElseTheBounceClicksAtItsEnd) {
    struct Case {
        const char* what;
        Standard standard;
        bool offInHandler;
        int atRelease;
    };
    // The total must be 1 in all four cases; only the moment differs. With the standard button
    // disabled, the count is 0 at the release and 1 once the bounce ends.
    const Case cases[] = {{"an enabled standard button", Standard::Enabled, false, 1},
                          {"its handler makes it non-interactable", Standard::Enabled, true, 1},
                          {"a disabled standard button", Standard::Disabled, false, 0},
                          {"no standard button", Standard::None, false, 0}};
    for (const auto& c : cases) {
        clicks.clear();
        auto* b = Make("A", {0, 0}, c.standard);
        if (c.offInHandler) {
            Ref<Button> button(b->GetComponent<Button>());
            // Runs after the counter, during the click itself. The bounce then ends on a
            // non-interactable button and must still not deliver a second click.
            button->onClick.AddListener([button] { button->interactable = false; });
        }
        ASSERT_TRUE(EventSystem::Tap(b->gameObject()));  // press, a frame, release
        EXPECT_EQ(clicks["A"], c.atRelease) << c.what;
        rt.RunFor(0.25);
        EXPECT_EQ(clicks["A"], 1) << c.what;
        Destroy(b->gameObject());
        rt.Frame();
    }
}

TEST_F(Bouncy, GameButtonsBounceAndClickOnce) {
    int taps = 0;
    auto* button = UiBuilder::Button("Play", canvas, {.caption = "PLAY", .size = {300, 120}});
    button->onClick.AddListener([&] { ++taps; });
    // The test adds no BouncyBtn itself, so the builder must have.
    ASSERT_NE(button->GetComponent<BouncyBtn>(), nullptr);
    ASSERT_TRUE(EventSystem::Tap(button->gameObject()));
    EXPECT_EQ(taps, 1);
    rt.Frame();
    EXPECT_GT(button->transform()->localScale.x, 1);  // bouncing back past its rest size
    rt.RunFor(0.25);
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(button->transform()->localScale.x, 1);
}

TEST_F(Bouncy, TheLockCannotStayTaken) {
    struct Case {
        const char* what;
        Standard standard;
        // Whether the holder must be back at scale 1 one frame later. It is false where the holder
        // is gone or its tween was stopped partway.
        bool leftAtRest;
        std::function<void(BouncyBtn*)> midPress;
    };
    const Case cases[] = {
        {"its holder is disabled", Standard::None, true, [](BouncyBtn* a) { a->gameObject()->SetActive(false); }},
        {"its holder is destroyed", Standard::None, false, [](BouncyBtn* a) { Destroy(a->gameObject()); }},
        {"its bounce-back is stopped", Standard::None, false,
         [this](BouncyBtn* a) {
             // The release runs a frame, so the bounce-back is under way when it is killed and
             // never reaches the end that would free the lock.
             Release(Centre(a));
             Tweens::Kill(a->transform());
         }},
        {"its release is ignored, the button being non-interactable", Standard::Enabled, true,
         [this](BouncyBtn* a) {
             // Must come between press and release: the press has to be accepted first for the
             // lock to be taken.
             a->GetComponent<Button>()->interactable = false;
             Release(Centre(a));
         }},
    };
    for (const auto& c : cases) {
        auto* a = Make("A", {-300, 0}, c.standard);
        auto* b = Make("B", {300, 0});
        // Tells afterwards whether the holder still exists; the plain pointer cannot, once a case
        // has destroyed it.
        Ref<BouncyBtn> holder(a);
        Press(Centre(a));
        ASSERT_FALSE(BouncyBtn::_canPressAbtn);
        c.midPress(a);
        rt.Frame();
        if (c.leftAtRest) {
            EXPECT_FLOAT_EQ(Scale(holder.get()), 1) << c.what;  // a press that lost its release
        }
        // A second finger, as the first is still down in the cases that never release it.
        Press(Centre(b), 1);
        EXPECT_LT(Scale(b), 1) << c.what;
        Release(Centre(b), 1);
        // Lifts the first finger over nothing, so the next case can press with it again.
        Release({1000, 100}, 0);
        rt.RunFor(0.3);
        EXPECT_TRUE(BouncyBtn::_canPressAbtn) << c.what;
        if (holder) Destroy(holder->gameObject());
        Destroy(b->gameObject());
        rt.Frame();
    }
}

TEST_F(Bouncy, TheIconMovesWhileTheButtonIsHeld) {
    auto* b = Make("A", {0, 0});
    auto* icon = UiBuilder::Box("Icon", b->gameObject(), {0, 20}, {60, 60}, Color::White());
    auto* shift = b->gameObject()->AddComponent<UIButtonIconPosition>();
    shift->iconImage = icon;
    shift->anchoredPositionNormal = {0, 20};
    shift->anchoredPositionPressed = {0, 8};
    rt.Frame();  // Start takes the image's rectangle
    Press(Corner(b));
    // The icon jumps within the frame of the press and jumps back within that of the release,
    // while the scale takes several frames.
    EXPECT_EQ(RectOf(icon->gameObject())->anchoredPosition(), (Vector2{0, 8}));
    Release(Corner(b));
    EXPECT_EQ(RectOf(icon->gameObject())->anchoredPosition(), (Vector2{0, 20}));
}
