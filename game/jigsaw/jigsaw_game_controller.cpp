/*
 * Supplies the shared JigsawGame with the names and question order of the letter variant; the base
 * class does the rest.
 */
#include "game/jigsaw/jigsaw_game_controller.h"

#include "game/core/root.h"

namespace lumora {

namespace {

const JigsawGame::JigsawKind kLetters{"GameJigsaw1", "BestScoreLumoraJigsaw1", Root::kLetterOrder,
                                      "puzzle huruf", "puzzle huruf2"};

}  // namespace

JigsawGameController::JigsawGameController() : JigsawGame(kLetters) {}

}  // namespace lumora
