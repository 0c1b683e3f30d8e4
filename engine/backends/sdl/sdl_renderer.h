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
class ParticleBurst;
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
//
// The last frame is kept (the software renderer's window surface, else a texture of the
// screen's size) and a frame redraws only the rectangles where what it shows differs from the
// last one: the old and the new bounds of every graphic that moved, changed or came and went.
// A new size, a lost window content (invalidate) or a new scene redraws the whole frame.
class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlSpriteCache& sprites, SdlTextCache& texts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame of that many pixels on the colour.
    void begin(Vec2 screenPixels, Color clear);
    void drawScene(Engine& engine);
    // Finishes the frame (on a kept texture: puts it on the screen to be presented).
    void end();

    // The next frame is drawn whole: what the window showed is gone (exposed, resized,
    // render targets lost).
    void invalidate() { whole_ = true; }
    // Off: every frame is drawn whole (to compare, and for benchmarks).
    void setPartialRedraw(bool on) { partial_ = on; }
    // The rectangles the last frame drew (window pixels from the top left), and their area.
    const std::vector<SDL_Rect>& drawnRects() const { return drawn_; }
    long drawnArea() const;
    bool drewWhole() const { return drewWhole_; }

    // Bytes the composed sliced panels hold, and their budget; the least recently drawn go
    // first when a new one would pass it. Only the software renderer composes them.
    std::size_t composedBytes() const { return composedBytes_; }
    std::size_t composedCount() const { return composed_.size(); }
    // The last frame drew a panel piece by piece at a new size: the next frame has to be drawn
    // to compose it, if the size stays.
    bool drewPieces() const { return drewPieces_; }
    // Off: a panel is composed at every size it is drawn at, even for one frame (to compare).
    void setComposeSteadySizesOnly(bool on) { steadyOnly_ = on; }
    // Off: a turned picture is drawn over its whole rectangle, not over its ink only (to
    // compare).
    void setTurnedInkOnly(bool on) { turnedInkOnly_ = on; }
    static constexpr std::size_t kComposedBudget = 16u << 20;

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
    // Whether the screen of that scene load has been drawn under a cover with everything it
    // needs made (always true while nothing is made ahead).
    // Frees what the caches hold for pictures, panels and texts that the last frame drawn
    // whole did not draw, nor any frame since: none of them is on the screen.
    void releaseUnseen();
    // Frames drawn in part came after the last frame drawn whole: what they replaced may
    // still be held.
    bool drawnInPartSinceWhole() const { return wholeFrame_ != frame_; }
    bool preparedHidden(std::uint64_t sceneLoads) const {
        return !prepareAhead_ || (preparedLoads_ == sceneLoads && prepared_);
    }

  private:
    struct Item {
        const ui::Graphic* graphic;
        Affine2 world;
        Rect rect;
        Rect clip;
        bool clipped;
        SDL_Rect bounds{};       // what it may paint, window pixels from the top left
        std::uint64_t look = 0;  // everything its pixels depend on
        bool standIn = false;    // drawn with a sprite of another size
        SDL_Rect textBounds{};   // a text's, before its clip
    };
    // What the last frame showed of one graphic.
    struct Shown {
        SDL_Rect bounds;
        std::uint64_t look;
        std::size_t order;
        bool standIn;
        SDL_Rect textBounds;
    };
    void measure(Item& item);
    // The rectangles to draw this frame; empty when nothing differs. False: draw it whole.
    bool changedRegions(std::size_t first, std::uint64_t extras);
    void remember(std::size_t first, std::uint64_t extras);
    // Draws what lies in the region (all of it when null).
    void drawRegion(Engine& engine, const SDL_Rect* region, std::size_t first, std::size_t under);
    void prepareTarget();
    // The text's texture and where it goes, in the graphic's own space.
    bool placeText(const ui::Text& txt, const Affine2& world, Rect rect, SdlTexture& tex, Rect& at);
    // Whether the item paints every pixel of the screen without letting anything through.
    bool coversScreen(const Item& item);
    // Draws items_ [first, end).
    void drawItems(std::size_t first, std::size_t end);
    // Makes what items_ [0, end) need without drawing them; false while work is left.
    bool prepareCovered(std::size_t end);
    // False when nothing of the item can show (clipped away).
    bool clipTo(const Rect* clip);
    void adLabel(Rect area, float height);
    // A house advertisement's own words, centred in a box given in its art's pixels (from the
    // art's top left) over the art drawn at `art`.
    void adText(const std::string& words, Rect art, Vec2 artSize, Rect box, float pixelSize,
                SDL_Color colour, bool bold);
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
    const SDL_Rect* region_ = nullptr;  // the rectangle being redrawn, if not all
    bool partial_ = true;
    bool steadyOnly_ = true;
    bool turnedInkOnly_ = true;
    // Panels are composed for SDL's software renderer, which stretches and blends a piece
    // slowly; a graphics card draws nine pieces as fast as one, and holds no copy of each.
    bool compose_ = false;
    bool drewPieces_ = false;
    std::uint64_t pieces_ = 0;  // panels drawn piece by piece so far
    bool whole_ = true;         // the next frame is drawn whole
    bool drewWhole_ = true;
    bool standInsSeen_ = false;
    std::vector<SDL_Rect> drawn_;
    std::unordered_map<const ui::Graphic*, Shown> shown_;  // the last frame's
    std::size_t shownFirst_ = 0;
    std::uint64_t shownExtras_ = 0;
    const void* shownScene_ = nullptr;
    std::uint64_t shownLoads_ = 0;
    Vec2 shownScreen_{0, 0};
    Color clearColour_{};
    SDL_Texture* target_ = nullptr;  // the kept frame, when the window's own is not
    int targetW_ = 0, targetH_ = 0;
    std::vector<Item> items_;             // reused each frame
    std::vector<ParticleBurst*> bursts_;  // this frame's
    int covered_ = 0;
    bool prepareAhead_ = false;
    std::uint64_t preparedLoads_ = 0;  // the scene load the last covered frame prepared
    bool prepared_ = false;            // and whether it had made all it needs
    bool preparing_ = false;           // the draw calls only make what they need
    struct Composed {
        SdlTexture tex;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Composed> composed_;  // by sprite and piece sizes
    // The frame each panel size was last asked for: one is composed once asked for twice in a
    // row (a size that stays), a size that changes every frame is drawn piece by piece.
    std::unordered_map<std::string, std::uint64_t> composeAsked_;
    std::size_t composedBytes_ = 0;
    void dropComposed(std::unordered_map<std::string, Composed>::iterator it);
    std::uint64_t frame_ = 0;
    std::uint64_t sceneFrame_ = 0;  // the first frame of the current scene
    std::uint64_t wholeFrame_ = 0;  // the last frame drawn whole
};

}  // namespace engine
