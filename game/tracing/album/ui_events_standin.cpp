// Until the tracing screen's UIEvents lands: the wake step and the instance, so the album links.

#include "engine/core/engine.h"
#include "game/tracing/play/ui_events.h"

namespace lumora {

engine::Ref<UIEvents> UIEvents::instance;

void UIEvents::awake() {
    if (!instance) instance = this;
}

}  // namespace lumora
