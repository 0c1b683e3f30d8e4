/*
 * Gives a component its way to the engine: each service is reached through the game object it is
 * attached to, so those calls need that object to be set. Routines and delayed calls are
 * registered under the component's own pointer, which is how the stop and cancel calls find them
 * again. Enabling is shared with Engine::wake: both keep enabledCalled_, so that onEnable and
 * onDisable alternate.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
const Time& Component::time() const {
    return gameObject_->engine().time();
}

void Component::markChanged() const {
    if (gameObject_) gameObject_->engine().markChanged();
}

bool Component::isLive() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e || destroyed_) return;
    enabled_ = e;
    markChanged();
    // Before awake only the flag is stored; Engine::wake reads it and calls onEnable once awake
    // has run.
    if (!gameObject_ || !awoken_) return;
    if (e && gameObject_->activeInHierarchy() && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine r) {
    if (destroyed_) return 0;
    return engine().routines().start(this, std::move(r));
}
void Component::stopRoutine(RoutineId id) {
    engine().routines().stop(id);
}
void Component::stopAllRoutines() {
    engine().routines().stopAll(this);
}

void Component::callAfter(std::string name, std::function<void()> fn, double delay) {
    engine().delayedCalls().callAfter(this, lifeToken(), std::move(name), std::move(fn), delay);
}
void Component::repeatEvery(std::string name, std::function<void()> fn, double delay,
                            double period) {
    engine().delayedCalls().repeatEvery(this, lifeToken(), std::move(name), std::move(fn), delay,
                                        period);
}
void Component::cancelCalls() {
    engine().delayedCalls().cancel(this);
}
void Component::cancelCalls(const std::string& name) {
    engine().delayedCalls().cancel(this, name);
}
bool Component::hasPendingCall(const std::string& name) const {
    return engine().delayedCalls().hasPendingCall(this, name);
}

bool Component::deliver(std::string_view name, const MessageArg& arg) {
    bool any = false;
    for (std::size_t i = 0; i < handlers_.size() && alive(); ++i)
        if (handlers_[i].first == name) {
            // A copy, because a running handler may register another one, and the growing vector
            // would move the one being called. The loop goes by index for the same reason.
            auto h = handlers_[i].second;
            h(arg);
            any = true;
        }
    return any;
}

}  // namespace engine
