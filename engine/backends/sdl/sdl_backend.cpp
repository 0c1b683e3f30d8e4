#include "engine/backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/audio/audio_service.h"
#include "engine/audio/deferred_audio_device.h"
#include "engine/backends/sdl/sdl_audio_device.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_sprite_cache.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/threads.h"
#include "engine/input/input.h"
#include "engine/ui/sprite_catalog.h"

namespace engine {

namespace {

// The window icon: the game's own picture ("icon", else the sun of its logo) when the
// assets have one, else a sun drawn here.
SDL_Surface* makeIcon(const AssetPaths& assets) {
    if (auto png = assets.find({"sprites/icon.png"});
        !png.empty() && DataFile::check(png.string(), DataFile::kPictureLimit))
        if (SDL_Surface* s = IMG_Load(png.string().c_str())) return s;
    if (auto svg = assets.find({"art/icon.svg", "art/logo.svg"}); !svg.empty()) {
        std::string problem;
        if (SDL_Surface* s = SdlSpriteCache::loadSvg(svg.string(), 64, 64, problem)) return s;
    }
    const int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - n / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - n / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            Uint32 c = 0;
            if (d < 22)
                c = SDL_MapRGBA(s->format, 255, 200, 40, 255);  // sunflower
            else if (d < 28)
                c = SDL_MapRGBA(s->format, 30, 40, 90, 255);  // navy outline
            px[y * stride + x] = c;
        }
    return s;
}

}  // namespace

SdlBackend::SdlBackend(const SdlBackendConfig& config) : config_(config) {}

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendConfig& config, std::string& error) {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Lumora");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // A game in a window should not switch the desktop's compositing off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Starting SDL's video and opening the window take long and keep this thread: the first
    // frame's pictures are read meanwhile, on a thread of their own.
    std::shared_ptr<PictureCache> pictures;
    if (!config.pictureCache.empty()) {
        pictures = std::make_shared<PictureCache>(config.pictureCache);
        pictures->readFirstFrameAhead(config.firstFrame);
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend(config));
    b->pictures_ = std::move(pictures);
    if (!b->library_.ok()) {
        error = b->library_.error();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (config.requireDisplay && driver && (!asked || !*asked) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = std::string("no display to show a window on (SDL found only its '") + driver +
                "' video driver)";
        return nullptr;
    }
    // Opening the window (an OpenGL context above all) takes long and keeps this thread: the
    // window's icon is made meanwhile, on a thread of its own.
    auto icon = std::async(workerThreads() > 1 ? std::launch::async : std::launch::deferred,
                           [assets = config.assets] {
                               SDL_Surface* s = makeIcon(assets);
                               SDL_TLSCleanup();
                               return s;
                           });
    b->window_ = SdlWindow::open(config.window, error);
    SDL_Surface* iconSurface = icon.get();
    if (b->window_ && iconSurface) b->window_->setIcon(iconSurface);
    if (iconSurface) SDL_FreeSurface(iconSurface);
    if (!b->window_) return nullptr;
    b->sprites_ = std::make_unique<SdlSpriteCache>(b->window_->renderer(), config.assets);
    b->texts_ = std::make_unique<SdlTextCache>(b->window_->renderer(), config.assets);
    b->renderer_ = std::make_unique<SdlRenderer>(b->window_->renderer(), *b->sprites_, *b->texts_);
    if (b->pictures_) b->sprites_->setPictureCache(b->pictures_);
    if (config.makePicturesAhead) {
        b->sprites_->setThreads(std::max(1u, workerThreads()) - 1);
        b->renderer_->setPrepareCovered(true);
    }
    return b;
}

SdlBackend::~SdlBackend() {
    // Textures belong to the renderer: free them before the window takes it away.
    renderer_.reset();
    texts_.reset();
    sprites_.reset();
    window_.reset();
}

void SdlBackend::attach(Engine& engine) {
    engine_ = &engine;
    engine.log().info(
        "Renderer: " +
        std::string(window_->softwareSurface() ? "software" : window_->rendererName()) +
        ", because " + window_->rendererReason());
    sprites_->setLog(&engine.log());
    texts_->setLog(&engine.log());
    // Sprites nobody registered are looked up in the asset folders, so images know their
    // native size and whether they exist; the catalog warns about missing ones.
    engine.service<ui::SpriteCatalog>().setResolver(
        [sprites = sprites_.get()](const std::string& name) -> std::optional<Vec2> {
            Vec2 size;
            if (sprites->probe(name, size)) return size;
            return std::nullopt;
        });
    if (config_.audio) {
        // The output opens while the first frames are drawn; sounds asked for meanwhile wait.
        auto sdl = std::make_unique<SdlAudioDevice>(engine.log(), config_.assets,
                                                    config_.audioOpensLater
                                                        ? SdlAudioDevice::Opening::OnWorker
                                                        : SdlAudioDevice::Opening::Now);
        SdlAudioDevice* output = sdl.get();  // owned by the device made here, with its test
        std::function<bool()> open = [output] { return output->outputReady(); };
        if (config_.audioOutputOpen)
            open = [output, heard = config_.audioOutputOpen] {
                return output->outputReady() && heard();
            };
        engine.service<AudioService>().setDevice(
            std::make_unique<DeferredAudioDevice>(std::move(sdl), std::move(open)));
    }
    syncSize(engine);
    readRefreshRate();
}

void SdlBackend::readRefreshRate() {
    // The mode of the display the window is on; unknown (0) on some drivers (Xvfb): the
    // frame loop measures it then.
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_->window());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        refreshInterval_ = 1.0 / mode.refresh_rate;
    else
        refreshInterval_ = 0;
}

