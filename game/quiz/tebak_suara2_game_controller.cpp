#include "game/quiz/tebak_suara2_game_controller.h"

#include "game/core/root.h"

namespace lumora {

namespace {

// Value k is the numeral k - 1 ("angka_0" for k = 1); question `tingkat` reads the order at
// tingkat - 1.
const TebakSuaraQuiz::QuizKind kNumbers{"GameTebakSuara2",
                                        "BestScoreLumoraTebakSuara2",
                                        Root::kNumberOrder,
                                        -1,
                                        "angka_",
                                        1,
                                        Root::numberNames().data(),
                                        static_cast<int>(Root::numberNames().size()),
                                        &Root::playNamaAngka};

}  // namespace

TebakSuara2GameController::TebakSuara2GameController() : TebakSuaraQuiz(kNumbers) {}

}  // namespace lumora
