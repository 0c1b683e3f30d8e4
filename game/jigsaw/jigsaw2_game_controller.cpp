/*
 * Configures the shared jigsaw for numbers; the settings have static lifetime because the base
 * class keeps a reference, not a copy.
 */
#include "game/jigsaw/jigsaw2_game_controller.h"

#include "game/core/root.h"

namespace lumora {

namespace {

const JigsawGame::JigsawKind kNumbers{"GameJigsaw2", "BestScoreLumoraJigsaw2", Root::kNumberOrder,
                                      "puzzle angka", "puzzle angka2"};

}  // namespace

Jigsaw2GameController::Jigsaw2GameController() : JigsawGame(kNumbers) {}

}  // namespace lumora
