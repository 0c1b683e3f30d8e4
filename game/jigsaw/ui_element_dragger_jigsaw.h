#pragma once

#include "engine/core/ref.h"
#include "game/jigsaw/jigsaw_game_controller.h"
#include "game/jigsaw/piece_dragger.h"

namespace lumora {

// The letter jigsaw's piece dragger; a piece sent back lies in the tray at scale 40.
class UIElementDraggerJigsaw : public PieceDragger {
  public:
    engine::Ref<JigsawGameController> jigsawGameController;

    UIElementDraggerJigsaw();

  protected:
    JigsawGame* controller() const override { return jigsawGameController.get(); }
};

}  // namespace lumora
