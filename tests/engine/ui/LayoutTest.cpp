/*
 * Lays out children of a 330 by 600 panel with vertical, horizontal and grid groups and compares
 * each child's rectangle with values worked out by hand. Most geometry is read through two helpers
 * that measure from the panel's top-left corner, with y growing downwards. A test sets up a group,
 * adds children and then either forces a rebuild or lets a frame do it; settings changed
 * afterwards show in the rectangles only after the next rebuild.
 */
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Layouts : ::testing::Test {
    Runtime rt;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        canvas = CreateCanvas("Canvas");
        panel = GameObject::Create<RectTransform>("panel", canvas);
        // The width is chosen for the grids: three cells of 100 with two gaps of 15 fill 330
        // exactly.
        RectOf(panel)->SetSizeDelta({330, 600});
    }
    // Adds that many children to the panel, named c0, c1 and so on, and returns them in the order
    // the groups place them. The local variable hides the fixture's runtime of the same name.
    std::vector<RectTransform*> kids(int n, Vector2 size = {50, 40}) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) {
            std::string name = "c";
            name += std::to_string(i);
            auto* rt = RectOf(GameObject::Create<RectTransform>(name, panel));
            rt->SetSizeDelta(size);
            out.push_back(rt);
        }
        return out;
    }
};

// A child's rectangle relative to the panel's top-left corner, y growing downwards.
Rect fromTopLeft(RectTransform* child) {
    auto* parent = child->parentRectTransform();
    Rect p = parent->WorldRect(), c = child->WorldRect();
    // World y grows upwards, so the distance from the top is the difference of the two upper
    // edges.
    return {c.x - p.x, p.yMax() - c.yMax(), c.width, c.height};
}

// Checks position and size with a small tolerance for rounding; a failure names the child
// concerned.
void expectBox(RectTransform* c, float x, float y, float w, float h) {
    Rect r = fromTopLeft(c);
    EXPECT_NEAR(r.x, x, 1e-3) << c->name();
    EXPECT_NEAR(r.y, y, 1e-3) << c->name();
    EXPECT_NEAR(r.width, w, 1e-3) << c->name();
    EXPECT_NEAR(r.height, h, 1e-3) << c->name();
}

}  // namespace

TEST_F(Layouts, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    auto* g = panel->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: 330 - 10 - 20 leaves the inner width of 300, and the first child
    // starts 5 below the top.
    g->padding = {10, 20, 5, 0};
    g->spacing = 8;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    g->childAlignment = TextAnchor::UpperCenter;
    auto c = kids(3);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    // Inner width 300: each 50-wide child centred at 10 + (300 - 50) / 2.
    expectBox(c[0], 135, 5, 50, 40);
    // Each child begins 40 + 8 below the one before: 5, 53, 101.
    expectBox(c[1], 135, 53, 50, 40);
    expectBox(c[2], 135, 101, 50, 40);
    EXPECT_FLOAT_EQ(g->preferredHeight(), 5 + 3 * 40 + 2 * 8);

    // Controlling and expanding: widths fill the inner width, heights share the free height.
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    // 579 / 3 = 193 for each child. The top padding and both gaps come off first.
    float each = (600 - 5 - 2 * 8) / 3.0f;  // preferred heights are 0: all of it is flexible
    expectBox(c[0], 10, 5, 300, each);
    expectBox(c[2], 10, 5 + 2 * (each + 8), 300, each);
}

TEST_F(Layouts, HorizontalGroupDistributesSurplusOrAligns) {
    auto* g = panel->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    g->childAlignment = TextAnchor::MiddleRight;
    auto c = kids(2);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    // Two children and the gap take 110, so the row begins at 220. In the middle, (600 - 40) / 2 =
    // 280.
    expectBox(c[0], 330 - 110, 280, 50, 40);
    expectBox(c[1], 330 - 50, 280, 50, 40);

    // Force-expanded slots without size control: each slot grows, the child sits in it by alignment.
    g->childForceExpandWidth = true;
    g->childAlignment = TextAnchor::UpperLeft;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    // The free 220 is shared by two slots: 50 + 110 = 160. The second child keeps its own width
    // and starts at 160 + 10.
    float slot = 50 + (330 - 110) / 2.0f;
    expectBox(c[0], 0, 0, 50, 40);
    expectBox(c[1], slot + 10, 0, 50, 40);

    // Inactive and ignored children take no place.
    c[0]->gameObject()->SetActive(false);
    // Force-expansion is switched off again, so the remaining child's place depends only on what
    // goes before it. At x = 0 nothing does, not even a gap.
    g->childForceExpandWidth = false;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    expectBox(c[1], 0, 0, 50, 40);
    c[0]->gameObject()->SetActive(true);
    c[0]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    expectBox(c[1], 0, 0, 50, 40);
}

TEST_F(Layouts, LayoutElementsGivePreferredAndFlexibleSizes) {
    auto* g = panel->AddComponent<HorizontalLayoutGroup>();
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    auto c = kids(2);
    auto* e0 = c[0]->gameObject()->AddComponent<LayoutElement>();
    e0->preferredWidth = 100;
    e0->preferredHeight = 30;
    auto* e1 = c[1]->gameObject()->AddComponent<LayoutElement>();
    e1->preferredWidth = 30;
    e1->flexibleWidth = 1;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    expectBox(c[0], 0, 0, 100, 30);
    // 330 - 130 leaves 200, added to the preferred 30. The height is 0 because it is controlled by
    // the group and this element names no preferred height.
    expectBox(c[1], 100, 0, 230, 0);  // all the surplus goes to the flexible child
    EXPECT_FLOAT_EQ(g->preferredWidth(), 130);
}

