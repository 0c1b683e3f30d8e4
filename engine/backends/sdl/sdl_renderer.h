#pragma once

#include <vector>

#include <SDL.h>

#include "engine/backends/sdl/fill_geometry.h"
#include "engine/core/math.h"

namespace engine {

class Engine;
namespace ui {
class Image;
class Text;
}  // namespace ui
class SdlSpriteCache;
class SdlTextCache;

// Draws the frame: the scene trees in tree order (a later sibling in front), then what the
// advertising stand-in shows. Everything goes through SDL_RenderGeometry in screen pixels
// (y up, flipped here), batched while the texture stays the same.
class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlSpriteCache& sprites, SdlTextCache& texts);

    // Starts a frame of that many pixels, cleared to the colour.
    void begin(Vec2 screenPixels, Color clear);
    void drawScene(Engine& engine);
    // Sends what is batched to SDL.
    void end();

    // Triangles in a local space that `world` maps to screen pixels; null texture: plain
    // colour. The colour's alpha goes into the vertices (SDL ignores a texture's alpha
    // modulation on this path).
    void triangles(const Affine2& world, const std::vector<FillGeometry::Vertex>& tris,
                   SDL_Texture* texture, Color colour);
    void quad(const Affine2& world, Rect local, SDL_Texture* texture, Color colour,
              Rect uv = {0, 0, 1, 1});

    SdlSpriteCache& sprites() { return sprites_; }
    SdlTextCache& texts() { return texts_; }
    Vec2 screenPixels() const { return screen_; }

    void image(const ui::Image& img, const Affine2& world, Rect rect);
    void text(const ui::Text& txt, const Affine2& world, Rect rect);

  private:
    void flush();

    SDL_Renderer* renderer_;
    SdlSpriteCache& sprites_;
    SdlTextCache& texts_;
    Vec2 screen_{1, 1};
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
};

}  // namespace engine
