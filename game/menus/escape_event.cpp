#include "game/menus/escape_event.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace lumora {

void EscapeEvent::update() {
    if (engine().service<engine::Input>().keyDown(engine::Key::Back)) OnEscapeClick();
}

void EscapeEvent::OnEscapeClick() {
    // A copy: a handler may change the list (or leave the screen).
    const auto handlers = escapeEvent;
    for (const auto& h : handlers)
        if (h) h();
}

}  // namespace lumora
