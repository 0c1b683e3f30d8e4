/*
 * Draws the UI tree, particle bursts and advertisements through SDL, repainting just the
 * rectangles that changed when it can. A frame runs begin(), drawScene(), end(): drawScene()
 * gathers the items, skips those behind an opaque cover, measures the rest, compares them with
 * what shown_ remembers, and paints regions or the whole screen. Partial frames need the last
 * frame's pixels: a software renderer keeps them in the window's surface, others in target_, which
 * end() copies to the window. Engine positions have y upwards and SDL's downwards, so y is turned
 * just before SDL is called. With preparing_ set, the same image() and text() calls fetch textures
 * and paint nothing.
 */
#include "engine/backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/ads/ads_service.h"
#include "engine/backends/sdl/sdl_sprite_cache.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_burst.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Rounds to the nearest step: 0.5 becomes 127.5 and then 128. Values outside 0 to 1 are clamped
// first, so the cast cannot wrap.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

// A turn that cancels its parent's (a marker kept upright on a turned stroke) leaves a few
// millionths of a skew: drawn as unturned, a plain copy rather than triangles.
bool axisAligned(const Affine2& m) {
    // An exact quarter turn has both a and d at zero and a collapsed axis has one of them at zero;
    // neither can be drawn as an upright copy.
    if (m.a == 0 || m.d == 0) return false;
    constexpr float kSkew = 1e-5f;
    return std::fabs(m.b) <= kSkew * std::fabs(m.a) && std::fabs(m.c) <= kSkew * std::fabs(m.d);
}

// Pixels per own-space unit along each axis of a placement.
Vec2 pixelScale(const Affine2& m) {
    // These are the lengths of the two transformed unit vectors, so a turn does not change them: a
    // 0, b 2, c -2, d 0 gives 2 and 2.
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// Converting NaN or an infinity to an int is undefined, so placements are tested with this before
// they are rounded to pixels.
bool finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A sprite of that aspect fitted into the rectangle, centred.
Rect fitted(Rect r, float w, float h) {
    // A size that is zero or NaN leaves the rectangle as it was. Otherwise a 200 by 100 sprite in
    // a 100 by 100 rectangle gets s 0.5 and becomes 100 by 50, moved up by 25.
    if (!(w > 0) || !(h > 0) || !(r.width > 0) || !(r.height > 0)) return r;
    const float s = std::min(r.width / w, r.height / h);
    const float fw = w * s, fh = h * s;
    return {r.x + (r.width - fw) / 2, r.y + (r.height - fh) / 2, fw, fh};
}

// Triangles SDL's software renderer can draw: its textured triangle arithmetic overflows once
// twice a triangle's area in pixels times the texture's larger side passes 2^29, so large
// ones are cut into four until well below that.
void subdivide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double limit,
               std::vector<SDL_Vertex>& out, int depth = 0) {
    // Twice the area, from the cross product, whatever the winding. Each cut quarters it: with a
    // limit of 131072, a value of 1000000 goes to 250000 and then 62500, so two rounds make 16
    // triangles. The depth limit stops at 4^8 pieces however large the triangle is.
    const double area2 = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                   (c.position.x - a.position.x) * (b.position.y - a.position.y));
    if (area2 <= limit || depth >= 8) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    // The midpoint takes p's colour unmixed, which is enough because triangles() gives all three
    // corners the same one.
    auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return SDL_Vertex{
            {(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2},
            p.color,
            {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2}};
    };
    const SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    subdivide(a, ab, ca, limit, out, depth + 1);
    subdivide(ab, b, bc, limit, out, depth + 1);
    subdivide(ca, bc, c, limit, out, depth + 1);
    subdivide(ab, bc, ca, limit, out, depth + 1);
}

// Narrows the part uv of a texture (0..1, y up), drawn over `local`, to the texture's ink and a
// texel around it, and `local` with it. False when no ink lies in the part.
bool narrowToInk(const SdlTexture& tex, Rect& local, Rect& uv) {
    // A negative ink size leaves the part as it is, to be drawn in full; an ink size of zero means
    // that there is nothing to draw.
    if (tex.ink.w < 0 || tex.ink.h < 0 || tex.width <= 0 || tex.height <= 0) return true;
    if (tex.ink.w == 0 || tex.ink.h == 0 || !(uv.width > 0) || !(uv.height > 0)) return false;
    const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
    // Texture rows run downwards.
    const float x0 = std::max(uv.x, static_cast<float>(tex.ink.x - 1) / w);
    const float x1 = std::min(uv.x + uv.width, static_cast<float>(tex.ink.x + tex.ink.w + 1) / w);
    // With a texture 100 high and ink from row 20 for 30 rows, the bounds before clipping to uv
    // are 1 - 51/100 = 0.49 and 1 - 19/100 = 0.81: the lowest ink row gives the lower y.
    const float y0 = std::max(uv.y, 1 - static_cast<float>(tex.ink.y + tex.ink.h + 1) / h);
    const float y1 = std::min(uv.y + uv.height, 1 - static_cast<float>(tex.ink.y - 1) / h);
    if (!(x1 > x0) || !(y1 > y0)) return false;
    // Own-space units per unit of uv, so that local loses the same share as uv and the picture is
    // cut, not squeezed. local must be worked out before uv is replaced, since it reads uv's old
    // corner.
    const float sx = local.width / uv.width, sy = local.height / uv.height;
    local = {local.x + (x0 - uv.x) * sx, local.y + (y0 - uv.y) * sy, (x1 - x0) * sx,
             (y1 - y0) * sy};
    uv = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// FNV-1a over what a graphic's pixels depend on.
struct LookHash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so T must be a plain type without padding or pointers to
    // its content; strings go through str().
    template <class T>
    void pod(const T& v) {
        bytes(&v, sizeof v);
    }
    void str(const std::string& s) {
        // The length goes in first, so that two strings hashed in a row, such as "ab" then "c",
        // differ from "a" then "bc".
        pod(s.size());
        bytes(s.data(), s.size());
    }
};

