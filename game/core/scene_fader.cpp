#include "game/core/scene_fader.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/core/my_coroutine.h"

namespace lumora {

engine::Ref<SceneFader> SceneFader::instance;

void SceneFader::awake() {
    MakeSingleton();
}

void SceneFader::MakeSingleton() {
    if (instance && instance.get() != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(&gameObject());
}

void SceneFader::LoadLevel(const std::string& level) {
    startCoroutine(FadeInOut(level));
}

engine::Routine SceneFader::FadeInOut(std::string level) {
    if (fadePanel) fadePanel->setActive(true);
    if (fadeAnim) fadeAnim->play("FadeIn");
    co_await MyCoroutine::WaitForRealSeconds(engine(), 1.0f);
    engine().loadScene(level);
    if (fadeAnim) fadeAnim->play("FadeOut");
    co_await MyCoroutine::WaitForRealSeconds(engine(), 0.7f);
    if (fadePanel) fadePanel->setActive(false);
}

}  // namespace lumora
