/*
 * Passes a named scene to the engine with no fade, then yields one frame; an empty name ends the
 * routine at once.
 */
#include "game/core/scene_loader.h"

#include "engine/core/engine.h"

namespace lumora {

engine::Routine SceneLoader::LoadSceneAsync(engine::Engine& engine, std::string sceneName) {
    if (sceneName.empty() || engine.loadPending()) co_return;
    engine.loadScene(sceneName);
    co_await engine::wait::nextFrame();
}

}  // namespace lumora
