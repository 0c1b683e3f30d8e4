#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace lumora {

// Returns a blinking picture to its idle state.
class Blink : public engine::Component {
  public:
    engine::Ref<engine::Animator> BlinkAnim;

    void resetBlink();
};

}  // namespace lumora
