#pragma once
// Scroll views. A ScrollRect moves its content inside its viewport when dragged, clamped so the
// content never leaves a gap; normalised positions are 0 at the left/bottom and 1 at the right/top.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace Engine {

class Toggle;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    bool isDragging() const { return dragging; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* view() const;
    Bounds viewBounds() const;
    Bounds contentBounds() const;  // in the viewport's space, grown to the view where smaller
    float normalized(int axis) const;
    void setNormalized(int axis, float v);
    void moveContent(Vector2 viewDelta);  // by a distance in the viewport's space
    void clamp();
    bool dragging = false;
    Vector2 lastValue{-1, -1};
};

// A horizontal scroll view of equal pages, one viewport wide, that snaps to a page when released
// and shows the current page on its page-indicator toggles.
class HorizontalScrollSnap : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content = nullptr;  // holds the pages side by side
    GameObject* pagination = nullptr;  // container of one indicator toggle per page
    int startingPage = 0;              // shown when the view starts
    float transitionTime = 0.25f;      // seconds of a page move (unscaled time)
    float swipeThreshold = 0.1f;       // fraction of a page a release must have moved to turn it
    UiEvent<int> onPageChanged;        // the page now shown, once a move to it settles

    // Moves page under content as the last page and lays the pages out.
    void AddPage(GameObject* page);
    int pageCount() const;
    int currentPage() const { return page; }
    // Moves to a page; a page outside the range is ignored.
    void GoToPage(int index, bool animate = true);
    void NextPage() { GoToPage(page + 1); }
    void PreviousPage() { GoToPage(page - 1); }
    bool isMoving() const { return moving; }
    void LayoutPages();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Start() override;
    void Update() override;

private:
    float pageWidth() const;
    void setContentX(float x);
    void showIndicators();
    int page = 0;
    bool moving = false, dragging = false;
    float fromX = 0, toX = 0, elapsed = 0, dragStartX = 0;
};

}  // namespace Engine
