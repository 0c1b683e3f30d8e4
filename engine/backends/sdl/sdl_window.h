#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct SdlWindowConfig {
    std::string title = "Lumora";
    int width = 1280, height = 720;  // in screen points; high-DPI screens have more pixels
    bool fullscreen = false;
    // "" takes an accelerated renderer when there is one and the software one otherwise;
    // "software" forces the software renderer (tests and benchmarks compare its pixels).
    std::string renderDriver;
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

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    bool accelerated_ = false;
    bool vsync_ = false;
    std::string rendererName_;
};

}  // namespace engine