long areaOf(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? static_cast<long>(r.w) * r.h : 0;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    // An empty rectangle adds nothing. Taken as a point at 0, 0 it would stretch the union to the
    // top left corner of the screen.
    if (areaOf(a) == 0) return b;
    if (areaOf(b) == 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    // Rectangles that merely touch do not overlap: one ending at x 10 and one starting at x 10
    // stay apart in changedRegions().
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The screen rectangle (window pixels from the top left) holding the four corners of a
// rectangle placed by `world`, a little larger for the pixels a rounded or filtered copy
// reaches.
SDL_Rect boundsOf(const Affine2& world, Rect r, float screenH) {
    // All four corners are needed, because under a turn any of them can be the outermost.
    const Vec2 c[4] = {world.apply(r.min()), world.apply({r.x + r.width, r.y}),
                       world.apply(r.max()), world.apply({r.x, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        // An empty result adds no area to redraw, which suits an item whose placement cannot be
        // drawn.
        if (!finite(p)) return {0, 0, 0, 0};
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    constexpr float kMargin = 2;
    // An item from x 10.3 to 20.6 gets left 8 and right 23: outwards to whole pixels, then the
    // margin.
    const float left = std::floor(x0) - kMargin, right = std::ceil(x1) + kMargin;
    const float top = std::floor(screenH - y1) - kMargin,
                bottom = std::ceil(screenH - y0) + kMargin;
    // Edges are held within 2^20 either way, so the casts and the widths, at most 2^21, fit an
    // int. A rectangle wholly beyond that distance comes out empty.
    constexpr float kFar = 1 << 20;
    if (!(right > -kFar && left < kFar && bottom > -kFar && top < kFar)) return {0, 0, 0, 0};
    const float l = std::max(left, -kFar), t = std::max(top, -kFar);
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::min(right, kFar) - l),
            static_cast<int>(std::min(bottom, kFar) - t)};
}

FillGeometry::Method methodOf(ui::FillMethod m) {
    switch (m) {
        case ui::FillMethod::Horizontal:
            return FillGeometry::Method::Horizontal;
        case ui::FillMethod::Vertical:
            return FillGeometry::Method::Vertical;
        case ui::FillMethod::Radial360:
            // Leaves by the return after the switch, so a value outside the enum is treated as
            // radial too.
            break;
    }
    return FillGeometry::Method::Radial360;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlSpriteCache& sprites, SdlTextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {
    SDL_RendererInfo info;
    // Sliced panels are joined into one texture on a software renderer; elsewhere sliced() draws
    // their parts every time. A failed query counts as not software.
    compose_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, c] : composed_)
        if (c.tex.texture) SDL_DestroyTexture(c.tex.texture);
    if (target_) SDL_DestroyTexture(target_);
}

void SdlRenderer::dropComposed(std::unordered_map<std::string, Composed>::iterator it) {
    if (it->second.tex.texture) {
        SDL_DestroyTexture(it->second.tex.texture);
        // Four bytes a pixel, the same sum that sliced() added. The min keeps the unsigned total
        // from wrapping below zero. Entries without a texture were never counted, so they skip
        // this.
        composedBytes_ -=
            std::min(composedBytes_, static_cast<std::size_t>(it->second.tex.width) *
                                         static_cast<std::size_t>(it->second.tex.height) * 4);
    }
    composed_.erase(it);
}

void SdlRenderer::begin(Vec2 screenPixels, Color clear) {
    screen_ = screenPixels;
    clearColour_ = clear;
    ++frame_;
    // Composed panels not drawn for a second are let go, and so are the last scene's that
    // the new one has not drawn in its first half second.
    const bool sceneSettled = sceneFrame_ > 0 && frame_ == sceneFrame_ + 30;
    for (auto it = composed_.begin(); it != composed_.end();) {
        // The next position is taken first, because dropComposed() erases the current entry and
        // with it the iterator.
        const auto next = std::next(it);
        if (frame_ - it->second.lastUsed > 60 ||
            (sceneSettled && it->second.lastUsed < sceneFrame_))
            dropComposed(it);
        it = next;
    }
    // A panel that changes size asks under a new key each time, and keys that never settle are not
    // removed one by one. Emptying the map merely makes a settling panel wait one more frame.
    if (composeAsked_.size() > 256) composeAsked_.clear();
    // Needs the screen_ set above, from which the target takes its size.
    prepareTarget();
}

void SdlRenderer::releaseUnseen() {
    for (auto it = composed_.begin(); it != composed_.end();) {
        const auto next = std::next(it);
        // Frames drawn in part leave lastUsed old on panels that are still visible, so the
        // yardstick is the last whole frame, in which everything visible was drawn.
        if (it->second.lastUsed < wholeFrame_) dropComposed(it);
        it = next;
    }
    sprites_.releaseUnseen();
    texts_.releaseUnseen();
}

void SdlRenderer::prepareTarget() {
    // The software renderer draws into the window's own surface, which keeps the last frame.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) return;
    const int w = static_cast<int>(screen_.x), h = static_cast<int>(screen_.y);
    // A new target holds nothing of the last frame, so a first frame or a changed size forces a
    // whole one through whole_.
    if (!target_ || targetW_ != w || targetH_ != h) {
        if (target_) SDL_DestroyTexture(target_);
        target_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        targetW_ = w;
        targetH_ = h;
        whole_ = true;
        if (target_) {
            // The finished frame replaces what the window holds. Blending it would let old window
            // pixels show through wherever its alpha is below 255.
            SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
        }
    }
    // Set anew in every frame because end() points SDL back at the window. If SDL refuses, the
    // texture is dropped, this frame goes straight to the window, and the next one tries again.
    if (target_ && SDL_SetRenderTarget(renderer_, target_) != 0) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (!target_) whole_ = true;  // nothing is kept: every frame is drawn whole
}

void SdlRenderer::end() {
    // There is nothing to copy when drawing already went to the window, as on a software renderer
    // or after the target failed.
    if (!target_ || SDL_GetRenderTarget(renderer_) != target_) return;
    // The window must be the target again before the copy, as a texture cannot be copied onto
    // itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
}

long SdlRenderer::drawnArea() const {
    long a = 0;
    for (const SDL_Rect& r : drawn_) a += areaOf(r);
    return a;
}

void SdlRenderer::fill(const Affine2& world, Rect local, Color colour) {
    // A plain colour has no texture to make ahead.
    if (preparing_) return;
    const Uint8 alpha = channel(colour.a);
    if (alpha == 0 || !(local.width > 0) || !(local.height > 0)) return;
    if (!axisAligned(world)) {
        triangles(world, FillGeometry::quad(local, {0, 0, 1, 1}), nullptr, colour);
        return;
    }
    const Vec2 p = world.apply(local.min()), q = world.apply(local.max());
    if (!finite(p) || !finite(q)) return;
    // Both edges are rounded, not the width, so neighbours that share an edge meet without a gap:
    // 10.4 to 20.6 fills 10 to 21, and the next one starts at 21.
    const float x0 = std::round(std::min(p.x, q.x)), x1 = std::round(std::max(p.x, q.x));
    const float y0 = std::round(std::min(p.y, q.y)), y1 = std::round(std::max(p.y, q.y));
    if (x1 <= 0 || y1 <= 0 || x0 >= screen_.x || y0 >= screen_.y) return;
    // SDL wants the top edge: on a screen 720 high, y from 100 to 150 becomes a top of 570 and a
    // height of 50.
    const SDL_FRect dst{x0, screen_.y - y1, x1 - x0, y1 - y0};
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(colour.r), channel(colour.g), channel(colour.b),
                           alpha);
    SDL_RenderFillRectF(renderer_, &dst);
}

void SdlRenderer::copyPixels(const SdlTexture& tex, SDL_Rect src, SDL_Rect dst,
                             SDL_RendererFlip flip, bool opaqueColour) {
    // The caller has fetched the texture by now, which is all that preparing wants.
    if (preparing_) return;
    SDL_Texture* t = tex.texture;
    // An unscaled, unmirrored copy skips the picture's fully transparent margins: blending
    // them changes no pixel, and a stroke's picture is mostly margin.
    if (flip == SDL_FLIP_NONE && src.w == dst.w && src.h == dst.h && tex.ink.w >= 0) {
        SDL_Rect inked{};
        // No ink within src, or ink of zero size, means that nothing would show.
        if (!SDL_IntersectRect(&tex.ink, &src, &inked)) return;
        // With src at 0, 0, ink at 10, 20 and dst at 200, 300, the copy starts at 210, 320. dst
        // has to be moved before src is replaced, since it reads src's old corner.
        dst = {dst.x + inked.x - src.x, dst.y + inked.y - src.y, inked.w, inked.h};
        src = inked;
    }
    SDL_Rect core{};
    // An unscaled, unmirrored copy of an opaque colour copies the picture's opaque middle
    // without blending and blends only the four bands around it.
    if (opaqueColour && flip == SDL_FLIP_NONE && src.w == dst.w && src.h == dst.h &&
        SDL_IntersectRect(&tex.opaque, &src, &core) && core.w * core.h >= 4096) {
        // Source and destination have the same size here, so one offset places the core and its
        // bands edge to edge. Cores under 4096 pixels, such as 60 by 60, do not come this way.
        const int dx = dst.x - src.x, dy = dst.y - src.y;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect coreDst{core.x + dx, core.y + dy, core.w, core.h};
        SDL_RenderCopy(renderer_, t, &core, &coreDst);
        // The bands hold the soft edges, so blending must be back on before they are copied.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // The upper and lower bands take the full width and the side bands just the core's height,
        // so no pixel is blended twice. A core that reaches an edge leaves an empty band there,
        // which the loop skips.
        const SDL_Rect bands[4] = {
            {src.x, src.y, src.w, core.y - src.y},                                // above
            {src.x, core.y + core.h, src.w, src.y + src.h - core.y - core.h},     // below
            {src.x, core.y, core.x - src.x, core.h},                              // left
            {core.x + core.w, core.y, src.x + src.w - core.x - core.w, core.h}};  // right
        for (const SDL_Rect& b : bands) {
            if (b.w <= 0 || b.h <= 0) continue;
            const SDL_Rect d{b.x + dx, b.y + dy, b.w, b.h};
            SDL_RenderCopy(renderer_, t, &b, &d);
        }
        return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopy(renderer_, t, &src, &dst);
    else
        SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, flip);
}

void SdlRenderer::copy(const Affine2& world, Rect local, const SdlTexture& tex, Rect uv,
                       Color colour) {
    const Uint8 alpha = channel(colour.a);
    if (!tex.texture || alpha == 0 || !(local.width > 0) || !(local.height > 0)) return;
    if (!axisAligned(world)) {
        // Turned: only the quad over the picture's ink, a texel wider, is drawn; a stroke's
        // picture is mostly margin, and SDL's software renderer pays for every pixel of it.
        if (turnedInkOnly_ && !narrowToInk(tex, local, uv)) return;
        triangles(world, FillGeometry::quad(local, uv), &tex, colour);
        return;
    }
    const Vec2 p = world.apply(local.min()), q = world.apply(local.max());
    if (!finite(p) || !finite(q)) return;
    int flip = SDL_FLIP_NONE;
    // A negative scale puts the transformed minimum corner beyond the maximum one. SDL is given an
    // ordered rectangle and a flip instead of a negative size.
    if (q.x < p.x) flip |= SDL_FLIP_HORIZONTAL;
    if (q.y < p.y) flip |= SDL_FLIP_VERTICAL;
    const float left = std::min(p.x, q.x), right = std::max(p.x, q.x);
    const float bottom = std::min(p.y, q.y), top = std::max(p.y, q.y);
    if (right <= 0 || top <= 0 || left >= screen_.x || bottom >= screen_.y) return;

    // Texture rows run downwards.
    const int sx0 = static_cast<int>(std::lround(clamp01(uv.x) * tex.width));
    const int sx1 = static_cast<int>(std::lround(clamp01(uv.x + uv.width) * tex.width));
    // uv's y runs upwards, so its upper edge gives the first row: y 0.25 with height 0.5 on 100
    // rows gives rows 25 to 75.
    const int sy0 = static_cast<int>(std::lround((1 - clamp01(uv.y + uv.height)) * tex.height));
    const int sy1 = static_cast<int>(std::lround((1 - clamp01(uv.y)) * tex.height));
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (src.w <= 0 || src.h <= 0) return;
    // Whole pixels; within a pixel of the source's size it is copied one to one.
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(screen_.y - top));
    int w = static_cast<int>(std::lround(right - left));
    int h = static_cast<int>(std::lround(top - bottom));
    // A 64-pixel texture over 64.6 pixels rounds to 65 and is drawn at 64. Besides staying sharp,
    // equal sizes are what copyPixels() needs to skip margins and to copy the opaque core
    // unblended.
    if (std::abs(w - src.w) <= 1) w = src.w;
    if (std::abs(h - src.h) <= 1) h = src.h;
    if (w <= 0 || h <= 0) return;

    // Tint and alpha stay on an SDL texture after the call, so every use of a shared picture has
    // to set its own.
    SDL_SetTextureColorMod(tex.texture, channel(colour.r), channel(colour.g), channel(colour.b));
    SDL_SetTextureAlphaMod(tex.texture, alpha);
    copyPixels(tex, src, {x, y, w, h}, static_cast<SDL_RendererFlip>(flip), alpha == 255);
}

