// The layout helpers, the visibility switches and the frame-time counter.
#include "tests/engine/TestSupport.h"

#include "backend/AppleLoginController.h"
#include "backend/FacebookManager.h"
#include "shell/hideIfLoggedIn.h"

#include "shell/kit/AdjustForSmallScreen.h"
#include "shell/kit/FPSCounter.h"
#include "shell/kit/HideOnAndroid.h"
#include "shell/kit/MaybeHideOnEnable.h"
#include "shell/kit/SafeAreaRectangle.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/VerticalGrowingGrid.h"
#include "shell/kit/showIfiOS.h"

#include "framework/measurement/AdminPanelController.h"

#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Engine;
using ZeltoAdminPanel::Scripts::AdminPanelController;

namespace {
// Builds small scenes on a canvas and checks what the helper components do to rectangles, texts
// and active states. The fixture opens the preferences before it creates the runtime and takes the
// two down in the opposite order. Screen and device settings outlive a test, so they are put back
// afterwards. Several tests add a component to an inactive object, fill in its fields and only
// then activate it, so that code run on activation finds them set.
struct Helpers : ::testing::Test {
    TestSupport::TempDir dir;
    std::optional<Runtime> rt;
    GameObject* canvas = nullptr;
    void SetUp() override {
        Device::ResetForTests();
        PlayerPrefs::Open(dir / "prefs.db");
        rt.emplace();
        canvas = CreateCanvas("Canvas");
    }
    void TearDown() override {
        rt.reset();
        Screen::SetSize(1080, 1920);
        PlayerPrefs::Close();
        Device::ResetForTests();
    }
};
}  // namespace

TEST_F(Helpers, TheSafeAreaSetsTheAnchorsOnceAndAgainOnlyWhenItChanges) {
    Device::SetScreenSize(1080, 2160);
    Device::SetSafeArea({0, 120, 1080, 2040});
    for (bool adjustBottom : {true, false}) {
        auto* go = UiBuilder::Stretch("SafeArea", canvas);
        go->SetActive(false);
        go->AddComponent<SafeAreaRectangle>()->_adjustBottom = adjustBottom;
        go->SetActive(true);
        auto* r = RectOf(go);
        // The area starts 120 pixels up a screen of 2160, which puts the lower anchor at about
        // 0.056. Without the bottom adjustment it stays at 0.
        EXPECT_NEAR(r->anchorMin().y, adjustBottom ? 120.0 / 2160 : 0, 1e-6) << adjustBottom;
        EXPECT_EQ(r->anchorMin().x, 0);
        EXPECT_EQ(r->anchorMax(), (Vector2{1, 1}));
        // These anchors serve as a marker: if the component wrote them again for an unchanged
        // area, the upper one would be back at 1.
        r->SetAnchors({0, 0}, {0.5f, 0.5f});
        rt->Frame();  // the same area: left alone
        EXPECT_EQ(r->anchorMax(), (Vector2{0.5f, 0.5f}));
        // The area now ends at 120 + 1980 = 2100, 60 pixels below the top, so the upper anchor
        // becomes 2100 / 2160, about 0.972.
        Device::SetSafeArea({0, 120, 1080, 1980});  // a notch at the top too
        rt->Frame();
        EXPECT_NEAR(r->anchorMax().y, 2100.0 / 2160, 1e-6);
        // Restores the first area, so that the second round starts from the same state.
        Device::SetSafeArea({0, 120, 1080, 2040});
        Destroy(go);
    }
}

