/*
 * Places a grid's children in equal cells and sizes an object to what its grid needs. Both
 * components register with the Ui service while enabled and keep only settings: each pass counts
 * the children again and writes its result into RectTransforms. The size must be settled before
 * the cells, because a flexible grid takes its column count from its own width, so advance()
 * applies a live fitter first and then calls layout(). preferredSize() and minSize() give the
 * fitter its numbers and have to count the same children as layout().
 */
#include "engine/ui/layout.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/tree_dump.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

constexpr int kManyCells = 1 << 24;  // "as many as fit" without overflowing products

// floor / ceil into [lo, kManyCells]; NaN gives lo.
int floorCount(float v, int lo) {
    // The test is negated so that NaN, which fails it, leaves here too. Large values are capped
    // before the cast, since converting a float that does not fit an int is undefined.
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(kManyCells)) return kManyCells;
    return static_cast<int>(std::floor(v));
}
int ceilCount(float v, int lo) {
    if (!(v >= static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(kManyCells)) return kManyCells;
    return static_cast<int>(std::ceil(v));
}
// Clamp that, like the usual UI toolkits, gives hi when hi < lo (std::clamp would be UB).
int clampCount(int v, int lo, int hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// The order of the result is the order of the cells. An inactive child takes no cell, so those
// after it move up.
std::vector<RectTransform*> layoutChildren(const GameObject& g) {
    std::vector<RectTransform*> out;
    for (GameObject* c : g.children())
        if (c->activeSelf())
            if (RectTransform* rt = rectOf(c)) out.push_back(rt);
    return out;
}

}  // namespace

// --- GridLayoutGroup ---

int GridLayoutGroup::activeChildCount() const {
    // Uses the same filter as layoutChildren(); if they differed, a fitter would size the grid for
    // another number of cells.
    int n = 0;
    for (GameObject* c : gameObject().children())
        if (c->activeSelf() && rectOf(c)) ++n;
    return n;
}

void GridLayoutGroup::onEnable() {
    if (!rectOf(&gameObject())) {
        const std::string path = objectPath(gameObject());
        engine().service<Ui>().warnOnce(
            "grid-rect:" + path, "GridLayoutGroup on \"" + path + "\" needs a RectTransform");
    }
    engine().service<Ui>().addLayout(this);
}

void GridLayoutGroup::onDisable() {
    if (Ui* u = engine().findService<Ui>()) u->removeLayout(this);
}

void GridLayoutGroup::advance() {
    // layout() reads the rectangle that the fitter writes. The fitter has its own registration
    // too, but without this call the cells could be placed for the size before the fit.
    if (auto* fitter = getComponent<ContentSizeFitter>(); fitter && fitter->isLive())
        fitter->apply();
    layout();
}

void GridLayoutGroup::layout() {
    RectTransform* self = rectOf(&gameObject());
    if (!self) return;
    const std::vector<RectTransform*> children = layoutChildren(gameObject());
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Rect r = self->rect();
    const int count = effectiveCount();

    int cellCountX = 1, cellCountY = 1;
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            cellCountX = count;
            // Rounds up in whole numbers: 7 children in 3 columns give 7 / 3 = 2 full rows plus 1,
            // so 3.
            if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
            break;
        case GridConstraint::FixedRowCount:
            cellCountY = count;
            if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
            break;
        case GridConstraint::Flexible: {
            const float stepX = cellSize_.x + spacing_.x, stepY = cellSize_.y + spacing_.y;
            // One spacing is added to the width because the last cell has no gap after it: width
            // 320, cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an
            // exact fit from rounding down to 2. A step of zero or less would divide badly, so it
            // counts as unlimited room.
            cellCountX =
                stepX <= 0
                    ? kManyCells
                    : floorCount((r.width - padding_.horizontal() + spacing_.x + 0.001f) / stepX,
                                 1);
            cellCountY =
                stepY <= 0
                    ? kManyCells
                    : floorCount((r.height - padding_.vertical() + spacing_.y + 0.001f) / stepY, 1);
            break;
        }
    }

    // The corner's value holds two flags: the remainder is 1 for the right side, the quotient is 1
    // for the bottom. LowerRight = 3 gives 1 and 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        // Lines wrap at the full cell count, while actualX and actualY are cut down to the cells
        // in use, so that alignment works on the visible block: 2 children in a row with room for
        // 5 make a block 2 wide.
        cellsPerMainAxis = cellCountX;
        actualX = clampCount(cellCountX, 1, n);
        actualY = clampCount(cellCountY, 1, ceilCount(n / static_cast<float>(cellsPerMainAxis), 1));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = clampCount(cellCountY, 1, n);
        actualX = clampCount(cellCountX, 1, ceilCount(n / static_cast<float>(cellsPerMainAxis), 1));
    }

    const Vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                        actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    const int align = static_cast<int>(childAlignment_);
    // Anchors are numbered in rows of three, so MiddleRight = 5 gives 5 % 3 = 2, hence 1.0 across,
    // and 5 / 3 = 1, hence 0.5 down.
    const float alignX = (align % 3) * 0.5f, alignY = (align / 3) * 0.5f;
    // The free space, times the alignment fraction, goes before the block. It is negative when the
    // cells need more than the grid has; a centred block then sticks out on both sides.
    const float startX = padding_.left + (r.width - (required.x + padding_.horizontal())) * alignX;
    const float startY = padding_.top + (r.height - (required.y + padding_.vertical())) * alignY;

    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // The cells missing from a short last line, shared out on both sides of it.
        float shiftX = 0, shiftY = 0;
        const int line = i / cellsPerMainAxis,
                  lines = n / cellsPerMainAxis + (n % cellsPerMainAxis != 0 ? 1 : 0);
        if (centerPartialLine_ && line == lines - 1 && n % cellsPerMainAxis != 0) {
            // With 7 cells in rows of 3 the last row holds one: 2 are missing, so it shifts by 2 /
            // 2 = 1 step into the middle column. From a right or lower corner the line fills the
            // other way, so the sign turns.
            const int missing = cellsPerMainAxis - n % cellsPerMainAxis;
            if (startAxis_ == Axis::Horizontal)
                shiftX = missing * (cellSize_.x + spacing_.x) / 2 * (cornerX == 1 ? -1 : 1);
            else
                shiftY = missing * (cellSize_.y + spacing_.y) / 2 * (cornerY == 1 ? -1 : 1);
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform* c = children[static_cast<std::size_t>(i)];
        // Insets are measured from the left and top edges, so row 0 is the top one. A child
        // already in place is not marked as changed, which keeps the layout of every frame from
        // causing redraws by itself.
        c->setInsetAndSizeFromParentEdge(
            Edge::Left, startX + (cellSize_.x + spacing_.x) * px + shiftX, cellSize_.x);
        c->setInsetAndSizeFromParentEdge(
            Edge::Top, startY + (cellSize_.y + spacing_.y) * py + shiftY, cellSize_.y);
    }
}

