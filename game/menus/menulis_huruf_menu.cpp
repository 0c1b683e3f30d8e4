/*
 * Passes the back button of a tracing screen to the shared backToHub().
 */
#include "game/menus/menulis_huruf_menu.h"

#include "game/menus/menu_steps.h"

namespace lumora {

void MenulisHurufMenu::BackPress() {
    menu_steps::backToHub(engine());
}

}  // namespace lumora
