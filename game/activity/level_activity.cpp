/*
 * Carries a level screen's exits and restarts through two persistent objects, Root for run state
 * and sound and SceneFader for scene changes. Leaving and continuing look both up before changing
 * anything, so a missing one leaves the run as it was. Moving to the next level needs only the
 * fader and leaves Root's counters alone.
 */
#include "game/activity/level_activity.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/activity/end_box_stars.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"

namespace lumora {

std::string LevelActivity::stepOf(std::string_view step) const {
    return std::string(step) + " of " + scene_;
}

Root* LevelActivity::liveRoot(std::string_view step) {
    return Root::live(engine().log(), stepOf(step));
}

void LevelActivity::update() {
    // Only a frame with the back key needs Root: a screen without it warns once per press,
    // not once per frame.
    if (!engine().service<engine::Input>().keyDown(engine::Key::Back)) return;
    if (Root* r = liveRoot("the back key")) r->AndroidBackPress(Root::kBackToHub);
}

void LevelActivity::leaveForHub(std::string_view step) {
    Root* r = liveRoot(step);
    // Looked up before either pointer is tested, so each missing object gets its own warning.
    SceneFader* fader = SceneFader::live(engine().log(), stepOf(step));
    if (!r || !fader) return;
    r->playSfx("button");
    r->NormalizeVar();
    fader->LoadLevel("PilihPermainan");
    r->ChangeMusic(0);
}

void LevelActivity::BackPress() {
    leaveForHub("the back button");
}

void LevelActivity::EndBoxMenuPress() {
    leaveForHub("the end box's menu button");
}

void LevelActivity::EndBoxContinuePress() {
    const char* step = "the end box's continue button";
    Root* r = liveRoot(step);
    SceneFader* fader = SceneFader::live(engine().log(), stepOf(step));
    if (!r || !fader) return;
    // Root outlives the scene change, so the new order and the reset counters carry over into the
    // reloaded scene.
    r->RandomGenerator(randomKind_);
    r->NormalizeVar();
    r->playSfx("button");
    fader->LoadLevel(scene_);
}

void LevelActivity::praise(Root& r) {
    // The upper bound is excluded, so this draws 1 to 4, the pujian players of Root::pujianSfx,
    // and the English line draws 5 to 8, the pujianE players. Another language number plays
    // nothing.
    if (r.noBahasa == Root::kIndonesian) r.pujianSfx(engine().random().range(1, 5));
    if (r.noBahasa == Root::kEnglish) r.pujianSfx(engine().random().range(5, 9));
}

void LevelActivity::reloadScene(std::string_view step) {
    if (SceneFader* fader = SceneFader::live(engine().log(), stepOf(step)))
        fader->LoadLevel(scene_);
}

void LevelActivity::showEndResult(int totalSkor, const engine::Ref<engine::ui::Text>& score,
                                  const engine::Ref<engine::ui::Text>& best,
                                  const engine::Ref<engine::Animator>& stars) {
    lumora::showEndResult(engine().prefs(), engine().log(), bestScoreKey_, totalSkor, score, best,
                          stars);
}

}  // namespace lumora