bool SdlBackend::visible() const {
    const Uint32 flags = SDL_GetWindowFlags(window_->window());
    return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool SdlBackend::waitForEvents(double seconds) {
    if (!(seconds > 0)) return SDL_PollEvent(nullptr) == 1;
    if (seconds >= 1e6) return SDL_WaitEvent(nullptr) == 1;
    // Whole milliseconds, rounded up: waking a little late is better than waking early
    // and finding the timer not yet due.
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void SdlBackend::wake() {
    // An event of no meaning to the game: the wait ends and the next frame runs.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

void SdlBackend::idle() {
    if (!visible() || !engine_) return;
    if (!renderer_->drawnInPartSinceWhole()) {
        renderer_->releaseUnseen();
        return;
    }
    // A screen at rest for a while (not one that moves a pixel now and then) is drawn whole
    // once, which tells what it shows; what it does not is let go at the next rest.
    constexpr double kStill = 1.0;
    if (engine_->nextDue() < kStill) return;
    renderer_->invalidate();
    engine_->markChanged();
    wake();
}

bool SdlBackend::preparingHidden(const Engine& engine) const {
    return engine.loadPending() || !renderer_->preparedHidden(engine.sceneLoads());
}

void SdlBackend::syncSize(Engine& engine) {
    const Vec2 pixels = window_->pixelSize();
    input_.setSizes(pixels, window_->pointSize());
    if (pixels == pixels_) return;
    pixels_ = pixels;
    engine.setScreenSize(pixels);
}

void SdlBackend::beginFrame(Engine& engine) {
    Input& input = engine.service<Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input_.releaseHeld(input);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        syncSize(engine);
                        renderer_->invalidate();
                        engine.markChanged();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        readRefreshRate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // What the window showed may be gone: draw it again.
                        renderer_->invalidate();
                        engine.markChanged();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                renderer_->invalidate();
                engine.markChanged();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    window_->toggleFullscreen();
                    break;
                }
                input_.handle(e, input);
                break;
            default:
                input_.handle(e, input);
                break;
        }
    }
    syncSize(engine);
}

void SdlBackend::present(Engine& engine) {
    if (engine.sceneLoads() != sceneLoads_) {
        sceneLoads_ = engine.sceneLoads();
        texts_->sceneChanged();
    }
    renderer_->begin(pixels_, config_.clear);
    renderer_->drawScene(engine);
    renderer_->end();
    if (config_.keepLastFrame) keepFrame();
    // The software surface shows only the rectangles drawn; other renderers present whole.
    const auto& rects = renderer_->drawnRects();
    if (!window_->presentRects(rects.data(), static_cast<int>(rects.size())))
        SDL_RenderPresent(window_->renderer());
    if (!presented_) {
        presented_ = true;
        if (pictures_) pictures_->firstFrameDone();
    }
    const bool again = sprites_->drewStandIns() || renderer_->drewPieces();
    sprites_->endFrame();
    texts_->endFrame();
    // A picture drawn at a stand-in size is drawn again at its own size in the next frame.
    if (again) engine.markChanged();
}

void SdlBackend::keepFrame() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(window_->renderer(), &w, &h) != 0 || w < 1 || h < 1) return;
    lastFrame_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    if (SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_RGB24, lastFrame_.data(),
                             w * 3) != 0) {
        lastFrame_.clear();
        lastW_ = lastH_ = 0;
        return;
    }
    lastW_ = w;
    lastH_ = h;
}

bool SdlBackend::saveScreenshot(const std::string& path, std::string& error) {
    if (lastFrame_.empty()) {
        error = "no frame was kept";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(lastFrame_.data(), lastW_, lastH_, 24,
                                                        lastW_ * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

void SdlBackend::openUrl(const std::string& url) {
    // A screenshot run only records the address (the engine did); it opens no browser.
    if (!config_.interactive) return;
    if (config_.openUrl) {
        config_.openUrl(url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0 && engine_)
        engine_->log().warning("Could not open " + url + " in the browser: " + SDL_GetError());
}

}  // namespace engine
