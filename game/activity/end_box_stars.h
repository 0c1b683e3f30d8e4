#pragma once

#include "engine/core/ref.h"

namespace engine {
class Animator;
class Log;
class Preferences;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace lumora {

// The star state an end box plays for a score of 0 to 100; nullptr when the score earns none
// and the stars stay as the layout left them.
const char* endBoxStarState(int totalSkor);

// Stores the score under the key only when it beats the stored best; returns the best now. A
// stored best outside 0 to 100 reads as 0, with a warning.
int keepBestScore(engine::Preferences& prefs, engine::Log& log, const char* key, int totalSkor);

// The end box's figures: the run's score, the best now kept under the key, and the stars the
// score earns.
void showEndResult(engine::Preferences& prefs, engine::Log& log, const char* key, int totalSkor,
                   const engine::Ref<engine::ui::Text>& score,
                   const engine::Ref<engine::ui::Text>& best,
                   const engine::Ref<engine::Animator>& stars);

}  // namespace lumora
