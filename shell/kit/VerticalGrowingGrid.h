#pragma once
// A grid of square cells in tabColumnCount columns that grows downwards with its children: before
// each layout pass the cell side is the width left after padding and spacing divided by the
// columns, and the grid's height becomes its vertical padding plus its rows (every child, active or
// not, rounded up to whole rows) and the spacing between them. A column count below 1 lays out one.
#include "engine/ui/LayoutGroup.h"

#include <cstdint>

class VerticalGrowingGrid : public Engine::GridLayoutGroup {
public:
    int32_t tabColumnCount = 3;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void fitCells();
};
