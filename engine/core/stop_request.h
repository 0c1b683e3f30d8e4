#pragma once

namespace engine {

// Whether the program has been asked to stop (a signal): waits that could go on (a store held
// by another program) give up at once, and the frame loop quits. Set from a signal handler.
class StopRequest {
  public:
    static void set() noexcept;
    static bool isSet() noexcept;
    static void clear() noexcept;
};

}  // namespace engine