void SdlRenderer::triangles(const Affine2& world, const std::vector<FillGeometry::Vertex>& tris,
                            const SdlTexture* tex, Color colour) {
    if (preparing_ || tris.empty() || !(colour.a > 0)) return;
    SDL_Texture* t = tex ? tex->texture : nullptr;
    // A picture was wanted but has no texture: nothing is drawn, where passing null on to SDL
    // would paint a solid shape.
    if (tex && !t) return;
    const SDL_Color c{channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a)};
    // Half a texel in from the edges: the triangle sampler must not read past the last one.
    const float iu = t ? 0.5f / static_cast<float>(std::max(tex->width, 1)) : 0;
    const float iv = t ? 0.5f / static_cast<float>(std::max(tex->height, 1)) : 0;
    // A quarter of the bound given at subdivide(): a texture whose larger side is 1024 allows
    // 131072. Without a texture the limit is so high that screen shapes are not cut.
    const double limit =
        t ? std::ldexp(1.0, 27) / std::max(std::max(tex->width, tex->height), 1) : 1e30;
    vertices_.clear();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        SDL_Vertex v[3];
        for (int k = 0; k < 3; ++k) {
            const auto& src = tris[i + static_cast<std::size_t>(k)];
            const Vec2 p = world.apply(src.pos);
            // One unusable corner drops the whole shape, not just its triangle, as nothing reaches
            // SDL before the loop is done.
            if (!finite(p)) return;
            // Both the position and the texture's y are turned to run downwards. On a texture 64
            // wide, u is kept between 0.0078 and 0.9922.
            v[k] = {{p.x, screen_.y - p.y},
                    c,
                    {std::clamp(src.uv.x, iu, 1 - iu), std::clamp(1.0f - src.uv.y, iv, 1 - iv)}};
        }
        subdivide(v[0], v[1], v[2], limit, vertices_);
    }
    if (t) {
        // The vertices carry the colour. A tint left on the texture by an earlier copy() would be
        // multiplied into it, so it is set back to white.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, t, vertices_.data(), static_cast<int>(vertices_.size()), nullptr,
                       0);
}

