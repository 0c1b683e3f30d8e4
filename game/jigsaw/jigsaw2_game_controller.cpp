#include "game/jigsaw/jigsaw2_game_controller.h"

namespace lumora {

namespace {

const JigsawGame::JigsawKind kNumbers{"GameJigsaw2", "BestScoreLumoraJigsaw2", 3, "puzzle angka",
                                      "puzzle angka2"};

}  // namespace

Jigsaw2GameController::Jigsaw2GameController() : JigsawGame(kNumbers) {}

}  // namespace lumora
