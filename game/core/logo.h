#pragma once

#include <string>

#include "engine/core/component.h"

namespace lumora {

// The start-up screen: moves on to the next scene after a delay, without fade.
class Logo : public engine::Component {
  public:
    float sleepTime = 5.0f;
    std::string nextSceneName;

    void start() override;
    void LoadScene();
};

}  // namespace lumora