TEST_F(Helpers, TheGrowingGridMakesSquareCellsAndGrowsByWholeRows) {
    struct Case {
        const char* what;
        int columns, children, padding;
        float cell, height;
    };
    // A cell is the width less padding and gaps, shared among the columns: (330 - 2 * 15) / 3 =
    // 100. Seven children need three rows, 3 * 100 + 2 * 15 = 330 high. With padding, the cell is
    // (330 - 30 - 30) / 3 = 90 and one row is 90 + 30 = 120 high.
    const Case cases[] = {
        {"three columns, seven children", 3, 7, 0, 100, 330},
        {"a full last row", 3, 6, 0, 100, 215},
        {"padding all round", 3, 3, 15, 90, 120},
        {"no children: the padding only", 3, 0, 15, 90, 30},
        {"no columns: one", 0, 2, 0, 330, 675},
    };
    for (const auto& c : cases) {
        auto* go = UiBuilder::Rect("Grid", canvas, {0, 0}, {330, 10});
        auto* grid = go->AddComponent<VerticalGrowingGrid>();
        grid->tabColumnCount = c.columns;
        grid->spacing = {15, 15};
        grid->padding = {c.padding, c.padding, c.padding, c.padding};
        for (int i = 0; i < c.children; ++i) {
            // The children start at 10 by 10, so the later size check shows that the grid has
            // resized them.
            auto* child = UiBuilder::Rect("Tab" + std::to_string(i), go, {}, {10, 10});
            // Of seven children four are active. Counting those alone would give two rows and a
            // height of 215 instead of 330.
            child->SetActive(i % 2 == 0);  // inactive children take their row too
        }
        // Runs the layout at once, so the sizes can be read without waiting for a frame.
        LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(go));
        EXPECT_FLOAT_EQ(grid->cellSize.x, c.cell) << c.what;
        EXPECT_FLOAT_EQ(grid->cellSize.y, c.cell) << c.what;
        EXPECT_FLOAT_EQ(RectOf(go)->size().y, c.height) << c.what;
        if (c.children > 0) {
            EXPECT_FLOAT_EQ(RectOf(go->GetChild(0))->size().x, c.cell) << c.what;
        }
        Destroy(go);
    }
}

TEST_F(Helpers, TheSmallScreenFixAppliesOnlyAboveHalfAsWideAsHigh) {
    struct Case {
        int width, height;
        bool applies;
    };
    // 2160 is exactly twice 1080 and does not count as small. At 2150 the width is about 0.502 of
    // the height, and the fix applies.
    for (const auto& c :
         {Case{1080, 2170, false}, Case{1080, 2160, false}, Case{1080, 2150, true}, Case{1080, 1920, true}}) {
        Screen::SetSize(c.width, c.height);
        auto* footer = UiBuilder::Rect("Footer", canvas, {0, 0}, {1080, 180});
        auto* picker = UiBuilder::Stretch("Picker", canvas);
        RectOf(picker)->SetOffsetMin({12, 200});
        auto* go = GameObject::Create("Fix");
        go->SetActive(false);
        auto* fix = go->AddComponent<AdjustForSmallScreen>();
        fix->_camera = GameObject::Create("Camera")->AddComponent<Camera>();
        fix->_footer = RectOf(footer);
        fix->_picker = RectOf(picker);
        go->SetActive(true);
        // The fix lowers the footer from 180 to 130 and the picker's bottom edge from 200 to 121.
        // The horizontal values, 1080 and 12, must come through unchanged.
        EXPECT_EQ(RectOf(footer)->sizeDelta(), (Vector2{1080, c.applies ? 130.0f : 180.0f})) << c.height;
        EXPECT_EQ(RectOf(picker)->offsetMin(), (Vector2{12, c.applies ? 121.0f : 200.0f})) << c.height;
        for (auto* g : {footer, picker, go, fix->_camera->gameObject()}) Destroy(g);
        rt->Frame();
    }
}

TEST_F(Helpers, VisibilityFollowsThePlatformAndTheLogin) {
    struct Case {
        RuntimePlatform platform;
        bool guest, apple;
        // These say whether the object is still active afterwards, not whether it was hidden:
        // hideOnAndroid is false in the Android rows. hideIfLoggedIn is false only where neither
        // the guest nor the Apple login is in use.
        bool hideOnAndroid, showIfiOS, hideIfLoggedIn;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, false, false, false, false, false},  // a Facebook player
        {RuntimePlatform::Android, true, false, false, false, true},
        {RuntimePlatform::Android, false, true, false, false, true},
        {RuntimePlatform::IPhonePlayer, true, false, true, true, true},
    };
    for (const auto& c : cases) {
        Device::SetPlatform(c.platform);
        FacebookManager::setUsedGuestLogin(c.guest);
        PlayerPrefs::SetInt("AppleLogin", c.apple ? 1 : 0);
        ASSERT_EQ(AppleLoginController::usedAppleLogin(), c.apple);
        auto shown = [&](auto* component) { return component->gameObject()->activeSelf(); };
        // No frame is run in this test, so each component must have made its choice by the time
        // AddComponent returns. That is why the platform and login are set first.
        EXPECT_EQ(shown(GameObject::Create("a")->AddComponent<HideOnAndroid>()), c.hideOnAndroid);
        EXPECT_EQ(shown(GameObject::Create("b")->AddComponent<showIfiOS>()), c.showIfiOS);
        EXPECT_EQ(shown(GameObject::Create("c")->AddComponent<hideIfLoggedIn>()), c.hideIfLoggedIn);
    }
}

