/*
 * Turns anchors, pivot, offsets and size into rectangles and matrices, and does the reverse for
 * the setters. Only the anchored values are stored; rectangles and world placements are worked out
 * from the parents at each call, so nothing has to be refreshed when a parent changes. World
 * queries share resolveChain(), which walks from the root down once. The arithmetic setters take a
 * placement() snapshot before writing and pass it to markIfMoved(), so a call that changes nothing
 * marks nothing. A canvas whose parent is not a RectTransform replaces this arithmetic with its
 * own rectangle and world matrix.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The world placement and rectangle of t, walking down from its root once.
void resolveChain(const Transform& t, Affine2& world, Rect& rect) {
    // Chains of up to 48 objects need no allocation.
    const Transform* stackBuf[48];
    std::vector<const Transform*> heap;
    const Transform** chain = stackBuf;
    int n = 0;
    for (const Transform* p = &t; p; p = p->parent()) {
        if (n == 48) {
            // Copies the 48 collected so far and goes on from p, the first one that did not fit,
            // so the order from object to root has no gap or repeat.
            heap.assign(stackBuf, stackBuf + 48);
            for (const Transform* q = p; q; q = q->parent()) heap.push_back(q);
            chain = heap.data();
            n = static_cast<int>(heap.size());
            break;
        }
        stackBuf[n++] = p;
    }
    world = Affine2{};
    rect = Rect{};
    bool parentIsRect = false;
    for (int i = n - 1; i >= 0; --i) {
        const Transform* cur = chain[i];
        if (auto* rt = dynamic_cast<const RectTransform*>(cur)) {
            Affine2 local;
            Rect r;
            rt->placeIn(rect, parentIsRect, r, local);
            // For a driving canvas placeIn() returns a world matrix in local, so it replaces the
            // product so far; multiplying would apply the plain parents twice.
            world = rt->drivingCanvas() && !parentIsRect ? local : world * local;
            rect = r;
            parentIsRect = true;
        } else {
            world = world * cur->localMatrix();
            // A plain Transform has no rectangle, so anchors below it refer to a zero-size one at
            // its origin.
            rect = Rect{};
            parentIsRect = false;
        }
    }
}

}  // namespace

RectTransform* rectOf(GameObject* obj) {
    return obj ? dynamic_cast<RectTransform*>(&obj->transform()) : nullptr;
}
const RectTransform* rectOf(const GameObject* obj) {
    return obj ? dynamic_cast<const RectTransform*>(&obj->transform()) : nullptr;
}

// --- offsets ---

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - mul(sizeDelta_, pivot_);
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::setOffsetMin(Vec2 v) {
    const Placement before = placement();
    // Moving one corner changes the size by the full offset and the position by the part that
    // keeps the other corner still. With position 10, size 100 and pivot 0.5 the corners are -40
    // and 60; setting the minimum to -20 gives size 80 and position 20, so the maximum is still
    // 60.
    const Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += mul(offset, Vec2{1, 1} - pivot_);
    markIfMoved(before);
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Placement before = placement();
    const Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // Mirror of setOffsetMin(): growth at the maximum corner moves the pivot point by the pivot's
    // share of it.
    anchoredPosition_ += mul(offset, pivot_);
    markIfMoved(before);
}

// --- rectangle ---

const RectTransform* RectTransform::parentRectTransform() const {
    const Transform* p = parent();
    return p ? dynamic_cast<const RectTransform*>(p) : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

Canvas* RectTransform::drivingCanvas() const {
    Canvas* c = canvas_.get();
    // A canvas nested under a RectTransform does not drive it and is laid out like other objects.
    return c && !parentIsRect() ? c : nullptr;
}

Rect RectTransform::rect() const {
    const RectTransform* p = parentRectTransform();
    if (drivenByCanvas(p != nullptr)) return canvas_.get()->rootRect();
    return rectIn(p ? p->rect() : Rect{});
}

// Needs canvas_ to be set, which drivenByCanvas() checks first. The matrix handed back is a world
// one, despite the parameter's name.
void RectTransform::placeAsCanvas(Rect& r, Affine2& local) const {
    const Canvas* c = canvas_.get();
    r = c->rootRect();
    local = c->rootWorld();
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    // Solves the size formula in rectIn() for sizeDelta. In a parent 800 wide with anchors 0 and
    // 1, a width of 300 stores 300 - 800 = -500.
    const Placement before = placement();
    const Rect pr = parentRect();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    markIfMoved(before);
}

void RectTransform::setSize(Vec2 size) {
    setSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    setSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Placement before = placement();
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    // References to one axis's fields let the same lines serve all four edges. The other axis is
    // left alone, so pinning a corner takes two calls.
    float& amin = vertical ? anchorMin_.y : anchorMin_.x;
    float& amax = vertical ? anchorMax_.y : anchorMax_.x;
    float& sd = vertical ? sizeDelta_.y : sizeDelta_.x;
    float& pos = vertical ? anchoredPosition_.y : anchoredPosition_.x;
    const float pv = vertical ? pivot_.y : pivot_.x;
    amin = anchor;
    amax = anchor;
    sd = size;
    // Position is that of the pivot, measured from the chosen edge. For the right edge with inset
    // 10, size 100 and pivot 0.5 it is -10 - 50 = -60, which puts the right side 10 inside the
    // parent.
    pos = end ? -inset - size * (1 - pv) : inset + size * pv;
    markIfMoved(before);
}

// --- Transform overrides ---

Vec3 RectTransform::localPosition() const {
    const RectTransform* p = parentRectTransform();
    if (drivenByCanvas(p != nullptr)) {
        const Affine2 m = localMatrix();
        return {m.tx, m.ty, localPosition_.z};
    }
    return {anchorReference(p ? p->rect() : Rect{}) + anchoredPosition_, localPosition_.z};
}

void RectTransform::setLocalPosition(Vec3 v) {
    // Taken before z is written, so that a change of z alone is still marked, on a driven canvas
    // too.
    const Placement before = placement();
    localPosition_.z = v.z;
    const RectTransform* p = parentRectTransform();
    if (drivenByCanvas(p != nullptr)) {  // the screen places a root canvas
        markIfMoved(before);
        return;
    }
    anchoredPosition_ = v.xy() - anchorReference(p ? p->rect() : Rect{});
    markIfMoved(before);
}

Affine2 RectTransform::localMatrix() const {
    const RectTransform* p = parentRectTransform();
    if (drivenByCanvas(p != nullptr)) {
        const Affine2 world = canvas_.get()->rootWorld();
        const Transform* plain = parent();
        // Callers multiply the parent's world matrix by this one, so the parent's share is taken
        // out of the canvas's world matrix first.
        return plain ? plain->worldMatrix().inverse() * world : world;
    }
    const Vec2 pos = anchorReference(p ? p->rect() : Rect{}) + anchoredPosition_;
    return makeTrs({pos, localPosition_.z}, localRotation_, {localScale_.x, localScale_.y});
}

Affine2 RectTransform::worldTransform() const {
    Affine2 w;
    Rect r;
    resolveChain(*this, w, r);
    return w;
}

Vec2 RectTransform::screenCenter() const {
    Affine2 w;
    Rect r;
    resolveChain(*this, w, r);
    // The rectangle's centre, which is not the object's origin unless the pivot is 0.5, 0.5.
    return w.apply(r.center());
}

void RectTransform::describe(nlohmann::json& out) const {
    const Rect r = worldRect();
    // Rounds to one decimal in double, because a float widened later would print as a long
    // fraction.
    auto tidy = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
    // With a NaN or infinite value the "rect" key is left out altogether, as JSON has no such
    // numbers.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
        return;
    out["rect"] = {tidy(r.x), tidy(r.y), tidy(r.width), tidy(r.height)};
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    Affine2 w;
    Rect r;
    resolveChain(*this, w, r);
    return {w.apply({r.x, r.y}), w.apply({r.x, r.y + r.height}),
            w.apply({r.x + r.width, r.y + r.height}), w.apply({r.x + r.width, r.y})};
}

Rect RectTransform::worldRect() const {
    const auto c = worldCorners();
    // A turned rectangle gets a larger box than its own size: a square of 100 at 45 degrees gives
    // about 141 by 141.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local) const {
    Affine2 w;
    Rect r;
    resolveChain(*this, w, r);
    const float det = w.determinant();
    // Returns before writing, so local keeps its old value when the result is false.
    if (det == 0 || !std::isfinite(det)) return false;
    local = w.inverse().apply(screen);
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    Affine2 w;
    Rect r;
    resolveChain(*this, w, r);
    const float det = w.determinant();
    if (det == 0 || !std::isfinite(det)) return false;
    // The point is brought into the object's own space, so a rotated rectangle is tested by its
    // true shape and not by the box of worldRect(). Clipping by parents is not considered here.
    return r.contains(w.inverse().apply(screen));
}

}  // namespace engine::ui
