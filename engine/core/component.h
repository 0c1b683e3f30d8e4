#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/message.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct Time;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled, on an active object, and not destroyed.
    bool isLive() const;

    template <class T>
    T* getComponent() const;

    // Routines: run until their owner's object is destroyed or they are stopped.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Delayed calls in game time.
    void callAfter(std::string name, std::function<void()> fn, double delay);
    void repeatEvery(std::string name, std::function<void()> fn, double delay, double period);
    void cancelCalls();
    void cancelCalls(const std::string& name);
    bool hasPendingCall(const std::string& name = {}) const;

    // Receives messages sent by name to this component's object.
    void onMessage(std::string name, std::function<void(const MessageArg&)> handler) {
        handlers_.emplace_back(std::move(name), std::move(handler));
    }
    bool deliver(std::string_view name, const MessageArg& arg);

    // Lifecycle, called by the engine.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Engine services that advance after lateUpdate (animators, scroll views, layouts,
    // audio) return their phase here; 0 means none.
    enum class Phase { None = 0, Animation = 1, Scroll = 2, Layout = 3, Audio = 4 };
    virtual Phase advancePhase() const { return Phase::None; }
    virtual void advance() {}

    // Adds what a tree dump shows of this component ("text", "sprite", "alpha", ...).
    virtual void describe(nlohmann::json&) const {}

  protected:
    // The picture may have changed: the next frame presents (see Engine::markChanged).
    void markChanged() const;
    // Sets a field that shows on screen, marking a change only when the value differs.
    template <class T, class V>
    void setShown(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        markChanged();
    }

  private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyed_ = false;
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> handlers_;
};

}  // namespace engine
