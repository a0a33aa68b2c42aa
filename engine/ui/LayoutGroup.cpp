/*
 * Measures and arranges the children of layout groups and fits objects to their content. Each
 * group hashes its settings and its children's sizes in LateUpdate, and a change rebuilds the tree
 * from the highest connected layout object. A rebuild measures widths from the leaves up, applies
 * them from the root down, and then does the same for heights. Measuring stores the child list and
 * the totals that the applying passes read, so the passes must run in that order.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

float axisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Folds the raw bytes of each value into a running 64-bit number. The order of the calls matters,
// and T must be trivially copyable; a pointer is hashed by its address, not by what it points to.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    template <class T>
    Hasher& add(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return *this;
    }
};

// Layout controllers of the subtree in tree order; on one object its fitter comes before its group.
void collect(GameObject* g, std::vector<Component*>& out) {
    if (!g->activeInHierarchy()) return;
    // The fitter goes first because it sets the object's own size, which the group on that object
    // then divides among its children.
    for (auto& c : g->AllComponents())
        if (dynamic_cast<ContentSizeFitter*>(c.get()) && c->isActiveAndEnabled()) out.push_back(c.get());
    for (auto& c : g->AllComponents())
        if (dynamic_cast<LayoutGroup*>(c.get()) && c->isActiveAndEnabled()) out.push_back(c.get());
    // Parents precede their children in the list, so reading it backwards measures children before
    // parents.
    for (int i = 0; i < g->childCount(); ++i) collect(g->GetChild(i), out);
}

// The highest object above (or at) go whose rectangle is driven by its children's layout.
GameObject* layoutRoot(GameObject* go) {
    GameObject* root = go;
    // The chain must be unbroken: the first parent with neither an enabled group nor an enabled
    // fitter ends the search, even if there is another group further up.
    for (GameObject* p = go->parent(); p; p = p->parent()) {
        auto* g = p->GetComponent<LayoutGroup>();
        auto* f = p->GetComponent<ContentSizeFitter>();
        if (!(g && g->isActiveAndEnabled()) && !(f && f->isActiveAndEnabled())) break;
        root = p;
    }
    return root;
}

}  // namespace

// A group's own totals come before a graphic's preferred size, and an enabled LayoutElement then
// replaces single values, where a negative one means not set. With a graphic preferring 80 and an
// element that sets just a minimum of 100, the result is min 100, preferred 100 and flexible 0.
LayoutSizes LayoutSizesOf(const RectTransform* rt, int axis) {
    LayoutSizes s{0, 0, -1};
    GameObject* go = rt->gameObject();
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) {
        // These come from the group's measuring pass, which is why nested groups have to be
        // measured first.
        s = g->sizes(axis);
    } else if (auto* gr = go->GetComponent<Graphic>(); gr && gr->isActiveAndEnabled()) {
        s.preferred = axisOf(gr->PreferredSize(), axis);
    }
    if (auto* e = go->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
        float mn = axis == 0 ? e->minWidth : e->minHeight;
        float pf = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float fx = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pf >= 0) s.preferred = pf;
        if (fx >= 0) s.flexible = fx;
    }
    s.flexible = std::max(0.0f, s.flexible);
    // Keeps preferred from falling below min, which the interpolation and clamping in the groups
    // rely on.
    s.preferred = std::max(s.min, s.preferred);
    return s;
}

// ---- LayoutGroup ----

RectTransform* LayoutGroup::rectTransform() const { return RectOf(gameObject()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const { return children; }

// Rebuilds the child list that the later passes use, so it must run before them. Inactive or
// destroyed children, those without a RectTransform and those with ignoreLayout get no place.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children.clear();
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* c = gameObject()->GetChild(i);
        auto* rt = RectOf(c);
        if (!rt || !c->activeSelf() || c->IsDestroyed()) continue;
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled() && e->ignoreLayout) continue;
        children.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    total[axis] = {min, preferred, flexible};
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionY(childAlignment);
}

// Places a block of content by sharing out the free space. With size 200, padding 10 on both
// sides, content 100 and an alignment fraction of 0.5, the surplus is 80 and the start is 10 + 40
// = 50. If the content is too large the surplus is negative, and any fraction above 0 moves the
// start back.
float LayoutGroup::GetStartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axisOf(rectTransform()->size(), axis);
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? 0 : 2, pos, size);
}

// Moves the child without resizing it, by passing its present sizeDelta back as the size.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? 0 : 2, pos, axisOf(child->sizeDelta(), axis));
}

uint64_t LayoutGroup::settingsHash() const { return Hasher{}.add(padding).add(childAlignment).h; }

// Covers whatever should start a rebuild: settings, own size, and the children's order, active
// state and sizes. A child's position is not included, so moving a child alone does not trigger
// one.
uint64_t LayoutGroup::signature() const {
    Hasher h;
    h.add(settingsHash());
    auto* rt = rectTransform();
    if (rt) h.add(rt->size());
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* c = gameObject()->GetChild(i);
        h.add(c).add(c->activeSelf());
        if (auto* crt = RectOf(c)) {
            h.add(crt->sizeDelta());
            h.add(LayoutSizesOf(crt, 0)).add(LayoutSizesOf(crt, 1));
        }
    }
    return h.h;
}

// Makes the group rebuild once it is enabled again, even if its signature is unchanged.
void LayoutGroup::OnDisable() { dirty = true; }

void LayoutGroup::LateUpdate() {
    if (!rectTransform()) return;
    uint64_t sig = signature();
    if (!dirty && sig == lastSignature) return;
    dirty = false;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(layoutRoot(gameObject())));
    // Taken again after the rebuild, which may have changed the very sizes it covers; keeping the
    // earlier value would cause another rebuild in the next frame.
    lastSignature = signature();
}

// ---- horizontal and vertical ----

uint64_t HorizontalOrVerticalLayoutGroup::settingsHash() const {
    // A new setting that affects the layout must be added here, or changing it will not start a
    // rebuild.
    return Hasher{}
        .add(LayoutGroup::settingsHash())
        .add(spacing)
        .add(childForceExpandWidth)
        .add(childForceExpandHeight)
        .add(childControlWidth)
        .add(childControlHeight)
        .add(reverseArrangement)
        .h;
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::ordered() const {
    // Reverses a copy, so the stored list stays in tree order.
    auto list = children;
    if (reverseArrangement) std::reverse(list.begin(), list.end());
    return list;
}

// A child whose size is not controlled counts as fixed at its sizeDelta. Force expand still gives
// it a flexible share of at least 1, which widens its slot but not the child.
LayoutSizes HorizontalOrVerticalLayoutGroup::childSizes(RectTransform* child, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (!control) {
        s.min = s.preferred = axisOf(child->sizeDelta(), axis);
        s.flexible = 0;
    } else {
        s = LayoutSizesOf(child, axis);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis, bool isVertical) {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    // True when the axis runs across the stacking direction, as width does in a vertical group.
    // Sizes across take the largest child, while sizes along add up.
    bool alongOther = isVertical != (axis == 1);
    for (auto* c : children) {
        LayoutSizes s = childSizes(c, axis);
        if (alongOther) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPref = std::max(s.preferred + pad, totalPref);
            totalFlex = std::max(s.flexible, totalFlex);
        } else {
            totalMin += s.min + spacing;
            totalPref += s.preferred + spacing;
            totalFlex += s.flexible;
        }
    }
    // Spacing was added after every child, so the last one is taken off. Preferred sizes 50 and 70
    // with spacing 10 and total padding 10 give 10 + 60 + 80 - 10 = 140.
    if (!alongOther && !children.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    totalPref = std::max(totalMin, totalPref);
    SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis, bool isVertical) {
    float size = axisOf(rectTransform()->size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = GetAlignmentOnAxis(axis);
    bool alongOther = isVertical != (axis == 1);
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    auto list = ordered();
    if (alongOther) {
        float inner = size - pad;
        for (auto* c : list) {
            LayoutSizes s = childSizes(c, axis);
            // Across the stack, each child gets the inner space within its own limits. With an
            // inner space of 180, a child preferring 120 gets 120 when it is not flexible and 180
            // when it is.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = GetStartOffset(axis, required);
            // An uncontrolled child keeps its size and is aligned inside the slot computed for it.
            if (control) SetChildAlongAxis(c, axis, start, required);
            else SetChildAlongAxis(c, axis, start + (required - axisOf(c->sizeDelta(), axis)) * align);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    float surplus = size - total[axis].preferred;
    if (surplus > 0) {
        // Space beyond the preferred total either shifts the whole row by the alignment or, if any
        // child is flexible, is shared out by weight. Size 300, preferred 200 and total weight 2
        // give 50 per unit of weight. The padding is subtracted because GetStartOffset adds it
        // again.
        if (total[axis].flexible == 0) pos = GetStartOffset(axis, total[axis].preferred - pad);
        else flexMultiplier = surplus / total[axis].flexible;
    }
    float minMaxLerp = 0;
    // Below the preferred total, all children shrink by the same fraction towards their minimum:
    // with min 100, preferred 200 and size 150 each sits halfway. The test avoids dividing by
    // zero.
    if (total[axis].min != total[axis].preferred)
        minMaxLerp = Clamp01((size - total[axis].min) / (total[axis].preferred - total[axis].min));
    for (auto* c : list) {
        LayoutSizes s = childSizes(c, axis);
        float childSize = Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
        if (control) SetChildAlongAxis(c, axis, pos, childSize);
        else SetChildAlongAxis(c, axis, pos + (childSize - axisOf(c->sizeDelta(), axis)) * align);
        // Advances by the slot, not by the child's own size, so uncontrolled children stay evenly
        // placed.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills the child list that the measuring below reads.
    LayoutGroup::CalculateLayoutInputHorizontal();
    calcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { calcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { setChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { setChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    calcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { calcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { setChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { setChildrenAlongAxis(1, true); }

// ---- grid ----

uint64_t GridLayoutGroup::settingsHash() const {
    return Hasher{}
        .add(LayoutGroup::settingsHash())
        .add(cellSize)
        .add(spacing)
        .add(startCorner)
        .add(startAxis)
        .add(constraint)
        .add(constraintCount)
        .h;
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(children.size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps a
        // rounding error from adding a column when the division is exact.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else {
        minColumns = 1;
        // With no constraint the preferred shape is about square: 7 children ask for 3 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // Each column brings one spacing and the last is removed: padding 20 and three columns of 100
    // with spacing 10 give 340.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(children.size());
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
    } else {
        // The width is already final here, because the horizontal pass has been applied. Adding
        // one spacing accounts for there being one gap fewer than columns: width 340, padding 20,
        // cell 100 and spacing 10 give 330 / 110 = 3 columns.
        float width = rectTransform()->size().x;
        int columns = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                              (cellSize.x + spacing.x))));
        rows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
    }
    float space = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { setCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { setCellsAlongAxis(1); }

void GridLayoutGroup::setCellsAlongAxis(int axis) {
    int n = static_cast<int>(children.size());
    // The horizontal pass sets only cell sizes and a common anchor. Positions on both axes wait
    // for the vertical pass, since the number of rows and columns can depend on the final height.
    if (axis == 0) {
        for (auto* c : children) {
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(cellSize);
        }
        return;
    }
    Vector2 size = rectTransform()->size();
    int countX = 1, countY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        countX = std::max(1, constraintCount);
        // Adds a row for the remainder: 7 children in 3 columns take 2 full rows and a third.
        if (n > countX) countY = n / countX + (n % countX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        countY = std::max(1, constraintCount);
        if (n > countY) countX = n / countY + (n % countY > 0 ? 1 : 0);
    } else {
        // When cell plus spacing is not positive, no division is possible, so the count is
        // unbounded here and cut down to the number of children below.
        countX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
        countY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
    }
    // The remainder chooses whether columns are mirrored and the quotient whether rows are.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    int ncl = std::max(1, n);
    if (startAxis == Axis::Horizontal) {
        perMainAxis = countX;
        // Reduces the counts to the cells in use, so alignment works on the real block: with room
        // for 5 columns but 4 children, the block is 4 wide and 1 high.
        actualX = std::clamp(countX, 1, ncl);
        actualY = std::clamp(countY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMainAxis))));
    } else {
        perMainAxis = countY;
        actualY = std::clamp(countY, 1, ncl);
        actualX = std::clamp(countX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMainAxis))));
    }
    actualY = std::max(1, actualY);
    actualX = std::max(1, actualX);
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With 3 per row, child 3 lands in column 0 of row 1; mirrored columns turn that into
            // column 2.
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---- content size fitter ----

void ContentSizeFitter::fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = RectOf(gameObject());
    if (mode == FitMode::Unconstrained || !rt) return;
    LayoutSizes s = LayoutSizesOf(rt, axis);
    float want = mode == FitMode::MinSize ? s.min : s.preferred;
    // The tolerance avoids writing the size again for differences that are only rounding.
    if (std::abs(axisOf(rt->size(), axis) - want) > 1e-4f) rt->SetSizeWithCurrentAnchors(axis, want);
}

void ContentSizeFitter::SetLayoutHorizontal() { fit(0); }
void ContentSizeFitter::SetLayoutVertical() { fit(1); }

void ContentSizeFitter::LateUpdate() {
    auto* rt = RectOf(gameObject());
    if (!rt) return;
    if (auto* g = GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) return;  // the group's rebuild fits
    // The width is applied first, so the height is measured with the new width in place.
    fit(0);
    fit(1);
}

// ---- rebuilder ----

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt) return;
    std::vector<Component*> list;
    collect(rt->gameObject(), list);
    if (list.empty()) return;
    auto groupOf = [](Component* c) { return dynamic_cast<LayoutGroup*>(c); };
    auto fitterOf = [](Component* c) { return dynamic_cast<ContentSizeFitter*>(c); };
    // Measured backwards, children before parents, because a group's totals are built from those
    // of its children.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* g = groupOf(*it)) g->CalculateLayoutInputHorizontal();
    // Applied forwards, so each object has its final width before it divides it among its
    // children.
    for (auto* c : list) {
        if (auto* f = fitterOf(c)) f->SetLayoutHorizontal();
        else if (auto* g = groupOf(c)) g->SetLayoutHorizontal();
    }
    // Heights come after all widths are set, since a grid without a constraint derives its row
    // count from its width.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* g = groupOf(*it)) g->CalculateLayoutInputVertical();
    for (auto* c : list) {
        if (auto* f = fitterOf(c)) f->SetLayoutVertical();
        else if (auto* g = groupOf(c)) g->SetLayoutVertical();
    }
}

}  // namespace Engine