// Draws a bordered sprite in nine parts: corners keep their shape while edges and middle stretch.
// False sends image() on to draw it as an ordinary picture, as when it is turned, mirrored or
// without a border. True means that the item is dealt with, even when nothing could be shown.
bool SdlRenderer::sliced(const ui::Image& img, const Affine2& world, Rect rect, Color colour) {
    if (!catalog_ || !axisAligned(world) || world.a < 0 || world.d < 0) return false;
    const ui::SpriteBorder b = catalog_->border(img.sprite());
    const Vec2 natural = sprites_.naturalSize(img.sprite());
    if (b.empty() || !(natural.x > 0) || !(natural.y > 0)) return false;
    // Corners keep their size; on a rectangle too small for them they shrink together, so
    // a corner stays round.
    float k = 1;
    // Borders of 20 and 20 on a width of 30 give k 0.75, so each becomes 15. The smaller k of the
    // two axes is used for both.
    if (b.left + b.right > rect.width) k = std::min(k, rect.width / (b.left + b.right));
    if (b.bottom + b.top > rect.height) k = std::min(k, rect.height / (b.bottom + b.top));
    const Vec2 scale = pixelScale(world);
    // Asked for at the scale of the corners, not of the panel, so that the corners need little or
    // no scaling: a natural width of 48 at scale 2 asks for 96 pixels, where a border of 12 covers
    // 24 both in the texture and on screen.
    const SdlTexture tex = sprites_.get(img.sprite(), natural * (k * scale.x));
    if (!tex.texture) return true;
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    // Texture columns and rows (rows run downwards), and screen columns and rows.
    const int sx[4] = {0, px(b.left * tw / natural.x), px(tw - b.right * tw / natural.x),
                       tex.width};
    // The top border comes first. With a natural height of 48 and a texture 96 high, borders of 12
    // cut at rows 24 and 72.
    const int sy[4] = {0, px(b.top * th / natural.y), px(th - b.bottom * th / natural.y),
                       tex.height};
    const Vec2 lo = world.apply(rect.min()), hi = world.apply(rect.max());
    if (!finite(lo) || !finite(hi)) return true;
    const float l = b.left * k * scale.x, r = b.right * k * scale.x;
    const float bt = b.bottom * k * scale.y, tp = b.top * k * scale.y;
    // The cuts are rounded as screen positions and shared by the parts on both sides, so rounding
    // opens no seam between them.
    const int dx[4] = {px(lo.x), px(lo.x + l), px(hi.x - r), px(hi.x)};
    const int dy[4] = {px(screen_.y - hi.y), px(screen_.y - hi.y + tp), px(screen_.y - lo.y - bt),
                       px(screen_.y - lo.y)};
    if (dx[3] <= 0 || dy[3] <= 0 || dx[0] >= screen_.x || dy[0] >= screen_.y) return true;
    // The key holds offsets from the panel's corner and no position or colour, so a panel that
    // moves or fades without changing size keeps its composed texture. The texture's width tells
    // apart pictures made at different sizes.
    const std::string key = img.sprite() + '|' + std::to_string(tex.width) + ',' +
                            std::to_string(dx[1] - dx[0]) + ',' + std::to_string(dx[2] - dx[0]) +
                            ',' + std::to_string(dx[3] - dx[0]) + ',' +
                            std::to_string(dy[1] - dy[0]) + ',' + std::to_string(dy[2] - dy[0]) +
                            ',' + std::to_string(dy[3] - dy[0]);
    auto found = composed_.find(key);
    if (found == composed_.end() && compose_) {
        // Composed once the size stays: a panel scaling in is drawn piece by piece.
        auto& asked = composeAsked_[key];
        // A new key starts at 0, which is not steady. Asked for in frame 40 and again in 41, it
        // is; again in 43, it is not. With steadyOnly_ off, the first request is enough.
        const bool steady = !steadyOnly_ || (asked != 0 && asked + 1 >= frame_);
        // Must follow the test above, which needs the frame of the previous request.
        asked = frame_;
        if (steady) {
            SdlTexture made = composeSliced(tex, sx, sy, dx, dy);
            if (made.texture) {
                const std::size_t bytes = static_cast<std::size_t>(made.width) *
                                          static_cast<std::size_t>(made.height) * 4;
                // Within the budget: the least recently drawn panels make room.
                while (composedBytes_ + bytes > kComposedBudget && !composed_.empty()) {
                    // The loop also ends once the map is empty, so a panel larger than the whole
                    // budget is still kept, alone.
                    auto oldest = composed_.begin();
                    for (auto it = composed_.begin(); it != composed_.end(); ++it)
                        if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
                    dropComposed(oldest);
                }
                composedBytes_ += bytes;
            }
            // Stored even when no texture was made. The entry then stops further attempts and
            // keeps pieces_ from rising, which would otherwise ask for one frame after another.
            // The 0 is replaced by this frame's number just below.
            found = composed_.emplace(key, Composed{made, 0}).first;
            composeAsked_.erase(key);
        }
    }
    if (found != composed_.end()) found->second.lastUsed = frame_;
    if (found != composed_.end() && found->second.tex.texture) {
        const SdlTexture& whole = found->second.tex;
        // Panels are composed untinted and at full alpha, so the item's colour is applied with
        // each copy.
        SDL_SetTextureColorMod(whole.texture, channel(colour.r), channel(colour.g),
                               channel(colour.b));
        SDL_SetTextureAlphaMod(whole.texture, channel(colour.a));
        const bool opaque = channel(colour.a) == 255;
        copyPixels(whole, {0, 0, whole.width, whole.height},
                   {dx[0], dy[0], whole.width, whole.height}, SDL_FLIP_NONE, opaque);
        return true;
    }
    // The calls below go to SDL directly and would paint during preparation.
    if (preparing_) return true;
    // Piece by piece for now; composed when drawn again at this size.
    if (found == composed_.end() && compose_) ++pieces_;
    SDL_SetTextureColorMod(tex.texture, channel(colour.r), channel(colour.g), channel(colour.b));
    SDL_SetTextureAlphaMod(tex.texture, channel(colour.a));
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            const SDL_Rect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // When the borders fill the rectangle, the middle column or row has no width left and
            // is passed over.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopy(renderer_, tex.texture, &src, &dst);
        }
    return true;
}

// Joins the nine parts into one texture of the panel's size, so that later frames need a single
// copy. An empty result means the size was unsuitable or SDL refused. A texture that is returned
// passes to composed_, and dropComposed() or the destructor frees it.
SdlTexture SdlRenderer::composeSliced(const SdlTexture& tex, const int sx[4], const int sy[4],
                                      const int dx[4], const int dy[4]) {
    SdlTexture out;
    const int w = dx[3] - dx[0], h = dy[3] - dy[0];
    // Larger than a screen or two: drawn piece by piece rather than held.
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > 8L * 1024 * 1024) return out;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return out;
    // This runs in the middle of a frame, so the target in use has to be put back before drawing
    // goes on.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, t) != 0) {
        SDL_DestroyTexture(t);
        return out;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Cleared to fully transparent, so parts that are passed over below stay invisible.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
    // The parts' colour and alpha are stored as they are. Blended here, half-transparent white
    // would be stored as half grey with half alpha, and blending that onto the screen would count
    // the alpha twice.
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            // Offsets from the panel's own corner, as the texture starts at 0, 0.
            const SDL_Rect dst{dx[i] - dx[0], dy[j] - dy[0], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopy(renderer_, tex.texture, &src, &dst);
        }
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, before);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    out.texture = t;
    out.width = w;
    out.height = h;
    // The middle is as opaque as the picture's middle was.
    const SDL_Rect middle{sx[1], sy[1], sx[2] - sx[1], sy[2] - sy[1]};
    // Marked opaque only when the sprite's whole middle is, since a single clear spot would be
    // stretched with it. The mark lets copyPixels() copy that area without blending.
    SDL_Rect in{};
    if (SDL_IntersectRect(&tex.opaque, &middle, &in) && in.x == middle.x && in.y == middle.y &&
        in.w == middle.w && in.h == middle.h)
        out.opaque = {dx[1] - dx[0], dy[1] - dy[0], dx[2] - dx[1], dy[2] - dy[1]};
    return out;
}

