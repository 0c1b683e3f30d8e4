/*
 * Plays the animator's "Idle" state; without an animator the call does nothing.
 */
#include "game/menus/blink.h"

#include "engine/anim/animator.h"

namespace lumora {

void Blink::resetBlink() {
    if (engine::Animator* anim = BlinkAnim.get()) anim->play("Idle");
}

}  // namespace lumora
