/*
 * Turns anchors, pivot, size delta and anchored position into the base transform's localPosition
 * and a cached rectangle. Setters first take over any direct write of localPosition through
 * sync(), then change their fields and call relayout(), which recomputes this rectangle and
 * recurses into the children. Getters that depend on position or size also go through sync(), so a
 * direct write or a new parent is noticed on the next read. syncedLocal is the shared marker that
 * tells this class's own writes from outside ones.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {
Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) { return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)}; }
float& axisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* RectOf(const GameObject* go) { return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr; }

RectTransform* RectTransform::parentRectTransform() const {
    auto* go = gameObject();
    return go && go->parent() ? dynamic_cast<RectTransform*>(go->parent()->transform()) : nullptr;
}

Rect RectTransform::parentRect() const {
    auto* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// The anchor point picked by the pivot, in the parent's local space. With a parent rect of x -200
// and width 400, anchors 0..1 and pivot 0.5 give 0, while both anchors at 0 give -200.
Vector2 RectTransform::anchorReference(const Rect& p) const {
    Vector2 a = lerp2(aMin, aMax, pv);
    return {p.x + p.width * a.x, p.y + p.height * a.y};
}

void RectTransform::sync() const {
    if (!gameObject()) return;
    if (localPosition.x != syncedLocal.x || localPosition.y != syncedLocal.y) {
        anchored = Vector2{localPosition.x, localPosition.y} - anchorReference(parentRect());
        syncedLocal = {localPosition.x, localPosition.y};
    }
    // The stored parent pointer is only compared here, never dereferenced. Const getters can end
    // up in relayout() this way, hence the cast.
    const void* par = gameObject()->parent();
    if (par != syncedParent) const_cast<RectTransform*>(this)->relayout();
}

void RectTransform::beforeChange() const {
    auto* go = gameObject();
    if (!go) return;
    for (int i = 0; i < go->childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(go->GetChild(i)->transform())) {
            if (c->localPosition.x != c->syncedLocal.x || c->localPosition.y != c->syncedLocal.y) {
                // A direct write was made against the old rectangle, so it is measured from
                // cachedRect before relayout() replaces it. relayout() on the child then rebuilds
                // localPosition from anchored and would otherwise drop the write.
                c->anchored = Vector2{c->localPosition.x, c->localPosition.y} - c->anchorReference(cachedRect);
                c->syncedLocal = {c->localPosition.x, c->localPosition.y};
            }
        }
}

void RectTransform::relayout() {
    auto* go = gameObject();
    if (!go) return;
    syncedParent = go->parent();
    Rect p = parentRect();
    Vector2 span{p.width * (aMax.x - aMin.x), p.height * (aMax.y - aMin.y)};
    // A parent 400 wide with anchors 0..1 and a size delta of -20 gives a width of 380. With pivot
    // 0.5 the local rectangle then starts at x -190.
    Vector2 sz = span + sd;
    Rect r{-pv.x * sz.x, -pv.y * sz.y, sz.x, sz.y};
    bool changed = !(r == cachedRect);
    if (changed) beforeChange();
    cachedRect = r;
    Vector2 lp = anchorReference(p) + anchored;
    localPosition.x = lp.x;
    localPosition.y = lp.y;
    // Marks the position as this class's own, so the next sync() does not take it for a direct
    // write. z is left alone, as anchors have no say in it.
    syncedLocal = lp;
    for (int i = 0; i < go->childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(go->GetChild(i)->transform())) c->relayout();
}

void RectTransform::Awake() { relayout(); }
void RectTransform::OnTransformParentChanged() { relayout(); }

Vector2 RectTransform::anchoredPosition() const {
    sync();
    return anchored;
}
Vector3 RectTransform::anchoredPosition3D() const {
    sync();
    return {anchored.x, anchored.y, localPosition.z};
}
Vector2 RectTransform::offsetMin() const {
    sync();
    return {anchored.x - sd.x * pv.x, anchored.y - sd.y * pv.y};
}
Vector2 RectTransform::offsetMax() const {
    sync();
    return {anchored.x + sd.x * (1 - pv.x), anchored.y + sd.y * (1 - pv.y)};
}

Rect RectTransform::rect() const {
    sync();
    return cachedRect;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Must come before the field changes: a pending direct write has to be converted with the old
    // anchors, and relayout() overwrites localPosition.
    sync();
    aMin = v;
    relayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    sync();
    aMax = v;
    relayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    sync();
    aMin = min;
    aMax = max;
    relayout();
}
void RectTransform::SetPivot(Vector2 v) {
    sync();
    pv = v;
    relayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sync();
    sd = v;
    relayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    sync();
    anchored = v;
    relayout();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    sync();
    anchored = {v.x, v.y};
    localPosition.z = v.z;
    relayout();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    // With anchored 10, size 100 and pivot 0.5 the corners are -40 and 60. Setting the lower one
    // to -20 gives d = 20, size 80 and anchored 20, so the upper corner stays at 60. offsetMin()
    // has already synced.
    sd -= d;
    anchored += Vector2{d.x * (1 - pv.x), d.y * (1 - pv.y)};
    relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sd += d;
    anchored += Vector2{d.x * pv.x, d.y * pv.y};
    relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    sync();
    Rect p = parentRect();
    Vector2 parentSize{p.width, p.height};
    axisOf(sd, axis) = size - axisOf(parentSize, axis) * (axisOf(aMax, axis) - axisOf(aMin, axis));
    relayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
    sync();
    int axis = edge >= 2 ? 1 : 0;
    bool fromEnd = edge == 1 || edge == 2;  // right or top
    float anchor = fromEnd ? 1.0f : 0.0f;
    axisOf(aMin, axis) = anchor;
    axisOf(aMax, axis) = anchor;
    axisOf(sd, axis) = size;
    float p = axisOf(pv, axis);
    // y grows upwards, so right and top are the far ends and their inset counts negative. Inset
    // 10, size 100 and pivot 0.5 give 60 from the left edge and -60 from the right.
    axisOf(anchored, axis) = fromEnd ? -inset - size * (1 - p) : inset + size * p;
    relayout();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.yMax(), 0});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = TransformPoint({r.xMax(), r.y, 0});
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector3 local = InverseTransformPoint({screen.x, screen.y, 0});
    return rect().Contains({local.x, local.y});
}

void RectTransform::SetPosition(Vector3 world) {
    Transform::SetPosition(world);
    sync();
}

}  // namespace Engine
