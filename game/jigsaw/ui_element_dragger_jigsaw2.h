#pragma once

#include "engine/core/ref.h"
#include "game/jigsaw/jigsaw2_game_controller.h"
#include "game/jigsaw/piece_dragger.h"

namespace lumora {

// The number jigsaw's piece dragger; a piece sent back lies in the tray at scale 35.
class UIElementDraggerJigsaw2 : public PieceDragger {
  public:
    engine::Ref<Jigsaw2GameController> jigsaw2GameController;

    UIElementDraggerJigsaw2();

  protected:
    JigsawGame* controller() const override { return jigsaw2GameController.get(); }
};

}  // namespace lumora
