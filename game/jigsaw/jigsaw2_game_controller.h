#pragma once

#include "game/jigsaw/jigsaw_game.h"

namespace lumora {

// The number jigsaw ("GameJigsaw2").
class Jigsaw2GameController : public JigsawGame {
  public:
    Jigsaw2GameController();
};

}  // namespace lumora
