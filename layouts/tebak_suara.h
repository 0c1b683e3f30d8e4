#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace lumora {
class TebakSuaraQuiz;
}

namespace layouts {

// The screen both sound quizzes share: the question, four picture buttons, the cover, the
// praise box, the blink and the end box, all wired to `quiz`. `pool` is its picture pool.
void buildTebakSuaraScreen(engine::Engine& e, lumora::TebakSuaraQuiz* quiz,
                           std::vector<std::string> pool);

}  // namespace layouts
