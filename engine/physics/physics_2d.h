#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {

class Collider2D;
class GameObject;

// What a point cast found. Empty (false) when nothing was hit; the references read empty once
// their targets are destroyed, so a hit may be kept across frames.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<GameObject> gameObject;
    std::string tag;
    Vec2 point{};

    explicit operator bool() const { return static_cast<bool>(collider); }
};

// Point casts against the 2D colliders of both scenes. Of several colliders containing the
// point the front-most wins, and front is draw order: later in the tree (persistent scene
// first, then depth-first, a parent before its children) is in front; of two colliders on one
// object the later added one. Disabled colliders and inactive objects are not hit.
class Physics2D : public Service {
  public:
    using Service::Service;

    static RaycastHit2D overlapPoint(Engine& engine, Vec2 point);
    // A ray cast of zero length at the point: the same as overlapPoint.
    static RaycastHit2D raycast(Engine& engine, Vec2 point) { return overlapPoint(engine, point); }
    // Every collider containing the point, front-most first.
    static std::vector<RaycastHit2D> overlapPointAll(Engine& engine, Vec2 point);

    // Colliders register themselves when they wake and leave when destroyed.
    void add(Collider2D* c);
    void remove(Collider2D* c);
    std::size_t colliderCount() const { return colliders_.size(); }

  private:
    std::vector<Collider2D*> hits(Vec2 point) const;

    std::vector<Collider2D*> colliders_;
};

}  // namespace engine
