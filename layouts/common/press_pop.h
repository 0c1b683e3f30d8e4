#pragma once

#include "engine/core/component.h"

namespace layouts {

// Makes a button swell a little while it is held and settle back when let go.
class PressPop : public engine::Component {
  public:
    float pressedScale = 0.92f;
    float speed = 14.f;  // per second, towards the target

    void update() override;

  private:
    float scale_ = 1.f;
};

}  // namespace layouts