TEST_F(Layouts, GridPlacesCellsByConstraintCornerAndAxis) {
    auto* g = panel->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {15, 15};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    // Seven cells in three columns need three rows. The cell size replaces the children's own 50
    // by 40, and one cell follows another at 100 + 15 = 115.
    auto c = kids(7);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    expectBox(c[0], 0, 0, 100, 100);
    expectBox(c[2], 230, 0, 100, 100);
    expectBox(c[3], 0, 115, 100, 100);
    expectBox(c[6], 0, 230, 100, 100);
    EXPECT_FLOAT_EQ(g->preferredHeight(), 330);  // 3 rows
    EXPECT_FLOAT_EQ(g->preferredWidth(), 330);

    // Now a column is filled from top to bottom before the next one to its left begins. With three
    // rows, the fourth child heads the middle column.
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    g->startAxis = GridLayoutGroup::Axis::Vertical;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    expectBox(c[0], 230, 0, 100, 100);  // column-first from the right
    expectBox(c[1], 230, 115, 100, 100);
    expectBox(c[3], 115, 0, 100, 100);

    // Flexible: as many columns as fit (330 wide: 3), centred content when fewer children.
    g->startCorner = GridLayoutGroup::Corner::UpperLeft;
    g->startAxis = GridLayoutGroup::Axis::Horizontal;
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    g->childAlignment = TextAnchor::UpperCenter;
    // Leaves two active children: 2 * 100 + 15 = 215 wide, with the remaining 115 split evenly to
    // both sides.
    for (int i = 2; i < 7; ++i) c[i]->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    expectBox(c[0], (330 - 215) / 2.0f, 0, 100, 100);
    expectBox(c[1], (330 - 215) / 2.0f + 115, 0, 100, 100);
}

TEST_F(Layouts, GroupsRebuildThemselvesWhenChildrenOrSettingsChange) {
    auto* g = panel->AddComponent<VerticalLayoutGroup>();
    g->childForceExpandHeight = false;
    auto c = kids(2);
    // No rebuild is forced in this test: each change has to be noticed by the group itself and
    // take effect within one frame.
    rt.Frame();
    expectBox(c[1], 0, 40, 50, 40);
    g->spacing = 10;
    rt.Frame();
    expectBox(c[1], 0, 50, 50, 40);
    c[0]->gameObject()->SetActive(false);
    rt.Frame();
    expectBox(c[1], 0, 0, 50, 40);
    // A tween moving a child leaves it alone until something changes the layout.
    c[1]->localPosition.x += 25;
    rt.Frame();
    EXPECT_NEAR(fromTopLeft(c[1]).x, 25, 1e-3);
}

TEST_F(Layouts, ContentSizeFitterTakesTheGroupsPreferredSize) {
    auto* g = panel->AddComponent<VerticalLayoutGroup>();
    g->spacing = 5;
    g->padding = {0, 0, 10, 10};
    g->childForceExpandHeight = false;
    auto* fit = panel->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    kids(4);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    // Padding 10 + 10, four children of 40 and three gaps of 5 give 195. Only the vertical fit is
    // set, so the width stays at 330.
    EXPECT_FLOAT_EQ(RectOf(panel)->size().y, 20 + 4 * 40 + 3 * 5);
    EXPECT_FLOAT_EQ(RectOf(panel)->size().x, 330);
}

namespace {
// A grid whose square cells fill its width and whose height follows its rows.
struct GrowingGrid : GridLayoutGroup {
    int columns = 3;
    // Works out the cell size from the present width and then the height from the number of rows.
    // It depends only on the current state, so running it in both passes gives the same result.
    // The number of columns is a divisor and must not be 0.
    void shape() {
        constraint = Constraint::FixedColumnCount;
        constraintCount = columns;
        auto* rt = rectTransform();
        // With 330 wide, no padding and gaps of 15: (330 - 30) / 3 = 100.
        float s = (rt->size().x - padding.horizontal() - spacing.x * (columns - 1)) / columns;
        cellSize = {s, s};
        // Rounds up, so a row that is only partly filled counts: (7 + 2) / 3 = 3.
        int rows = (gameObject()->childCount() + columns - 1) / columns;
        // Without rows only the padding remains; the formula would otherwise subtract a gap. Three
        // rows give 3 * 100 + 2 * 15 = 330.
        float h = static_cast<float>(padding.vertical()) + (rows > 0 ? rows * s + spacing.y * (rows - 1) : 0);
        // Axis 1 is the vertical one; the width the cells were derived from is left alone.
        rt->SetSizeWithCurrentAnchors(1, h);
    }
    void SetLayoutHorizontal() override {
        // Comes before the base class's pass, so that the cells are placed with the new size and
        // column count.
        shape();
        GridLayoutGroup::SetLayoutHorizontal();
    }
    void SetLayoutVertical() override {
        shape();
        GridLayoutGroup::SetLayoutVertical();
    }
};
}  // namespace

TEST_F(Layouts, LayoutPassesCanBeOverridden) {
    auto* g = panel->AddComponent<GrowingGrid>();
    g->spacing = {15, 15};
    auto c = kids(7);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(panel));
    EXPECT_FLOAT_EQ(RectOf(panel)->size().y, 330);
    // The fifth child is in the second row and second column, 115 from both edges. This shows that
    // the overriding passes ran, since the cell size is set nowhere else.
    expectBox(c[4], 115, 115, 100, 100);
}
