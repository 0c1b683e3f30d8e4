#pragma once

#include "engine/core/component.h"

namespace lumora {

// The way back from a tracing screen to the activity hub; nothing happens when it starts.
class MenulisHurufMenu : public engine::Component {
  public:
    void BackPress();
};

}  // namespace lumora
