/*
 * Keeps a button's state and shows it as a tint on a target graphic. The press callbacks and the
 * setters change fields and then call refresh(), which works out tintColor() afresh and hands it
 * to the target. click() runs the actions, whether the pointer or other code calls it.
 */
#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace engine::ui {

void Button::awake() {
    // A target chosen before awake is kept, even a null one.
    if (!targetSet_) target_ = getComponent<Graphic>();
    refresh();
}

void Button::setTargetGraphic(Graphic* g) {
    // This button stops refreshing the old graphic, which would otherwise keep its last tint.
    if (Graphic* old = target_.get(); old && old != g) old->setTint(Color::white());
    target_ = g;
    targetSet_ = true;
    refresh();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    refresh();
}

void Button::setTransition(Transition t) {
    transition_ = t;
    refresh();
}

void Button::setColors(const ColorBlock& c) {
    colors_ = c;
    refresh();
}

Color Button::tintColor() const {
    if (transition_ == Transition::None || !isLive()) return Color::white();
    if (!interactable_) return colors_.disabled;
    if (isPressed()) return colors_.pressed;
    return colors_.normal;
}

Color Button::displayColor() const {
    if (Graphic* g = target_.get()) return g->displayColor();
    return tintColor();
}

void Button::refresh() {
    if (Graphic* g = target_.get()) g->setTint(tintColor());
}

bool Button::click() {
    if (!interactable_ || !isLive()) return false;
    const std::vector<Action> actions = onClick;  // an action may change the list
    for (const Action& a : actions)
        if (a) a();
    return true;
}

void Button::onEnable() {
    refresh();
}

void Button::onDisable() {
    // The event system skips components that are not live, so the release may never arrive here; a
    // stale press would show as pressed once the button is enabled again.
    down_ = false;
    inside_ = false;
    refresh();
}

void Button::onDestroy() {
    if (Graphic* g = target_.get()) g->setTint(Color::white());
}

void Button::onPointerDown(const PointerEvent&) {
    down_ = true;
    inside_ = true;
    refresh();
}

void Button::onPointerUp(const PointerEvent&) {
    down_ = false;
    refresh();
}

void Button::onPointerExit(const PointerEvent&) {
    inside_ = false;
    refresh();
}

void Button::onPointerEnter(const PointerEvent&) {
    inside_ = true;
    refresh();
}

void Button::onPointerClick(const PointerEvent&) {
    click();
}

void Button::describe(nlohmann::json& out) const {
    out["interactable"] = interactable_;
}

}  // namespace engine::ui
