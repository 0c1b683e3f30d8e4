/*
 * Stops sound effects on entry, then hands the back key to Root every frame, while the button
 * fades to the menu itself. Without Root neither way out does anything.
 */
#include "game/menus/credits_controller.h"

#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

void CreditsController::start() {
    if (Root* root = menu_steps::root(engine())) root->stopSfx();
}

void CreditsController::update() {
    if (Root* root = Root::instance.get()) root->AndroidBackPress(Root::kBackToMenu);
}

void CreditsController::BackPress() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->playSfx("button");
    menu_steps::fadeTo(engine(), "Menu");
}

}  // namespace lumora
