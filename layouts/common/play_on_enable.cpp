/*
 * Skips the first enable, then plays the named state on each later one if an animator is present.
 */
#include "layouts/common/play_on_enable.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace layouts {

void PlayOnEnable::onEnable() {
    if (!shownOnce_) {
        shownOnce_ = true;
        return;
    }
    if (auto* anim = getComponent<engine::Animator>()) anim->play(state);
}

}  // namespace layouts
