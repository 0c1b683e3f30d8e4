#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

// One hit of a UI ray cast.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vec2 screenPosition;
    int depth = 0;  // draw order: higher is further in front
    GameObject* object() const { return gameObject.get(); }
};

// The UI's frame work: takes the screen size at the start of each frame (and re-lays every
// layout when it changed), keeps the root canvases and the layouts, walks the canvases in
// draw order for the renderer and for ray casts.
class Ui : public Service {
  public:
    explicit Ui(Engine& engine);
    // After Input (−100), before the EventSystem (−80).
    int order() const override { return -90; }
    void beginFrame() override;

    // The screen size the canvases use this frame, and the camera's width / height.
    Vec2 screenSize() const { return screen_; }
    float cameraAspect() const { return screen_.x / screen_.y; }
    // Takes the engine's screen size now; when it changed, brings every layout up to date.
    // Returns whether it changed. Called at the start of every frame.
    bool syncScreen();

    // Every enabled grid layout and size fitter, parents before children.
    void forceRebuildLayouts();
    // Those on root and below it only.
    void rebuildLayoutsUnder(const GameObject* root);

    // Enabled root canvases on active objects, back to front.
    std::vector<Canvas*> rootCanvases() const;

    struct DrawItem {
        Graphic& graphic;
        const Affine2& world;  // own space to screen pixels
        const Rect& rect;      // in own space
        int depth;
        const Rect* clip;  // in screen pixels; null when nothing clips it
    };
    // Every enabled graphic on an active object under a root canvas, back to front.
    void forEachGraphic(const std::function<void(const DrawItem&)>& visit) const;
    // The same for the root canvases whose sorting order is in [minOrder, maxOrder).
    void forEachGraphic(const std::function<void(const DrawItem&)>& visit, int minOrder,
                        int maxOrder) const;

    // Every ray-cast target under the screen point, front-most first. Inactive objects and
    // disabled graphics are not hit; a zero-scaled one neither. out is cleared first.
    void raycast(Vec2 screen, std::vector<RaycastResult>& out) const;

    // One warning per key for the life of the engine (set-up mistakes in layouts).
    void warnOnce(const std::string& key, const std::string& text);

  private:
    friend class Canvas;
    friend class GridLayoutGroup;
    friend class ContentSizeFitter;

    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void addLayout(Component* c);
    void removeLayout(Component* c);
    void rebuild(const GameObject* root);

    Vec2 screen_;
    std::vector<Canvas*> canvases_;
    std::vector<Component*> layouts_;
    std::unordered_set<std::string> warned_;
};

// Brings every layout up to date at once.
void forceRebuildLayouts(Engine& engine);

}  // namespace engine::ui
