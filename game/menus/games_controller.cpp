#include "game/menus/games_controller.h"

#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

void GamesController::start() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->stopSfx();
    if (root->noBahasa == 1)
        root->playSfx("pilih permainan");
    else if (root->noBahasa == 2)
        root->playSfx("pilih permainan2");
    root->NormalizeVar();
    menu_steps::discardShapeCatalogue(engine());
    root->hideBannerAd();
    root->InterAdsCounterShow();
}

void GamesController::update() {
    if (Root* root = Root::instance.get()) root->AndroidBackPress(1);
}

void GamesController::startActivity(const char* scene, const char* jenisMenulis, int randomKind) {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    // All of it is in place before the fader loads the activity a second later.
    root->playSfx("button");
    if (jenisMenulis) root->jenisMenulis = jenisMenulis;
    menu_steps::fadeTo(engine(), scene);
    if (randomKind != 0) root->RandomGenerator(randomKind);
    root->ChangeMusic(1);
    root->InterAdsCounterIncrease();
}

void GamesController::Intro1Press() {
    startActivity("Intro1", nullptr, 0);
}
void GamesController::Intro2Press() {
    startActivity("Intro2", nullptr, 0);
}
void GamesController::Menulis1Press() {
    startActivity("PilihHuruf", "huruf", 2);
}
void GamesController::Menulis2Press() {
    startActivity("PilihAngka", "angka", 3);
}
void GamesController::Suara1Press() {
    startActivity("GameTebakSuara1", nullptr, 2);
}
void GamesController::Suara2Press() {
    startActivity("GameTebakSuara2", nullptr, 3);
}
void GamesController::Puzzle1Press() {
    startActivity("GameJigsaw1", nullptr, 2);
}
void GamesController::Puzzle2Press() {
    startActivity("GameJigsaw2", nullptr, 3);
}

void GamesController::HomePress() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->playSfx("button");
    menu_steps::fadeTo(engine(), "Menu");
}

}  // namespace lumora
