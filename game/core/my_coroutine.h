#pragma once

#include "engine/core/routine.h"

namespace engine {
class Engine;
}

namespace lumora {

// Real-time waits that keep running while the game's time scale is 0.
struct MyCoroutine {
    // Finishes once `time` seconds of real time have passed since its first step.
    static engine::Routine WaitForRealSeconds(const engine::Engine& engine, float time);
};

}  // namespace lumora
