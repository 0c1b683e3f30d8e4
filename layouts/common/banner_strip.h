#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace layouts {

// Keeps what a screen lays out clear of the advertising banner's strip at the bottom, at every
// window size, by the height the advertising service reports for the window (whether or not an
// advertisement has arrived yet, so nothing jumps when one does).
//
// Reference: the object is its root canvas's reference layout (1280 x 720, or 720 x 1280 on an
// upright window), centred on the canvas, and keeps its lowest `clearBelow` units empty. Where the
// strip reaches higher than that room (a low window, where the banner is tall for the screen), the
// layout shrinks evenly and rises until its content sits on the strip. Stretch: the object
// stretches over its canvas and its bottom edge sits `gap` above the strip.
class BannerStrip : public engine::Component {
  public:
    enum class Mode { Reference, Stretch };
    Mode mode = Mode::Reference;
    float clearBelow = 90;  // what the banner takes of the reference layout at its own size
    float gap = 0;

    // The strip's height in the units of a reference canvas on this window.
    static float stripUnits(const engine::Engine& e);

    void start() override;
    void update() override;

  private:
    void place();
};

// "Stage": the reference layout of a screen that shows the banner, on `canvas`, kept clear of
// the banner's strip. What a screen lays out goes on it; its background and full-screen
// shades stay on the canvas.
engine::GameObject* stage(engine::Engine& e, engine::GameObject* canvas,
                          const std::string& name = "Stage");

}  // namespace layouts
