#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

// A view whose content rectangle is dragged by the pointer. Its viewport is its own
// rectangle unless set; positions and velocity are in the content's parent's units (the
// content's anchored position), velocity per second of real time.
//
// Normalised position, per axis: 0 when the content's left (bottom) edge is at the view's
// left (bottom) edge, 1 when its right (top) edge is at the view's; a content no larger than
// the view reads 0 (or 1 when it sticks out below the view's minimum). A clamped view
// (default) never shows past the content's ends: it clamps what it is given at once, so
// reading the position back gives the position it took; an elastic one lets a drag pull past
// the ends and springs back.
//
// Inertia: after a drag the content glides on with the drag's velocity, which is multiplied
// by decelerationRate every second (and stops below 1 unit per second).
// The view receives begin-drag, drag and end-drag through the EventSystem; so does every
// other DragHandler on its object (a snapping scroller, a group slider).
class ScrollRect : public Component, public DragHandler {
  public:
    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* c) { content_ = c; }
    RectTransform* viewport() const;
    void setViewport(RectTransform* v) { viewport_ = v; }

    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movement_; }
    void setMovementType(MovementType m) { movement_ = m; }
    float elasticity() const { return elasticity_; }
    void setElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    // Share of the velocity left after one second, 0 to 1 (0.135 by default).
    float decelerationRate() const { return deceleration_; }
    void setDecelerationRate(float r) { deceleration_ = clamp01(r); }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v);
    void stopMovement() { velocity_ = {0, 0}; }
    bool isDragging() const { return dragging_; }

    Vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void setNormalizedPosition(Vec2 p) {
        setHorizontalNormalizedPosition(p.x);
        setVerticalNormalizedPosition(p.y);
    }
    float horizontalNormalizedPosition() const { return normalized(0); }
    float verticalNormalizedPosition() const { return normalized(1); }
    // NaN is ignored. A clamped view takes the value clamped to 0 to 1. Stops that axis.
    void setHorizontalNormalizedPosition(float v) { setNormalized(v, 0); }
    void setVerticalNormalizedPosition(float v) { setNormalized(v, 1); }

    // Called with the normalised position whenever the content moved in a frame.
    std::vector<std::function<void(Vec2)>> onValueChanged;

    Phase advancePhase() const override { return Phase::Scroll; }
    void advance() override;
    void onEnable() override;
    void onDisable() override;

    void onInitializePotentialDrag(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

  private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    // Bounds of the view and the content in the view's own space; false without content.
    bool bounds(Bounds& view, Bounds& content) const;
    // View-space length of one content unit on each axis.
    Vec2 unitScale() const;
    // How far the content (moved by delta content units) must move back into the view.
    Vec2 offsetFor(const Bounds& view, const Bounds& content, Vec2 delta) const;
    void moveContent(Vec2 anchored);
    float normalized(int axis) const;
    void setNormalized(float v, int axis);
    void ensureLayout() const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 pointerStart_;  // view space
    Vec2 contentStart_;  // anchored position at the drag's start
    Vec2 prevPosition_;
    bool havePrev_ = false;
};

}  // namespace engine::ui
