#pragma once

#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace layouts {

// A desktop key that presses a button of the screen, as a tap on it would.
class KeyButton : public engine::Component {
  public:
    engine::Key key = engine::Key::Right;
    engine::Ref<engine::ui::Button> button;

    void update() override;
};

}  // namespace layouts
