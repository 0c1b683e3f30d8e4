#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Lays its active children (those with a RectTransform) out in cells of one size, row by row
// (start axis horizontal) or column by column, from a start corner. Each child is anchored to
// the grid's top-left corner and given the cell size. Runs every frame in the layout phase
// while enabled; a disabled grid leaves its children where they are. Children added at run
// time are laid out in the same frame's layout phase, or at once by forceRebuildLayouts.
// A constraint count below 1 counts as 1; NaN or infinite sizes give NaN positions, never
// undefined behaviour.
class GridLayoutGroup : public Component {
  public:
    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 s) { spacing_ = s; }
    Padding padding() const { return padding_; }
    void setPadding(Padding p) { padding_ = p; }
    Corner startCorner() const { return startCorner_; }
    void setStartCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void setStartAxis(Axis a) { startAxis_ = a; }
    // Where the block of cells sits when the grid is larger than the cells need.
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor a) { childAlignment_ = a; }
    GridConstraint constraint() const { return constraint_; }
    void setConstraint(GridConstraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void setConstraintCount(int n) { constraintCount_ = n; }
    // A last row (or column) with fewer cells than the others sits in the middle of its line
    // instead of at its start.
    bool centerPartialLine() const { return centerPartialLine_; }
    void setCenterPartialLine(bool on) { centerPartialLine_ = on; }

    // Lays the children out now.
    void layout();
    // The size the cells need with the padding (what a ContentSizeFitter asks for).
    Vec2 preferredSize() const;
    Vec2 minSize() const;

    Phase advancePhase() const override { return Phase::Layout; }
    void advance() override;
    void onEnable() override;
    void onDisable() override;

  private:
    int effectiveCount() const { return constraintCount_ < 1 ? 1 : constraintCount_; }
    int activeChildCount() const;

    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Padding padding_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
    bool centerPartialLine_ = false;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what the grid layout on the same object needs, around the pivot.
class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit() const { return horizontal_; }
    void setHorizontalFit(FitMode m) { horizontal_ = m; }
    FitMode verticalFit() const { return vertical_; }
    void setVerticalFit(FitMode m) { vertical_ = m; }

    void apply();

    Phase advancePhase() const override { return Phase::Layout; }
    void advance() override { apply(); }
    void onEnable() override;
    void onDisable() override;

  private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine::ui
