/*
 * Forwards a key press to the linked button while that button exists and is live.
 */
#include "layouts/common/key_button.h"

#include "engine/core/engine.h"

namespace layouts {

void KeyButton::update() {
    if (!engine().service<engine::Input>().keyDown(key)) return;
    if (engine::ui::Button* b = button.get(); b && b->isLive()) b->click();
}

}  // namespace layouts
