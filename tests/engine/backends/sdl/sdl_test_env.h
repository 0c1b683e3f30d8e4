#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_backend.h"

namespace sdl_testing {

// SDL's window-less video driver (a software renderer with no display) and its silent audio
// driver: pixel checks here state that they expect the software renderer.
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::unique_ptr<engine::SdlBackend> softwareBackend(int width, int height,
                                                           engine::AssetPaths assets = {}) {
    useDummyDrivers();
    auto c = engine::SdlBackendConfig::offscreen(width, height);
    c.keepLastFrame = true;
    c.assets = std::move(assets);
    std::string error;
    return engine::SdlBackend::create(c, error);
}

}  // namespace sdl_testing
