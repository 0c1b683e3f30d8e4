#pragma once

#include <cstdint>

#include "engine/core/math.h"

union SDL_Event;

namespace engine {

class Input;

// Turns SDL's mouse, finger and key events into the engine's primary pointer and keys. The
// pointer belongs to whichever began first, the left mouse button or one finger, until it is
// lifted; other fingers and buttons are ignored meanwhile. Positions become screen pixels
// with the origin at the bottom left.
class SdlInputMapper {
  public:
    // pixels: the size drawn into; points: the window's size in screen points, the unit of
    // mouse positions (the two differ on high-DPI screens).
    void setSizes(Vec2 pixels, Vec2 points);

    // True when the event was one of the pointer or key events it maps.
    bool handle(const SDL_Event& e, Input& input);
    // Lifts a held pointer, for a window that loses the focus mid-drag.
    void releaseHeld(Input& input);

  private:
    Vec2 fromPoints(float x, float y) const;
    Vec2 fromNormalised(float x, float y) const;

    enum class Owner { None, Mouse, Finger };
    Owner owner_ = Owner::None;
    std::int64_t finger_ = 0;
    Vec2 pixels_{1280, 720};
    Vec2 points_{1280, 720};
};

}  // namespace engine
