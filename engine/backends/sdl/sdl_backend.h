#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/asset_paths.h"
#include "engine/backends/sdl/picture_cache.h"
#include "engine/backends/sdl/sdl_input_mapper.h"
#include "engine/backends/sdl/sdl_library.h"
#include "engine/backends/sdl/sdl_window.h"
#include "engine/core/backend.h"
#include "engine/core/math.h"

namespace engine {

class SdlRenderer;
class SdlSpriteCache;
class SdlTextCache;

struct SdlBackendConfig {
    SdlWindowConfig window;
    AssetPaths assets;
    // Keeps a copy of every presented frame, for screenshots.
    bool keepLastFrame = false;
    // False for runs that end with their script (screenshots).
    bool interactive = true;
    // Refuse SDL's invisible drivers (offscreen, dummy) when nobody asked for them: without a
    // display SDL falls back to one of them, and a game played in real time would be unseen.
    bool requireDisplay = false;
    // Sound through SDL2_mixer; off, the engine's silent device keeps recording sounds.
    bool audio = true;
    // The sound output opens on a thread of its own, so that the first frame does not wait
    // for it; the first sounds wait for it instead.
    bool audioOpensLater = true;
    // Pictures are made on threads of their own ahead of the frames that show them: under a
    // fade, the next screen's; a settled size while the nearest stands in. Off, every picture
    // is made in the frame that first draws it (what a run that checks pixels wants).
    bool makePicturesAhead = true;
    // Where rasterised vector pictures are kept between runs (see PictureCache); empty: not
    // kept.
    std::filesystem::path pictureCache;
    // The name the first frame's pictures are listed under in the picture cache (the screen
    // and the size the game opens on), so that the next start reads them while its window
    // opens; empty: not listed.
    std::string firstFrame;
    // Whether sound can be heard yet (a browser's opens on the first tap or key); empty: from
    // the start. Until then voices wait for it instead of running out unheard.
    std::function<bool()> audioOutputOpen;
    // Opens a web address in place of SDL's (the system's browser), as a browser page must.
    std::function<void(const std::string&)> openUrl;
    // Sky blue, behind anything a screen does not cover.
    Color clear{0.55f, 0.82f, 0.96f, 1.0f};

    // For a run that ends by itself (tests, benchmarks, pictures): a window of this size drawn
    // by SDL's software renderer, which needs no graphics card, and no browser opened.
    static SdlBackendConfig offscreen(int width, int height) {
        SdlBackendConfig c;
        c.window.width = width;
        c.window.height = height;
        c.window.renderDriver = "software";
        c.interactive = false;
        c.audioOpensLater = false;  // what a run checks sounds from its first frame
        c.makePicturesAhead = false;
        return c;
    }
};

// The desktop backend: an SDL2 window whose events feed the engine's input, a renderer that
// draws the scene tree each frame, and the browser for web addresses. F11 switches between
// window and fullscreen.
class SdlBackend : public Backend {
  public:
    // Null with the reason in error when SDL cannot open a window here.
    static std::unique_ptr<SdlBackend> create(const SdlBackendConfig& config, std::string& error);
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    void attach(Engine& engine) override;
    void beginFrame(Engine& engine) override;
    void present(Engine& engine) override;
    void openUrl(const std::string& url) override;
    bool interactive() const override { return config_.interactive; }
    bool visible() const override;
    bool vsync() const override { return window_->vsync(); }
    double refreshInterval() const override { return refreshInterval_; }
    bool waitForEvents(double seconds) override;
    void wake() override;
    bool preparingHidden(const Engine& engine) const override;
    void idle() override;
    bool saveScreenshot(const std::string& path, std::string& error) override;

    SdlWindow& window() { return *window_; }
    SdlRenderer& renderer() { return *renderer_; }
    SdlSpriteCache& sprites() { return *sprites_; }
    SdlTextCache& texts() { return *texts_; }
    // The last presented frame as rows of RGB bytes from the top (with keepLastFrame).
    const std::vector<std::uint8_t>& lastFrame() const { return lastFrame_; }
    // Where vector pictures are kept between runs (null when they are not).
    const PictureCache* pictureCache() const { return pictures_.get(); }
    int lastFrameWidth() const { return lastW_; }
    int lastFrameHeight() const { return lastH_; }

  private:
    explicit SdlBackend(const SdlBackendConfig& config);
    void syncSize(Engine& engine);
    void readRefreshRate();
    void keepFrame();

    SdlBackendConfig config_;
    SdlLibrary library_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlSpriteCache> sprites_;
    std::unique_ptr<SdlTextCache> texts_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::shared_ptr<PictureCache> pictures_;
    bool presented_ = false;
    SdlInputMapper input_;
    Engine* engine_ = nullptr;
    Vec2 pixels_{0, 0};
    std::vector<std::uint8_t> lastFrame_;
    int lastW_ = 0, lastH_ = 0;
    double refreshInterval_ = 0;
    std::uint64_t sceneLoads_ = 0;
};

}  // namespace engine
