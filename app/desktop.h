#pragma once

#include "app/cli.h"

namespace app {

// Runs the game in a window (or, for a screenshot, in SDL's window-less video driver). When
// no window can be opened, says so and runs headless instead. Returns the exit status.
int runDesktop(const Options& options);

}  // namespace app
