/*
 * Turns the command line into one run of the game and returns that run's exit status. Help and
 * version are answered first, then the options are parsed, and the run goes to the desktop or the
 * headless path; a command line that is refused ends with status 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/help.h"
#include "app/stop_signals.h"
#include "engine/core/heap_release.h"
#ifdef LUMORA_HAVE_SDL
#include "app/desktop.h"
#endif

namespace {

// The signal handlers (and the allocator's settings) are in place before any library's own
// start-up code runs, which takes most of the time before main.
void installEarly(int, char**, char**) {
    engine::HeapRelease::tuneProcess();
    app::StopSignals::install();
}
// The loader calls the pointers in this section before the program's static constructors, so
// installEarly must not rely on any of them. Nothing refers to the pointer by name; gnu::used
// keeps it from being dropped.
[[gnu::used, gnu::section(".preinit_array")]] void (*const early)(int, char**,
                                                                  char**) = installEarly;

}  // namespace

int main(int argc, char** argv) {
    app::StopSignals::install();
    std::vector<std::string> args(argv + 1, argv + argc);
    // The whole line is searched before parsing, so --help works even beside a bad option.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            app::printHelp(std::cout);
            return 0;
        }
        if (a == "--version") {
            app::printVersion(std::cout);
            return 0;
        }
    }
    app::Options options;
    if (auto error = app::parseOptions(args, options)) {
        std::cerr << "lumora: " << *error << "\n"
                  << app::usageLine() << "\n"
                  << "Try 'lumora --help' for more.\n";
        return 2;
    }
    if (options.headless) {
        if (!options.screenshotPath.empty()) {
            std::cerr << "lumora: --screenshot draws with the renderer; leave out --headless\n";
            return 2;
        }
        return app::runHeadless(options);
    }
#ifdef LUMORA_HAVE_SDL
    return app::runDesktop(options);
#else
    std::cerr << "lumora: this build has no desktop window; running headless\n";
    return app::runHeadless(options);
#endif
}
