#include "engine/backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/sdl_sprite_cache.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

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

namespace {

// Pixels per own-space unit along each axis of a placement.
Vec2 pixelScale(const Affine2& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// A sprite of that aspect fitted into the rectangle, centred.
Rect fitted(Rect r, float w, float h) {
    if (!(w > 0) || !(h > 0) || !(r.width > 0) || !(r.height > 0)) return r;
    const float s = std::min(r.width / w, r.height / h);
    const float fw = w * s, fh = h * s;
    return {r.x + (r.width - fw) / 2, r.y + (r.height - fh) / 2, fw, fh};
}

FillGeometry::Method methodOf(ui::FillMethod m) {
    switch (m) {
        case ui::FillMethod::Horizontal:
            return FillGeometry::Method::Horizontal;
        case ui::FillMethod::Vertical:
            return FillGeometry::Method::Vertical;
        case ui::FillMethod::Radial360:
            break;
    }
    return FillGeometry::Method::Radial360;
}

}  // namespace

void SdlRenderer::image(const ui::Image& img, const Affine2& world, Rect rect) {
    // A sprite the catalog does not know is drawn as nothing (the catalog warned).
    if (!img.drawable()) return;
    const Color colour = img.displayColor();
    if (!(colour.a > 0) || !(rect.width > 0) || !(rect.height > 0)) return;
    SDL_Texture* texture = nullptr;
    if (!img.sprite().empty()) {
        const Vec2 scale = pixelScale(world);
        const auto tex = sprites_.get(img.sprite(), {rect.width * scale.x, rect.height * scale.y});
        if (!tex.texture) return;
        texture = tex.texture;
        if (img.preserveAspect())
            rect = fitted(rect, static_cast<float>(tex.width), static_cast<float>(tex.height));
    }
    if (img.filled()) {
        FillGeometry::Fill fill;
        fill.method = methodOf(img.fillMethod());
        const int limit = fill.method == FillGeometry::Method::Radial360 ? 3 : 1;
        fill.origin = img.fillOrigin() >= 0 && img.fillOrigin() <= limit ? img.fillOrigin() : 0;
        fill.amount = img.fillAmount();
        fill.clockwise = img.fillClockwise();
        triangles(world, FillGeometry::filled(rect, {0, 0, 1, 1}, fill), texture, colour);
        return;
    }
    quad(world, rect, texture, colour);
}

void SdlRenderer::text(const ui::Text& txt, const Affine2& world, Rect rect) {
    if (txt.text().empty()) return;
    const Color colour = txt.displayColor();
    if (!(colour.a > 0)) return;
    // Rendered at the size it shows on screen, so it is sharp on any window.
    const Vec2 scale = pixelScale(world);
    if (!(scale.x > 0) || !(scale.y > 0) || !std::isfinite(scale.x) || !std::isfinite(scale.y))
        return;
    const int anchor = static_cast<int>(txt.alignment());
    const int column = anchor % 3, row = anchor / 3;  // 0 left / upper, 1 centre, 2 right / lower
    SdlTextCache::Style style;
    if (!txt.font().empty()) style.font = txt.font();
    style.pixelSize = std::clamp(static_cast<int>(std::lround(txt.fontSize() * scale.y)), 1, 1024);
    style.wrapWidth =
        rect.width > 0 ? std::max(1, static_cast<int>(std::floor(rect.width * scale.x))) : 0;
    style.align = column == 0   ? SdlTextCache::Align::Left
                  : column == 1 ? SdlTextCache::Align::Center
                                : SdlTextCache::Align::Right;
    const auto tex = texts_.get(txt.text(), style);
    if (!tex.texture) return;
    const float w = static_cast<float>(tex.width) / scale.x;
    const float h = static_cast<float>(tex.height) / scale.y;
    float x = column == 0   ? rect.x
              : column == 1 ? rect.x + (rect.width - w) / 2
                            : rect.x + rect.width - w;
    float y = row == 0   ? rect.y + rect.height - h
              : row == 1 ? rect.y + (rect.height - h) / 2
                         : rect.y;
    // Unrotated text lands on whole pixels, so its glyphs are copied rather than resampled.
    if (world.b == 0 && world.c == 0) {
        const Vec2 p = world.apply({x, y});
        x += (std::round(p.x) - p.x) / world.a;
        y += (std::round(p.y) - p.y) / world.d;
    }
    quad(world, {x, y, w, h}, tex.texture, colour);
}

void SdlRenderer::drawScene(Engine& engine) {
    auto* ui = engine.findService<ui::Ui>();
    if (!ui) return;
    ui->forEachGraphic([this](const ui::Ui::DrawItem& item) {
        if (const auto* img = dynamic_cast<const ui::Image*>(&item.graphic))
            image(*img, item.world, item.rect);
        else if (const auto* txt = dynamic_cast<const ui::Text*>(&item.graphic))
            text(*txt, item.world, item.rect);
    });
}

}  // namespace engine
