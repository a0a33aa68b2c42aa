/*
 * Turns the frame's pointer input into handler calls on UI objects. In each input step the
 * canvases are refreshed, every pointer event is raycast into the UI trees, and the result goes to
 * the press, move or release routine; the focused text field gets the keyboard last. Those
 * routines share per-pointer maps of the pressed, dragged and click objects, filled on press, read
 * on move and cleared on release. The tap and drag helpers drive the same path by feeding input
 * and running whole frames.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {

namespace {
EventSystem* instance = nullptr;
}  // namespace

// ---- raycasting ----

// Walks the UI trees once, keeping the local point of each object on the way down.
struct UiTree {
    Vector2 screen;
    bool collectAll = false;
    std::vector<RaycastResult> all;
    RaycastResult best;
    int bestOrder = -1;
    int order = 0;

    // The point p comes in the parent's space and is taken into this object's own by undoing
    // position, then rotation, then scale. With position (100, 50), no rotation and scale 2, p
    // (120, 60) becomes (10, 5). The same q is then the parent-space point for the children.
    void visit(GameObject* g, Vector2 p, bool blocks, double key) {
        if (!g->activeSelf() || g->IsDestroyed()) return;
        Transform* t = g->transform();
        Vector2 q{p.x - t->localPosition.x, p.y - t->localPosition.y};
        if (float rz = t->localEulerAngles.z; rz != 0) {
            // Turning by the negative angle undoes the object's rotation: at 90 degrees the offset
            // (0, 10) becomes (10, 0).
            float r = -rz * Deg2Rad, c = std::cos(r), s = std::sin(r);
            q = {q.x * c - q.y * s, q.x * s + q.y * c};
        }
        if (t->localScale.x == 0 || t->localScale.y == 0) return;  // collapsed: nothing below can be hit
        q = {q.x / t->localScale.x, q.y / t->localScale.y};
        // Objects are numbered parent first, so children and later siblings get higher numbers and
        // win ties on the sort key.
        ++order;
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            // A group that ignores its parents replaces the inherited flag, so it can turn hits
            // back on below a group that blocks none; other groups can only turn them off.
            if (auto* cg = rt->groupOnObject; cg && cg->enabled())
                blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
            // The new key holds for the whole subtree; a nested canvas without its own sorting
            // keeps the key it inherited.
            if (auto* cv = rt->canvasOnObject; cv && cv->enabled() && cv->overrideSorting) key = cv->sortKey();
            Graphic* gr = rt->graphicOnObject;
            // A miss here does not end the walk, so children that stick out of their parent's
            // rectangle can still be hit.
            if (blocks && gr && gr->raycastTarget && gr->enabled() && rt->rect().Contains(q) &&
                gr->IsRaycastLocationValid(q)) {
                RaycastResult r{g, screen, key, order};
                if (collectAll) all.push_back(r);
                // The last test lets the first hit in whatever its key is.
                if (key > best.sortKey || (key == best.sortKey && order > bestOrder) || !best.isValid()) {
                    best = r;
                    bestOrder = order;
                }
            }
        }
        for (int i = 0, n = g->childCount(); i < n; ++i) visit(g->GetChild(i), q, blocks, key);
    }

    void run() {
        for (Canvas* c : Canvas::RootsBottomToTop()) {
            GameObject* root = c->gameObject();
            Vector2 p = screen;
            // The walk expects a point in the parent's space, so a root canvas that sits under
            // another object needs the screen point converted first. Groups above the canvas are
            // not visited and are accounted for by the starting flag.
            if (auto* parent = root->parent()) {
                Vector3 l = parent->transform()->InverseTransformPoint({screen.x, screen.y, 0});
                p = {l.x, l.y};
            }
            visit(root, p, CanvasGroup::AllowsRaycasts(root->parent()), c->sortKey());
        }
    }
};

RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
    UiTree tree;
    tree.screen = screenPoint;
    tree.run();
    return tree.best;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    UiTree tree;
    tree.screen = screenPoint;
    tree.collectAll = true;
    tree.run();
    // Higher sort keys come first, and among equal keys the greater depth.
    std::stable_sort(tree.all.begin(), tree.all.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortKey != b.sortKey ? a.sortKey > b.sortKey : a.depth > b.depth;
    });
    return tree.all;
}

// Casts again from the position in the pointer's last event; a pointer that has had no event yet
// counts as over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto* es = current();
    if (!es) return false;
    auto it = es->pointers.find(pointerId < 0 ? 0 : pointerId);
    return it != es->pointers.end() && Raycast(it->second.position).isValid();
}

// ---- lifetime ----

EventSystem* EventSystem::current() { return instance; }

EventSystem* EventSystem::Ensure() {
    if (instance) return instance;
    auto* go = GameObject::Create("EventSystem");
    auto* es = go->AddComponent<EventSystem>();
    instance = es;
    DontDestroyOnLoad(go);
    return es;
}

// Only the first instance registers a hook. A second one stays idle, so events are not delivered
// twice.
void EventSystem::Awake() {
    if (instance && instance != this) return;
    instance = this;
    hook = Runtime::Current().AddHook(HookPhase::Input, [this] { step(); });
}

// A duplicate has hook 0 and is not the instance, so destroying it leaves the input state of the
// active one alone. The runtime is asked for first because it may already be gone.
void EventSystem::OnDestroy() {
    if (hook && Runtime::HasCurrent()) Runtime::Current().RemoveHook(hook);
    hook = 0;
    if (instance == this) {
        instance = nullptr;
        Input::Reset();
    }
}

// An exception is logged and stops here, so the remaining handlers still run and the pointer state
// is still brought up to date.
void EventSystem::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(std::string("pointer handler threw: ") + e.what());
    } catch (...) {
        Debug::LogException("pointer handler threw");
    }
}

// ---- pointer events ----

void EventSystem::step() {
    for (Canvas* c : Canvas::RootsBottomToTop()) c->Refresh();
    Input::BeginFrame([this](const Input::PointerEvent& ev) {
        auto& e = pointers[ev.pointerId];
        e.pointerId = ev.pointerId;
        // The delta needs the previous position, so it is taken before the position is
        // overwritten.
        e.delta = ev.position - e.position;
        e.position = ev.position;
        e.pointerCurrentRaycast = Raycast(ev.position);
        e.used = false;
        switch (ev.kind) {
            case Input::PointerKind::Down: pointerDown(e); break;
            case Input::PointerKind::Move: pointerMove(e); break;
            case Input::PointerKind::Up: pointerUp(e); break;
        }
    });
    // Running after the pointer events lets a field focused by a click in this step take this
    // step's typing.
    InputField::ProcessKeyboard();
}

// Click and drag targets are looked up before any handler runs, so changes made by OnPointerDown
// do not affect them. Each is the nearest handler at or above the hit: pressing a label inside a
// button finds the button.
void EventSystem::pointerDown(PointerEventData& e) {
    int id = e.pointerId;
    GameObject* hit = e.pointerCurrentRaycast.gameObject;
    e.pressPosition = e.position;
    e.delta = {};
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.eligibleForClick = true;
    e.dragging = false;
    e.pointerEnter = hit;
    clickTarget[id] = GetEventHandler<IPointerClickHandler>(hit);
    dragged[id] = GetEventHandler<IDragHandler>(hit);
    e.pointerDrag = dragged[id].get();
    e.pointerPress = nullptr;
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Without a press handler the click target counts as pressed. If that is missing too, press is
    // null and the selection is cleared.
    if (!press) press = clickTarget[id].get();
    pressed[id] = press;
    e.pointerPress = press;
    selected = press;
}

void EventSystem::pointerMove(PointerEventData& e) {
    int id = e.pointerId;
    GameObject* drag = dragged[id].get();
    e.pointerDrag = drag;
    e.pointerPress = pressed[id].get();
    // Without a drag target, movement does not cancel the click; only the place of release
    // decides.
    if (!drag) return;
    if (!e.dragging) {
        Vector2 moved = e.position - e.pressPosition;
        // With a threshold of 10, a move of (6, 8) has length 10 and starts the drag, while (6, 7)
        // does not.
        if (moved.Magnitude() < dragThreshold) return;
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // When a parent takes the drag, as with a button inside a scrolling list, the pressed
        // child is released and loses its click. If one object handles both, the click stays
        // possible.
        if (GameObject* press = pressed[id].get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            pressed[id] = nullptr;
            e.pointerPress = nullptr;
            e.eligibleForClick = false;
        }
    }
    // The target is read again because the handlers above may have changed it. The event that
    // starts a drag also delivers its first OnDrag.
    if (GameObject* d = dragged[id].get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::pointerUp(PointerEventData& e) {
    int id = e.pointerId;
    // A release at a new position is handled as a move first, so the drag sees the final point and
    // can still start here.
    if (e.delta.x != 0 || e.delta.y != 0) pointerMove(e);
    e.pointerPress = pressed[id].get();
    e.pointerDrag = dragged[id].get();
    if (GameObject* press = pressed[id].get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* click = clickTarget[id].get();
    // Press and release may hit different children, as long as both lead up to the same click
    // handler.
    if (click && e.eligibleForClick &&
        click == GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject)) {
        e.clickCount = 1;
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (GameObject* d = dragged[id].get(); d && e.dragging)
        Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared after the handlers, so they can still see whether the pointer was dragging.
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress = e.pointerDrag = nullptr;
    pressed.erase(id);
    dragged.erase(id);
    clickTarget.erase(id);
}

// ---- driving ----

namespace {
bool isWithin(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}
}  // namespace

std::optional<Vector2> EventSystem::TapPoint(GameObject* target, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<Vector2> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!target || target->IsDestroyed()) return fail("no such object");
    std::string path = "'";
    path += target->Path();
    path += '\'';
    if (!target->activeInHierarchy()) return fail(path + " is not active");
    auto* rt = RectOf(target);
    if (!rt) return fail(path + " is not a UI object");
    for (Canvas* c : Canvas::RootsBottomToTop()) c->Refresh();
    GameObject* clickOf = GetEventHandler<IPointerClickHandler>(target);
    GameObject* downOf = GetEventHandler<IPointerDownHandler>(target);
    // A hit also counts when its events climb to the same handler as the target's: for a label in
    // a button, hitting the button's background is enough.
    auto reaches = [&](GameObject* hit) {
        if (!hit) return false;
        if (isWithin(hit, target)) return true;
        return (clickOf && GetEventHandler<IPointerClickHandler>(hit) == clickOf) ||
               (downOf && GetEventHandler<IPointerDownHandler>(hit) == downOf);
    };
    // Fractions of the rectangle, centre first; the others find a free place when the centre is
    // covered.
    static const Vector2 spots[] = {{0.5f, 0.5f},  {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f},
                                    {0.5f, 0.15f}, {0.5f, 0.85f},  {0.15f, 0.5f},  {0.85f, 0.5f}};
    Rect r = rt->rect();
    GameObject* firstHit = nullptr;
    bool onScreen = false;
    for (auto s : spots) {
        Vector3 w = rt->TransformPoint({r.x + r.width * s.x, r.y + r.height * s.y, 0});
        Vector2 p{w.x, w.y};
        if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::width()) ||
            p.y > static_cast<float>(Screen::height()))
            continue;
        onScreen = true;
        GameObject* hit = Raycast(p).gameObject;
        if (reaches(hit)) return p;
        // Keeps the first object found in the way, for the failure message.
        if (!firstHit) firstHit = hit;
    }
    if (!onScreen) return fail(path + " is off screen");
    if (firstHit) return fail(path + " is covered by '" + firstHit->Path() + "'");
    return fail("nothing at " + path + " takes taps");
}

void EventSystem::TapAt(Vector2 p) {
    auto& rt = Runtime::Current();
    // A frame runs after each call, so press and release are handled in separate input steps.
    Input::PointerDown(p);
    rt.Frame();
    Input::PointerUp(p);
    rt.Frame();
}

bool EventSystem::Tap(GameObject* target, std::string* why) {
    auto p = TapPoint(target, why);
    if (!p) return false;
    TapAt(*p);
    return true;
}

bool EventSystem::Drag(GameObject* target, Vector2 delta, std::string* why, int steps) {
    auto p = TapPoint(target, why);
    if (!p) return false;
    auto& rt = Runtime::Current();
    // At least one step keeps the division below valid. A delta of (80, 0) in 4 steps visits
    // offsets 20, 40, 60 and 80, and the release repeats the last point.
    steps = std::max(1, steps);
    Input::PointerDown(*p);
    rt.Frame();
    for (int i = 1; i <= steps; ++i) {
        Input::PointerMove(*p + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        rt.Frame();
    }
    Input::PointerUp(*p + delta);
    rt.Frame();
    return true;
}

}  // namespace Engine
