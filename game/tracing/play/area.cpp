#include "game/tracing/play/area.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace lumora {

engine::Ref<engine::Animator> Area::AreaAnimator;

void Area::awake() {
    if (!AreaAnimator) AreaAnimator = getComponent<engine::Animator>();
}

void Area::onEnable() {
    Hide();
}

void Area::Show() {
    if (engine::Animator* a = AreaAnimator.get()) {
        // One parameter in the layout's animations: the bool's "false" closes what this opens.
        a->setBool("Running", true);
        a->setTrigger("Running");
    }
}

void Area::Hide() {
    if (engine::Animator* a = AreaAnimator.get()) a->setBool("Running", false);
}

}  // namespace lumora
