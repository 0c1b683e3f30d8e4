/*
 * Reports clicks on a pencil's button to UIEvents, passing the pencil itself, and switches its
 * selection animation through the animator's "RunScale" flag.
 */
#include "game/tracing/play/pencil.h"

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/tracing/progress/ui_events.h"

namespace lumora {

void Pencil::start() {
    auto* button = getComponent<engine::ui::Button>();
    // The scene is searched only when no shared instance is set; if that finds nothing either, no
    // listener is added.
    UIEvents* events =
        UIEvents::instance ? UIEvents::instance.get() : engine().findObjectOfType<UIEvents>();
    if (!button || !events) {
        engine().log().warning("Pencil '" + gameObject().name() + "' cannot report its click");
        return;
    }
    button->addListener(engine::bind(events, &UIEvents::PencilClickEvent, this));
}

void Pencil::EnableSelection() {
    if (auto* a = getComponent<engine::Animator>()) a->setBool("RunScale", true);
}

void Pencil::DisableSelection() {
    if (auto* a = getComponent<engine::Animator>()) a->setBool("RunScale", false);
}

}  // namespace lumora
