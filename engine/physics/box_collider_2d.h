#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

// A rectangle of `size` centred on `offset`; a negative size counts by its magnitude.
class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};

  protected:
    bool containsLocal(Vec2 local, Vec2 world, const Affine2& m) const override;
};

}  // namespace engine
