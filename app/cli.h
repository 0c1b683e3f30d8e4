#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    std::string scene = "Logo";
    std::optional<unsigned long long> seed;
    std::string prefsPath;
    std::string settingsPath;
    int width = 1280, height = 720;
    std::string scriptPath;  // "-" for standard input
    std::string screenshotPath;
};

// Returns an error message for a bad command line.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out);

// Runs the game without a window, printing what happens as JSON lines. Returns the exit status.
int runHeadless(const Options& options);

}  // namespace app
