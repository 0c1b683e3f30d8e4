/*
 * Waits by checking the engine's real clock once a frame, so the wait ends on a frame boundary.
 */
#include "game/core/my_coroutine.h"

#include "engine/core/engine.h"

namespace lumora {

engine::Routine MyCoroutine::WaitForRealSeconds(const engine::Engine& engine, float time) {
    const double start = engine.time().realSeconds;
    while (engine.time().realSeconds + engine::Time::kEpsilon < start + time)
        co_await engine::wait::nextFrame();
}

}  // namespace lumora
