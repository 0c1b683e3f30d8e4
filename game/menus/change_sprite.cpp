/*
 * Sets the image by Root's language value, at start and again on each call of ubahGambar, which
 * must follow a language change; an unknown value keeps the present picture.
 */
#include "game/menus/change_sprite.h"

#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

void ChangeSprite::start() {
    ubahGambar();
}

void ChangeSprite::ubahGambar() {
    Root* root = menu_steps::root(engine());
    auto* img = gameObject().getComponentInChildren<engine::ui::Image>(true);
    if (!root || !img) return;
    if (root->noBahasa == Root::kIndonesian)
        img->setSprite(indoSprite);
    else if (root->noBahasa == Root::kEnglish)
        img->setSprite(engSprite);
}

}  // namespace lumora