void SdlRenderer::image(const ui::Image& img, const Affine2& world, Rect rect) {
    // A sprite the catalog does not know is drawn as nothing (the catalog warned).
    if (!img.drawable()) return;
    const Color colour = img.displayColor();
    if (!(colour.a > 0) || !(rect.width > 0) || !(rect.height > 0)) return;
    if (img.type() == ui::ImageType::Sliced && !img.sprite().empty() &&
        sliced(img, world, rect, colour))
        return;
    SdlTexture tex;
    Rect uvAll{0, 0, 1, 1};
    // Without a sprite name tex stays empty, and the image is drawn further down as a plain
    // rectangle of its colour.
    if (!img.sprite().empty()) {
        const Vec2 scale = pixelScale(world);
        Rect at = rect;
        const Vec2 own = img.preserveAspect() ? sprites_.naturalSize(img.sprite()) : Vec2{};
        if (img.preserveAspect() && img.cover() && own.x > 0 && own.y > 0) {
            // Drawn over the whole rectangle, the part of the picture that fits it.
            const float s = std::max(rect.width / own.x, rect.height / own.y);
            // A 100 by 100 sprite over 200 by 100 gets s 2, uw 1 and uh 0.5, so uvAll is the
            // middle half: y from 0.25 to 0.75. The texture is asked for at its full 200 by 200,
            // so the part shown is sharp.
            const float uw = rect.width / (own.x * s), uh = rect.height / (own.y * s);
            uvAll = {(1 - uw) / 2, (1 - uh) / 2, uw, uh};
            tex = sprites_.get(img.sprite(), {own.x * s * scale.x, own.y * s * scale.y});
        } else {
            if (img.preserveAspect()) at = fitted(rect, own.x, own.y);
            tex = sprites_.get(img.sprite(), {at.width * scale.x, at.height * scale.y});
        }
        // A named sprite without a texture draws nothing; going on would paint a solid rectangle
        // in its place.
        if (!tex.texture) return;
        // From here on the rectangle is the one the picture covers, so a partial fill is measured
        // on the picture and not on the space around it.
        rect = at;
    }
    const float amount =
        img.filled() ? ui::Image::drawnFill(clamp01(img.fillAmount()),
                                            ui::Image::fillSteps(img.fillMethod(), rect, world))
                     : 1.0f;
    if (amount >= 1) {
        if (tex.texture)
            copy(world, rect, tex, uvAll, colour);
        else
            fill(world, rect, colour);
        return;
    }
    if (amount <= 0) return;
    const int origin = img.fillOrigin();
    switch (img.fillMethod()) {
        case ui::FillMethod::Horizontal:
        case ui::FillMethod::Vertical: {
            const bool horizontal = img.fillMethod() == ui::FillMethod::Horizontal;
            // Origin 1 is the right (top) end; anything else counts as the left (bottom).
            const float start = origin == 1 ? 1 - amount : 0;
            // The same share is cut from the rectangle and from the texture, so the picture is
            // uncovered and not squeezed. Amount 0.25 from origin 1 gives start 0.75: the last
            // quarter of both.
            Rect part = rect, uv{0, 0, 1, 1};
            if (horizontal) {
                part = {rect.x + start * rect.width, rect.y, amount * rect.width, rect.height};
                uv = {start, 0, amount, 1};
            } else {
                part = {rect.x, rect.y + start * rect.height, rect.width, amount * rect.height};
                uv = {0, start, 1, amount};
            }
            if (tex.texture)
                copy(world, part, tex, uv, colour);
            else
                fill(world, part, colour);
            return;
        }
        case ui::FillMethod::Radial360:
            break;
    }
    FillGeometry::Fill fill;
    fill.method = methodOf(img.fillMethod());
    // An origin outside 0 to 3 counts as 0.
    fill.origin = origin >= 0 && origin <= 3 ? origin : 0;
    fill.amount = amount;
    fill.clockwise = img.fillClockwise();
    triangles(world, FillGeometry::filled(rect, {0, 0, 1, 1}, fill), tex.texture ? &tex : nullptr,
              colour);
}

void SdlRenderer::text(const ui::Text& txt, const Affine2& world, Rect rect) {
    SdlTexture tex;
    Rect at;
    if (!placeText(txt, world, rect, tex, at)) return;
    // The texture already holds the text's colour, so it is tinted white and given just the alpha.
    // A text that fades can therefore go on using one texture.
    copy(world, at, tex, {0, 0, 1, 1}, {1, 1, 1, txt.displayColor().a});
}

// Finds a text's texture and its place in the item's own space. text() draws with it and measure()
// takes its bounds from it, so the area marked for redrawing matches what is drawn. False means
// that nothing would show.
bool SdlRenderer::placeText(const ui::Text& txt, const Affine2& world, Rect rect, SdlTexture& tex,
                            Rect& at) {
    if (txt.text().empty()) return false;
    const Color colour = txt.displayColor();
    if (!(colour.a > 0)) return false;
    // Drawn at the size it shows on screen, so it is sharp on any window.
    const Vec2 scale = pixelScale(world);
    // The sizes below are divided by the scale, so zero or an infinity has to stop here.
    if (!(scale.x > 0) || !(scale.y > 0) || !std::isfinite(scale.x) || !std::isfinite(scale.y))
        return false;
    const int anchor = static_cast<int>(txt.alignment());
    // An alignment value of 5 gives column 2 and row 1: right, and centred in height.
    const int column = anchor % 3, row = anchor / 3;  // 0 left / upper, 1 centre, 2 right / lower
    SdlTextCache::Style style;
    if (!txt.font().empty()) style.font = txt.font();
    // Size 20 at a scale of 1.5 is drawn at 30 pixels.
    style.pixelSize = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(txt.fontSize()) * scale.y)), 1, 1024);
    // Rounded down, so that a wrapped line is not allowed more than the rectangle's width, but
    // kept at 1 or more so that a very narrow rectangle is not mistaken for one without width,
    // which gives 0.
    style.wrapWidth =
        rect.width > 0 ? std::max(1, static_cast<int>(std::floor(rect.width * scale.x))) : 0;
    style.align = column == 0   ? SdlTextCache::Align::Left
                  : column == 1 ? SdlTextCache::Align::Center
                                : SdlTextCache::Align::Right;
    style.colour = {channel(colour.r), channel(colour.g), channel(colour.b), 255};
    tex = texts_.get(txt.text(), style);
    if (!tex.texture) return false;
    // Back to own-space units, because the placement scales them again: 90 pixels at 1.5 become 60
    // units and then 90 pixels, which copy() draws one to one.
    const float w = static_cast<float>(tex.width) / scale.x;
    const float h = static_cast<float>(tex.height) / scale.y;
    const float x = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - w) / 2
                                  : rect.x + rect.width - w;
    // With y upwards, the upper row hangs from the top edge. A text larger than its rectangle runs
    // out on the side away from its alignment, or on both sides when centred.
    const float y = row == 0   ? rect.y + rect.height - h
                    : row == 1 ? rect.y + (rect.height - h) / 2
                               : rect.y;
    at = {x, y, w, h};
    return true;
}

void SdlRenderer::particles(Engine&) {
    for (const ParticleBurst* burst : bursts_) {
        if (!burst->isLive() || burst->particles().empty()) continue;
        GameObject& g = burst->gameObject();
        // A burst with a rect transform follows the UI layout; any other takes its object's plain
        // transform.
        const ui::RectTransform* rt = ui::rectOf(&g);
        const Affine2 world = rt ? rt->worldTransform() : g.transform().worldMatrix();
        const bool star = burst->shape == ParticleBurst::Shape::Star;
        SdlTexture tex;
        // All stars of a burst share one picture, asked for at the largest size. Confetti has no
        // texture, and stars without one are drawn as coloured squares.
        if (star)
            tex =
                sprites_.get("star_on", Vec2{burst->sizeMax, burst->sizeMax} * pixelScale(world).x);
        // One batch per effect: every piece is a turned quad of its own colour.
        vertices_.clear();
        for (const Particle& p : burst->particles()) {
            const Uint8 a = channel(p.color.a);
            if (a == 0 || !(p.size > 0)) continue;
            // Confetti is a strip twice as long as it is wide; a star is square.
            const float hw = p.size / 2, hh = star ? p.size / 2 : p.size / 4;
            // The piece turns about its own centre first and then follows the burst's placement.
            const Affine2 m = world * Affine2::trs({p.position, 0}, p.rotation, {1, 1});
            const Vec2 corners[4] = {m.apply({-hw, hh}), m.apply({hw, hh}), m.apply({hw, -hh}),
                                     m.apply({-hw, -hh})};
            if (!finite(corners[0]) || !finite(corners[2])) continue;
            const SDL_Color c{channel(p.color.r), channel(p.color.g), channel(p.color.b), a};
            // Corner 0 is the upper left and texture rows run downwards, so it takes 0, 0.
            const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3})
                vertices_.push_back({{corners[k].x, screen_.y - corners[k].y}, c, uv[k]});
        }
        if (vertices_.empty()) continue;
        if (tex.texture) {
            SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex.texture, 255);
            SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(renderer_, tex.texture, vertices_.data(),
                           static_cast<int>(vertices_.size()), nullptr, 0);
    }
}

