/*
 * Sets the tray scale, so a piece held away from the slots grows towards 35 * 1.25 = 43.75.
 */
#include "game/jigsaw/ui_element_dragger_jigsaw2.h"

namespace lumora {

UIElementDraggerJigsaw2::UIElementDraggerJigsaw2() : PieceDragger({35, 35, 80}) {}

}  // namespace lumora
