#pragma once

#include <string>

#include "engine/core/routine.h"

namespace engine {
class Engine;
}

namespace lumora {

// Loads a scene at once, without the fade; used by the tracing album and tracing screen.
struct SceneLoader {
    // Does nothing while another load waits for the frame's end: a key and a button in one
    // frame change the screen once.
    static engine::Routine LoadSceneAsync(engine::Engine& engine, std::string sceneName);
};

}  // namespace lumora
