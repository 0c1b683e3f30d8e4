/*
 * Brings a world point into the object's local units for the shape's containsLocal, and keeps the
 * collider listed with Physics2D from awake to onDestroy.
 */
#include "engine/physics/collider_2d.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_2d.h"

namespace engine {

bool Collider2D::overlapPoint(Vec2 world) const {
    return overlapPoint(world, transform().worldMatrix());
}

bool Collider2D::overlapPoint(Vec2 world, const Affine2& m) const {
    const float det = m.determinant();
    // A flattened object has no area; its inverse would be made up.
    if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty))
        return false;
    const float inv = 1.0f / det;
    const float x = world.x - m.tx, y = world.y - m.ty;
    // With a = d = 2, b = c = 0 and tx = 10, world x 14 becomes 2 * 4 / 4 = 2.
    const Vec2 local{(m.d * x - m.c * y) * inv, (m.a * y - m.b * x) * inv};
    return containsLocal(local, world, m);
}

void Collider2D::awake() {
    engine().service<Physics2D>().add(this);
    registered_ = true;
}

void Collider2D::onDestroy() {
    // A collider that never woke was never added.
    if (!registered_) return;
    registered_ = false;
    if (auto* p = engine().findService<Physics2D>()) p->remove(this);
}

}  // namespace engine
