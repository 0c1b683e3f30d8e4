#pragma once

#include "engine/core/math.h"

#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
}

// Where the controls every screen shares stand, whatever the window's shape: home and back
// keep one place on every screen at each aspect, in the window's top left corner.
namespace layouts::frame {

// The window is taller than wide.
bool upright(const engine::Engine& e);
// Screen pixels per unit of the layout written for this window: the 1280 x 720 reference, or
// 720 x 1280 upright.
float layoutScale(const engine::Engine& e);
// The screen rectangle (pixels, origin bottom left) of the `slot`-th corner control: 0 is the
// corner, 1 the place beside it.
// `right` counts from the top right corner instead (help and the like).
engine::Rect navRect(const engine::Engine& e, int slot, bool right = false);
// The root canvas of a screen with a layout of its own for an upright window: laid out for
// 720 x 1280 there, for 1280 x 720 otherwise.
engine::GameObject* canvas(engine::Engine& e, const std::string& name);
// The size of that canvas in its units.
engine::Vec2 canvasSize(const engine::Engine& e);
// Moves and sizes a button of a root canvas to the `slot`-th corner place.
void placeNav(engine::ui::Button* button, int slot, bool right = false);

}  // namespace layouts::frame
