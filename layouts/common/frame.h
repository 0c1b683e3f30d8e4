#pragma once

#include "engine/core/math.h"

namespace engine {
class Engine;
}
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
engine::Rect navRect(const engine::Engine& e, int slot);
// Moves and sizes a button of a root canvas laid out for 1280 x 720 to the `slot`-th corner
// place.
void placeNav(engine::ui::Button* button, int slot);

}  // namespace layouts::frame
