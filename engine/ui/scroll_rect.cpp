/*
 * Scrolls a content rectangle inside a viewport by writing the content's anchored position. The
 * drag handlers turn pointer movement into a position, while advance() does the gliding, the
 * spring back and the clamping, derives the velocity from the drag and tells the listeners. Both
 * paths measure with bounds() in viewport space, ask offsetFor() how far the content has left the
 * view, and divide by unitScale() to return to anchored units. Layouts under the content are
 * rebuilt before it is measured, because they may change its size.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

float& at(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float at(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The critically damped spring of the usual toolkits (maximum speed unlimited).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps a zero or negative elasticity from dividing by zero; the spring then arrives
    // almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of e^-x: at x = 1 it gives 1 / 2.715 = 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // A step that would pass the target ends on it with zero speed, so the spring never swings to
    // the other side.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// How far an elastic view lets the content go past its end for an over-pull.
float rubberDelta(float over, float viewSize) {
    if (!(viewSize > 0)) return 0;
    // The stretch grows ever more slowly and stays below viewSize. In a view of 550, an over-pull
    // of 100 gives (1 - 1 / 1.1) * 550 = 50, and one of 1000 gives 275.
    return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize *
           (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rectOf(&gameObject());
}

void ScrollRect::setVelocity(Vec2 v) {
    // One NaN or infinite component drops both axes.
    velocity_ = finite(v) ? v : Vec2{0, 0};
}

void ScrollRect::ensureLayout() const {
    RectTransform* c = content_.get();
    if (!c) return;
    // Starts at the content, so layouts on its ancestors are left as they are.
    if (Ui* u = engine().findService<Ui>()) u->rebuildLayoutsUnder(&c->gameObject());
}

bool ScrollRect::bounds(Bounds& view, Bounds& content) const {
    RectTransform* vp = viewport();
    RectTransform* c = content_.get();
    if (!vp || !c) return false;
    const Affine2 vw = vp->worldTransform();
    const float det = vw.determinant();
    // A viewport scaled to zero has no inverse. Callers take false as "cannot measure" and leave
    // the content where it is.
    if (det == 0 || !std::isfinite(det)) return false;
    const Rect vr = vp->rect();
    view = {vr.min(), vr.max()};

    // Goes from content space through the world into viewport space, so the edges can be compared
    // per axis even when the view itself is rotated or scaled.
    const Affine2 m = vw.inverse() * c->worldTransform();
    const Rect cr = c->rect();
    const Vec2 corners[4] = {m.apply({cr.x, cr.y}), m.apply({cr.x, cr.y + cr.height}),
                             m.apply({cr.x + cr.width, cr.y + cr.height}),
                             m.apply({cr.x + cr.width, cr.y})};
    // Any corner can be the lowest or highest once the content is rotated or flipped, so all four
    // are boxed.
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Scrolling is only possible when the content is larger than the view: a smaller content
    // counts as the view's size, grown away from its pivot.
    Vec2 size = hi - lo;
    Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 excess = view.size() - size;
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis)
        if (at(excess, axis) > 0) {
            // A content of 0 to 60 with pivot 0 in a view of 100 has an excess of 40: its centre
            // goes from 30 to 50 and it counts as 0 to 100, its left edge unmoved.
            at(centre, axis) -= at(excess, axis) * (at(pivot, axis) - 0.5f);
            at(size, axis) = at(view.size(), axis);
        }
    content = {centre - size * 0.5f, centre + size * 0.5f};
    return true;
}

Vec2 ScrollRect::unitScale() const {
    Vec2 s{1, 1};
    RectTransform* vp = viewport();
    RectTransform* c = content_.get();
    if (!vp || !c) return s;
    const Transform* parent = c->parent();
    const RectTransform* prt = c->parentRectTransform();
    // Anchored positions are measured in the parent's space, so the scale comes from the parent
    // and not from the content. Without a parent the matrix is the identity.
    const Affine2 pw = prt ? prt->worldTransform() : parent ? parent->worldMatrix() : Affine2{};
    const Affine2 m = vp->worldTransform().inverse() * pw;
    // Callers divide by this scale, so a zero or non-finite factor leaves it at 1.
    if (std::isfinite(m.a) && m.a != 0) s.x = m.a;
    if (std::isfinite(m.d) && m.d != 0) s.y = m.d;
    return s;
}

Vec2 ScrollRect::offsetFor(const Bounds& view, const Bounds& content, Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movement_ == MovementType::Unrestricted) return offset;
    const Vec2 s = unitScale();
    // The bounds were taken before the move, so a planned move can be tested without touching the
    // content.
    const Vec2 min = content.min + Vec2{delta.x * s.x, delta.y * s.y};
    const Vec2 max = content.max + Vec2{delta.x * s.x, delta.y * s.y};
    if (horizontal_) {
        const float maxOffset = view.max.x - max.x;
        const float minOffset = view.min.x - min.x;
        // With a view of 0 to 100, a content at 10 to 210 leaves a gap at the left and gives -10;
        // one at -110 to 90 leaves a gap at the right and gives 10. The 0.001 slack keeps rounding
        // errors from counting as a gap.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        const float maxOffset = view.max.y - max.y;
        const float minOffset = view.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return {offset.x / s.x, offset.y / s.y};
}

void ScrollRect::moveContent(Vec2 p) {
    RectTransform* c = content_.get();
    if (!c || !finite(p)) return;
    const Vec2 cur = c->anchoredPosition();
    // An axis that is switched off keeps its present position, whatever the drag or the glide
    // worked out for it.
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    if (p != cur) c->setAnchoredPosition(p);
}

float ScrollRect::normalized(int axis) const {
    ensureLayout();
    Bounds view, content;
    if (!bounds(view, content)) return 0;
    const float cs = at(content.size(), axis), vs = at(view.size(), axis);
    const float hidden = cs - vs;
    if (!(hidden > 0.001f)) return at(view.min, axis) - at(content.min, axis) > 0.001f ? 1 : 0;
    // A view of 0 to 100 over a content of -50 to 250 hides 200 units, so this reads 50 / 200 =
    // 0.25.
    return (at(view.min, axis) - at(content.min, axis)) / hidden;
}

void ScrollRect::setNormalized(float value, int axis) {
    if (std::isnan(value)) return;
    if (movement_ == MovementType::Clamped) value = clamp01(value);
    RectTransform* c = content_.get();
    if (!c) return;
    ensureLayout();
    Bounds view, content;
    if (!bounds(view, content)) return;
    const float hidden = at(content.size(), axis) - at(view.size(), axis);
    // The reverse of normalized(): 0.25 with 200 hidden units puts the content's minimum 50 below
    // the view's.
    const float contentMin = at(view.min, axis) - value * hidden;
    const float deltaView = contentMin - at(content.min, axis);
    Vec2 pos = c->anchoredPosition();
    at(pos, axis) += deltaView / at(unitScale(), axis);
    if (finite(pos) && pos != c->anchoredPosition()) {
        // Written directly and not through moveContent(), so code can also position an axis that
        // is closed to dragging.
        c->setAnchoredPosition(pos);
        at(velocity_, axis) = 0;
    }
}

void ScrollRect::advance() {
    RectTransform* c = content_.get();
    if (!c) return;
    ensureLayout();
    if (!finite(velocity_)) velocity_ = {0, 0};
    const float dt = time().unscaledDeltaTime;
    Bounds view, content;
    if (!bounds(view, content)) return;
    const Vec2 offset = offsetFor(view, content, {0, 0});
    if (dt > 0) {
        if (!dragging_ && (offset != Vec2{0, 0} || velocity_ != Vec2{0, 0})) {
            const Vec2 start = c->anchoredPosition();
            Vec2 pos = start;
            for (int axis = 0; axis < 2; ++axis) {
                float& v = at(velocity_, axis);
                // On an axis outside its end the spring takes the place of the glide. It starts
                // from the current velocity, so a fast glide runs on past the end before it turns
                // back.
                if (movement_ == MovementType::Elastic && at(offset, axis) != 0) {
                    float speed = v;
                    at(pos, axis) = smoothDamp(at(pos, axis), at(pos, axis) + at(offset, axis),
                                               speed, elasticity_, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    v = speed;
                } else if (inertia_) {
                    // The power makes the slowing independent of the frame rate: at 0.135, a speed
                    // of 1000 is about 367 after half a second, however many frames that took.
                    v *= std::pow(deceleration_, dt);
                    if (std::fabs(v) < 1) v = 0;
                    at(pos, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movement_ == MovementType::Clamped) {
                // Measured from the position before this step, so it also pulls back content that
                // was already outside, for example after its size changed.
                const Vec2 o = offsetFor(view, content, pos - start);
                pos += o;
                if (o.x != 0) velocity_.x = 0;  // the content stops at its end
                if (o.y != 0) velocity_.y = 0;
            }
            moveContent(pos);
        }
        if (dragging_ && inertia_ && havePrev_) {
            const Vec2 now = (c->anchoredPosition() - prevPosition_) / dt;
            // Blends towards the drag's present speed, at 0.02 s a fifth of the way per step. One
            // jerky frame counts for little, and a resting finger lets the speed fade before
            // release.
            const float t = std::min(dt * 10, 1.0f);
            velocity_ = velocity_ + (now - velocity_) * t;
            if (!finite(velocity_)) velocity_ = {0, 0};
        }
    }
    const Vec2 here = c->anchoredPosition();
    if (havePrev_ && here != prevPosition_ && !onValueChanged.empty()) {
        // A copy is walked, so a listener may change onValueChanged while it runs.
        const auto listeners = onValueChanged;
        const Vec2 n = normalizedPosition();
        for (const auto& l : listeners)
            if (l) l(n);
    }
    // This is the position from before the listeners ran, so a move made by one of them is
    // reported by the next advance().
    prevPosition_ = here;
    havePrev_ = true;
    // Gliding, springing back, or held by a finger whose speed fades while it rests.
    if (dragging_ || velocity_ != Vec2{0, 0} ||
        (movement_ == MovementType::Elastic && offset != Vec2{0, 0}))
        engine().requestFrame();
}

void ScrollRect::onEnable() {
    // Forgets the old position, so a move made while disabled is neither reported nor taken for
    // drag speed.
    havePrev_ = false;
    engine().service<Ui>();
    // The content shows, and takes touches, only through the viewport.
    if (RectTransform* vp = viewport()) vp->setClipsChildren(true);
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::onInitializePotentialDrag(const PointerEvent&) {
    // Stops a glide as soon as a drag becomes possible, before one has begun.
    velocity_ = {0, 0};
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    RectTransform* c = content_.get();
    RectTransform* vp = viewport();
    // On an early return dragging_ stays as it was, and onDrag() ignores moves while it is false.
    if (!c || !vp || !isLive()) return;
    ensureLayout();
    // From the press point, so the content follows the finger exactly from the first move.
    if (!vp->screenToLocal(e.pressPosition, pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* c = content_.get();
    RectTransform* vp = viewport();
    if (!dragging_ || !c || !vp || !isLive()) return;
    Vec2 cursor;
    if (!vp->screenToLocal(e.position, cursor)) return;
    ensureLayout();
    Bounds view, content;
    if (!bounds(view, content)) return;
    const Vec2 s = unitScale();
    const Vec2 d = cursor - pointerStart_;
    // Computed from the drag's start each time and not added up, so errors do not build up and
    // pulling back retraces the same path.
    Vec2 pos = contentStart_ + Vec2{d.x / s.x, d.y / s.y};
    const Vec2 offset = offsetFor(view, content, pos - c->anchoredPosition());
    pos += offset;
    if (movement_ == MovementType::Elastic) {
        // offset has put the content exactly at its end; this gives back the damped part. Pulled
        // 100 past the end of a 550 view at scale 1, it rests 50 past it.
        if (offset.x != 0) pos.x -= rubberDelta(offset.x, view.size().x / s.x);
        if (offset.y != 0) pos.y -= rubberDelta(offset.y, view.size().y / s.y);
    }
    moveContent(pos);
}

void ScrollRect::onEndDrag(const PointerEvent&) {
    // velocity_ is kept, and the next advance() glides on with it.
    dragging_ = false;
}

}  // namespace engine::ui
