#pragma once

#include "game/jigsaw/jigsaw_game.h"

namespace lumora {

// The letter jigsaw ("GameJigsaw1").
class JigsawGameController : public JigsawGame {
  public:
    JigsawGameController();
};

}  // namespace lumora
