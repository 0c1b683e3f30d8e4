#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Position, rotation about the screen axis (degrees, counter-clockwise) and scale relative
// to the parent. RectTransform derives from it for UI objects.
class Transform : public Component {
  public:
    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void setLocalPosition(Vec3 p) { setShown(localPosition_, p); }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float deg) { setShown(localRotation_, deg); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { setShown(localScale_, s); }

    Transform* parent() const;
    virtual Affine2 localMatrix() const;
    Affine2 worldMatrix() const;

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const { return worldMatrix().rotationDeg(); }
    void setRotation(float worldDeg);
    Vec2 worldScale() const { return worldMatrix().scale(); }

    // Where a pointer aims to hit this object: its pivot here, the rectangle's centre for UI.
    virtual Vec2 screenCenter() const { return position().xy(); }

    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }

  protected:
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
