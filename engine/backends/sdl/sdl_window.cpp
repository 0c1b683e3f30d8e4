#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const SdlWindowConfig& config, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = config.fullscreen;
    SDL_SetWindowMinimumSize(w->window_, 320, 180);

    if (config.renderDriver.empty()) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!w->renderer_)
            w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    } else if (config.renderDriver != "software") {
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n && !w->renderer_; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && config.renderDriver == info.name)
                w->renderer_ = SDL_CreateRenderer(w->window_, i, SDL_RENDERER_PRESENTVSYNC);
        }
    }
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->rendererName_ = info.name ? info.name : "";
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

Vec2 SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w < 1 || h < 1)
        SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w < 1 ? 1 : w), static_cast<float>(h < 1 ? 1 : h)};
}

Vec2 SdlWindow::pointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w < 1 ? 1 : w), static_cast<float>(h < 1 ? 1 : h)};
}

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void SdlWindow::setIcon(SDL_Surface* icon) {
    if (icon) SDL_SetWindowIcon(window_, icon);
}

}  // namespace engine
