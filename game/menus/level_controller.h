#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Button;
}

namespace lumora {

// The level selection: numbered level buttons, the first three open, each loading the scene
// "Game" followed by its number.
class LevelController : public engine::Component {
  public:
    std::vector<engine::Ref<engine::ui::Button>> levelButtons;  // level 1 first
    // Entry 0: the locked button's picture; entry 1: the open one's. Set by the layout.
    std::vector<std::string> levelIcons;

    static constexpr int kOpenLevels = 3;

    void start() override;

    void levelPress(engine::ui::Button* btn);
    void BackPress();
};

}  // namespace lumora
