#pragma once

#include "game/quiz/tebak_suara_quiz.h"

namespace lumora {

// The letter sound quiz ("GameTebakSuara1"): which picture is the letter you hear?
class TebakSuaraGameController : public TebakSuaraQuiz {
  public:
    TebakSuaraGameController();
};

}  // namespace lumora
