#include "engine/backends/sdl/sdl_sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/recorder.h"

namespace engine {

namespace {

// Vector art is rasterised at sizes a quarter octave apart, so an animated scale re-uses a
// few rasterisations instead of making one per frame.
constexpr int kMinStep = 12;  // 2^(12/4) = 8 px
constexpr int kMaxStep = 48;  // 2^(48/4) = 4096 px
constexpr std::uint64_t kKeepFrames = 600;

int stepFor(float pixels) {
    if (!(pixels > 0)) return 0;
    const int s = static_cast<int>(std::ceil(4.0f * std::log2(pixels) - 1e-3f));
    return std::clamp(s, kMinStep, kMaxStep);
}

float pixelsOf(int step) {
    return std::exp2(static_cast<float>(step) / 4.0f);
}

SDL_Texture* toTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, AssetPaths paths)
    : renderer_(renderer), paths_(std::move(paths)) {}

SdlSpriteCache::~SdlSpriteCache() {
    for (auto& [name, e] : entries_)
        for (auto& [step, r] : e.rasters)
            if (r.texture) SDL_DestroyTexture(r.texture);
}

void SdlSpriteCache::warnOnce(Entry& e, const std::string& text, bool quiet) {
    if (e.missing) return;
    e.missing = true;
    if (log_ && !quiet) log_->warning(text);
}

SdlSpriteCache::Entry& SdlSpriteCache::entry(const std::string& name, bool quiet) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    Entry& e = entries_[name];
    const std::string what = "Sprite \"" + name + "\"";
    if (auto png = paths_.find({"sprites/" + name + ".png", "art/" + name + ".png"});
        !png.empty()) {
        e.file = png;
        if (!loadBitmap(e, name))
            warnOnce(e,
                     what + " could not be read from " + png.string() + "; it is drawn as nothing",
                     quiet);
        return e;
    }
    if (auto svg = paths_.find({"art/" + name + ".svg", "sprites/" + name + ".svg"});
        !svg.empty()) {
        e.file = svg;
        e.vector = true;
        SDL_Surface* s = IMG_Load(svg.string().c_str());
        if (!s) {
            warnOnce(e,
                     what + " could not be read from " + svg.string() + " (" + IMG_GetError() +
                         "); it is drawn as nothing",
                     quiet);
            return e;
        }
        e.naturalW = s->w;
        e.naturalH = s->h;
        SDL_FreeSurface(s);
        return e;
    }
    warnOnce(e, what + " was not found in " + paths_.describe() + "; it is drawn as nothing",
             quiet);
    return e;
}

bool SdlSpriteCache::loadBitmap(Entry& e, const std::string&) {
    SDL_Surface* s = IMG_Load(e.file.string().c_str());
    if (!s) return false;
    Raster r;
    r.texture = toTexture(renderer_, s);
    r.width = s->w;
    r.height = s->h;
    SDL_FreeSurface(s);
    if (!r.texture) return false;
    e.naturalW = r.width;
    e.naturalH = r.height;
    e.rasters[0] = r;
    return true;
}

SdlSpriteCache::Raster* SdlSpriteCache::rasterise(Entry& e, const std::string& name, int step) {
    auto it = e.rasters.find(step);
    if (it != e.rasters.end()) return &it->second;
    if (e.naturalW < 1 || e.naturalH < 1) return nullptr;
    const float scale = pixelsOf(step) / static_cast<float>(std::max(e.naturalW, e.naturalH));
    const int w = std::max(1, static_cast<int>(std::lround(e.naturalW * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(e.naturalH * scale)));
    SDL_RWops* rw = SDL_RWFromFile(e.file.string().c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        warnOnce(e, "Sprite \"" + name + "\" could not be drawn from " + e.file.string() +
                        "; it is drawn as nothing");
        return nullptr;
    }
    Raster r;
    r.texture = toTexture(renderer_, s);
    r.width = s->w;
    r.height = s->h;
    SDL_FreeSurface(s);
    if (!r.texture) return nullptr;
    return &(e.rasters[step] = r);
}

SdlSpriteCache::Texture SdlSpriteCache::get(const std::string& name, Vec2 drawnPixels) {
    if (name.empty()) return {};
    Entry& e = entry(name);
    if (e.missing) return {};
    Raster* r = nullptr;
    if (!e.vector) {
        auto it = e.rasters.find(0);
        if (it != e.rasters.end()) r = &it->second;
    } else {
        const float largest = std::max(std::fabs(drawnPixels.x), std::fabs(drawnPixels.y));
        r = rasterise(e, name,
                      largest > 0 ? stepFor(largest)
                                  : stepFor(static_cast<float>(std::max(e.naturalW, e.naturalH))));
    }
    if (!r) return {};
    r->lastUsed = frame_;
    return {r->texture, r->width, r->height};
}

bool SdlSpriteCache::probe(const std::string& name, Vec2& size) {
    if (name.empty()) return false;
    Entry& e = entry(name, true);
    if (e.missing) return false;
    size = {static_cast<float>(e.naturalW), static_cast<float>(e.naturalH)};
    return true;
}

Vec2 SdlSpriteCache::naturalSize(const std::string& name) {
    if (name.empty()) return {};
    Entry& e = entry(name);
    if (e.missing) return {};
    return {static_cast<float>(e.naturalW), static_cast<float>(e.naturalH)};
}

void SdlSpriteCache::add(const std::string& name, SDL_Surface* surface) {
    if (!surface) return;
    Entry& e = entries_[name];
    for (auto& [step, r] : e.rasters)
        if (r.texture) SDL_DestroyTexture(r.texture);
    e = Entry{};
    Raster r;
    r.texture = toTexture(renderer_, surface);
    if (!r.texture) return;
    r.width = surface->w;
    r.height = surface->h;
    e.naturalW = r.width;
    e.naturalH = r.height;
    e.rasters[0] = r;
}

void SdlSpriteCache::endFrame() {
    ++frame_;
    if (frame_ % 120 != 0) return;
    for (auto& [name, e] : entries_) {
        if (!e.vector) continue;
        for (auto it = e.rasters.begin(); it != e.rasters.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = e.rasters.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
