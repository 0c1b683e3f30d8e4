#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace lumora {

// Turns the back key into the handlers its layout gives it: closing a dialog, leaving a
// screen that has no back-key step of its own.
class EscapeEvent : public engine::Component {
  public:
    std::vector<std::function<void()>> escapeEvent;

    void update() override;
    // Runs the handlers in order.
    void OnEscapeClick();
};

}  // namespace lumora
