/*
 * Turns a finished run's score into the figures and stars of the end box. showEndResult writes the
 * score, has keepBestScore settle the stored best inside one preferences transaction, writes that
 * best and then plays the state endBoxStarState picks.
 */
#include "game/activity/end_box_stars.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/recorder.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/graphic.h"

namespace lumora {

// Tested from the highest threshold down, so the first match wins: 70 gives Bintang3, 69 gives
// Bintang2 and 20 gives nullptr.
const char* endBoxStarState(int totalSkor) {
    if (totalSkor >= 70) return "Bintang3";
    if (totalSkor >= 51) return "Bintang2";
    if (totalSkor >= 21) return "Bintang1";
    return nullptr;
}

int keepBestScore(engine::Preferences& prefs, engine::Log& log, const char* key, int totalSkor) {
    int best = prefs.getInt(key, 0);
    if (best < 0 || best > 100) {
        log.warning("Stored best score " + std::string(key) + " is " + std::to_string(best) +
                    ", not a score from 0 to 100; it is read as 0");
        best = 0;
    }
    // A tie writes nothing. A stored 150 was read as 0 above, so a score of 40 replaces it.
    if (best >= totalSkor) return best;
    prefs.setInt(key, totalSkor);
    return totalSkor;
}

void showEndResult(engine::Preferences& prefs, engine::Log& log, const char* key, int totalSkor,
                   const engine::Ref<engine::ui::Text>& score,
                   const engine::Ref<engine::ui::Text>& best,
                   const engine::Ref<engine::Animator>& stars) {
    engine::ui::setText(score, " " + std::to_string(totalSkor));
    // The end box's writes are one save, however many keys it comes to hold.
    engine::Preferences::Transaction save(prefs);
    engine::ui::setText(best, " " + std::to_string(keepBestScore(prefs, log, key, totalSkor)));
    save.commit();
    if (const char* state = endBoxStarState(totalSkor); state && stars) stars->play(state);
}

}  // namespace lumora
