#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

// A circle of `radius` about `offset`. It stays round under a non-uniform scale: the radius
// grows with the larger of the two axis scales.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    bool containsLocal(Vec2 local, Vec2 world, const Affine2& m) const override;
};

}  // namespace engine