Vec2 GridLayoutGroup::preferredSize() const {
    const int n = activeChildCount();
    const int count = effectiveCount();
    int cols = 1, rows = 1;
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            cols = count;
            // The small subtraction stops a quotient just above a whole number from adding an
            // empty row: 6 / 3 stays 2, 7 / 3 becomes 3.
            rows = ceilCount(n / static_cast<float>(count) - 0.001f, 0);
            break;
        case GridConstraint::FixedRowCount:
            cols = ceilCount(n / static_cast<float>(count) - 0.001f, 0);
            rows = count;
            break;
        case GridConstraint::Flexible: {
            // Asks for a nearly square block, 3 columns for 7 children, but counts the rows from
            // the columns that fit the present width. The height is therefore right only once the
            // width has been set.
            cols = ceilCount(std::sqrt(static_cast<float>(n)), 0);
            const RectTransform* self = rectOf(&gameObject());
            const float width = self ? self->rect().width : 0;
            const float stepX = cellSize_.x + spacing_.x;
            const int fitX =
                stepX <= 0
                    ? kManyCells
                    : floorCount((width - padding_.horizontal() + spacing_.x + 0.001f) / stepX, 1);
            rows = ceilCount(n / static_cast<float>(fitX), 0);
            break;
        }
    }
    return {padding_.horizontal() + (cellSize_.x + spacing_.x) * cols - spacing_.x,
            padding_.vertical() + (cellSize_.y + spacing_.y) * rows - spacing_.y};
}

Vec2 GridLayoutGroup::minSize() const {
    Vec2 s = preferredSize();
    if (constraint_ == GridConstraint::Flexible)
        s.x = padding_.horizontal() + cellSize_.x;  // one column
    return s;
}

// --- ContentSizeFitter ---

void ContentSizeFitter::onEnable() {
    engine().service<Ui>().addLayout(this);
}

void ContentSizeFitter::onDisable() {
    if (Ui* u = engine().findService<Ui>()) u->removeLayout(this);
}

void ContentSizeFitter::apply() {
    RectTransform* self = rectOf(&gameObject());
    const GridLayoutGroup* grid = getComponent<GridLayoutGroup>();
    if (!self || !grid) return;
    if (horizontal_ != FitMode::Unconstrained) {
        const float w =
            horizontal_ == FitMode::PreferredSize ? grid->preferredSize().x : grid->minSize().x;
        self->setSizeWithCurrentAnchors(Axis::Horizontal, w);
    }
    // Asks the grid again after the width was written, since a flexible grid's row count depends
    // on it. Swapping the two blocks would fit the height to the old width.
    if (vertical_ != FitMode::Unconstrained) {
        const float h =
            vertical_ == FitMode::PreferredSize ? grid->preferredSize().y : grid->minSize().y;
        self->setSizeWithCurrentAnchors(Axis::Vertical, h);
    }
}

}  // namespace engine::ui
