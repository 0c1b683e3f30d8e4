#pragma once

#include <functional>

namespace app {

// SIGINT, SIGTERM and SIGHUP end the game as its own quit does, whatever it is doing. Until
// something is open that has to be closed (the store), a signal ends the program at once with
// status 0; from then on it sets engine::StopRequest, and the frame loop quits, saves and
// closes within a frame (a wait for events is woken for it).
class StopSignals {
  public:
    // The first statement of main.
    static void install();
    // The store is open: from now on a signal asks the game to quit. `wake` ends a wait for
    // events; it is called from another thread.
    static void opened(std::function<void()> wake);
    // The game is closing: signals are still taken, but nothing is woken any more.
    static void closing();
};

}  // namespace app
