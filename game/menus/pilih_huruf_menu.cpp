#include "game/menus/pilih_huruf_menu.h"

#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

void PilihHurufMenu::start() {
    // The shape catalogue of this screen stays: the album works with it.
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->stopSfx();
    menu_steps::stopTracingVoice(engine());
    if (root->noBahasa == Root::kIndonesian)
        root->playSfx("pilih huruf");
    else if (root->noBahasa == Root::kEnglish)
        root->playSfx("pilih huruf2");
    root->showBannerAd();
}

void PilihHurufMenu::BackPress() {
    menu_steps::backToHub(engine());
}

}  // namespace lumora
