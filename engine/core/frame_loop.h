#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/display_pacer.h"

namespace engine {

class Engine;

// Runs the engine's frames in real time. While something moves, one frame per refresh of
// the display and never more (see DisplayPacer: the present paces the loop where it is found
// to wait for the refresh, a sleep otherwise). While nothing moves, the loop waits for the next
// event or the next timed wait the engine reports, so a still screen costs nothing; game time still
// follows real time across the wait. While the window is hidden, nothing is drawn and the
// loop wakes only for events and timed waits (and now and then for a screen that moves).
// Before each wait the engine hears that it is idle (Engine::idle), for work no frame waits on.
class FrameLoop {
  public:
    // Seconds on a monotonic clock, and a plain sleep; tests give a clock of their own.
    struct Clock {
        std::function<double()> now;
        std::function<void(double)> sleepFor;
    };
    static Clock steadyClock();

    explicit FrameLoop(Engine& engine, Clock clock = steadyClock());

    // Runs one frame (then afterFrame), then waits until the next one is due. False once the
    // game quit.
    bool runOnce(const std::function<void()>& afterFrame = {});
    // Frames until the game quits; afterFrame runs after each.
    void run(const std::function<void()>& afterFrame = {});

    std::int64_t frames() const { return frames_; }
    // Waits for events or a timed wait (not the sleeps that pace a moving screen).
    std::int64_t waits() const { return waits_; }
    const DisplayPacer& pacer() const { return pacer_; }

    // The longest frame time while awake: a stall (a window being dragged) does not jump the
    // game. After a wait the clocks move on by the whole time passed, so timers keep real
    // time, while the frame's delta time is one refresh (see Engine::step).
    static constexpr double kMaxAwakeStep = 0.1;
    // How often a screen that moves advances while hidden (a fade, a routine that polls).
    static constexpr double kHiddenTick = 0.25;

  private:
    Engine& engine_;
    Clock clock_;
    DisplayPacer pacer_;
    double last_ = 0;
    bool started_ = false;
    bool waited_ = false;
    std::int64_t frames_ = 0;
    std::int64_t waits_ = 0;
};

}  // namespace engine
