#include "game/core/scene_fader.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/core/live_instance.h"
#include "game/core/my_coroutine.h"

namespace lumora {

engine::Ref<SceneFader> SceneFader::instance;

SceneFader* SceneFader::live(engine::Log& log, std::string_view step) {
    return liveInstance(instance, log, "SceneFader", step);
}

void SceneFader::awake() {
    MakeSingleton();
}

void SceneFader::MakeSingleton() {
    if (instance && instance.get() != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().keepAcrossScenes(&gameObject());
}

void SceneFader::LoadLevel(const std::string& level) {
    // The screen that asked is leaving: nothing it had pending may run or load a screen.
    engine().stopSceneWork();
    startRoutine(FadeInOut(level));
}

engine::Routine SceneFader::FadeInOut(std::string level) {
    // While the panel covers the screen the back key does nothing.
    const engine::Input::KeyShield shield = engine().service<engine::Input>().shieldKeys();
    if (fadePanel) fadePanel->setActive(true);
    if (fadeAnim) fadeAnim->play("FadeIn");
    co_await MyCoroutine::WaitForRealSeconds(engine(), 1.0f);
    engine().loadScene(level);
    // The new screen stays covered until its pictures are made (a second at most), so the
    // frames that uncover it only draw.
    constexpr double kMaxCoverWait = 1.0;
    const double covered = engine().time().realSeconds;
    while (engine().backend().preparingHidden(engine()) &&
           engine().time().realSeconds < covered + kMaxCoverWait)
        co_await engine::wait::nextFrame();
    if (fadeAnim) fadeAnim->play("FadeOut");
    co_await MyCoroutine::WaitForRealSeconds(engine(), 0.7f);
    if (fadePanel) fadePanel->setActive(false);
}

}  // namespace lumora
