#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A 2D area on its object, in the object's world transform (position, rotation and scale of
// the object and its parents apply). Point casts find it while it is enabled and its object
// is active.
class Collider2D : public Component {
  public:
    Vec2 offset{};  // in the object's local units

    // Whether the world point lies inside. Never true for a shape without area: a zero or NaN
    // size, a zero scale, fewer than three polygon points.
    bool overlapPoint(Vec2 world) const;
    // The same with the object's world matrix already at hand.
    bool overlapPoint(Vec2 world, const Affine2& objectWorld) const;

    void awake() override;
    void onDestroy() override;

  protected:
    // Tests a point given in the object's local units; `world` is the object's world matrix,
    // for shapes that keep their form under a non-uniform scale.
    virtual bool containsLocal(Vec2 local, Vec2 world, const Affine2& m) const = 0;

  private:
    bool registered_ = false;
};

}  // namespace engine
