#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layouts/common/assets.h"

namespace engine {
class Backend;
}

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
    std::string renderer;  // "gl", "software" or "auto"; empty: the setting decides
};

// Returns an error message for a bad command line.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out);

// Runs the game over a backend, printing what happens as JSON lines: the script's frames of
// 1/60 s, then the screenshot if one was asked for; with neither script nor screenshot an
// interactive backend runs in real time until the game quits. Returns the exit status.
// `assets`, when valid, is the asset folder's listing started ahead (layouts::listAssets).
int runGame(const Options& options, std::unique_ptr<engine::Backend> backend,
            std::future<layouts::AssetListing> assets = {});

// Runs the game without a window, printing what happens as JSON lines. Returns the exit status.
int runHeadless(const Options& options);

}  // namespace app
