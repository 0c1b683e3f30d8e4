#pragma once

#include <string>

#include "engine/core/component.h"

namespace layouts {

// Plays a state of the animator on its object each time the object is shown again, so a
// dialog that opens a second time pops in as it did the first time.
class PlayOnEnable : public engine::Component {
  public:
    std::string state;

    void onEnable() override;

  private:
    bool shownOnce_ = false;  // the first showing starts the animator's first state anyway
};

}  // namespace layouts
