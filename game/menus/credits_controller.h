#pragma once

#include "engine/core/component.h"

namespace lumora {

// The credits screen: back to the main menu by its button or the back key.
class CreditsController : public engine::Component {
  public:
    void start() override;
    void update() override;
    void BackPress();
};

}  // namespace lumora
