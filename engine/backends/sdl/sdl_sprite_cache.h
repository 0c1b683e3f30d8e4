#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/backends/sdl/asset_paths.h"
#include "engine/backends/sdl/picture_cache.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/math.h"
#include "engine/core/work_pool.h"

namespace engine {

class Log;

// Sprites by name, as textures: <assets>/sprites/<name>.png, else <assets>/art/<name>.svg.
// A sprite is kept at the sizes it is drawn at: vector art is rasterised at exactly that size
// and pictures are scaled down to it once, so that a steady screen is copied pixel for pixel
// (sharp on any screen, and the cheapest copy for a software renderer). A size that changes
// every frame (an animated scale) uses the nearest size at hand until it settles. A sprite
// that cannot be found or read is drawn as nothing and warned about once.
// With threads (setThreads), pictures are made off the main thread where that costs nothing
// seen: those asked for ahead of the frame that shows them (setMakeAhead), and a settled size
// while the nearest one stands in for it; a frame that needs a picture not made yet waits for
// it.
class SdlSpriteCache {
  public:
    using Texture = SdlTexture;

    SdlSpriteCache(SDL_Renderer* renderer, AssetPaths paths);
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    void setLog(Log* log) { log_ = log; }
    // The texture to draw the sprite with over that many pixels; null when missing.
    Texture get(const std::string& name, Vec2 drawnPixels);
    // The sprite's own size in pixels ({0, 0} when missing).
    Vec2 naturalSize(const std::string& name);
    // Whether the sprite can be had, and its size, without a warning: for the UI's sprite
    // catalog, which warns about missing names itself (so this cache keeps quiet about them).
    bool probe(const std::string& name, Vec2& size);
    // Registers a picture made in code under a name (the surface is copied).
    void add(const std::string& name, SDL_Surface* surface);
    // Whether this frame drew a sprite at a size it has yet to be made at (an animated scale
    // that just settled): the next frame has to be drawn again to show it sharp.
    bool drewStandIns() const { return standIns_; }
    // Draws made with a stand-in size so far: the renderer draws those graphics again.
    std::uint64_t standInsDrawn() const { return standInsDrawn_; }
    // Frees sizes that were not drawn for a while.
    void endFrame();
    // This frame is drawn whole: a size it does not draw is not on the screen.
    void drawingWhole() { wholeFrame_ = frame_; }
    // Frees the sizes not drawn since the last frame drawn whole (a picture keeps its own).
    void releaseUnseen();
    // The sizes the sprite is held at.
    std::size_t sizesHeld(const std::string& name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? 0 : it->second.rasters.size();
    }

    // Threads that make pictures ahead; 0 (the default): every picture is made when asked.
    void setThreads(unsigned n);
    // While on, get() of a picture not made yet starts making it and returns nothing.
    void setMakeAhead(bool on) { ahead_ = on; }
    // Vector pictures once rasterised are kept there, and read from there in later runs.
    void setPictureCache(std::shared_ptr<PictureCache> disk);
    // Pictures being made off the main thread.
    bool makingAhead() const { return !jobs_.empty(); }
    // A drawing's text and its own size, read within bounds; false, with the problem, for a
    // file that is not a regular file within bounds or not a drawing the rasteriser can size.
    static bool readSvg(const std::string& path, std::string& svg, int& w, int& h,
                        std::string& problem);
    // An SVG file drawn over w × h pixels (the caller frees it); null, with the problem, when
    // it cannot be.
    static SDL_Surface* loadSvg(const std::string& path, int w, int h, std::string& problem);
    // The smallest rectangle holding every pixel that is not fully transparent ({0, 0, 0, 0}
    // for none); a negative width when the surface's alpha cannot be read.
    static SDL_Rect inkBox(SDL_Surface* surface);

  private:
    using Size = std::pair<int, int>;
    struct Raster {
        Texture tex;
        std::uint64_t lastUsed = 0;
    };
    struct Entry {
        bool missing = false;
        bool vector = false;
        bool made = false;  // added in code: only its own size exists
        std::filesystem::path file;
        std::shared_ptr<const std::string> svg;  // the file's text, rasterised at any size
        std::uint64_t drawing = 0;               // its hash, for the pictures kept on disk
        int naturalW = 0, naturalH = 0;
        std::map<Size, Raster> rasters;
        std::map<Size, std::uint64_t> asked;  // the frame each size was last asked for
    };

    // A picture made on a thread; its surface is freed with it.
    struct Made {
        SDL_Surface* surface = nullptr;
        SDL_Rect opaque{};
        SDL_Rect ink{0, 0, -1, -1};
        ~Made();
    };
    struct Job {
        std::shared_ptr<Made> made;
        std::future<void> done;
    };
    using JobKey = std::pair<std::string, Size>;

    Entry& entry(const std::string& name, bool quiet = false);
    // The picture at that size; knowOpaque when its opaque middle came with it.
    SDL_Surface* loadAt(Entry& e, Size size, SDL_Rect& opaque, bool& knowOpaque);
    Raster* keep(Entry& e, Size size, SDL_Surface* surface, const SDL_Rect* opaque = nullptr,
                 const SDL_Rect* ink = nullptr);
    void startJob(const std::string& name, Entry& e, Size size);
    // The job's picture kept, when it is done (or, with wait, once it is); null otherwise.
    Raster* adopt(const std::string& name, Entry& e, Size size, bool wait);
    const Raster* nearest(const Entry& e, Size size) const;
    void warnOnce(Entry& e, const std::string& text, bool quiet = false);

    SDL_Renderer* renderer_;
    AssetPaths paths_;
    Log* log_ = nullptr;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t wholeFrame_ = 0;
    bool standIns_ = false;
    std::uint64_t standInsDrawn_ = 0;
    bool ahead_ = false;
    std::map<JobKey, Job> jobs_;
    std::shared_ptr<PictureCache> disk_;
    std::unique_ptr<WorkPool> pool_;  // last: its threads stop before the rest goes
};

}  // namespace engine
