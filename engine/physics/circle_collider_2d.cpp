/*
 * Tests the point in world space, comparing squared distances.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool CircleCollider2D::containsLocal(Vec2, Vec2 world, const Affine2& m) const {
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    // Axis scales of 2 and 3 turn a radius of 0.5 into 1.5.
    const float r = std::fabs(radius) * std::max(sx, sy);
    const Vec2 d = world - m.apply(offset);
    return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace engine
