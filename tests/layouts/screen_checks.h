#pragma once

// What the look and the readable tests both read of a laid-out screen: its dialogs, the names
// and rectangles their faults quote, the ink of a text as SDL_ttf draws it, and their report.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_text_cache.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"

namespace screen_checks {

// The build's generated assets, where the build made them.
inline engine::AssetPaths builtAssets() {
    engine::AssetPaths p;
#ifdef LUMORA_ASSET_DIR
    p.addRoot(LUMORA_ASSET_DIR);
#endif
    return p;
}

// The objects that cover the screen they open over.
inline bool isDialog(const std::string& name) {
    static const char* const kDialogs[] = {
        "GDPR",      "OptionsBox", "OpenLink",           "ExitBox",     "EndBox", "AnimBox",
        "WinDialog", "PraiseBox",  "ResetConfirmDialog", "ParentalGate"};
    return std::any_of(std::begin(kDialogs), std::end(kDialogs),
                       [&](const char* d) { return name == d; });
}

// The hidden dialogs below `g`, in tree order.
inline void collectHiddenDialogs(engine::GameObject* g, std::vector<engine::GameObject*>& out) {
    if (isDialog(g->name()) && !g->activeSelf()) out.push_back(g);
    for (engine::GameObject* c : g->children()) collectHiddenDialogs(c, out);
}

inline std::string pathOf(const engine::GameObject* g) {
    std::string p = g->name();
    for (const engine::GameObject* a = g->parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}

inline bool descends(const engine::GameObject* g, const engine::GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

inline std::string describe(const engine::Rect& r) {
    std::ostringstream o;
    o << "(" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << ")";
    return o.str();
}

inline engine::Vec2 pixelScale(const engine::Affine2& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// What the hub sets before it opens an activity: the kind to trace, the question order.
inline void setUpAsTheHub(lumora::Root& root, const std::string& scene) {
    const bool numbers = scene.find("Angka") != std::string::npos || scene.back() == '2';
    root.jenisMenulis = numbers ? "angka" : "huruf";
    if (scene.rfind("Game", 0) == 0 && (scene.back() == '1' || scene.back() == '2'))
        root.RandomGenerator(numbers ? lumora::Root::kNumberOrder : lumora::Root::kLetterOrder);
}

// The style the desktop renderer draws a text in, at `scale` pixels a unit, in its box.
inline engine::SdlTextCache::Style styleOf(const engine::ui::Text& t, engine::Vec2 scale,
                                           const engine::Rect& box) {
    engine::SdlTextCache::Style style;
    if (!t.font().empty()) style.font = t.font();
    style.pixelSize = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(t.fontSize()) * scale.y)), 1, 1024);
    style.wrapWidth =
        box.width > 0 ? std::max(1, static_cast<int>(std::floor(box.width * scale.x))) : 0;
    return style;
}

// The drawn block of a text (its surface) and the ink inside it, in pixels from the block's
// top left; no block when the font is missing.
struct TextInk {
    engine::Vec2 block;
    float left = 0, top = 0, right = 0, bottom = 0;
    bool ink = false;
};

inline TextInk measureInk(engine::SdlTextCache& texts, const std::string& text,
                          const engine::SdlTextCache::Style& style) {
    TextInk m;
    SDL_Surface* s = texts.renderSurface(text, style);
    if (!s) return m;
    m.block = {static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return m;
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) > 96) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    SDL_FreeSurface(argb);
    if (x1 >= 0) {
        m.ink = true;
        m.left = static_cast<float>(x0);
        m.right = static_cast<float>(x1 + 1);
        m.top = static_cast<float>(y0);
        m.bottom = static_cast<float>(y1 + 1);
    }
    return m;
}

// The ink where the renderer places the text's block in its box, in the text's own space;
// empty when there is none.
inline engine::Rect placedInk(const engine::ui::Text& t, const TextInk& m, engine::Vec2 scale,
                              const engine::Rect& box) {
    if (!m.ink) return {};
    const int anchor = static_cast<int>(t.alignment());
    const int column = anchor % 3, row = anchor / 3;
    const float w = m.block.x / scale.x, h = m.block.y / scale.y;
    const float x = column == 0   ? box.x
                    : column == 1 ? box.x + (box.width - w) / 2
                                  : box.x + box.width - w;
    const float y = row == 0   ? box.y + box.height - h
                    : row == 1 ? box.y + (box.height - h) / 2
                               : box.y;
    return {x + m.left / scale.x, y + h - m.bottom / scale.y, (m.right - m.left) / scale.x,
            (m.bottom - m.top) / scale.y};
}

// Faults seen, each once with the places it was seen in.
struct Report {
    std::map<std::string, std::vector<std::string>> seen;
    void add(const std::string& where, const std::vector<std::string>& fs) {
        for (const std::string& f : fs) seen[f].push_back(where);
    }
    void fail() const {
        for (const auto& [fault, where] : seen) {
            std::string at = where.front();
            if (where.size() > 1) at += " and " + std::to_string(where.size() - 1) + " more";
            ADD_FAILURE() << fault << "  [" << at << "]";
        }
    }
};

}  // namespace screen_checks
