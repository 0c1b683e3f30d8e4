#include "engine/physics/physics_2d.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"

namespace engine {

namespace {

// Draw order of a collider as a key that compares lexicographically: the scene, the sibling
// index at every level from the root down, then the component's slot. Slots sort below every
// sibling index, so a parent's colliders come before (behind) its children's.
std::vector<int> drawKey(const Collider2D* c, Engine& engine) {
    std::vector<int> key;
    const GameObject& obj = c->gameObject();
    int slot = 0;
    const auto& comps = obj.allComponents();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == c) slot = static_cast<int>(i);
    key.push_back(INT_MIN + slot);
    const GameObject* g = &obj;
    for (; g->parent(); g = g->parent()) key.push_back(g->siblingIndex());
    key.push_back(g->siblingIndex());
    key.push_back(g->scene() == &engine.persistentScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

RaycastHit2D makeHit(Collider2D* c, Vec2 point) {
    RaycastHit2D h;
    h.collider = c;
    h.gameObject = &c->gameObject();
    h.tag = c->gameObject().tag();
    h.point = point;
    return h;
}

}  // namespace

void Physics2D::add(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
}

void Physics2D::remove(Collider2D* c) {
    std::erase(colliders_, c);
}

std::vector<Collider2D*> Physics2D::hits(Vec2 point) const {
    std::vector<Collider2D*> out;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return out;
    // Colliders of one object, and siblings, register one after another: their object's and
    // their parent's world matrices are mostly reused from the collider before.
    const Transform* lastObject = nullptr;
    const Transform* lastParent = nullptr;
    Affine2 objectWorld, parentWorld;
    for (Collider2D* c : colliders_) {
        if (!c->isLive()) continue;
        const Transform& t = c->transform();
        if (&t != lastObject) {
            const Transform* p = t.parent();
            if (p != lastParent || !p) {
                parentWorld = p ? p->worldMatrix() : Affine2{};
                lastParent = p;
            }
            objectWorld = parentWorld * t.localMatrix();
            lastObject = &t;
        }
        if (c->overlapPoint(point, objectWorld)) out.push_back(c);
    }
    return out;
}

RaycastHit2D Physics2D::overlapPoint(Engine& engine, Vec2 point) {
    const std::vector<Collider2D*> found = engine.service<Physics2D>().hits(point);
    if (found.empty()) return {};
    Collider2D* best = found.front();
    if (found.size() > 1) {
        std::vector<int> bestKey = drawKey(best, engine);
        for (std::size_t i = 1; i < found.size(); ++i) {
            std::vector<int> k = drawKey(found[i], engine);
            if (k > bestKey) {
                best = found[i];
                bestKey = std::move(k);
            }
        }
    }
    return makeHit(best, point);
}

std::vector<RaycastHit2D> Physics2D::overlapPointAll(Engine& engine, Vec2 point) {
    const std::vector<Collider2D*> found = engine.service<Physics2D>().hits(point);
    std::vector<std::pair<std::vector<int>, Collider2D*>> keyed;
    for (Collider2D* c : found) keyed.emplace_back(drawKey(c, engine), c);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RaycastHit2D> out;
    for (auto& [k, c] : keyed) out.push_back(makeHit(c, point));
    return out;
}

}  // namespace engine