void SdlRenderer::adLabel(Rect area, float height) {
    // A dark pill with the label in white, at the area's top left corner.
    SdlTextCache::Style style;
    style.font = "Andika-Bold";
    // A pill 40 high gets letters of 25 pixels; below 12 they do not go.
    style.pixelSize = std::max(12, static_cast<int>(std::lround(height * 0.62f)));
    const SdlTexture tex = texts_.get(ads::AdsService::kLabel, style);
    if (!tex.texture) return;
    const Affine2 screen;
    const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
    const float pad = height * 0.35f;
    // At height 40 the pad is 14: the pill sits 7 in from the left and top edges and is 28 wider
    // than its text.
    const Rect pill{area.x + pad * 0.5f, area.y + area.height - height - pad * 0.5f, w + 2 * pad,
                    height};
    fill(screen, pill, {0.2f, 0.2f, 0.24f, 0.92f});
    copy(screen, {pill.x + pad, pill.y + (height - h) / 2, w, h}, tex, {0, 0, 1, 1},
         Color::white());
}

// box is measured in the artwork's own pixels from its top left corner, with y downwards, so that
// the words stay on their place in the art at any size. The text is centred in it.
void SdlRenderer::adText(const std::string& words, Rect art, Vec2 artSize, Rect box,
                         float pixelSize, SDL_Color colour, bool bold) {
    if (!(artSize.x > 0) || !(artSize.y > 0) || !(art.width > 0)) return;
    const float s = art.width / artSize.x;
    // With art drawn at half size, a box at 600, 8 of 390 by 84 starts 300 in, is 195 wide, and
    // has its lower edge (8 + 84) / 2 = 46 below the art's top.
    const Rect at{art.x + box.x * s, art.y + art.height - (box.y + box.height) * s, box.width * s,
                  box.height * s};
    SdlTextCache::Style style;
    style.font = bold ? "Andika-Bold" : "Andika";
    style.pixelSize = std::max(10, static_cast<int>(std::lround(pixelSize * s)));
    style.wrapWidth = std::max(1, static_cast<int>(std::floor(at.width)));
    style.align = SdlTextCache::Align::Center;
    style.colour = colour;
    const SdlTexture tex = texts_.get(words, style);
    if (!tex.texture) return;
    const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
    copy(Affine2{}, {at.x + (at.width - w) / 2, at.y + (at.height - h) / 2, w, h}, tex,
         {0, 0, 1, 1}, Color::white());
}

void SdlRenderer::banners(Engine& engine) {
    auto* ads = engine.findService<ads::AdsService>();
    if (!ads) return;
    const Affine2 screen;  // the stand-in works in screen pixels
    for (const auto& banner : ads->banners()) {
        if (!banner || !banner->isVisible()) continue;
        const Rect r = banner->rect();
        if (!(r.width > 0) || !(r.height > 0)) continue;
        // The strip in the advertisement's own plum, its picture in proportion on it, the
        // book's title and the offer's button in its own words.
        fill(screen, r, {0.29f, 0.17f, 0.37f, 1});
        const Vec2 own = sprites_.naturalSize(ads::BannerView::kSprite);
        // If the sprite's size is unknown, fitted() returns the whole strip, and adText() then
        // draws nothing, having no scale to go by.
        const Rect at = fitted(r, own.x, own.y);
        const SdlTexture tex = sprites_.get(ads::BannerView::kSprite, at.size());
        if (tex.texture) copy(screen, at, tex, {0, 0, 1, 1}, Color::white());
        adText(ads::AdsService::kBookTitle, at, own, {600, 8, 390, 84}, 28, {255, 243, 214, 255},
               true);
        adText(ads::AdsService::kOfferButton, at, own, {1000, 20, 230, 60}, 30, {74, 34, 8, 255},
               true);
        // A line along the strip's upper edge, a thirtieth of its height but at least 2 pixels: a
        // strip 90 high gets 3.
        const float rule = std::max(2.0f, std::round(r.height / 30));
        fill(screen, {r.x, r.y + r.height - rule, r.width, rule}, {0.36f, 0.35f, 0.4f, 1});
        adLabel(r, std::min(r.height * 0.42f, 40.0f));
    }
}

void SdlRenderer::advertisements(Engine& engine) {
    auto* ads = engine.findService<ads::AdsService>();
    if (!ads) return;
    auto card = ads->showingInterstitial();
    if (!card) return;
    const Affine2 screen;
    const Rect all{0, 0, screen_.x, screen_.y};
    // The backdrop is one plain colour to every edge; the art keeps its proportions on it.
    fill(screen, all, {0.29f, 0.17f, 0.37f, 1});
    const Vec2 own = sprites_.naturalSize(ads::InterstitialAd::kSprite);
    const Rect at = fitted(card->cardRect(), own.x, own.y);
    const SdlTexture tex = sprites_.get(ads::InterstitialAd::kSprite, at.size());
    if (tex.texture) copy(screen, at, tex, {0, 0, 1, 1}, Color::white());
    adText(ads::AdsService::kBookTitle, at, own, {480, 110, 440, 160}, 30, {255, 243, 214, 255},
           true);
    adText(ads::AdsService::kBookLine, at, own, {480, 290, 440, 100}, 24, {240, 220, 250, 255},
           false);
    adText(ads::AdsService::kOfferButton, at, own, {530, 420, 340, 96}, 38, {74, 34, 8, 255}, true);
    // On 1280 by 720 the label is 0.06 * 720 = 43.2 high; very small and very large screens stop
    // at 28 and 72.
    adLabel(all, std::clamp(std::min(screen_.x, screen_.y) * 0.06f, 28.0f, 72.0f));
    const Rect close = card->closeButtonRect();
    const SdlTexture x = sprites_.get(ads::InterstitialAd::kCloseSprite, close.size());
    // Drawn last, over the art and label. Without its picture a plain red square still shows where
    // the button is.
    if (x.texture)
        copy(screen, close, x, {0, 0, 1, 1}, Color::white());
    else
        fill(screen, close, {1, 0.45f, 0.4f, 1});
}

