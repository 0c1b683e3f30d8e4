#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/ui/ui_system.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

// What a pointer handler is told. Positions are screen pixels (origin bottom left, y up).
struct PointerEvent {
    Vec2 position;       // where the pointer is now
    Vec2 delta;          // since the last event of this press
    Vec2 pressPosition;  // where the press began
    bool dragging = false;
};

// Presses, releases and clicks, delivered to every enabled component deriving from this on
// the front-most object under the pointer that has one (the ray-cast target or one of its
// parents). Up goes to the object that took the down; click follows when the release is over
// that same object and the press did not become a drag.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    // While pressed: the pointer left or came back over the pressed object.
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
};

// Drags, delivered to every enabled component deriving from this on the front-most object
// under the press that has one (its own object or a parent). A drag begins once the pointer
// is more than the drag threshold from its press point; then the press no longer clicks.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    // On the press, before any drag (scroll views stop gliding here).
    virtual void onInitializePotentialDrag(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
};

// Routes the primary pointer to the UI each frame, after Input has read it: the UI ray cast
// at the press picks the pressed object and the drag target; moves drag; the release clicks.
// In one frame a press comes first, then a move, then a release, so a tap that falls in a
// single frame still clicks.
class EventSystem : public Service {
  public:
    explicit EventSystem(Engine& engine);
    int order() const override { return -80; }
    void beginFrame() override;
    void sceneLoaded() override;

    // Every ray-cast target under the screen point, front-most first; out is cleared first.
    void raycastAll(Vec2 screen, std::vector<RaycastResult>& out);
    std::vector<RaycastResult> raycastAll(Vec2 screen);
    // The front-most ray-cast target under the point, or null.
    GameObject* objectUnder(Vec2 screen);
    bool isPointerOverGameObject();

    // How far the pointer must move from its press point before a drag begins, in units of
    // the root canvas pressed (so the same share of the screen on every window; window pixels
    // where no canvas is pressed): a small finger wobbles by several pixels on a dense phone.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float px) { dragThreshold_ = px >= 0 ? px : 0; }

    // The object that took the current press (null after a drag began), the drag target, and
    // whether a drag is running.
    GameObject* pressedObject() const { return press_.get(); }
    GameObject* dragObject() const { return drag_.get(); }
    bool dragging() const { return dragging_; }

    // Feeds one pointer step; beginFrame calls these from Input. Tests may call them directly.
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);

  private:
    template <class H>
    GameObject* handlerObject(GameObject* hit) const;
    template <class H, class F>
    void deliver(GameObject* target, F&& call);
    GameObject* frontMost(Vec2 p);
    void cancel();
    float pressThreshold(GameObject* hit) const;

    Ui& ui_;
    std::vector<RaycastResult> hits_;
    Ref<GameObject> press_;
    Ref<GameObject> drag_;
    bool active_ = false;  // a press is being tracked
    bool dragging_ = false;
    bool inside_ = false;  // the pointer is over the pressed object
    Vec2 pressPos_;
    Vec2 lastPos_;
    float dragThreshold_ = 8;
    float pressThreshold_ = 8;  // dragThreshold_ in window pixels for the current press
};

}  // namespace engine::ui
