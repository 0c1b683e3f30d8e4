/*
 * Glides a scroll view to normalised positions. A drag's end, an arrow step or a direct request
 * sets a target and raises LerpH or LerpV; update() then moves the view part of the way each frame
 * until it is close enough. A new drag clears both flags, so the finger wins over a running glide.
 * The gesture's starting point is recorded once, guarded by dragInit, which the end of a gesture
 * sets again. Subscribers are shared by all scrollers and hear only of horizontal glides that
 * settle.
 */
#include "game/intro/scroll_rect_snap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/scroll_rect.h"
#include "game/common/paged_scroll.h"

namespace lumora {

namespace {

namespace paged = paged_scroll;

// Tokens count up from 1 and are not reused, so removing a stale token matches nothing.
template <class H>
struct Subscribers {
    std::vector<std::pair<int, H>> list;
    int next = 1;
};

// Built on first use, so subscribing does not depend on the order in which static objects are
// initialised.
Subscribers<ScrollRectSnap::EndHandler>& endHandlers() {
    static Subscribers<ScrollRectSnap::EndHandler> s;
    return s;
}

Subscribers<ScrollRectSnap::EndTagHandler>& endTagHandlers() {
    static Subscribers<ScrollRectSnap::EndTagHandler> s;
    return s;
}

template <class H>
int add(Subscribers<H>& s, H h) {
    const int token = s.next++;
    s.list.emplace_back(token, std::move(h));
    return token;
}

template <class H>
void remove(Subscribers<H>& s, int token) {
    std::erase_if(s.list, [token](const auto& p) { return p.first == token; });
}

std::string decimal(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

int ScrollRectSnap::subscribeOnEndReached(EndHandler h) {
    return add(endHandlers(), std::move(h));
}
void ScrollRectSnap::unsubscribeOnEndReached(int token) {
    remove(endHandlers(), token);
}
int ScrollRectSnap::subscribeOnEndReachedWithTag(EndTagHandler h) {
    return add(endTagHandlers(), std::move(h));
}
void ScrollRectSnap::unsubscribeOnEndReachedWithTag(int token) {
    remove(endTagHandlers(), token);
}

float ScrollRectSnap::round2(float x) {
    return static_cast<float>(std::nearbyint(static_cast<double>(x) * 100.0) / 100.0);
}

// The tolerance scales with the larger value: about a millionth near 1, and next to nothing near
// 0, where the two must practically be equal.
bool ScrollRectSnap::approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <
           std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

int ScrollRectSnap::FindNearest(float f, const std::vector<float>& array) {
    return paged::nearest(
        static_cast<int>(array.size()),
        [&](int i) { return std::fabs(array[static_cast<std::size_t>(i)] - f); }, 0);
}

float ScrollRectSnap::glide(float current, float target) const {
    return paged::glide(current, target,
                        paged::glideShare(snapSpeed, time().deltaTime, paged::Floor::Zero));
}

void ScrollRectSnap::start() {
    Init();
}

void ScrollRectSnap::Init() {
    scroll = getComponent<engine::ui::ScrollRect>();
    if (engine::ui::ScrollRect* s = scroll.get())
        s->setInertia(true);
    else
        engine().log().warning("ScrollRectSnap on " + gameObject().name() + " has no scroll view");
    // Leaves the points unset, so pointCount() is 0 and drags and steps end in a warning instead
    // of indexing an empty list.
    if (screens < 1) return;
    // A single point would divide by zero; it sits at the start instead.
    stepSize = screens == 1 ? 0.0f : round2(1.0f / static_cast<float>(screens - 1));
    points.emplace(static_cast<std::size_t>(screens));
    // With 4 screens the step is 0.33 and the points are about 0, 0.33, 0.66 and 0.99: rounding
    // the step can leave the last point short of 1.
    for (int i = 0; i < screens; ++i) (*points)[static_cast<std::size_t>(i)] = stepSize * i;
}

void ScrollRectSnap::raiseEndReached(int end, int index) {
    // Copies: a handler may unsubscribe itself.
    const auto plain = endHandlers().list;
    for (const auto& [token, h] : plain)
        if (h) h(end, index);
    // Copied only after the plain handlers have run, so a tagged handler they removed is not
    // called. One removed while this copy is being walked still gets the current call.
    const auto tagged = endTagHandlers().list;
    for (const auto& [token, h] : tagged)
        if (h) h(end, index, controllTag);
}

void ScrollRectSnap::update() {
    engine::ui::ScrollRect* s = scroll.get();
    if (!s) return;
    if (LerpH) {
        const float h = s->horizontalNormalizedPosition();
        s->setHorizontalNormalizedPosition(glide(h, targetH));
        // Read back after the write, so the test below uses the position the view really took.
        const float now = s->horizontalNormalizedPosition();
        // Rounding ends the glide once the view is within about 0.005 of the target: 0.274 counts
        // as 0.27. A target with more decimals, such as 0.333, would not match, so horizontal
        // targets must keep to two.
        if (approximately(round2(now), targetH)) {
            // Cleared before the handlers run, so a glide that a handler starts is not cancelled
            // here.
            LerpH = false;
            const int n = FindNearest(now, points ? *points : std::vector<float>{});
            // The last point is tested first, so with a single point the end reported is 1, not
            // -1.
            if (n == pointCount() - 1)
                raiseEndReached(1, n);
            else if (n == 0)
                raiseEndReached(-1, 0);
            else
                raiseEndReached(0, n);
        }
    }
    if (LerpV) {
        const float v = s->verticalNormalizedPosition();
        s->setVerticalNormalizedPosition(glide(v, targetV));
        // Compared without rounding, so the vertical glide needs a much closer match than the
        // horizontal one.
        if (approximately(s->verticalNormalizedPosition(), targetV)) LerpV = false;
    }
}

void ScrollRectSnap::OnDrag() {
    // Drag moves call this repeatedly; only the first call of a gesture records the nearest point,
    // which DragEnd() compares with where the drag finished.
    if (dragInit) {
        if (!scroll) scroll = getComponent<engine::ui::ScrollRect>();
        const float h = scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
        dragStartNearest = points ? FindNearest(h, *points) : 0;
        dragInit = false;
    }
    LerpH = false;
    LerpV = false;
}

void ScrollRectSnap::DragEnd() {
    engine::ui::ScrollRect* s = scroll.get();
    if (!s || pointCount() == 0) {
        engine().log().warning("ScrollRectSnap: no scroll view or no snap points to snap to");
        dragInit = true;
        return;
    }
    int n = FindNearest(s->horizontalNormalizedPosition(), *points);
    const engine::Vec2 v = s->velocity();
    // A quick flick that ends nearest to where it began can still move on by a point. A drag that
    // already reached another point settles there, whatever its speed.
    if (n == dragStartNearest && paged::fasterThan(v, inertiaCutoffMagnitude)) {
        // A rightward speed of up to 1 still counts as resting.
        if (const int turn = paged::flick(v.x, 0, 1); turn != 0)
            n = paged::step(dragStartNearest, turn, pointCount(), paged::Ends::Stop);
    }
    const float target = (*points)[static_cast<std::size_t>(n)];
    if (s->horizontal() && snapInH) {
        targetH = target;
        LerpH = true;
    }
    const float vpos = s->verticalNormalizedPosition();
    // Both axes share one target fraction, but a view at or beyond its top or bottom end gets no
    // vertical glide.
    if (s->vertical() && snapInV && vpos > 0 && vpos < 1) {
        targetV = target;
        LerpV = true;
    }
    dragInit = true;
}

void ScrollRectSnap::step(int direction) {
    // Stops a running glide and, unless a drag has already done so, records the point to step
    // from.
    OnDrag();
    engine::ui::ScrollRect* s = scroll.get();
    const int count = pointCount();
    if (!s || dragStartNearest < 0 || dragStartNearest >= count) {
        engine().log().warning("ScrollRectSnap: no scroll view or no snap points to step to");
        dragInit = true;
        return;
    }
    const int i = paged::step(dragStartNearest, direction, count, paged::Ends::Stop);
    const float target = (*points)[static_cast<std::size_t>(i)];
    const float h = s->horizontalNormalizedPosition();
    if (s->horizontal() && snapInH && h > -0.001f && h < 1.001f) {
        targetH = target;
        LerpH = true;
    }
    const float v = s->verticalNormalizedPosition();
    if (s->vertical() && snapInV && v > 0 && v < 1) {
        targetV = target;
        LerpV = true;
    }
    dragInit = true;
}

void ScrollRectSnap::DraggedOnLeft() {
    step(+1);
}

void ScrollRectSnap::DraggedOnRight() {
    step(-1);
}

// The left arrow equals dragging the content to the right: one point back. The scroller is looked
// up from this object downwards, so the arrow also works from a parent of the scroll view.
void ScrollRectSnap::LeftArrowPressed() {
    if (auto* snap = gameObject().getComponentInChildren<ScrollRectSnap>()) snap->DraggedOnRight();
}

void ScrollRectSnap::RightArrowPressed() {
    if (auto* snap = gameObject().getComponentInChildren<ScrollRectSnap>()) snap->DraggedOnLeft();
}

void ScrollRectSnap::SnapToSelectedIndex(float index) {
    engine().log().info(decimal(index));
    // A call may come before start(); Init() then finds the scroll view, without which update()
    // would not move anything.
    if (!points) Init();
    LerpV = false;
    // Taken as given, neither matched to a snap point nor subject to snapInH.
    targetH = index;
    LerpH = true;
    dragInit = true;
    engine().log().info(decimal(index));
}

}  // namespace lumora
