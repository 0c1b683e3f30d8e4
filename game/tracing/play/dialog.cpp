#include "game/tracing/play/dialog.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace lumora {

void Dialog::FillReferences() {
    if (!animator) animator = getComponent<engine::Animator>();
    if (!whiteAreaAnimator)
        if (engine::GameObject* white = engine().find("WhiteArea"))
            whiteAreaAnimator = white->getComponent<engine::Animator>();
}

void Dialog::start() {
    FillReferences();
}

void Dialog::Show() {
    FillReferences();
    visible = true;
    if (engine::Animator* white = whiteAreaAnimator.get()) {
        // One parameter in the layout's animations: the bool's "false" closes what this opens.
        white->setBool("Running", true);
        white->setTrigger("Running");
    }
    if (engine::Animator* a = animator.get()) {
        a->setBool("Off", false);
        a->setTrigger("On");
    }
}

void Dialog::Hide() {
    FillReferences();
    // Its buttons go from under the finger: a quick second tap must not reach what lies below.
    if (visible) engine().service<engine::Input>().closeDoubleTap();
    visible = false;
    if (engine::Animator* white = whiteAreaAnimator.get()) white->setBool("Running", false);
    if (engine::Animator* a = animator.get()) {
        a->setBool("On", false);
        a->setTrigger("Off");
    }
}

}  // namespace lumora
