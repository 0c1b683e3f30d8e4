#pragma once

#include "game/quiz/tebak_suara_quiz.h"

namespace lumora {

// The number sound quiz ("GameTebakSuara2"): which picture is the numeral you hear?
class TebakSuara2GameController : public TebakSuaraQuiz {
  public:
    TebakSuara2GameController();
};

}  // namespace lumora
