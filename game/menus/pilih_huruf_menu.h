#pragma once

#include "engine/core/component.h"

namespace lumora {

// The letter tracing menu (scene "PilihHuruf"): asks for a letter and leads back to the hub.
class PilihHurufMenu : public engine::Component {
  public:
    void start() override;
    void BackPress();
};

}  // namespace lumora
