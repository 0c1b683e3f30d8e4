#include "engine/backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/sdl_sprite_cache.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlSpriteCache& sprites, SdlTextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

void SdlRenderer::begin(Vec2 screenPixels, Color clear) {
    screen_ = screenPixels;
    batch_.clear();
    batchTexture_ = nullptr;
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::end() {
    flush();
}

void SdlRenderer::flush() {
    if (!batch_.empty())
        SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()),
                           nullptr, 0);
    batch_.clear();
}

void SdlRenderer::triangles(const Affine2& world, const std::vector<FillGeometry::Vertex>& tris,
                            SDL_Texture* texture, Color colour) {
    if (tris.empty() || !(colour.a > 0)) return;
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    const SDL_Color c{channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a)};
    for (const auto& v : tris) {
        const Vec2 p = world.apply(v.pos);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    }
    for (const auto& v : tris) {
        const Vec2 p = world.apply(v.pos);
        // Texture rows run downwards, screen y upwards.
        batch_.push_back(SDL_Vertex{{p.x, screen_.y - p.y}, c, {v.uv.x, 1.0f - v.uv.y}});
    }
}

void SdlRenderer::quad(const Affine2& world, Rect local, SDL_Texture* texture, Color colour,
                       Rect uv) {
    triangles(world, FillGeometry::quad(local, uv), texture, colour);
}

void SdlRenderer::drawScene(Engine& engine) {
    (void)engine;
}

}  // namespace engine
