/*
 * Turns a quiz's total score into the name of a star state and keeps the best score in the
 * preferences.
 */
#include "game/quiz/end_box_stars.h"

#include "engine/prefs/preferences.h"

namespace lumora {

const char* endBoxStarState(int totalSkor) {
    if (totalSkor >= 70) return "Bintang3";
    if (totalSkor >= 51) return "Bintang2";
    if (totalSkor >= 21) return "Bintang1";
    // A score of 20 or less has no star state, so callers must expect nullptr.
    return nullptr;
}

// Returns the best score after the call; an equal or lower score writes nothing. With 60 stored,
// 45 returns 60, while 75 is stored and returned.
int keepBestScore(engine::Preferences& prefs, const char* key, int totalSkor) {
    const int best = prefs.getInt(key, 0);
    if (best >= totalSkor) return best;
    prefs.setInt(key, totalSkor);
    return totalSkor;
}

}  // namespace lumora
