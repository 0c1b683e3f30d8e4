#include "engine/physics/polygon_collider_2d.h"

namespace engine {

bool PolygonCollider2D::containsLocal(Vec2 local, Vec2, const Affine2&) const {
    const std::size_t n = points.size();
    if (n < 3) return false;
    const Vec2 p = local - offset;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points[i], b = points[j];
        // The edge straddles the horizontal through p, so a.y != b.y; a NaN coordinate only
        // makes x NaN, and the comparison below false.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

}  // namespace engine
