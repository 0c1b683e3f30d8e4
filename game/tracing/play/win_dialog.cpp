/*
 * Shows and hides the dialog and plays its stars in turn. Show looks up what is unset, marks the
 * dialog visible and starts FadeStars, which takes the number of stars from the timer's Progress
 * and runs that many animators with a pause between them. Hide cancels the sequence and closes
 * every animation. The visible flag links the two, so it must be set before FadeStars starts.
 */
#include "game/tracing/play/win_dialog.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/tracing/play/progress.h"
#include "game/tracing/play/stars_effect.h"
#include "game/tracing/play/timer.h"
#include "game/tracing/progress/common_util.h"

namespace lumora {

namespace {
// The layout's animations read a trigger and a bool of one name as one parameter: showing
// sets both, so that the bool's "false" closes what the trigger opened.
void run(engine::Animator* a) {
    if (!a) return;
    a->setBool("Running", true);
    a->setTrigger("Running");
}
void stop(engine::Animator* a) {
    if (a) a->setBool("Running", false);
}
engine::Animator* animatorAt(engine::GameObject* root, const char* path) {
    engine::GameObject* g = root->findChild(path);
    return g ? g->getComponent<engine::Animator>() : nullptr;
}
}  // namespace

// Looks up only what is still unset, so references assigned beforehand win and the method can be
// called repeatedly, as start() and Show() do.
void WinDialog::FillReferences() {
    if (!WinDialogAnimator) WinDialogAnimator = getComponent<engine::Animator>();
    if (!firstStarFading) firstStarFading = animatorAt(&gameObject(), "Stars/FirstStarFading");
    if (!secondStarFading) secondStarFading = animatorAt(&gameObject(), "Stars/SecondStarFading");
    if (!thirdStarFading) thirdStarFading = animatorAt(&gameObject(), "Stars/ThirdStarFading");
    if (!levelTitle)
        if (engine::GameObject* level = gameObject().findChild("Level"))
            levelTitle = level->getComponent<engine::ui::Text>();
    if (!timer)
        if (engine::GameObject* time = engine().find("Time")) timer = time->getComponent<Timer>();
    if (!effectsAudioSource)
        if (engine::GameObject* sources = engine().find("AudioSources")) {
            const auto players = sources->getComponents<engine::AudioSource>();
            // The second audio source on the object is the one for effects. With fewer than two
            // the reference stays unset and the stars appear without sound.
            if (players.size() > 1) effectsAudioSource = players[1];
        }
}

void WinDialog::start() {
    FillReferences();
}

void WinDialog::onEnable() {
    Hide();
}

void WinDialog::Show() {
    FillReferences();
    // Without its animator the dialog does not open at all: visible stays as it was and no stars
    // are started.
    if (!WinDialogAnimator) return;
    // A tap just before it comes must not go on into the buttons it brings under the finger.
    engine().service<engine::Input>().closeDoubleTap();
    visible = true;
    run(WinDialogAnimator.get());
    // A second Show() restarts the stars instead of letting two sequences run side by side.
    stopAllRoutines();
    startRoutine(FadeStars());
    if (StarsEffect* effect = starsEffect.get()) effect->CreateStarsEffect();
}

void WinDialog::Hide() {
    // Its buttons go from under the finger: a quick second tap must not reach what lies below.
    if (visible) engine().service<engine::Input>().closeDoubleTap();
    visible = false;
    // Stops the star sequence before the animators are closed, so no later star can open after the
    // dialog is gone.
    stopAllRoutines();
    stop(WinDialogAnimator.get());
    stop(firstStarFading.get());
    stop(secondStarFading.get());
    stop(thirdStarFading.get());
}

engine::Routine WinDialog::FadeStars() {
    if (!visible) {
        co_await engine::wait::nextFrame();
        co_return;
    }
    // The count is reached through timer and its progress; if either is missing, the result is
    // ZERO and no star is run.
    Timer* t = timer.get();
    Progress* progress = t ? t->progress.get() : nullptr;
    starsNumber = progress ? progress->starsNumber : ShapesManager::Shape::StarsNumber::ZERO;
    const int count = CommonUtil::ShapeStarsNumberEnumToIntNumber(starsNumber);
    const engine::Ref<engine::Animator> stars[3] = {firstStarFading, secondStarFading,
                                                    thirdStarFading};
    // For TWO, the first star runs at once and the second after starInterval. A count of -1 makes
    // no pass, and k < 3 guards the array.
    for (int k = 0; k < count && k < 3; ++k) {
        if (k > 0) co_await engine::wait::seconds(starInterval);
        if (starSoundEffect && effectsAudioSource)
            CommonUtil::PlayOneShotClipAt(engine(), starSoundEffect, {0, 0, 0},
                                          effectsAudioSource->volume);
        run(stars[k].get());
    }
    co_await engine::wait::nextFrame();
}

void WinDialog::SetLevelTitle(const std::string& value) {
    // An empty title leaves the present text alone. The label is not looked up here, so levelTitle
    // must already be set.
    if (!value.empty() && levelTitle) levelTitle->setText(value);
}

}  // namespace lumora
