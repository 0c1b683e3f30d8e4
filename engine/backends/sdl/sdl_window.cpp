/*
 * Opens the window together with the renderer that draws into it, and keeps what SDL says it
 * really gave. open() either tries an accelerated renderer and lets chooseRenderer judge the
 * result, or takes the driver the config names; a path that ends without a renderer falls through
 * to SDL's software one. The capabilities are read back from the final renderer, and presentRects
 * depends on them. When opening fails, the half-built object is dropped and its destructor frees
 * what was made.
 */
#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <filesystem>

namespace engine {

namespace {

// Whether the machine has a device an accelerated OpenGL could draw with. Elsewhere than on
// Linux nobody can tell cheaply: assume there is one and ask OpenGL.
bool graphicsDevicePresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    // With an error code, a missing /dev/dri gives an empty loop instead of an exception. Names
    // such as renderD128 or card0 match.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec) ||
           std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}

// GL_RENDERER of the current OpenGL context; empty when the renderer is not OpenGL.
std::string currentGlRenderer(const std::string& driver) {
    // The prefix also matches names such as opengles2. glGetString needs a current context, so
    // without one there is nothing to ask.
    if (driver.rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

SDL_Window* makeWindow(const SdlWindowConfig& config, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, 320, 180);
    return w;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const SdlWindowConfig& config, std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = makeWindow(config, error);
    if (!w->window_) return nullptr;
    w->fullscreen_ = config.fullscreen;

    if (config.renderDriver.empty()) {
        RendererProbe probe;
        probe.graphicsDevice = graphicsDevicePresent();
        if (needsAcceleratedProbe(config.renderer, probe.graphicsDevice)) {
            w->renderer_ = SDL_CreateRenderer(w->window_, -1,
                                              SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // A driver may refuse vsync yet still accelerate, so a second try goes without it.
            if (!w->renderer_)
                w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
            SDL_RendererInfo info;
            if (w->renderer_ && SDL_GetRendererInfo(w->renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_ACCELERATED)) {
                probe.accelerated = true;
                probe.driver = info.name ? info.name : "";
                // Kept as a string copy, so the name outlives the OpenGL context if the renderer
                // is destroyed below.
                probe.glRenderer = currentGlRenderer(probe.driver);
            }
        }
        const RendererChoice choice = chooseRenderer(config.renderer, probe);
        w->rendererReason_ = choice.reason;
        w->glRenderer_ = probe.glRenderer;
        if (choice.software && w->renderer_) {
            // The window was made anew for OpenGL: a fresh one takes the software surface.
            SDL_DestroyRenderer(w->renderer_);
            // Cleared so that the software fallback below runs, and so that the destructor does
            // not free it again if the new window fails.
            w->renderer_ = nullptr;
            SDL_DestroyWindow(w->window_);
            w->window_ = makeWindow(config, error);
            if (!w->window_) return nullptr;
        }
    } else if (config.renderDriver != "software") {
        // Stops at the first driver of that name that yields a renderer. An unknown name or a
        // failed creation leaves renderer_ null, which leads to the software fallback.
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n && !w->renderer_; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && config.renderDriver == info.name)
                w->renderer_ = SDL_CreateRenderer(w->window_, i, SDL_RENDERER_PRESENTVSYNC);
        }
        w->rendererReason_ = "the " + config.renderDriver + " renderer was asked for";
    } else {
        w->rendererReason_ = "the software renderer was asked for";
    }
    if (!w->renderer_) {
        // The window's surface in plain memory, copied to the screen by the windowing system,
        // not an OpenGL texture (which a software rasteriser would draw again every frame).
        // (Only where the windowing system has such surfaces: elsewhere, Wayland, SDL's
        // texture stands in.)
        const char* video = SDL_GetCurrentVideoDriver();
        // The hint has to be set before the renderer is created, since SDL reads it when it makes
        // the window's surface.
        if (video && (SDL_strcmp(video, "x11") == 0 || SDL_strcmp(video, "dummy") == 0 ||
                      SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "windows") == 0))
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Read from the renderer itself, because a flag asked for at creation, such as vsync, need not
    // have been granted.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->rendererName_ = info.name ? info.name : "";
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        w->softwareSurface_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // SDL's default for fills and lines is no blending, which would write translucent colours as
    // they are instead of mixing them with what lies below.
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

bool SdlWindow::presentRects(const SDL_Rect* rects, int count) {
    if (!softwareSurface_) return false;
    // SDL queues draw calls; flushing carries them out on the surface, so the copy below shows
    // this frame's pixels. With no rectangles the queue is still flushed and the call succeeds.
    SDL_RenderFlush(renderer_);
    if (count <= 0) return true;
    return SDL_UpdateWindowSurfaceRects(window_, rects, count) == 0;
}
// The renderer goes before the window it draws into. Either can be null when open() gave up
// partway.
SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

Vec2 SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    // A failed or empty answer falls back to the window's size in points. Each side is then raised
    // to at least 1, so 0 x 0 becomes 1 x 1 and callers can divide by it.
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
    // The flag changes only when SDL accepts the switch, so after a failure toggleFullscreen asks
    // for the same mode again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void SdlWindow::setIcon(SDL_Surface* icon) {
    // SDL copies the pixels, so the surface still belongs to the caller.
    if (icon) SDL_SetWindowIcon(window_, icon);
}

}  // namespace engine
