/*
 * Eases the object's scale towards `pressedScale` while its button is held and back to 1 after
 * release.
 */
#include "layouts/common/press_pop.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace layouts {

void PressPop::update() {
    auto* b = getComponent<engine::ui::Button>();
    const float target = b && b->isPressed() ? pressedScale : 1.f;
    if (scale_ == target) return;  // at rest: leave the scale to animators
    // Capped at 1 so a long frame lands on the target instead of overshooting.
    const float step = std::min(1.f, speed * time().unscaledDeltaTime);
    scale_ += (target - scale_) * step;
    // Easing only approaches the target; the snap lets the equality test above end the work.
    if (std::abs(scale_ - target) < 0.002f) scale_ = target;
    transform().setLocalScale({scale_, scale_, 1});
}

}  // namespace layouts
