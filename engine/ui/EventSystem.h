#pragma once
// The event system: raycasts pointer positions into the UI and delivers pointer events to the
// handlers (PointerEvents.h). One exists per runtime; it is made on first need as the object
// "EventSystem", kept across scene loads, and runs in the frame's input step.
//
// A raycast finds the topmost raycast target under a screen point: among active, enabled
// graphics with raycastTarget whose rectangle holds the point and whose canvas groups all block
// raycasts, the one of the highest canvas rank (Canvas::sortKey), then the last in drawing
// order (depth first, later siblings above earlier ones).
#include "engine/Runtime.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class EventSystem : public Component {
public:
    float dragThreshold = 10;  // screen pixels a press must move before it becomes a drag

    static EventSystem* current();
    static EventSystem* Ensure();

    static RaycastResult Raycast(Vector2 screenPoint);
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);  // topmost first
    // Whether the pointer (pointer 0 when -1) is over a UI raycast target.
    static bool IsPointerOverGameObject(int pointerId = -1);
    GameObject* currentSelectedGameObject() const { return selected.get(); }
    void SetSelectedGameObject(GameObject* go) { selected = go; }

    // The object, from go upwards, with an enabled component implementing H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->parent())
            if (handlerOn<H>(g)) return g;
        return nullptr;
    }
    // Calls fn on every enabled component of go implementing H; false when there is none.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go || !go->activeInHierarchy()) return false;
        bool any = false;
        auto token = go->AliveToken();
        auto comps = handlers<H>(go);
        for (auto& c : comps) {
            if (!*token) break;
            if (auto* comp = c.first.get(); comp && comp->isActiveAndEnabled()) {
                any = true;
                guarded([&] { fn(*c.second); });
            }
        }
        return any;
    }
    // Execute on the first object from go upwards that handles H; returns that object.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }

    // ---- driving the UI directly (tests, the automation console); these run frames ----
    // A screen point inside target where a tap reaches it (not covered by anything above it);
    // empty with the reason in why when there is none.
    static std::optional<Vector2> TapPoint(GameObject* target, std::string* why = nullptr);
    // Presses and releases over target (two frames); false with the reason when it cannot be reached.
    static bool Tap(GameObject* target, std::string* why = nullptr);
    static void TapAt(Vector2 screenPoint);
    // Presses on target, moves by delta (screen pixels) in steps, one frame each, and releases.
    static bool Drag(GameObject* target, Vector2 delta, std::string* why = nullptr, int steps = 6);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class H>
    static bool handlerOn(GameObject* g) {
        for (auto& c : g->AllComponents())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }
    template <class H>
    static std::vector<std::pair<Ref<Component>, H*>> handlers(GameObject* g) {
        std::vector<std::pair<Ref<Component>, H*>> out;
        for (auto& c : g->AllComponents())
            if (auto* h = dynamic_cast<H*>(c.get())) out.emplace_back(c.get(), h);
        return out;
    }
    static void guarded(const std::function<void()>& fn);
    void step();  // the input hook
    void pointerDown(PointerEventData& e);
    void pointerMove(PointerEventData& e);
    void pointerUp(PointerEventData& e);

    Runtime::HookId hook = 0;
    std::map<int, PointerEventData> pointers;
    std::map<int, Ref<GameObject>> pressed, dragged, clickTarget;
    Ref<GameObject> selected;
};

}  // namespace Engine
