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

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e || destroyed_) return;
    enabled_ = e;
    markChanged();
    if (!gameObject_ || !awoken_) return;
    if (e && gameObject_->activeInHierarchy() && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

RoutineId Component::startCoroutine(Routine r) {
    if (destroyed_) return 0;
    return engine().routines().start(this, std::move(r));
}
void Component::stopCoroutine(RoutineId id) {
    engine().routines().stop(id);
}
void Component::stopAllCoroutines() {
    engine().routines().stopAll(this);
}

void Component::invoke(std::string name, std::function<void()> fn, double delay) {
    engine().invokes().invoke(this, lifeToken(), std::move(name), std::move(fn), delay);
}
void Component::invokeRepeating(std::string name, std::function<void()> fn, double delay,
                                double period) {
    engine().invokes().invokeRepeating(this, lifeToken(), std::move(name), std::move(fn), delay,
                                       period);
}
void Component::cancelInvoke() {
    engine().invokes().cancel(this);
}
void Component::cancelInvoke(const std::string& name) {
    engine().invokes().cancel(this, name);
}
bool Component::isInvoking(const std::string& name) const {
    return engine().invokes().isInvoking(this, name);
}

bool Component::deliver(std::string_view name, const MessageArg& arg) {
    bool any = false;
    for (std::size_t i = 0; i < handlers_.size() && alive(); ++i)
        if (handlers_[i].first == name) {
            auto h = handlers_[i].second;
            h(arg);
            any = true;
        }
    return any;
}

}  // namespace engine
