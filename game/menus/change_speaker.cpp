/*
 * Picks the image's sprite from Root's soundOn flag as it stands, so the flag must be changed
 * before ubahGambar is called.
 */
#include "game/menus/change_speaker.h"

#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

void ChangeSpeaker::ubahGambar() {
    Root* root = menu_steps::root(engine());
    auto* img = gameObject().getComponentInChildren<engine::ui::Image>(true);
    if (!root || !img) return;
    img->setSprite(root->soundOn ? onSprite : offSprite);
}

}  // namespace lumora
