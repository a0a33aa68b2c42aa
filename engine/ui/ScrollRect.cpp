/*
 * Implements two drag-driven scrollers. ScrollRect compares content and view bounds in the view's
 * local space, moves the content by the difference, and reports a changed normalized position from
 * LateUpdate. HorizontalScrollSnap lays the children of its content side by side as pages and
 * moves the content to the rest position of the current page, at once or eased over several Update
 * calls. In both, the dragging flag set by the drag handlers holds back the automatic positioning
 * while the pointer is in control.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The drag's movement in the local space of rt.
Vector2 localDelta(const RectTransform* rt, const PointerEventData& e) {
    // Converting both end points and subtracting cancels the translation but keeps scale and
    // rotation: a 10 pixel drag over a rectangle scaled by 2 is 5 local units.
    Vector3 a = rt->InverseTransformPoint({e.position.x - e.delta.x, e.position.y - e.delta.y, 0});
    Vector3 b = rt->InverseTransformPoint({e.position.x, e.position.y, 0});
    return {b.x - a.x, b.y - a.y};
}
}  // namespace

// ---- ScrollRect ----

RectTransform* ScrollRect::view() const { return viewport ? viewport : RectOf(gameObject()); }

ScrollRect::Bounds ScrollRect::viewBounds() const {
    Rect r = view()->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// Needs a non-null content; callers check it. The bounds are axis-aligned in view space, so
// rotated content is measured by its enclosing box.
ScrollRect::Bounds ScrollRect::contentBounds() const {
    Vector3 c[4];
    content->GetWorldCorners(c);
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (auto& w : c) {
        Vector3 l = view()->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
        b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
    }
    // Content smaller than the view counts as the view's size, grown around its pivot.
    Bounds v = viewBounds();
    Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float size = at(b.max, axis) - at(b.min, axis), viewSize = at(v.max, axis) - at(v.min, axis);
        if (size < viewSize) {
            float grow = viewSize - size;
            // Content 60 high in a view 100 high with pivot y 1 grows by 40 at the bottom only, so
            // clamp() holds it against the top edge.
            at(b.min, axis) -= grow * at(pivot, axis);
            at(b.max, axis) += grow * (1 - at(pivot, axis));
        }
    }
    return b;
}

float ScrollRect::normalized(int axis) const {
    if (!content) return 0;
    Bounds b = contentBounds(), v = viewBounds();
    float hidden = at(b.size(), axis) - at(v.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the result only tells whether the
    // content lies before the view's lower edge (1) or not (0).
    if (hidden <= 0) return at(v.min, axis) > at(b.min, axis) + 1e-3f ? 1.0f : 0.0f;
    // Content 300 long starting at -50 in a view from 0 to 100 hides 200, which gives 50 / 200 =
    // 0.25. 0 shows the left or bottom end, 1 the right or top end.
    return (at(v.min, axis) - at(b.min, axis)) / hidden;
}

void ScrollRect::setNormalized(int axis, float value) {
    if (!content) return;
    Bounds b = contentBounds(), v = viewBounds();
    float hidden = at(b.size(), axis) - at(v.size(), axis);
    // The inverse of normalized(): value 0.25 with 200 hidden puts the content's start at -50.
    // Values outside 0..1 are not limited here; on an enabled axis, clamp() pulls the content back
    // later.
    float target = at(v.min, axis) - value * hidden;
    Vector2 d;
    at(d, axis) = target - at(b.min, axis);
    if (std::abs(at(d, axis)) > 1e-3f) moveContent(d);
}

float ScrollRect::horizontalNormalizedPosition() const { return normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { setNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { setNormalized(1, v); }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    setNormalized(0, v.x);
    setNormalized(1, v.y);
}

// d is in view space, while the content is moved in world space. Subtracting the transformed
// origin leaves only the direction and length.
void ScrollRect::moveContent(Vector2 d) {
    Vector3 a = view()->TransformPoint({0, 0, 0});
    Vector3 b = view()->TransformPoint({d.x, d.y, 0});
    content->SetPosition(content->position() + (b - a));
}

void ScrollRect::clamp() {
    if (!content) return;
    Bounds b = contentBounds(), v = viewBounds();
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float minOffset = at(v.min, axis) - at(b.min, axis);
        float maxOffset = at(v.max, axis) - at(b.max, axis);
        // A negative minOffset means the content's start lies inside the view. For a view of
        // 0..100, content at 20..320 moves by -20, and content at -220..80 moves by +20 through
        // the other branch. Since contentBounds() is at least as large as the view, closing one
        // gap does not open the other.
        if (minOffset < -1e-3f) at(offset, axis) = minOffset;
        else if (maxOffset > 1e-3f) at(offset, axis) = maxOffset;
    }
    if (offset.x != 0 || offset.y != 0) moveContent(offset);
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging = content != nullptr; }

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging || !content) return;
    Vector2 d = localDelta(view(), e);
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    moveContent(d);
    clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Also catches content that was resized or moved from code since the last frame.
    if (!dragging) clamp();
    Vector2 value = normalizedPosition();
    // {-1, -1} stands for no value recorded yet, so the first pass stores the position without
    // raising onValueChanged.
    if (lastValue == Vector2{-1, -1}) {
        lastValue = value;
        return;
    }
    if (!(value == lastValue)) {
        lastValue = value;
        onValueChanged.Invoke(value);
    }
}

// ---- HorizontalScrollSnap ----

float HorizontalScrollSnap::pageWidth() const {
    auto* rt = RectOf(gameObject());
    return rt ? rt->rect().width : 0;
}

int HorizontalScrollSnap::pageCount() const { return content ? content->childCount() : 0; }

void HorizontalScrollSnap::LayoutPages() {
    if (!content) return;
    float w = pageWidth();
    int n = pageCount();
    content->SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, the content's x is simply minus the page's offset: page i
    // rests at -w * i.
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({w * static_cast<float>(n), 0});
    for (int i = 0; i < n; ++i) {
        auto* p = RectOf(content->gameObject()->GetChild(i));
        if (!p) continue;
        p->SetAnchors({0, 0}, {0, 1});
        p->SetPivot({0.5f, 0.5f});
        p->SetSizeDelta({w, 0});
        // Pages are centred on their pivot, so page 2 at width 300 sits at 750. The zero height
        // delta with stretched anchors makes each fill the content's height.
        p->SetAnchoredPosition({w * (static_cast<float>(i) + 0.5f), 0});
    }
    // A running transition or drag owns the content's x, so the page is only snapped into place
    // when neither is active.
    if (!moving && !dragging) setContentX(-w * static_cast<float>(page));
}

void HorizontalScrollSnap::AddPage(GameObject* pageObject) {
    if (!content) {
        Debug::LogWarning("HorizontalScrollSnap on '" + gameObject()->name() + "' has no content");
        return;
    }
    if (!pageObject) return;
    pageObject->SetParent(content->gameObject(), false);
    LayoutPages();
    showIndicators();
}

void HorizontalScrollSnap::setContentX(float x) {
    if (content) content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

void HorizontalScrollSnap::showIndicators() {
    if (!pagination) return;
    for (int i = 0; i < pagination->childCount(); ++i)
        if (auto* t = pagination->GetChild(i)->GetComponent<Toggle>()) t->SetIsOn(i == page);
}

// An index out of range is ignored. The page and its indicator change immediately, but with
// animation onPageChanged waits until Update reaches the target. A transitionTime of zero or less
// jumps directly, so no transition starts with a zero divisor.
void HorizontalScrollSnap::GoToPage(int index, bool animate) {
    if (!content || index < 0 || index >= pageCount()) return;
    page = index;
    showIndicators();
    toX = -pageWidth() * static_cast<float>(index);
    if (animate && transitionTime > 0) {
        fromX = content->anchoredPosition().x;
        elapsed = 0;
        moving = true;
    } else {
        moving = false;
        setContentX(toX);
        onPageChanged.Invoke(page);
    }
}

void HorizontalScrollSnap::Start() {
    // Pages are laid out first because the jump relies on the content's left anchoring. An invalid
    // startingPage falls back to 0; with no pages GoToPage returns without an event.
    LayoutPages();
    GoToPage(startingPage >= 0 && startingPage < pageCount() ? startingPage : 0, false);
}

void HorizontalScrollSnap::Update() {
    if (!moving || dragging) return;
    elapsed += Time::unscaledDeltaTime();
    float t = Clamp01(elapsed / transitionTime);
    // Eases out: halfway through the time 0.75 of the distance is done, so a move from 0 to -300
    // is at -225.
    float e = 1 - (1 - t) * (1 - t);
    setContentX(Lerp(fromX, toX, e));
    if (t >= 1) {
        // Cleared before the event, so a handler that calls GoToPage can start a new transition
        // that stays active.
        moving = false;
        onPageChanged.Invoke(page);
    }
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData&) {
    if (!content) return;
    dragging = true;
    // Stops the transition where it is. page already names its target, so OnEndDrag measures from
    // that page's rest position.
    moving = false;
    dragStartX = content->anchoredPosition().x;
}

void HorizontalScrollSnap::OnDrag(PointerEventData& e) {
    if (!dragging || !content) return;
    float dx = localDelta(RectOf(gameObject()), e).x;
    setContentX(content->anchoredPosition().x + dx);
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData&) {
    if (!dragging || !content) return;
    dragging = false;
    // At width 300 and threshold 0.2 the limit is 60. Page 1 rests at -300, so releasing at -380
    // gives -80 and goes to page 2. A swipe changes at most one page.
    float moved = content->anchoredPosition().x - (-pageWidth() * static_cast<float>(page));
    float limit = pageWidth() * swipeThreshold;
    int target = page;
    if (moved < -limit && page + 1 < pageCount()) target = page + 1;
    else if (moved > limit && page > 0) target = page - 1;
    // Also called when the page stays the same, to slide the content back; onPageChanged is raised
    // then too.
    GoToPage(target, true);
}

}  // namespace Engine
