#pragma once
// Layout groups place their active children (those without LayoutElement::ignoreLayout) by
// setting each child's anchors to the parent's top-left and its inset and size from there.
// A rebuild runs in passes as the engine's layout system does: sizes are computed bottom-up
// (CalculateLayoutInputHorizontal, then ...Vertical) and applied top-down (SetLayoutHorizontal,
// then SetLayoutVertical). Groups rebuild in LateUpdate when their children, size or settings
// changed; LayoutRebuilder::ForceRebuildLayoutImmediate rebuilds at once.
#include "engine/Object.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>
#include <vector>

namespace Engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Overrides a child's layout sizes; -1 leaves a value to the child's own content.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

// Sizes a layout element reports along one axis.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
// The sizes of an object along an axis (0 x, 1 y): its layout group's, else its graphic's
// preferred size, overridden by its LayoutElement.
LayoutSizes LayoutSizesOf(const RectTransform* rt, int axis);

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    // The sizes computed by the last input pass.
    LayoutSizes sizes(int axis) const { return total[axis]; }
    float preferredWidth() const { return total[0].preferred; }
    float preferredHeight() const { return total[1].preferred; }

    void MarkDirty() { dirty = true; }
    std::vector<RectTransform*> rectChildren() const;  // as of the last input pass
    RectTransform* rectTransform() const;

protected:
    void OnEnable() override { dirty = true; }
    void OnDisable() override;
    void OnTransformChildrenChanged() override { dirty = true; }
    void LateUpdate() override;

    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content of the given size starts along an axis, after padding and alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    // Settings that change the arrangement, for change detection.
    virtual uint64_t settingsHash() const;

    std::vector<RectTransform*> children;
    LayoutSizes total[2];

private:
    uint64_t signature() const;
    bool dirty = true;
    uint64_t lastSignature = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;  // set children's widths (else keep them)
    bool childControlHeight = false;
    bool reverseArrangement = false;

protected:
    void calcAlongAxis(int axis, bool isVertical);
    void setChildrenAlongAxis(int axis, bool isVertical);
    uint64_t settingsHash() const override;

private:
    LayoutSizes childSizes(RectTransform* child, int axis) const;
    std::vector<RectTransform*> ordered() const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    uint64_t settingsHash() const override;

private:
    void setCellsAlongAxis(int axis);
};

// Resizes its own rectangle to its content's preferred size.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();

protected:
    void LateUpdate() override;

private:
    void fit(int axis);
};

struct LayoutRebuilder {
    // Runs every layout pass of the groups and fitters in rt's subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
};

}  // namespace Engine
