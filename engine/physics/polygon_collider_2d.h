#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

// A closed polygon through `points` (local units, moved by `offset`), convex or not; a point
// is inside by the even-odd rule. Fewer than three points enclose nothing.
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points;

  protected:
    bool containsLocal(Vec2 local, Vec2 world, const Affine2& m) const override;
};

}  // namespace engine
