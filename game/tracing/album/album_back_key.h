#pragma once

#include <functional>

#include "engine/core/component.h"

namespace lumora {

// The back key on an album does what its back button does, once: the screen is leaving after
// that, and a second press would only start a second fade.
class AlbumBackKey : public engine::Component {
  public:
    std::function<void()> onBack;  // bound to the back button's handler by the layout

    void update() override;

  private:
    bool pressed_ = false;
};

}  // namespace lumora
