/*
 * Sets the tray scale, so a piece held away from the slots grows towards 40 * 1.25 = 50.
 */
#include "game/jigsaw/ui_element_dragger_jigsaw.h"

namespace lumora {

UIElementDraggerJigsaw::UIElementDraggerJigsaw() : PieceDragger({40, 40, 80}) {}

}  // namespace lumora
