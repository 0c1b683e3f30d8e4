#pragma once

#include "engine/core/component.h"

namespace lumora {

// The number tracing menu (scene "PilihAngka"): asks for a number and leads back to the hub.
class PilihAngkaMenu : public engine::Component {
  public:
    void start() override;
    void BackPress();
};

}  // namespace lumora
