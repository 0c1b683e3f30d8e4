#pragma once

#include <cstddef>

namespace engine {

// Gives freed memory back to the system. The C library keeps what a program frees for its
// next allocations, in one pool per thread that allocated: pictures decoded on worker threads
// and a screen's pictures let go when it is left stay counted against the game otherwise.
class HeapRelease {
  public:
    // Process-wide: large blocks (whole pictures) come from and go back to the system at
    // once, and threads share two pools. Called first thing in main, before any thread.
    static void tuneProcess();
    // Returns the free memory of every pool to the system (a few milliseconds at most): for
    // a moment the loop has time, never inside a frame.
    static void releaseNow();

    // At most once every `interval` seconds: true when it released.
    bool releaseIfDue(double now);
    static constexpr double kInterval = 1.0;

  private:
    double last_ = -1e9;
};

}  // namespace engine
