#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/fill_geometry.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/core/math.h"

namespace engine {

class Engine;
class SdlSpriteCache;
class SdlTextCache;
namespace ui {
class Graphic;
class Image;
class Text;
class SpriteCatalog;
}  // namespace ui

// Draws the frame: the UI tree in tree order (a later sibling in front), then the particle
// effects (celebrations stand in front of the screen they celebrate), then what the
// advertising stand-in shows (its banner strip and its full-screen card). Positions come in
// screen pixels with y up and are flipped here. Unrotated rectangles become plain copies and
// fills landing on whole pixels (what a software renderer does fastest, opaque middles of
// pictures copied without blending); rotated ones and radial fills are triangles.
class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlSpriteCache& sprites, SdlTextCache& texts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame of that many pixels, cleared to the colour.
    void begin(Vec2 screenPixels, Color clear);
    void drawScene(Engine& engine);
    void end() {}

    // A rectangle (in a local space that `world` maps to screen pixels) of plain colour.
    void fill(const Affine2& world, Rect local, Color colour);
    // The part uv (0..1, y up) of a texture over a rectangle, tinted by the colour.
    void copy(const Affine2& world, Rect local, const SdlTexture& tex, Rect uv, Color colour);
    // Triangles; a null texture gives plain colour. The colour's alpha goes into the vertices
    // (SDL ignores a texture's alpha modulation on this path).
    void triangles(const Affine2& world, const std::vector<FillGeometry::Vertex>& tris,
                   const SdlTexture* tex, Color colour);

    void image(const ui::Image& img, const Affine2& world, Rect rect);
    void text(const ui::Text& txt, const Affine2& world, Rect rect);
    void particles(Engine& engine);
    void banners(Engine& engine);
    void advertisements(Engine& engine);

    Vec2 screenPixels() const { return screen_; }

    // Graphics the last drawn frame skipped because an opaque picture in front covered the
    // whole screen.
    int coveredLastFrame() const { return covered_; }
    // What such a cover hides (the next screen under a fade) has its pictures and texts made
    // while it is hidden, a little each frame, pictures on the sprite cache's threads; the
    // frames that uncover it then only draw.
    void setPrepareCovered(bool on) { prepareAhead_ = on; }

  private:
    struct Item {
        const ui::Graphic* graphic;
        Affine2 world;
        Rect rect;
        Rect clip;
        bool clipped;
    };
    // Whether the item paints every pixel of the screen without letting anything through.
    bool coversScreen(const Item& item);
    // Draws items_ [first, end).
    void drawItems(std::size_t first, std::size_t end);
    // Makes what items_ [0, end) need without drawing them; false while work is left.
    bool prepareCovered(std::size_t end);
    void clipTo(const Rect* clip);
    void adLabel(Rect area, float height);
    // Draws a sliced image; false when it cannot be sliced (no border, turned or mirrored).
    bool sliced(const ui::Image& img, const Affine2& world, Rect rect, Color colour);
    // The nine pieces put together once at their size on screen: the software renderer
    // stretches and blends a piece slowly, and copies a whole picture unscaled fast.
    SdlTexture composeSliced(const SdlTexture& tex, const int sx[4], const int sy[4],
                             const int dx[4], const int dy[4]);
    void copyPixels(const SdlTexture& tex, SDL_Rect src, SDL_Rect dst, SDL_RendererFlip flip,
                    bool opaqueColour);

    SDL_Renderer* renderer_;
    SdlSpriteCache& sprites_;
    SdlTextCache& texts_;
    Vec2 screen_{1, 1};
    std::vector<SDL_Vertex> vertices_;
    const ui::SpriteCatalog* catalog_ = nullptr;  // this frame's, set by drawScene
    SDL_Rect clip_{};
    bool clipped_ = false;
    std::vector<Item> items_;  // reused each frame
    int covered_ = 0;
    bool prepareAhead_ = false;
    bool preparing_ = false;  // the draw calls only make what they need
    struct Composed {
        SdlTexture tex;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Composed> composed_;  // by sprite and piece sizes
    std::uint64_t frame_ = 0;
};

}  // namespace engine
