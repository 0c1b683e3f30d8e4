#include "engine/physics/box_collider_2d.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::containsLocal(Vec2 local, Vec2, const Affine2&) const {
    const Vec2 d = local - offset;
    // NaN anywhere makes a comparison false, so a NaN size is never hit.
    return std::fabs(d.x) <= std::fabs(size.x) * 0.5f && std::fabs(d.y) <= std::fabs(size.y) * 0.5f;
}

}  // namespace engine
