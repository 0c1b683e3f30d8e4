/*
 * Checks where a grid layout group puts its children, as world rectangles compared with positions
 * worked out by hand. The fixture builds a centred grid of three columns, and the tests add cells,
 * change settings and then trigger a layout in one of three ways: directly through the grid's
 * layout(), through forceRebuildLayouts() for the whole engine, or by running a frame. Changed
 * settings show in the cells only after such a trigger.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;

class GridTest : public UiTest {
  protected:
    // A 400 × 300 grid centred on the screen: its top-left corner is at (440, 510).
    void SetUp() override {
        gridObject = createUiObject(e(), "Grid", canvas);
        rectOf(gridObject)->setSizeDelta({400, 300});
        grid = gridObject->addComponent<GridLayoutGroup>();
        // Cells of 100 × 50 with gaps of 10 and 5 repeat every 110 across and every 55 down; the
        // expected positions below are built from these two steps.
        grid->setCellSize({100, 50});
        grid->setSpacing({10, 5});
        grid->setConstraint(GridConstraint::FixedColumnCount);
        grid->setConstraintCount(3);
    }
    // The running counter keeps names distinct when a test calls this more than once. New cells
    // are not laid out here; the caller has to trigger that.
    std::vector<GameObject*> addCells(int n) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(createUiObject(e(), "Cell" + std::to_string(cells++), gridObject));
        return out;
    }
    Rect cell(GameObject* g) { return rectOf(g)->worldRect(); }

    GameObject* gridObject = nullptr;
    GridLayoutGroup* grid = nullptr;
    int cells = 0;
};

TEST_F(GridTest, FixedColumnCountLaysOutRowByRowFromTheTopLeft) {
    auto c = addCells(7);
    d.frames(1);
    for (int i = 0; i < 7; ++i) {
        const int col = i % 3, row = i / 3;
        // Rectangles are given by their bottom-left corner, so the cell height is subtracted from
        // the top edge. Cell 4 is in column 1 of row 1: x = 440 + 110 = 550, y = 510 − 50 − 55 =
        // 405.
        EXPECT_EQ(cell(c[i]), (Rect{440.0f + 110 * col, 510.0f - 50 - 55 * row, 100, 50}))
            << "cell " << i;
    }
    // Children are anchored to the grid's top-left corner with the cell size.
    EXPECT_EQ(rectOf(c[4])->anchorMin(), (Vec2{0, 1}));
    EXPECT_EQ(rectOf(c[4])->anchorMax(), (Vec2{0, 1}));
    EXPECT_EQ(rectOf(c[4])->sizeDelta(), (Vec2{100, 50}));
    // The anchored position is that of the cell's centre, measured from the grid's top-left corner
    // with y pointing up, so it is negative below the top: (160, −80).
    expectNear(rectOf(c[4])->anchoredPosition(), {110 + 50, -55 - 25});
}

TEST_F(GridTest, PaddingAlignmentCornerAndAxis) {
    auto c = addCells(4);
    // The order is left, right, top, bottom: the first cell moves 7 to the right and 3 down.
    grid->setPadding({7, 0, 3, 0});
    grid->layout();
    EXPECT_EQ(cell(c[0]), (Rect{447, 457, 100, 50}));
    EXPECT_EQ(cell(c[3]), (Rect{447, 402, 100, 50}));  // second row

    // Centred: three columns need 320 + 7 of 400 wide, two rows 105 + 3 of 300 tall.
    grid->setChildAlignment(TextAnchor::MiddleCenter);
    grid->layout();
    // Half of the free 73 goes to the left of the block, and half of the free 192 above it.
    EXPECT_FLOAT_EQ(cell(c[0]).x, 440 + 7 + 73 * 0.5f);
    EXPECT_FLOAT_EQ(cell(c[0]).y + 50, 510 - 3 - 192 * 0.5f);

    grid->setChildAlignment(TextAnchor::UpperLeft);
    grid->setPadding({});
    // The fill now starts at the bottom right corner of the block, which itself stays at the
    // grid's upper left. Cell 0 is in the third column of the lower row, and cell 3 starts the row
    // above.
    grid->setStartCorner(Corner::LowerRight);
    grid->layout();
    // From the bottom right of the block of 3 × 2 cells.
    EXPECT_EQ(cell(c[0]), (Rect{440 + 220, 510 - 105, 100, 50}));
    EXPECT_EQ(cell(c[3]), (Rect{440 + 220, 510 - 50, 100, 50}));

    grid->setStartCorner(Corner::UpperLeft);
    // With two fixed rows each column is filled downwards before the next begins, so cell 2 is the
    // first to move right.
    grid->setStartAxis(Axis::Vertical);
    grid->setConstraint(GridConstraint::FixedRowCount);
    grid->setConstraintCount(2);
    grid->layout();
    EXPECT_EQ(cell(c[1]), (Rect{440, 510 - 105, 100, 50}));  // column first
    EXPECT_EQ(cell(c[2]), (Rect{550, 510 - 50, 100, 50}));
}

TEST_F(GridTest, FlexibleFitsAsManyColumnsAsTheWidthAllows) {
    grid->setConstraint(GridConstraint::Flexible);
    auto c = addCells(5);
    grid->layout();
    // (400 + 10) / 110 → 3 columns.
    EXPECT_EQ(cell(c[3]), (Rect{440, 510 - 105, 100, 50}));
    // Resizing about the centre moves the left edge to 640 − 300 = 340. Now (600 + 10) / 110 gives
    // 5 columns, so the fifth cell stays in the first row at 340 + 4 × 110.
    rectOf(gridObject)->setSizeDelta({600, 300});
    grid->layout();
    EXPECT_EQ(cell(c[4]), (Rect{340 + 440, 510 - 50, 100, 50}));
}

TEST_F(GridTest, ChildrenAddedOrSwitchedAtRunTimeAreLaidOut) {
    auto c = addCells(2);
    d.frames(1);
    auto more = addCells(2);
    // A fresh object keeps its default size until a layout runs.
    EXPECT_EQ(rectOf(more[1])->sizeDelta(), (Vec2{100, 100}));  // not yet
    forceRebuildLayouts(e());
    EXPECT_EQ(cell(more[1]), (Rect{440, 510 - 105, 100, 50}));
    // An inactive child leaves its cell to the next one.
    c[1]->setActive(false);
    d.frames(1);
    EXPECT_EQ(cell(more[0]), (Rect{550, 460, 100, 50}));
    // A disabled grid leaves its children where they are.
    grid->setEnabled(false);
    // The returning child would push the others on by one cell, but neither a frame nor a forced
    // rebuild may move them while the grid is off. Once it is on again, the third child goes to
    // 440 + 2 × 110 = 660.
    c[1]->setActive(true);
    d.frames(1);
    EXPECT_EQ(cell(more[0]), (Rect{550, 460, 100, 50}));
    forceRebuildLayouts(e());
    EXPECT_EQ(cell(more[0]), (Rect{550, 460, 100, 50}));
    grid->setEnabled(true);
    d.frames(1);
    EXPECT_EQ(cell(more[0]), (Rect{660, 460, 100, 50}));
}

TEST_F(GridTest, NestedGridsAreLaidOutParentsFirst) {
    // Groups side by side, each a grid of cells: the cells follow their group's new place.
    grid->setConstraint(GridConstraint::FixedRowCount);
    grid->setConstraintCount(1);
    grid->setCellSize({200, 100});
    std::vector<GameObject*> groups = addCells(2);
    std::vector<GameObject*> inner;
    for (GameObject* g : groups) {
        auto* gg = g->addComponent<GridLayoutGroup>();
        gg->setCellSize({50, 50});
        gg->setConstraint(GridConstraint::FixedColumnCount);
        gg->setConstraintCount(4);
        inner.push_back(createUiObject(e(), "x", g));
        inner.push_back(createUiObject(e(), "y", g));
    }
    // One call has to settle both levels. The second group starts at 440 + 200 + 10 = 650, and its
    // second cell 50 further on, as the inner grids have no spacing.
    forceRebuildLayouts(e());
    EXPECT_EQ(cell(inner[3]), (Rect{440 + 200 + 10 + 50, 510 - 50, 50, 50}));
}

TEST_F(GridTest, ContentSizeFitterSizesTheGridToItsCells) {
    grid->setConstraint(GridConstraint::FixedRowCount);
    grid->setConstraintCount(1);
    grid->setPadding({5, 5, 0, 0});
    auto* fitter = gridObject->addComponent<ContentSizeFitter>();
    fitter->setHorizontalFit(FitMode::PreferredSize);
    fitter->setVerticalFit(FitMode::PreferredSize);
    addCells(5);
    d.frames(1);
    // Five steps of 110 less the gap after the last cell, plus 5 of padding on each side: 550.
    EXPECT_EQ(rectOf(gridObject)->size(), (Vec2{5 + 5 * 110 - 10 + 5, 50}));
    addCells(1);
    forceRebuildLayouts(e());
    EXPECT_EQ(rectOf(gridObject)->size().x, 5 + 6 * 110 - 10 + 5);
    EXPECT_EQ(grid->preferredSize(), rectOf(gridObject)->size());
}

TEST_F(GridTest, BadCountsAndSizesNeverCrash) {
    auto c = addCells(5);
    // Counts below one are treated as one, for columns here and for rows further down.
    grid->setConstraintCount(0);  // counts as one column
    grid->layout();
    EXPECT_EQ(cell(c[4]), (Rect{440, 510 - 50 - 4 * 55, 100, 50}));
    grid->setConstraintCount(-7);
    grid->setConstraint(GridConstraint::FixedRowCount);
    grid->layout();
    EXPECT_EQ(cell(c[4]), (Rect{440 + 4 * 110, 460, 100, 50}));
    EXPECT_GT(grid->preferredSize().x, 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (GridConstraint k : {GridConstraint::Flexible, GridConstraint::FixedColumnCount,
                             GridConstraint::FixedRowCount}) {
        grid->setConstraint(k);
        // Nothing is compared inside these loops; each combination only has to return. The extreme
        // counts matter for integer arithmetic, as a rounding-up division that adds the count to
        // the number of cells would overflow.
        for (Vec2 size : {Vec2{nan, nan}, Vec2{0, 0}, Vec2{inf, -inf}, Vec2{-100, 3}}) {
            for (Vec2 spacing : {Vec2{0, 0}, Vec2{nan, 1}, Vec2{-200, -200}, Vec2{inf, inf}}) {
                grid->setCellSize(size);
                grid->setSpacing(spacing);
                rectOf(gridObject)->setSizeDelta({nan, inf});
                grid->setConstraintCount(std::numeric_limits<int>::max());
                grid->layout();
                (void)grid->preferredSize();
                (void)grid->minSize();
                grid->setConstraintCount(std::numeric_limits<int>::min());
                grid->layout();
                (void)grid->preferredSize();
            }
        }
    }
    // The last bad values stay in place, so whole frames and a ray cast have to cope with them
    // too.
    d.frames(2);
    (void)hitNames({640, 360});
}

TEST_F(GridTest, AGridWithNoChildrenDoesNothing) {
    grid->layout();
    EXPECT_EQ(grid->preferredSize(), (Vec2{320, -5}));  // three columns of nothing
    d.frames(1);
}

TEST_F(GridTest, AScreenResizeReLaysCentredGridsInTheNextFrame) {
    RectTransform* rt = rectOf(gridObject);
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    grid->setChildAlignment(TextAnchor::UpperCenter);
    auto c = addCells(1);
    d.frames(1);
    // Only columns in use count for the alignment: one cell is centred by its own width, although
    // three columns are allowed. Centring all three would put it at 640 − 160.
    EXPECT_FLOAT_EQ(cell(c[0]).x, 640 - 50);
    e().setScreenSize({1600, 720});  // wider: the canvas grows to 1600 wide
    d.frames(1);
    EXPECT_FLOAT_EQ(cell(c[0]).x, 800 - 50);
}

}  // namespace
}  // namespace ui_test
