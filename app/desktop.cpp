#include "app/desktop.h"

#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>

#include "engine/app/settings.h"
#include "engine/backends/sdl/picture_cache.h"
#include "engine/backends/sdl/renderer_choice.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/recorder.h"
#include "engine/core/threads.h"

#ifdef __EMSCRIPTEN__
#include "app/web_loop.h"
#endif

namespace app {

int runDesktop(const Options& options) {
    const bool screenshot = !options.screenshotPath.empty();
    if (screenshot) {
        // A screenshot needs no screen and makes no sound, unless the caller picked drivers
        // (SDL_VIDEODRIVER=offscreen, or x11 under Xvfb).
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    engine::SdlBackendConfig config;
    config.window.width = options.width;
    config.window.height = options.height;
    config.window.fullscreen = options.fullscreen && !screenshot;
    config.keepLastFrame = screenshot;
    config.interactive = !screenshot;
    config.requireDisplay = !screenshot && options.scriptPath.empty();
    config.assets = engine::AssetPaths::resolved();
    // The command line over the setting; what the settings file says wrong is warned about
    // when the game reads it.
    std::string renderer = options.renderer;
    if (renderer.empty()) {
        engine::Recorder unheard;
        engine::Log quiet(unheard);
        renderer =
            engine::Settings::load(options.settingsPath.empty() ? engine::Settings::defaultPath()
                                                                : options.settingsPath,
                                   quiet)
                .renderer;
    }
    config.window.renderer =
        engine::parseRendererRequest(renderer).value_or(engine::RendererRequest::Automatic);
    // A screen seen before opens without rasterising its art again. A screenshot draws anew,
    // every picture in the frame that shows it.
#ifndef __EMSCRIPTEN__  // a browser's files are in memory: nothing to gain there
    if (!screenshot) config.pictureCache = engine::PictureCache::defaultFolder();
#endif
    config.makePicturesAhead = !screenshot;
#ifdef __EMSCRIPTEN__
    config.audioOutputOpen = browserAudioRunning;
    config.openUrl = openInNewTab;
#endif

    // The screen and size the game opens on name its first frame's pictures in the cache.
    config.firstFrame =
        options.scene + "-" + std::to_string(options.width) + "x" + std::to_string(options.height);
    // The asset folder is listed while the window opens.
    auto assets =
        std::async(engine::workerThreads() > 1 ? std::launch::async : std::launch::deferred,
                   layouts::listAssets);

    std::string error;
    auto backend = engine::SdlBackend::create(config, error);
    if (!backend) {
        if (screenshot) {
            std::cerr << "lumora: cannot draw the screenshot: " << error << '\n';
            return 1;
        }
        std::cerr << "lumora: cannot open a window (" << error << "); running headless\n";
        return runHeadless(options);
    }
    return runGame(options, std::move(backend), std::move(assets));
}

}  // namespace app
