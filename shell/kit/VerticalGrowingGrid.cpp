/*
 * Sizes square cells from the grid's width and then sets its height to fit the rows, ahead of both
 * layout passes. Fitting changes only the height while the side depends on the width, so a repeat
 * at the same width gives the same result.
 */
#include "shell/kit/VerticalGrowingGrid.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

using namespace Engine;

void VerticalGrowingGrid::SetLayoutHorizontal() {
    fitCells();
    GridLayoutGroup::SetLayoutHorizontal();
}

void VerticalGrowingGrid::SetLayoutVertical() {
    fitCells();
    GridLayoutGroup::SetLayoutVertical();
}

void VerticalGrowingGrid::fitCells() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const int columns = std::max(1, tabColumnCount);
    constraint = Constraint::FixedColumnCount;
    constraintCount = columns;
    const float side =
        (rt->size().x - static_cast<float>(padding.horizontal()) - spacing.x * static_cast<float>(columns - 1)) /
        static_cast<float>(columns);
    cellSize = {side, side};
    const int children = gameObject()->childCount();
    // Rounds up: 7 children in 3 columns make 3 rows. With a side of 100, spacing of 10 and no
    // padding the height is 320.
    const int rows = (children + columns - 1) / columns;
    float height = static_cast<float>(padding.top + padding.bottom);
    if (rows > 0) height += static_cast<float>(rows) * side + spacing.y * static_cast<float>(rows - 1);
    rt->SetSizeWithCurrentAnchors(1, height);
}
