#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/backends/sdl/asset_paths.h"
#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Log;

// Sprites by name, as textures: <assets>/sprites/<name>.png, else <assets>/art/<name>.svg.
// Vector art is rasterised near the size it is drawn at, so it stays sharp on any screen.
// A sprite that cannot be found or read is drawn as nothing and warned about once.
class SdlSpriteCache {
  public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    SdlSpriteCache(SDL_Renderer* renderer, AssetPaths paths);
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    void setLog(Log* log) { log_ = log; }
    // The texture to draw the sprite with at about that many pixels; null when missing.
    Texture get(const std::string& name, Vec2 drawnPixels = {});
    // The sprite's own size in pixels ({0, 0} when missing).
    Vec2 naturalSize(const std::string& name);
    // Whether the sprite can be had, and its size, without a warning: for the UI's sprite
    // catalog, which warns about missing names itself (so this cache keeps quiet about them).
    bool probe(const std::string& name, Vec2& size);
    // Registers a picture made in code under a name (the surface is copied).
    void add(const std::string& name, SDL_Surface* surface);
    // Frees rasterisations that were not drawn for a while.
    void endFrame();

  private:
    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Entry {
        bool missing = false;
        bool vector = false;
        std::filesystem::path file;
        int naturalW = 0, naturalH = 0;
        std::map<int, Raster> rasters;  // by size step; a bitmap has one, at step 0
    };

    Entry& entry(const std::string& name, bool quiet = false);
    bool loadBitmap(Entry& e, const std::string& name);
    Raster* rasterise(Entry& e, const std::string& name, int step);
    void warnOnce(Entry& e, const std::string& text, bool quiet = false);

    SDL_Renderer* renderer_;
    AssetPaths paths_;
    Log* log_ = nullptr;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
