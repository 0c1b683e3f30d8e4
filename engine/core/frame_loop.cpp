/*
 * Drives the engine in passes: each one measures the real time since the last, steps the engine
 * once, then waits. With nothing moving or the window hidden, the wait is for backend events up to
 * the next timer; otherwise the pacer chooses a sleep. Which wait was taken decides how the next
 * pass hands its elapsed time to the engine.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/engine.h"

namespace engine {

FrameLoop::Clock FrameLoop::steadyClock() {
    using C = std::chrono::steady_clock;
    const C::time_point origin = C::now();
    return {[origin] { return std::chrono::duration<double>(C::now() - origin).count(); },
            [](double s) {
                if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
            }};
}

FrameLoop::FrameLoop(Engine& engine, Clock clock) : engine_(engine), clock_(std::move(clock)) {}

bool FrameLoop::runOnce(const std::function<void()>& afterFrame) {
    if (engine_.quitRequested()) return false;
    const double start = clock_.now();
    // The first pass has no earlier start to measure from, so it steps with an elapsed time of 0.
    if (!started_) {
        started_ = true;
        last_ = start;
    }
    const double elapsed = std::max(0.0, start - last_);
    last_ = start;
    const std::int64_t presentsBefore = engine_.presents();
    Backend& backend = engine_.backend();
    const double interval = std::clamp(pacer_.interval(), 1.0 / 500, 1.0 / 10);
    // A gap of 3 s shows the three cases: with no wait before it, the step is cut to 0.1 s; after
    // a wait, the clocks get all 3 s, but a visible frame's delta is one refresh interval, about
    // 0.017 at 60 Hz.
    if (!waited_)
        engine_.step(std::min(elapsed, kMaxAwakeStep));
    else if (backend.visible())
        engine_.step(elapsed, interval);  // what starts now is seen from its first frame on
    else
        engine_.step(elapsed);  // nothing is seen: whatever moves catches up at once
    ++frames_;
    if (afterFrame) afterFrame();
    if (engine_.quitRequested()) return false;

    const bool moving = engine_.moving();
    if (!backend.visible() || !moving) {
        double wait = engine_.nextTimer();
        if (moving) wait = std::min(wait, kHiddenTick);
        // A timer already due gives a wait of 0: the next pass then runs at once and counts as
        // awake.
        waited_ = wait > 0;
        pacer_.interrupted();
        if (waited_) {
            ++waits_;
            engine_.idle(wait);
            backend.waitForEvents(wait);
        }
        return true;
    }
    waited_ = false;
    const double spent = clock_.now() - start;
    const double sleep = pacer_.afterFrame(backend.refreshInterval(), backend.vsync(),
                                           engine_.presents() != presentsBefore, spent);
    if (std::string decision = pacer_.takeDecision(); !decision.empty())
        engine_.log().info(decision);
    if (sleep > 0) clock_.sleepFor(sleep);
    return true;
}

void FrameLoop::run(const std::function<void()>& afterFrame) {
    while (runOnce(afterFrame)) {
    }
}

}  // namespace engine
