#include "game/quiz/tebak_suara_game_controller.h"

#include "game/core/root.h"

namespace lumora {

namespace {

// Letter k is the picture "huruf_k"; the order is read one position past the question number,
// so position 0 of the letter order is never asked.
const TebakSuaraQuiz::QuizKind kLetters{"GameTebakSuara1",
                                        "BestScoreLumoraTebakSuara1",
                                        Root::kLetterOrder,
                                        0,
                                        "huruf_",
                                        0,
                                        Root::letterNames().data(),
                                        static_cast<int>(Root::letterNames().size()),
                                        &Root::playNamaHuruf};

}  // namespace

TebakSuaraGameController::TebakSuaraGameController() : TebakSuaraQuiz(kLetters) {}

}  // namespace lumora
