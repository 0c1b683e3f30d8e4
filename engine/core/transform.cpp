/*
 * Works out world placement on demand from local values and the chain of parents. No world matrix
 * is stored here, so moving a parent needs no update of its children, but each query walks to the
 * root.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Affine2 Transform::localMatrix() const {
    return Affine2::trs(localPosition(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Transform::worldMatrix() const {
    Affine2 m = localMatrix();
    // Each ancestor multiplies from the left, nearest first, so the root's transform is applied
    // last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    const Affine2 m = worldMatrix();
    return {m.tx, m.ty, m.tz};
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    const Affine2 pm = p->worldMatrix();
    // Under a parent at (10, 0) with scale 2, world (14, 0) becomes local (2, 0). A parent with
    // zero scale has the identity as its inverse, so the world x and y are stored unchanged.
    const Vec2 local = pm.inverse().apply(world.xy());
    setLocalPosition({local.x, local.y, world.z - pm.tz});
}

void Transform::setRotation(float worldDeg) {
    Transform* p = parent();
    setShown(localRotation_, p ? worldDeg - p->rotation() : worldDeg);
}

}  // namespace engine
