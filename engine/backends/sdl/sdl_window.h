#pragma once

#include <memory>
#include <string>

#include "engine/backends/sdl/renderer_choice.h"
#include "engine/core/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

struct SdlWindowConfig {
    std::string title = "Lumora";
    int width = 1280, height = 720;  // in screen points; high-DPI screens have more pixels
    bool fullscreen = false;
    // "" chooses by `renderer`; "software" forces the software renderer (tests and benchmarks
    // compare its pixels); another SDL driver name takes that driver when it exists.
    std::string renderDriver;
    // With no driver named: automatic takes the accelerated renderer unless OpenGL is a
    // software rasteriser or there is no graphics device (see chooseRenderer).
    RendererRequest renderer = RendererRequest::Automatic;
};

// The window and its renderer. Fullscreen is the desktop's own resolution, so switching it
// never changes the display mode.
class SdlWindow {
  public:
    // Null with the reason in error when there is no window to be had.
    static std::unique_ptr<SdlWindow> open(const SdlWindowConfig& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The size drawn into, in pixels: the engine's screen size.
    Vec2 pixelSize() const;
    // The window's size in screen points: mouse positions come in these.
    Vec2 pointSize() const;

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setIcon(SDL_Surface* icon);

    bool accelerated() const { return accelerated_; }
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return rendererName_; }
    // SDL's software renderer drawing straight into the window's surface: a frame shows by
    // copying only the rectangles that changed to the screen (presentRects).
    bool softwareSurface() const { return softwareSurface_; }
    // With the software surface: shows what was drawn inside those rectangles (window pixels
    // from the top left) and nothing else; false on other renderers (they present whole).
    bool presentRects(const SDL_Rect* rects, int count);
    // Why this renderer draws, for the log.
    const std::string& rendererReason() const { return rendererReason_; }
    // The OpenGL implementation's name, when OpenGL was looked at.
    const std::string& glRenderer() const { return glRenderer_; }

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool softwareSurface_ = false;
    std::string rendererName_;
    std::string rendererReason_;
    std::string glRenderer_;
};

}  // namespace engine
