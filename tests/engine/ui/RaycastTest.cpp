/*
 * Builds small canvases on a 1080 by 1920 screen and checks which object a point hits and who then
 * receives the tap, press or drag. The first tests ask the event system for hits and compare
 * object names, changing one flag, order or sibling index at a time. The later ones send input,
 * either as a whole tap in one call or as pointer steps with a frame after them, and compare what
 * listeners and handlers noted down. Within a test the steps share one scene, so a flag must be
 * put back before the next step can be judged alone.
 */
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Raycasts : ::testing::Test {
    Runtime rt;
    GameObject* canvas = nullptr;
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        canvas = CreateCanvas("Canvas");
    }
    // A full-screen or sized image under parent.
    GameObject* image(const char* name, GameObject* parent, Vector2 size = {0, 0}) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        auto* r = RectOf(go);
        // A size of zero asks for a stretched image: with anchors at opposite corners and no size
        // delta the rectangle equals the parent's. An image of zero size therefore can't be made
        // through this helper.
        if (size == Vector2{0, 0}) {
            r->SetAnchors({0, 0}, {1, 1});
            r->SetSizeDelta({0, 0});
        } else r->SetSizeDelta(size);
        go->AddComponent<Image>();
        return go;
    }
    std::string hitAt(Vector2 p) {
        auto r = EventSystem::Raycast(p);
        // A miss comes back as an empty string, so the objects in these tests need names for a hit
        // to be told from a miss.
        return r.gameObject ? r.gameObject->name() : "";
    }
};

// Half of 1080 by 1920. Sized images keep their default anchors and lie around this point, so
// overlapping ones all compete for it.
const Vector2 kCentre{540, 960};

}  // namespace

TEST_F(Raycasts, LaterSiblingsAndChildrenAreOnTop) {
    auto* a = image("a", canvas, {400, 400});
    image("b", canvas, {200, 200});
    EXPECT_EQ(hitAt(kCentre), "b");
    EXPECT_EQ(hitAt({540 + 150, 960}), "a");  // outside b, inside a
    // Image a reaches 200 to either side of the centre and b reaches 100, so 300 is outside both.
    // The canvas itself is no hit.
    EXPECT_EQ(hitAt({540 + 300, 960}), "");
    // Index 1 puts a behind b in the child list, which makes it the later sibling and so the upper
    // one.
    a->SetSiblingIndex(1);
    EXPECT_EQ(hitAt(kCentre), "a");
    image("child", a, {50, 50});
    EXPECT_EQ(hitAt(kCentre), "child");
}

TEST_F(Raycasts, CanvasGroupsAndRaycastTargetsLetHitsThrough) {
    image("back", canvas);
    auto* blocker = image("blocker", canvas);
    auto* group = blocker->AddComponent<CanvasGroup>();
    auto* inner = image("inner", blocker, {100, 100});
    EXPECT_EQ(hitAt(kCentre), "inner");

    group->blocksRaycasts = false;  // the whole subtree lets hits through
    EXPECT_EQ(hitAt(kCentre), "back");

    group->blocksRaycasts = true;
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->blocksRaycasts = false;
    // With the outer group blocking again, the inner group's own flag is enough to let the hit
    // through. It falls to the parent image, which the inner group doesn't govern.
    EXPECT_EQ(hitAt(kCentre), "blocker");

    group->blocksRaycasts = false;  // a group ignoring its parents decides alone
    innerGroup->blocksRaycasts = true;
    innerGroup->ignoreParentGroups = true;
    EXPECT_EQ(hitAt(kCentre), "inner");

    // Takes just this image out of the raycast. The blocker's group still lets hits through, so
    // the next object down is the back image.
    inner->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(hitAt(kCentre), "back");
    // Put back first, so that the miss below can come from the inactive object alone.
    inner->GetComponent<Image>()->raycastTarget = true;
    inner->SetActive(false);
    EXPECT_EQ(hitAt(kCentre), "back");
}

TEST_F(Raycasts, SortingOrderDecidesBetweenCanvases) {
    auto* popup = CreateCanvas("Popup", 10);
    image("popupBg", popup);
    // Made after the popup's image, so creation order can't explain why the popup wins; its
    // sorting order of 10 does.
    image("page", canvas);
    EXPECT_EQ(hitAt(kCentre), "popupBg");
    // Below the first canvas's default order, which turns the result round without touching the
    // hierarchy.
    popup->GetComponent<Canvas>()->sortingOrder = -3;
    EXPECT_EQ(hitAt(kCentre), "page");

    // A nested canvas overriding the sorting lifts its subtree above the other canvas.
    auto* nested = image("nested", canvas, {100, 100});
    popup->GetComponent<Canvas>()->sortingOrder = 10;
    EXPECT_EQ(hitAt(kCentre), "popupBg");
    auto* c = nested->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 20;
    EXPECT_EQ(hitAt(kCentre), "nested");
    auto all = EventSystem::RaycastAll(kCentre);
    // Hits are listed topmost first: nested at 20, popupBg at 10, then page at the default order.
    // The assertion stops the test before a shorter list could be indexed.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].gameObject->name(), "popupBg");
    EXPECT_EQ(all[2].gameObject->name(), "page");
}

