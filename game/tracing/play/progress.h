#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine::ui {
class Image;
}

namespace lumora {

class Shape;

// The time bar of the tracing screen with its three stars: it empties over three star bands
// and says how many stars the time so far earns.
class Progress : public engine::Component {
  public:
    std::string starOff = "star_off";
    std::string starOn = "star_on";
    std::array<engine::Ref<engine::ui::Image>, 3> levelStars;
    engine::Ref<engine::ui::Image> progressImage;  // the image on its own object if unset
    ShapesManager::Shape::StarsNumber starsNumber = ShapesManager::Shape::StarsNumber::ZERO;
    // The shape being timed, given by the screen's controller as it creates and removes it.
    engine::Ref<Shape> shape;

    static engine::Ref<Progress> instance;

    void awake() override;
    void start() override;

    // `currentTime` in seconds: within one band three stars, within two two, later one;
    // nothing without a shape being timed.
    void SetProgress(float currentTime);
    // What is left of the bar at `currentTime`, in seconds (the bar empties over three star
    // bands); below 0 when there is no shape to time.
    float SecondsLeft(float currentTime) const;
};

}  // namespace lumora