TEST_F(Helpers, MaybeHideOnEnableShowsAgainOnlyWhatItHid) {
    for (bool shownBefore : {true, false}) {
        auto* other = GameObject::Create("Other");
        other->SetActive(shownBefore);
        auto* go = GameObject::Create("Panel");
        go->SetActive(false);
        go->AddComponent<MaybeHideOnEnable>()->hide = other;
        go->SetActive(true);
        EXPECT_FALSE(other->activeSelf());
        go->SetActive(false);
        // Deactivating the panel brings the other object back only if it was visible before; one
        // that was already hidden stays hidden.
        EXPECT_EQ(other->activeSelf(), shownBefore);
    }
}

TEST_F(Helpers, TheCounterShowsTheSmoothedFrameTime) {
    struct Case {
        float deltaTime;
        const char* text;
    };
    // The rate is the inverse of the frame time, 1 / 0.02 = 50. A frame time of 0 has no inverse
    // and shows 0 fps.
    for (const auto& c :
         {Case{1 / 30.0f, "33.3 ms (30 fps)"}, Case{0.02f, "20.0 ms (50 fps)"}, Case{0, "0.0 ms (0 fps)"}})
        EXPECT_EQ(FPSCounter::CounterText(c.deltaTime), c.text);

    auto* text = UiBuilder::Label("Fps", canvas, {.size = {300, 60}});
    auto* counter = text->gameObject()->AddComponent<FPSCounter>();
    counter->_fpsCounterText = text;
    // Each frame closes a tenth of the gap to the real frame time, so after 200 frames 0.9 to the
    // power of 200, less than a billionth of it, is left. That is well within the tolerance below.
    rt->RunFrames(200);  // a tenth of the way each frame
    EXPECT_NEAR(counter->_deltaTime, 1 / 30.0, 1e-5);
    EXPECT_EQ(text->text, "33.3 ms (30 fps)");
    counter->OnFpsCounterClicked();
    // A click disables the text component and clears the flag; the next click sets the flag again.
    EXPECT_FALSE(text->enabled());
    EXPECT_FALSE(counter->_fpsEnabled);
    counter->OnFpsCounterClicked();
    EXPECT_TRUE(counter->_fpsEnabled);
}

TEST_F(Helpers, DraggingTheCounterNeedsAnAdminPanelAndUndoesItsScale) {
    auto* parent = UiBuilder::Rect("FpsParent", canvas, {100, 100}, {300, 80});
    auto* label = UiBuilder::Label("Fps", parent, {.size = {300, 80}});
    label->raycastTarget = true;
    auto* counter = label->gameObject()->AddComponent<FPSCounter>();
    counter->_fpsCounterParentRectangle = RectOf(parent);
    counter->_fpsCounterText = label;
    auto at = [&] { return RectOf(parent)->anchoredPosition(); };

    // The drag itself is delivered, as the assertion shows, yet the parent rectangle stays where
    // it is.
    ASSERT_TRUE(EventSystem::Drag(label->gameObject(), {60, 30}));
    EXPECT_EQ(at(), (Vector2{100, 100})) << "no admin panel";

    auto* panel = AdminPanelController::Build(nullptr);
    rt->Frame();
    ASSERT_EQ(AdminPanelController::Instance->gameObject(), panel);
    // Left on, the scaler could replace the factor that is set by hand on the next line.
    panel->GetComponent<CanvasScaler>()->SetEnabled(false);
    panel->GetComponent<Canvas>()->SetScaleFactor(2);
    ASSERT_TRUE(EventSystem::Drag(label->gameObject(), {60, 30}));
    // The drag is divided by the canvas scale of 2, so 60 and 30 become 30 and 15, added to the
    // starting point of 100, 100.
    EXPECT_EQ(at(), (Vector2{130, 115}));

    // With the counter switched off, a drag is still delivered but must move nothing, even with
    // the admin panel there.
    counter->_fpsEnabled = false;
    const Vector2 before = at();
    ASSERT_TRUE(EventSystem::Drag(label->gameObject(), {60, 30}));
    EXPECT_EQ(at(), before);
}