TEST_F(Raycasts, TapClicksTheTopmostButtonOnlyWhenInteractable) {
    auto* go = image("Play", canvas, {300, 120});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* label = GameObject::Create<RectTransform>("Label", go);
    RectOf(label)->SetAnchors({0, 0}, {1, 1});
    RectOf(label)->SetSizeDelta({0, 0});
    label->AddComponent<Text>()->text = "PLAY";

    EXPECT_TRUE(EventSystem::Tap(go));  // the hit is the label; the click goes to the button
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    // Tap still returns true: it reports that the tap reached the object, not that a click was
    // raised. The counter shows that the button ignored it.
    EXPECT_TRUE(EventSystem::Tap(go));
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    // A canvas group on the button's own object can switch it off as well, while the button's own
    // flag stays true.
    auto* group = go->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_TRUE(EventSystem::Tap(go));
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    // The third way to silence the button is to disable the component. The object stays active and
    // its graphics still take the hit.
    button->SetEnabled(false);
    EXPECT_TRUE(EventSystem::Tap(go));
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);

    auto* cover = image("Blocker", canvas);
    std::string why;
    // The cover is a later sibling and fills the canvas, so it lies over the button's centre. The
    // tap fails, and the reason names both objects by their path from the canvas.
    EXPECT_FALSE(EventSystem::Tap(go, &why));
    EXPECT_EQ(why, "'Canvas/Play' is covered by 'Canvas/Blocker'");
    cover->SetActive(false);
    EXPECT_TRUE(EventSystem::Tap(go));
    // Going from 1 to exactly 2 also shows that the tap on the covered button raised no click.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->onClick.listenerCount(), 1);
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

namespace {
// Notes pointer events as "name.event" in a list that the test owns. The list must be set before
// the first event, since the handlers use the pointer unchecked. Drag steps are summed instead of
// logged, so the expected log doesn't depend on how many frames a drag takes.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    std::vector<std::string>* log = nullptr;
    std::string upHit;
    Vector2 dragged;
    void OnPointerDown(PointerEventData&) override { log->push_back(name() + ".down"); }
    void OnPointerUp(PointerEventData& e) override {
        log->push_back(name() + ".up");
        // A release over nothing has no object, and is kept as an empty name.
        upHit = e.pointerCurrentRaycast.gameObject ? e.pointerCurrentRaycast.gameObject->name() : "";
    }
    void OnPointerClick(PointerEventData&) override { log->push_back(name() + ".click"); }
    void OnBeginDrag(PointerEventData&) override { log->push_back(name() + ".begin"); }
    void OnDrag(PointerEventData& e) override { dragged += e.delta; }
    void OnEndDrag(PointerEventData&) override { log->push_back(name() + ".end"); }
};
}  // namespace

TEST_F(Raycasts, PointerEventsGoToTheHandlersInOrder) {
    std::vector<std::string> log;
    auto* a = image("a", canvas, {200, 200});
    auto* rec = a->AddComponent<Recorder>();
    rec->log = &log;
    // Shifted by 300, its centre is at x 840 and it spans 790 to 890, clear of a, which spans 440
    // to 640.
    image("elsewhere", canvas, {100, 100})->transform()->localPosition.x = 300;

    EventSystem::TapAt(kCentre);
    // A tap doesn't move, so no begin or end of a drag appears.
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));
    EXPECT_EQ(rec->upHit, "a");

    // Released elsewhere: up (naming the object now under the pointer), no click.
    log.clear();
    Input::PointerDown(kCentre);
    rt.Frame();
    // Move and release arrive in the same frame, 300 from the press. The drag still begins before
    // the up is sent, and its end comes last.
    Input::PointerUp({840, 960});
    rt.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.begin", "a.up", "a.end"}));
    EXPECT_EQ(rec->upHit, "elsewhere");

    // A drag delivers its deltas; touches report their phases meanwhile.
    log.clear();
    rec->dragged = {};
    Input::PointerDown(kCentre);
    rt.Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::PointerMove(kCentre + Vector2{30, 0});
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, 0}));
    // A frame without new input turns the touch stationary and adds nothing to the dragged sum.
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The release point is 30 beyond the last move, and this last step counts as a drag too: 30 +
    // 30 gives the 60 expected below.
    Input::PointerUp(kCentre + Vector2{60, 0});
    rt.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch is still listed during the frame of the release and goes away one frame
    // later.
    rt.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(rec->dragged, (Vector2{60, 0}));
    // Dragging the pressed object itself and releasing over it still clicks it.
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.begin", "a.up", "a.click", "a.end"}));
}

TEST_F(Raycasts, HandlerDestroyingItsObjectDuringATapIsSafe) {
    auto* go = image("Close", canvas, {200, 200});
    auto* b = go->AddComponent<Button>();
    // Destroys the button's object while its own click is being delivered, so the event system and
    // the listener list must get through the rest of the tap without it. The lambda holds the
    // pointer by value.
    b->onClick.AddListener([go] { DestroyImmediate(go); });
    EXPECT_TRUE(EventSystem::Tap(go));
    // The object is gone as soon as the tap returns, with no frame in between.
    EXPECT_EQ(canvas->childCount(), 0);
}