// Limits SDL's drawing to the overlap of an item's clip and the region being repainted. False
// means that nothing could show and the caller must skip the item. clip_ and clipped_ mirror what
// SDL was last told, so setting the clip elsewhere would make the shortcut below wrong.
bool SdlRenderer::clipTo(const Rect* clip) {
    if (!clip && !region_) {
        if (clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipped_ = false;
        return true;
    }
    SDL_Rect r = region_ ? *region_ : SDL_Rect{0, 0, 0, 0};
    if (clip) {
        // Edges go outwards to whole pixels and y is turned: on a screen 720 high, a clip at y 100
        // with height 50 covers rows 570 to 620.
        const int x0 = static_cast<int>(std::floor(clip->x));
        const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
        const int top = static_cast<int>(std::floor(screen_.y - clip->y - clip->height));
        const int bottom = static_cast<int>(std::ceil(screen_.y - clip->y));
        const SDL_Rect own{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
        if (!region_)
            r = own;
        else if (!SDL_IntersectRect(&own, region_, &r))
            r = {region_->x, region_->y, 0, 0};
    }
    // SDL reads an empty rectangle as no clip at all: a fully clipped item is simply skipped.
    if (r.w <= 0 || r.h <= 0) return false;
    if (clipped_ && r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h)
        return true;
    clip_ = r;
    clipped_ = true;
    SDL_RenderSetClipRect(renderer_, &clip_);
    return true;
}

// Tells whether an item hides everything behind it. It answers true only on proof, because items
// behind a cover are not drawn: a wrong yes would lose them, while a wrong no just costs drawing
// time.
bool SdlRenderer::coversScreen(const Item& item) {
    const auto* img = dynamic_cast<const ui::Image*>(item.graphic);
    if (!img || !img->drawable() || img->preserveAspect()) return false;
    if (img->type() == ui::ImageType::Sliced && !img->sprite().empty()) return false;
    if (img->filled() && clamp01(img->fillAmount()) < 1) return false;
    if (channel(img->displayColor().a) != 255 || !axisAligned(item.world)) return false;
    const Vec2 p = item.world.apply(item.rect.min()), q = item.world.apply(item.rect.max());
    if (!finite(p) || !finite(q)) return false;
    const Rect screen{0, 0, screen_.x, screen_.y};
    auto holds = [](const Rect& r, const Rect& s) {
        return r.x <= s.x && r.y <= s.y && r.x + r.width >= s.x + s.width &&
               r.y + r.height >= s.y + s.height;
    };
    // Rounded the way fill() places its edges, so a picture that starts at 0.4 counts as starting
    // at 0.
    const Rect drawn{std::round(std::min(p.x, q.x)), std::round(std::min(p.y, q.y)),
                     std::round(std::max(p.x, q.x)) - std::round(std::min(p.x, q.x)),
                     std::round(std::max(p.y, q.y)) - std::round(std::min(p.y, q.y))};
    if (!holds(drawn, screen) || (item.clipped && !holds(item.clip, screen))) return false;
    if (img->sprite().empty()) return true;  // a plain rectangle of an opaque colour
    const Vec2 scale = pixelScale(item.world);
    const SdlTexture tex =
        sprites_.get(img->sprite(), {item.rect.width * scale.x, item.rect.height * scale.y});
    // The opaque area must be the whole texture; one soft edge would let the items behind show.
    return tex.texture && tex.width > 0 && tex.height > 0 && tex.opaque.x == 0 &&
           tex.opaque.y == 0 && tex.opaque.w == tex.width && tex.opaque.h == tex.height;
}

void SdlRenderer::drawItems(std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        Item& item = items_[i];
        if (region_ && !overlap(item.bounds, *region_)) continue;
        if (!clipTo(item.clipped ? &item.clip : nullptr)) continue;
        // Both counters rise when something provisional is drawn, so a change across the calls
        // below means that this item was.
        const std::uint64_t standIns = sprites_.standInsDrawn() + pieces_;
        if (const auto* img = dynamic_cast<const ui::Image*>(item.graphic))
            image(*img, item.world, item.rect);
        else if (const auto* txt = dynamic_cast<const ui::Text*>(item.graphic))
            text(*txt, item.world, item.rect);
        // An item can be drawn in several regions of one frame, so an earlier yes is kept.
        // changedRegions() repaints such items next time even if they look the same.
        item.standIn = item.standIn || sprites_.standInsDrawn() + pieces_ != standIns;
    }
    clipTo(nullptr);
}

// Runs the first `end` items through the usual drawing calls with preparing_ set, so that their
// textures exist when the cover lifts. Each call starts again at the first item. True means that
// all were reached within the time and that the sprite cache has nothing left in the making.
bool SdlRenderer::prepareCovered(std::size_t end) {
    // A few milliseconds a frame: a frame under the cover is as smooth as any other.
    constexpr std::chrono::milliseconds kBudget{8};
    const auto start = std::chrono::steady_clock::now();
    preparing_ = true;
    sprites_.setMakeAhead(true);
    std::size_t i = 0;
    for (; i < end && std::chrono::steady_clock::now() - start < kBudget; ++i) {
        const Item& item = items_[i];
        if (const auto* img = dynamic_cast<const ui::Image*>(item.graphic))
            image(*img, item.world, item.rect);
        else if (const auto* txt = dynamic_cast<const ui::Text*>(item.graphic))
            text(*txt, item.world, item.rect);
    }
    // Both switches must be off again before the visible items are drawn, or those would paint
    // nothing.
    sprites_.setMakeAhead(false);
    preparing_ = false;
    return i == end && !sprites_.makingAhead();
}

// Works out what changedRegions() compares: look, a hash of what the item's pixels depend on, and
// bounds, the screen area it can touch. A new property that alters the drawing has to be hashed
// here, or a change to it would leave old pixels on screen.
void SdlRenderer::measure(Item& item) {
    LookHash h;
    h.pod(item.world.a);
    h.pod(item.world.b);
    h.pod(item.world.c);
    h.pod(item.world.d);
    h.pod(item.world.tx);
    h.pod(item.world.ty);
    h.pod(item.rect);
    h.pod(item.clipped);
    if (item.clipped) h.pod(item.clip);
    const Color c = item.graphic->displayColor();
    // Hashed in the 8-bit steps that are drawn, so a change too small to alter a pixel causes no
    // repaint.
    const Uint8 rgba[4] = {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    h.pod(rgba);
    item.bounds = boundsOf(item.world, item.rect, screen_.y);
    if (const auto* img = dynamic_cast<const ui::Image*>(item.graphic)) {
        h.pod('i');
        h.str(img->sprite());
        h.pod(img->drawable());
        h.pod(img->type());
        h.pod(img->preserveAspect());
        h.pod(img->cover());
        if (img->filled()) {
            h.pod(img->fillMethod());
            h.pod(img->fillOrigin());
            h.pod(img->fillClockwise());
            // The amount as image() will draw it, so progress too small to show leaves the look
            // the same.
            h.pod(ui::Image::drawnFill(
                clamp01(img->fillAmount()),
                ui::Image::fillSteps(img->fillMethod(), item.rect, item.world)));
        }
    } else if (const auto* txt = dynamic_cast<const ui::Text*>(item.graphic)) {
        h.pod('t');
        h.str(txt->text());
        h.str(txt->font());
        h.pod(txt->fontSize());
        h.pod(txt->alignment());
        // A text may reach past its rectangle; unchanged, it reaches where it did.
        auto was = shown_.find(item.graphic);
        SdlTexture tex;
        Rect at;
        if (was != shown_.end() && was->second.look == h.h)
            item.bounds = was->second.textBounds;
        else if (rgba[3] > 0 && placeText(*txt, item.world, item.rect, tex, at))
            item.bounds = unite(item.bounds, boundsOf(item.world, at, screen_.y));
        // Saved before the clip cuts bounds, so that a reused value is clipped afresh in each
        // frame.
        item.textBounds = item.bounds;
    }
    if (item.clipped) {
        const SDL_Rect clip = boundsOf(Affine2{}, item.clip, screen_.y);
        SDL_Rect in{0, 0, 0, 0};
        // An item wholly outside its clip gets empty bounds and so marks nothing for repainting.
        if (!SDL_IntersectRect(&item.bounds, &clip, &in)) in = {0, 0, 0, 0};
        item.bounds = in;
    }
    item.look = h.h;
}

// Fills drawn_ with the rectangles that differ from the last frame. True means that repainting
// them is enough, also when there are none; false asks for a whole frame, as when the changes
// reach 60 percent of the screen. It marks entries in shown_ as it goes, so remember() has to
// rebuild the map before the next call.
bool SdlRenderer::changedRegions(std::size_t first, std::uint64_t extras) {
    drawn_.clear();
    if (!partial_ || whole_ || !(screen_ == shownScreen_) || first != shownFirst_ ||
        extras != shownExtras_)
        return false;
    const SDL_Rect screen{0, 0, static_cast<int>(screen_.x), static_cast<int>(screen_.y)};
    std::vector<SDL_Rect>& rects = drawn_;
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect in;
        if (areaOf(r) > 0 && SDL_IntersectRect(&r, &screen, &in)) rects.push_back(in);
    };
    // The highest earlier position among the items passed so far. If A, B, C were at 0, 1, 2 and
    // now come as B, A, C, then A's 0 is below B's 1 and A is repainted, while B and C stay.
    std::size_t behind = 0;
    std::size_t matched = 0;
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        auto it = shown_.find(item.graphic);
        if (it == shown_.end()) {
            add(item.bounds);
            continue;
        }
        ++matched;
        const Shown& was = it->second;
        const bool same = was.look == item.look && was.bounds.x == item.bounds.x &&
                          was.bounds.y == item.bounds.y && was.bounds.w == item.bounds.w &&
                          was.bounds.h == item.bounds.h;
        // In front of something it was behind: what overlaps it changes.
        if (!same || was.standIn || was.order < behind) {
            // The old place has to be uncovered and the new one painted.
            add(was.bounds);
            add(item.bounds);
        }
        behind = std::max(behind, was.order);
        it->second.order = std::numeric_limits<std::size_t>::max();  // seen
    }
    // Entries left unmarked are graphics that are gone, and what they covered must be repainted.
    // With equal counts there are none.
    if (matched != shown_.size())
        for (const auto& [g, was] : shown_)
            if (was.order != std::numeric_limits<std::size_t>::max()) add(was.bounds);
    // Overlapping rectangles become one; a few at most are drawn.
    for (bool merged = true; merged;) {
        // The search starts over after each merge, because the grown rectangle may now reach ones
        // it had passed.
        merged = false;
        for (std::size_t a = 0; a < rects.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b)
                if (overlap(rects[a], rects[b])) {
                    rects[a] = unite(rects[a], rects[b]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                    break;
                }
    }
    constexpr std::size_t kMaxRects = 8;
    while (rects.size() > kMaxRects) {
        std::size_t ba = 0, bb = 1;
        long best = std::numeric_limits<long>::max();
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                // The extra area a merge would repaint: two 10 by 10 squares in a row with a gap
                // of 10 join into 300 pixels, 100 more than the two had. The pair with the
                // smallest value is joined.
                const long grow =
                    areaOf(unite(rects[a], rects[b])) - areaOf(rects[a]) - areaOf(rects[b]);
                if (grow < best) {
                    best = grow;
                    ba = a;
                    bb = b;
                }
            }
        rects[ba] = unite(rects[ba], rects[bb]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bb));
    }
    // Most of the screen: drawn whole in one go.
    return drawnArea() * 10 < areaOf(screen) * 6;
}

