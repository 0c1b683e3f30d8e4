#pragma once

// The UI service: rectangles, canvases, widgets, layouts, scroll views and the event system.

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui_system.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

// Creates the UI services (sprite catalog, Ui, EventSystem) now. A canvas creates them when
// it wakes; a game calls this at set-up so that none is first created inside a frame.
void installUi(Engine& engine);

// A new object with a RectTransform (anchored at its parent's centre, at anchored position
// 0, size 100 × 100).
GameObject* createUiObject(Engine& engine, std::string name, GameObject* parent = nullptr);
// A new root object with a RectTransform and a Canvas for the 1280 × 720 reference layout.
GameObject* createCanvas(Engine& engine, std::string name = "Canvas");

}  // namespace engine::ui
