/*
 * Schedules one scene load sleepTime after the start; an empty nextSceneName leaves the screen up.
 */
#include "game/core/logo.h"

#include "engine/core/bind.h"
#include "engine/core/engine.h"

namespace lumora {

void Logo::start() {
    callAfter("LoadScene", engine::bind(this, &Logo::LoadScene), sleepTime);
}

void Logo::LoadScene() {
    if (!nextSceneName.empty()) engine().loadScene(nextSceneName);
}

}  // namespace lumora
