#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace layouts {

// The event at the end of an animation: runs its handlers once each time `animator` has
// played `state` to its end.
class StateEndEvent : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    std::string state;
    std::vector<std::function<void()>> onEnd;

    void update() override;

  private:
    bool fired_ = false;  // for the current run of the state
};

}  // namespace layouts