// Records this frame for the next comparison. The graphics' addresses serve as keys and are not
// followed, since a graphic may be gone by then.
void SdlRenderer::remember(std::size_t first, std::uint64_t extras) {
    shown_.clear();
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        // Runs after drawing, because drawItems() is what sets standIn.
        shown_[item.graphic] = {item.bounds, item.look, i, item.standIn, item.textBounds};
    }
    shownFirst_ = first;
    shownExtras_ = extras;
    shownScreen_ = screen_;
}

void SdlRenderer::drawRegion(Engine& engine, const SDL_Rect* region, std::size_t first,
                             std::size_t under) {
    // drawItems() and clipTo() read this, so that everything until it is reset stays inside the
    // region.
    region_ = region;
    clipTo(nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Written without blending, so the old pixels are replaced and translucent items are not laid
    // over their own earlier drawing.
    SDL_SetRenderDrawColor(renderer_, channel(clearColour_.r), channel(clearColour_.g),
                           channel(clearColour_.b), 255);
    if (region)
        SDL_RenderFillRect(renderer_, region);
    else
        SDL_RenderClear(renderer_);
    if (first < under) {  // a fade over everything hides confetti and banner too
        drawItems(first, under);
        particles(engine);
        banners(engine);
    }
    // Items from `under` on lie above the banners. If the cover is among them, first is the larger
    // and everything below it is left out.
    drawItems(std::max(first, under), items_.size());
    advertisements(engine);
    region_ = nullptr;
    clipTo(nullptr);
}

void SdlRenderer::drawScene(Engine& engine) {
    const std::uint64_t piecesBefore = pieces_;
    catalog_ = engine.findService<ui::SpriteCatalog>();
    auto* ui = engine.findService<ui::Ui>();
    const auto keep = [this](const ui::Ui::DrawItem& item) {
        // Clips under one pixel hide the item, and written this way the test also drops NaN sizes.
        if (item.clip && (!(item.clip->width >= 1) || !(item.clip->height >= 1))) return;
        items_.push_back({&item.graphic, item.world, item.rect, item.clip ? *item.clip : Rect{},
                          item.clip != nullptr});
    };
    // The banner lies over the screen's own canvases and under a fade that covers them all.
    constexpr int over = ads::AdsService::kOverBannerOrder;
    items_.clear();
    if (ui) ui->forEachGraphic(keep, std::numeric_limits<int>::min(), over);
    // Marks where the second group starts; drawRegion() puts the particles and banners between the
    // two.
    const std::size_t under = items_.size();
    if (ui) ui->forEachGraphic(keep, over, std::numeric_limits<int>::max());
    // Whatever lies under an opaque picture that fills the screen (a fade at its darkest, a
    // full-screen panel) is never seen: drawing starts at the front-most such picture.
    std::size_t first = items_.size();
    while (first > 0 && !coversScreen(items_[first - 1])) --first;
    // The loop stops one past the cover, so one step back includes it: with the cover at index 3
    // of 5, it ends at 4 and first becomes 3. Without a cover it stays 0.
    first = first > 0 ? first - 1 : 0;
    covered_ = static_cast<int>(first);
    if (first > 0 && prepareAhead_) {
        prepared_ = prepareCovered(first);
        preparedLoads_ = engine.sceneLoads();
        // Asks for another frame, since a screen at rest under the cover would otherwise stop the
        // preparation halfway.
        if (!prepared_) engine.markChanged();
    }
    for (std::size_t i = first; i < items_.size(); ++i) measure(items_[i]);

    // What is drawn besides the tree: confetti (drawn whole while it flies) and advertisements.
    LookHash extras;
    bursts_ = engine.findObjectsOfType<ParticleBurst>();
    // The frame number differs each time, so the extras cannot match the last ones and the screen
    // is drawn whole. The frame after the last piece differs once more, which clears it away.
    for (const ParticleBurst* burst : bursts_)
        if (burst->isLive() && !burst->particles().empty()) extras.pod(frame_);
    if (auto* ads = engine.findService<ads::AdsService>()) {
        for (const auto& banner : ads->banners())
            if (banner && banner->isVisible()) extras.pod(banner->rect());
        if (auto card = ads->showingInterstitial()) {
            extras.pod(card->cardRect());
            extras.pod(card->closeButtonRect());
        }
    }
    // A new scene can be placed at the address of the old one, so the count of loads is compared
    // too.
    const void* scene = &engine.activeScene();
    if (scene != shownScene_ || engine.sceneLoads() != shownLoads_) {
        shownScene_ = scene;
        shownLoads_ = engine.sceneLoads();
        // begin() counts from here to let go of panels that belonged to the scene before.
        sceneFrame_ = frame_;
        whole_ = true;
    }

    if (changedRegions(first, extras.h)) {
        for (const SDL_Rect& r : drawn_) drawRegion(engine, &r, first, under);
        drewWhole_ = false;
    } else {
        sprites_.drawingWhole();
        texts_.drawingWhole();
        // releaseUnseen() measures against this frame: what was not drawn in it is not on the
        // screen.
        wholeFrame_ = frame_;
        drawRegion(engine, nullptr, first, under);
        drawn_.assign(1, SDL_Rect{0, 0, static_cast<int>(screen_.x), static_cast<int>(screen_.y)});
        drewWhole_ = true;
    }
    // Cleared only after drawing; prepareTarget() sets it again in each frame that has no kept
    // picture to build on.
    whole_ = false;
    // Tells the caller that a panel was drawn in parts and that another frame is wanted, in which
    // an unchanged size counts as steady and is composed.
    drewPieces_ = pieces_ != piecesBefore;
    remember(first, extras.h);
}

}  // namespace engine
