#pragma once

namespace engine {
class Preferences;
}

namespace lumora {

// The star state an end box plays for a score of 0 to 100; nullptr when the score earns none
// and the stars stay as the layout left them.
const char* endBoxStarState(int totalSkor);

// Stores the score under the key only when it beats the stored best; returns the best now.
int keepBestScore(engine::Preferences& prefs, const char* key, int totalSkor);

}  // namespace lumora
