#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#ifdef LUMORA_HAVE_SDL
#include "app/desktop.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    if (auto error = app::parseOptions(args, options)) {
        std::cerr << "lumora: " << *error << "\n"
                  << "usage: lumora [--headless] [--scene NAME] [--seed N] [--prefs FILE] "
                     "[--settings FILE] [--size WxH] [--script FILE|-] [--screenshot FILE.png] "
                     "[--fullscreen|--windowed]\n";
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
