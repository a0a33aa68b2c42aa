/*
 * Fits root canvases to the screen and ranks them for drawing. The screen state and the list of
 * enabled canvases are shared by the whole file: a new screen size refreshes every listed canvas,
 * and a refresh asks an enabled scaler on the object for the scale before it lays out the
 * rectangle. Nested canvases skip that layout and only take part in sorting.
 */
#include "engine/ui/Canvas.h"

#include "engine/Debug.h"
#include "engine/camera/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
struct ScreenState {
    int w = 1080, h = 1920;
    Rect safe{0, 0, 1080, 1920};
};
ScreenState& screen() {
    static ScreenState s;
    return s;
}
std::vector<Canvas*>& canvases() {
    static std::vector<Canvas*> v;
    return v;
}
}  // namespace

int Screen::width() { return screen().w; }
int Screen::height() { return screen().h; }
void Screen::SetSize(int w, int h) {
    // Both sides are kept at 1 or more, and are stored before the loop because Refresh reads them
    // back.
    screen().w = std::max(1, w);
    screen().h = std::max(1, h);
    screen().safe = {0, 0, static_cast<float>(screen().w), static_cast<float>(screen().h)};
    for (auto* c : canvases()) c->Refresh();
}
Rect Screen::safeArea() { return screen().safe; }
void Screen::SetSafeArea(Rect area) { screen().safe = area; }

// ---- Canvas ----

const std::vector<Canvas*>& Canvas::All() { return canvases(); }

void Canvas::Awake() {
    if (auto* rt = RectOf(gameObject())) rt->canvasOnObject = this;
    else Debug::LogWarning("Canvas on '" + gameObject()->name() + "' needs a RectTransform");
    EventSystem::Ensure();
    Refresh();
}

void Canvas::OnEnable() {
    // A canvas enabled again joins at the end, which decides ties between equal sort keys in
    // RootsBottomToTop.
    if (std::find(canvases().begin(), canvases().end(), this) == canvases().end()) canvases().push_back(this);
    Refresh();
}

void Canvas::OnDisable() { std::erase(canvases(), this); }

void Canvas::OnDestroy() {
    std::erase(canvases(), this);
    if (auto* rt = RectOf(gameObject()); rt && rt->canvasOnObject == this) rt->canvasOnObject = nullptr;
}

bool Canvas::isRootCanvas() const {
    // Disabled ancestor canvases don't count, so a canvas below one can still be a root.
    for (auto* p = gameObject()->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Does not stop at the first match: the outermost enabled canvas wins.
    for (auto* p = gameObject()->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    // The walk starts at this canvas. A nested canvas of order 5 without overrideSorting, directly
    // under a root of order 2, gets 2.
    for (const GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled() && (c->overrideSorting || c->isRootCanvas()))
            return c->sortingOrder;
    return sortingOrder;
}

double Canvas::sortKey() const {
    Canvas* root = rootCanvas();
    double order = effectiveSortingOrder();
    // Camera depth 3 with order 10 gives 3000010, far below the overlay's 1e12. Whole depths stay
    // apart while sorting orders differ by less than a million.
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return 1e12 + order;
    Camera* cam = root->worldCamera ? root->worldCamera : Camera::main();
    double depth = cam ? cam->depth : 0;
    return depth * 1e6 + order;
}

void Canvas::SetScaleFactor(float s) {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) return;
    // Refresh divides by the scale, so zero and negative values become 1.
    scale = s > 0 ? s : 1;
    Refresh();
}

void Canvas::Refresh() {
    auto* rt = RectOf(gameObject());
    if (!rt || !isRootCanvas()) return;
    Vector2 screenSize{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scale = scaler->ComputeScale(screenSize.x, screenSize.y);
    // With the default scaler a 2160 x 3840 screen gives scale 2 and size 1080 x 1920, which
    // covers the screen once scaled.
    Vector2 size = screenSize / scale;
    Vector3 scl{scale, scale, scale};
    Vector2 centre = screenSize / 2;
    auto* parent = gameObject()->parent();
    Vector3 local =
        parent ? parent->transform()->InverseTransformPoint({centre.x, centre.y, 0}) : Vector3{centre.x, centre.y, 0};
    // Leaves early when nothing has changed, since this runs every frame. The comparisons are
    // exact, so any drift in these values brings a new layout.
    if (rt->anchorMin() == Vector2{} && rt->anchorMax() == Vector2{} && rt->pivot() == Vector2{0.5f, 0.5f} &&
        rt->sizeDelta() == size && rt->localScale == scl && rt->localPosition.x == local.x &&
        rt->localPosition.y == local.y && rt->localEulerAngles.z == 0)
        return;
    rt->localScale = scl;
    rt->localEulerAngles = {};
    rt->sync();
    // The fields are set directly and followed by a single relayout at the end.
    rt->aMin = rt->aMax = {};
    rt->pv = {0.5f, 0.5f};
    rt->sd = size;
    rt->localPosition.x = local.x;
    rt->localPosition.y = local.y;
    rt->anchored = Vector2{local.x, local.y} - rt->anchorReference(rt->parentRect());
    rt->relayout();
}

std::vector<Canvas*> Canvas::RootsBottomToTop() {
    std::vector<Canvas*> roots;
    for (auto* c : canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // The sort is stable, so roots with equal keys keep their list order and don't swap between
    // calls.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortKey() < b->sortKey(); });
    return roots;
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScale(float sw, float sh) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1;
    // Blending logarithms treats doubling and halving evenly: twice the reference width at the
    // reference height, with match 0.5, gives 2^0.5, about 1.41.
    float logW = std::log2(sw / referenceResolution.x);
    float logH = std::log2(sh / referenceResolution.y);
    return std::pow(2.0f, Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::Apply() {
    if (auto* c = GetComponent<Canvas>()) c->Refresh();
}

GameObject* CreateCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    // Added after the canvas, because the scaler's Apply does nothing unless it finds one on the
    // object.
    go->AddComponent<CanvasScaler>();
    return go;
}

}  // namespace Engine
