#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"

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
    if (!options.headless) {
        std::cerr << "lumora: this build has no desktop window yet; running headless\n";
    }
    return app::runHeadless(options);
}
