/*
 * Tracks one pointer press from down to up and tells the UI objects concerned. pointerDown() ray
 * casts to choose a press object and a drag object; pointerMove() turns the press into a drag or
 * reports exit and enter; pointerUp() ends either. Handlers can change the scene in the middle of
 * a step, so the stored references are read again between calls and may have become null.
 */
#include "engine/ui/event_system.h"

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

EventSystem::EventSystem(Engine& engine) : Service(engine), ui_(engine.service<Ui>()) {
    // beginFrame() only looks Input up and does nothing without it, so it is asked for here.
    engine.service<Input>();
}

void EventSystem::raycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    ui_.raycast(screen, out);
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screen) {
    std::vector<RaycastResult> out;
    ui_.raycast(screen, out);
    return out;
}

GameObject* EventSystem::frontMost(Vec2 p) {
    ui_.raycast(p, hits_);
    return hits_.empty() ? nullptr : hits_.front().object();
}

GameObject* EventSystem::objectUnder(Vec2 screen) {
    return frontMost(screen);
}

bool EventSystem::isPointerOverGameObject() {
    const Input* in = engine_.findService<Input>();
    return in && frontMost(in->pointerPosition()) != nullptr;
}

template <class H>
GameObject* EventSystem::handlerObject(GameObject* hit) const {
    // A component that is not live is passed over, so the search can go on to a parent.
    for (GameObject* g = hit; g; g = g->parent())
        for (const auto& c : g->allComponents())
            if (c->isLive() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
}

template <class H, class F>
void EventSystem::deliver(GameObject* target, F&& call) {
    if (!target) return;
    // A handler may add, remove or destroy components; the list is taken first.
    std::vector<Ref<Component>> comps;
    for (const auto& c : target->allComponents())
        if (dynamic_cast<H*>(c.get())) comps.emplace_back(c.get());
    // Liveness is tested just before each call, because an earlier handler may have disabled a
    // later one.
    for (const auto& ref : comps)
        if (Component* c = ref.get())
            if (c->isLive()) call(*dynamic_cast<H*>(c));
}

void EventSystem::beginFrame() {
    const Input* in = engine_.findService<Input>();
    if (!in) return;
    // A full-screen advertisement takes every touch until it is closed.
    if (ads::AdsService::blocksPointer(engine_)) {
        cancel();
        return;
    }
    const Vec2 p = in->pointerPosition();
    if (in->pointerDown()) pointerDown(p);
    if (active_ && in->pointerHeld() && p != lastPos_) pointerMove(p);
    if (in->pointerUp()) pointerUp(p);
}

void EventSystem::sceneLoaded() {
    cancel();
}

void EventSystem::cancel() {
    // pressPos_ and lastPos_ may stay stale: with active_ false, nothing uses them until the next
    // press sets them.
    active_ = false;
    dragging_ = false;
    inside_ = false;
    press_.reset();
    drag_.reset();
}

float EventSystem::pressThreshold(GameObject* hit) const {
    float scale = 1;
    // The loop runs to the top without stopping, so the outermost canvas wins. At scale 1.5 a
    // threshold of 8 becomes 12 window pixels.
    for (GameObject* g = hit; g; g = g->parent())
        if (const Canvas* c = g->getComponent<Canvas>()) scale = c->scaleFactor();
    return dragThreshold_ * scale;
}

void EventSystem::pointerDown(Vec2 p) {
    if (active_) pointerUp(lastPos_);  // a release that never came
    active_ = true;
    dragging_ = false;
    pressPos_ = lastPos_ = p;
    GameObject* hit = frontMost(p);
    press_ = handlerObject<PointerHandler>(hit);
    // The two may differ: a button inside a scrolling list can take the press while the list takes
    // the drag.
    drag_ = handlerObject<DragHandler>(hit);
    pressThreshold_ = pressThreshold(hit);
    const PointerEvent e{p, {0, 0}, p, false};
    deliver<DragHandler>(drag_.get(), [&e](DragHandler& h) { h.onInitializePotentialDrag(e); });
    if (GameObject* pressed = press_.get()) {
        inside_ = true;
        deliver<PointerHandler>(pressed, [&e](PointerHandler& h) { h.onPointerDown(e); });
    }
}

void EventSystem::pointerMove(Vec2 p) {
    if (!active_ || p == lastPos_) return;
    PointerEvent e{p, p - lastPos_, pressPos_, dragging_};
    lastPos_ = p;
    // With a threshold of 8, a press at x = 100 is still a press at 108 and becomes a drag at 109.
    if (!dragging_ && drag_.get() && (p - pressPos_).length() > pressThreshold_) {
        dragging_ = true;
        e.dragging = true;
        deliver<DragHandler>(drag_.get(), [&e](DragHandler& h) { h.onBeginDrag(e); });
        // The press became a drag: it no longer clicks.
        if (GameObject* pressed = press_.get())
            deliver<PointerHandler>(pressed, [&e](PointerHandler& h) { h.onPointerUp(e); });
        press_.reset();
        inside_ = false;
    }
    // The step that begins a drag also sends onDrag, with the same delta.
    if (dragging_) {
        deliver<DragHandler>(drag_.get(), [&e](DragHandler& h) { h.onDrag(e); });
        return;
    }
    if (GameObject* pressed = press_.get()) {
        // Handler objects are compared, not hits, so moving onto a child that has no pointer
        // handler of its own still counts as inside.
        const bool nowInside = handlerObject<PointerHandler>(frontMost(p)) == pressed;
        if (nowInside != inside_) {
            inside_ = nowInside;
            if (GameObject* still = press_.get()) {
                if (nowInside)
                    deliver<PointerHandler>(still,
                                            [&e](PointerHandler& h) { h.onPointerEnter(e); });
                else
                    deliver<PointerHandler>(still, [&e](PointerHandler& h) { h.onPointerExit(e); });
            }
        }
    }
}

void EventSystem::pointerUp(Vec2 p) {
    if (!active_) return;
    // The last stretch is played as a move first, so a quick swipe released past the threshold
    // becomes a drag, if there is a drag object, and does not click.
    if (p != lastPos_) pointerMove(p);
    const PointerEvent e{p, {0, 0}, pressPos_, dragging_};
    const bool wasDragging = dragging_;
    Ref<GameObject> pressed = press_;
    Ref<GameObject> drag = drag_;
    cancel();  // handlers below may press again (tests) or load scenes
    if (GameObject* g = pressed.get()) {
        deliver<PointerHandler>(g, [&e](PointerHandler& h) { h.onPointerUp(e); });
        // onPointerUp may have destroyed the object, so the reference is read again before the
        // click.
        if (GameObject* still = pressed.get())
            if (!wasDragging && handlerObject<PointerHandler>(frontMost(p)) == still)
                deliver<PointerHandler>(still, [&e](PointerHandler& h) { h.onPointerClick(e); });
    }
    if (wasDragging) deliver<DragHandler>(drag.get(), [&e](DragHandler& h) { h.onEndDrag(e); });
}

}  // namespace engine::ui
