/*
 * Shows Root's level number and mistake count on the level frame and turns its buttons into fades
 * to other screens. Both numbers live in Root, so start reads them from there and this component
 * keeps no copy. The button paths call NormalizeVar before they ask for the fade, while
 * ShowAnimBox fades without it.
 */
#include "game/menus/game_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

void GameController::start() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->stopSfx();
    if (engine::ui::Text* t = lvShow.get()) t->setText("Level " + std::to_string(root->tingkat));
    if (engine::ui::Text* t = scoreShow.get())
        t->setText("Kesalahan : " + std::to_string(root->kesalahan));
}

void GameController::BackPress() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->playSfx("button");
    root->NormalizeVar();
    menu_steps::fadeTo(engine(), "Menu");
}

void GameController::EndBoxContinuePress() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->NormalizeVar();
    root->playSfx("button");
    menu_steps::fadeTo(engine(), "Game1");
}

void GameController::EndBoxMenuPress() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->NormalizeVar();
    root->playSfx("button");
    root->ChangeMusic(0);
    menu_steps::fadeTo(engine(), "Menu");
}

void GameController::TambahKesalahan() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    // The mistake counts even when scoreShow is unset; only the display is skipped.
    root->kesalahan++;
    if (engine::ui::Text* t = scoreShow.get())
        t->setText("Kesalahan : " + std::to_string(root->kesalahan));
}

void GameController::ShowEndBox() {
    if (engine::GameObject* box = EndBox.get()) box->setActive(true);
}

// The wait suspends this routine alone, so the box has been up for two seconds when the fade to
// "Game1" is requested.
engine::Routine GameController::ShowAnimBox() {
    if (engine::GameObject* box = AnimBox.get()) box->setActive(true);
    co_await engine::wait::seconds(2.0f);
    menu_steps::fadeTo(engine(), "Game1");
}

}  // namespace lumora
