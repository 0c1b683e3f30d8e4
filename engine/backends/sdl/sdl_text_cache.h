#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/backends/sdl/asset_paths.h"
#include "engine/backends/sdl/sdl_texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

// Texts drawn with SDL2_ttf into textures of their colour (a tint at draw time would take
// the software renderer's slowest path), kept while they are in use. Latin runs use the text's own
// font (Andika by default), Arabic runs Amiri, shaped by HarfBuzz: there is no font fallback, so
// each run gets the font made for it.
class SdlTextCache {
  public:
    enum class Align { Left, Center, Right };
    struct Style {
        std::string font = "Andika";  // a family ("Andika") or a file stem ("Andika-Bold")
        int pixelSize = 32;
        int wrapWidth = 0;  // 0: one line per paragraph
        Align align = Align::Left;
        float lineSpacing = 1.0f;
        SDL_Color colour{255, 255, 255, 255};  // the alpha is left to the draw
    };
    using Texture = SdlTexture;

    SdlTextCache(SDL_Renderer* renderer, AssetPaths paths);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    void setLog(Log* log) { log_ = log; }
    // The rendered text; null texture for an empty text or a missing font.
    Texture get(const std::string& utf8, const Style& style);
    // The same block as a surface the caller frees (for pictures made from text).
    SDL_Surface* renderSurface(const std::string& utf8, const Style& style);
    // Frees texts that were not drawn for a while.
    void endFrame();
    // A new screen: what it does not draw in its first frames is freed.
    void sceneChanged();
    // This frame is drawn whole: a text it does not draw is not on the screen.
    void drawingWhole() { wholeFrame_ = frame_; }
    // Frees the texts not drawn since the last frame drawn whole.
    void releaseUnseen();
    // Bytes the texts' pixels take, kept within the budget.
    std::size_t bytes() const { return bytes_; }
    static constexpr std::size_t kBudget = 8u << 20;

  private:
    struct Entry {
        Texture tex;
        std::uint64_t lastUsed = 0;
    };

    static std::size_t bytesOf(const Texture& t);
    std::unordered_map<std::string, Entry>::iterator drop(
        std::unordered_map<std::string, Entry>::iterator it);
    TTF_Font* font(const std::string& family, int size);
    std::string fileFor(const std::string& family);
    void warnOnce(const std::string& key, const std::string& text);

    SDL_Renderer* renderer_;
    AssetPaths paths_;
    AssetPaths systemFonts_;
    Log* log_ = nullptr;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_set<std::string> warned_;
    std::uint64_t frame_ = 0;
    std::uint64_t sceneFrame_ = 0;
    std::uint64_t wholeFrame_ = 0;
    std::size_t bytes_ = 0;
    bool shapingChecked_ = false;
};

}  // namespace engine
