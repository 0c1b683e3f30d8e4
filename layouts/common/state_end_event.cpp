/*
 * Checks the animator on each update and runs the handlers once when the watched state has ended;
 * leaving that state, or seeing it run again, re-arms the event.
 */
#include "layouts/common/state_end_event.h"

#include "engine/anim/animator.h"

namespace layouts {

void StateEndEvent::update() {
    engine::Animator* a = animator.get();
    if (!a || a->currentState() != state) {
        fired_ = false;
        return;
    }
    if (!a->stateEnded()) {
        fired_ = false;
    } else if (!fired_) {
        fired_ = true;
        const auto handlers = onEnd;  // a handler may change the list
        for (const auto& h : handlers)
            if (h) h();
    }
}

}  // namespace layouts
