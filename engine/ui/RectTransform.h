#pragma once
// The transform of UI objects: a rectangle placed in its parent's rectangle by anchors, an
// anchored position, a size delta and a pivot. Units are canvas units; under an overlay canvas
// world coordinates are screen pixels with the origin at the bottom left.
//
//   anchors min/max   fractions of the parent's rectangle (0..1); equal anchors: a fixed size
//   anchoredPosition  the pivot's offset from the anchor reference point
//   sizeDelta         size minus the anchors' span (the size itself for equal anchors)
//   offsetMin/Max     the rectangle's lower-left / upper-right corner relative to the anchors
//
// localPosition stays the base Transform's field: writing it directly (as tweens do) moves the
// rectangle; anchoredPosition follows.
#include "engine/Object.h"

namespace Engine {

class Graphic;
class CanvasGroup;
class Canvas;

class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return aMin; }
    Vector2 anchorMax() const { return aMax; }
    Vector2 pivot() const { return pv; }
    Vector2 sizeDelta() const { return sd; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);  // keeps anchoredPosition (the rectangle moves)
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetOffsetMin(Vector2 v);  // moves the lower-left corner only
    void SetOffsetMax(Vector2 v);  // moves the upper-right corner only
    // Sets the size along one axis (0 x, 1 y), keeping the anchors: sizeDelta = size - span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Places the rectangle at `inset` from a parent edge (0 left, 1 right, 2 top, 3 bottom) with
    // the given size, anchoring it to that edge.
    void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);

    // The rectangle in local space, relative to the pivot (x, y = lower-left corner).
    Rect rect() const;
    Vector2 size() const {
        auto r = rect();
        return {r.width, r.height};
    }
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The axis-aligned bounds of the world corners (screen pixels under an overlay canvas).
    Rect WorldRect() const;
    // True when the screen point lies inside the rectangle (rotation and scale honoured).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    void SetPosition(Vector3 world) override;

    // The parent's rectangle as this one is laid out in (zero when the parent is not a rectangle).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

protected:
    void Awake() override;
    void OnTransformParentChanged() override;

private:
    friend class Canvas;
    friend class Graphic;
    friend class CanvasGroup;
    friend class EventSystem;
    friend struct UiTree;
    // UI components on this object, for fast traversal (one of each kind per object).
    Graphic* graphicOnObject = nullptr;
    CanvasGroup* groupOnObject = nullptr;
    Canvas* canvasOnObject = nullptr;
    void sync() const;          // takes over a direct write of localPosition
    void relayout();            // recomputes localPosition and cached rect, then children
    void beforeChange() const;  // children take over their direct writes first
    Vector2 anchorReference(const Rect& parent) const;

    Vector2 aMin{0.5f, 0.5f}, aMax{0.5f, 0.5f}, pv{0.5f, 0.5f}, sd{100, 100};
    mutable Vector2 anchored;
    mutable Vector2 syncedLocal;  // localPosition.xy as last written by this class
    mutable const void* syncedParent = nullptr;
    Rect cachedRect{-50, -50, 100, 100};
};

// The rectangle transform of an object, or null when it has a plain transform.
RectTransform* RectOf(const GameObject* go);

}  // namespace Engine
