#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;

enum class Axis { Horizontal = 0, Vertical = 1 };

// Position, rotation and scale as one matrix, without trigonometry when there is no rotation.
inline Affine2 makeTrs(Vec3 t, float rotationDeg, Vec2 scale) {
    if (rotationDeg == 0) return {scale.x, 0, 0, scale.y, t.x, t.y, t.z};
    return Affine2::trs(t, rotationDeg, scale);
}
enum class Edge { Left, Right, Top, Bottom };

// The placement of a UI object, as in the usual UI toolkits:
//   size     = parent size × (anchorMax − anchorMin) + sizeDelta
//   rect     = (−pivot × size, size), in the object's own space (origin at the pivot)
//   local xy = parent rect min + parent size × lerp(anchorMin, anchorMax, pivot)
//              + anchoredPosition
// The anchored position is what is stored: a parent that changes size moves and stretches its
// children from then on. A parent that is not a RectTransform counts as a zero-size rectangle
// at its own origin. A root canvas drives its own rectangle (the screen, see Canvas).
class RectTransform final : public Transform {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 a) { setShown(anchorMin_, a); }
    void setAnchorMax(Vec2 a) { setShown(anchorMax_, a); }
    void setAnchors(Vec2 min, Vec2 max) {
        setShown(anchorMin_, min);
        setShown(anchorMax_, max);
    }
    // Keeps the anchored position: the rectangle moves around the pivot point.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { setShown(pivot_, p); }

    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { setShown(anchoredPosition_, p); }
    Vec3 anchoredPosition3D() const { return {anchoredPosition_, localPosition_.z}; }
    void setAnchoredPosition3D(Vec3 p) {
        setShown(anchoredPosition_, p.xy());
        setShown(localPosition_.z, p.z);
    }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { setShown(sizeDelta_, s); }

    // The corners relative to the anchors: offsetMin = anchoredPosition − sizeDelta × pivot,
    // offsetMax = anchoredPosition + sizeDelta × (1 − pivot). Setting one keeps the other.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // The rectangle in the object's own space (x, y = bottom-left corner relative to the pivot).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Resizing around the pivot: the pivot point stays where it is, the anchors are kept.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    void setSize(Vec2 size);
    // Anchors the rectangle to one edge of its parent, inset from it and of the given size.
    void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle of the parent (zero-size at the origin when the parent is not a
    // RectTransform, or there is none).
    Rect parentRect() const;
    const RectTransform* parentRectTransform() const;

    Vec3 localPosition() const override;
    void setLocalPosition(Vec3 p) override;
    Affine2 localMatrix() const override;
    // Centre of the world rectangle in screen pixels.
    Vec2 screenCenter() const override;
    // "rect": the world rectangle, [x, y, w, h] in screen pixels from the bottom left.
    void describe(nlohmann::json& out) const override;

    // World (= screen) placement, computed in one pass up the parents.
    Affine2 worldTransform() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<Vec2, 4> worldCorners() const;
    // The smallest screen rectangle holding the four corners.
    Rect worldRect() const;
    bool containsScreenPoint(Vec2 screen) const;
    // A screen point in this object's own space (relative to the pivot); false when this
    // object's world placement cannot be inverted (a zero scale).
    bool screenToLocal(Vec2 screen, Vec2& local) const;

    // The canvas on this object, when it is a root canvas that drives this rectangle.
    Canvas* drivingCanvas() const;
    // The enabled graphic (image, text) on this object, if any.
    Graphic* graphic() const { return graphic_; }
    // Its descendants are drawn and hit only inside its own rectangle (a scroll view's
    // viewport, a RectMask2D).
    bool clipsChildren() const { return clipsChildren_; }
    void setClipsChildren(bool on) { setShown(clipsChildren_, on); }

    // One step of the rectangle arithmetic, for passes that walk the tree downwards (ray
    // casts, drawing, layout): this object's rectangle and local matrix inside a parent
    // rectangle. parentIsRect false: the parent is not a RectTransform.
    void placeIn(const Rect& parentRect, bool parentIsRect, Rect& rect, Affine2& local) const {
        if (drivenByCanvas(parentIsRect)) {
            placeAsCanvas(rect, local);
            return;
        }
        rect = rectIn(parentRect);
        const Vec2 p = anchorReference(parentRect) + anchoredPosition_;
        local = makeTrs({p, localPosition_.z}, localRotation_, {localScale_.x, localScale_.y});
    }

  private:
    friend class Canvas;
    friend class Graphic;

    Rect rectIn(const Rect& pr) const {
        const float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
        const float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
        return {-pivot_.x * w, -pivot_.y * h, w, h};
    }
    Vec2 anchorReference(const Rect& pr) const {
        return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    }
    void placeAsCanvas(Rect& rect, Affine2& local) const;
    bool drivenByCanvas(bool parentIsRect) const { return !parentIsRect && canvas_.get(); }
    bool parentIsRect() const { return parentRectTransform() != nullptr; }

    // What the arithmetic setters change, to mark a change only when they moved something.
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        float z;
        bool operator==(const Placement&) const = default;
    };
    Placement placement() const {
        return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_, localPosition_.z};
    }
    void markIfMoved(const Placement& before) {
        if (!(placement() == before)) markChanged();
    }

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    Ref<Canvas> canvas_;          // set by a Canvas on this object
    Graphic* graphic_ = nullptr;  // set by the enabled Graphic on this object
    bool clipsChildren_ = false;
};

// The RectTransform of an object, or null when it has a plain Transform.
RectTransform* rectOf(GameObject* obj);
const RectTransform* rectOf(const GameObject* obj);

}  // namespace engine::ui
