// Every tracing shape is the letter or numeral its card shows. The card's glyph (its bright fill,
// cut from the built card picture) and the shape's stroke bands are drawn into the same box: the
// glyph's ink fitted to the bands' bounds, then moved (at most 40 px) and scaled (at most 12 %)
// to where it agrees best. Two figures per shape, each at least 85 %: how much of the glyph's ink
// the bands cover, and how much of the strokes' centre lines runs within half a band width of the
// ink.

#ifdef LUMORA_ASSETS_BUILT

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/recorder.h"
#include "game/tracing/play/shape_definition.h"

namespace fs = std::filesystem;
using engine::Vec2;
using lumora::ShapeDefinition;
using lumora::StrokeDefinition;

namespace {

constexpr int kBox = static_cast<int>(ShapeDefinition::kBoxSize);
constexpr double kFloor = 0.85;

// A mask over the shape's box, y up as the shape files count it.
struct Mask {
    std::vector<uint8_t> on = std::vector<uint8_t>(static_cast<size_t>(kBox * kBox), 0);
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < kBox && y < kBox && on[static_cast<size_t>(y * kBox + x)];
    }
    void set(int x, int y) {
        if (x >= 0 && y >= 0 && x < kBox && y < kBox) on[static_cast<size_t>(y * kBox + x)] = 1;
    }
};

struct Card {
    int w = 0, h = 0;
    std::vector<uint8_t> ink;  // 1 where the glyph is, y down as the picture is stored
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// The glyph's pixels: its bright fill inside the card, away from the card's own border (the
// white card, the pastel disc and the glyph's navy outline are not glyph).
Card loadCard(const fs::path& p) {
    Card c;
    SDL_Surface* s = IMG_Load(p.c_str());
    if (!s) return c;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return c;
    c.w = rgba->w;
    c.h = rgba->h;
    c.ink.assign(static_cast<size_t>(c.w * c.h), 0);
    const int margin = 48;
    std::vector<uint8_t> strong(static_cast<size_t>(c.w * c.h), 0);
    for (int y = margin; y < c.h - margin; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = margin; x < c.w - margin; ++x) {
            const uint8_t* q = row + x * 4;
            strong[static_cast<size_t>(y * c.w + x)] = q[3] > 200 &&
                                                       std::min({q[0], q[1], q[2]}) < 150 &&
                                                       std::max({q[0], q[1], q[2]}) > 150;
        }
    }
    // Pieces of a few pixels are the rims of the card's disc, not glyph.
    std::vector<std::pair<int, int>> stack, piece;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (!strong[static_cast<size_t>(y * c.w + x)]) continue;
            strong[static_cast<size_t>(y * c.w + x)] = 0;
            stack = {{x, y}};
            piece.clear();
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                piece.push_back({px, py});
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= c.w || ny >= c.h) continue;
                    uint8_t& n = strong[static_cast<size_t>(ny * c.w + nx)];
                    if (n) n = 0, stack.push_back({nx, ny});
                }
            }
            if (piece.size() < 60) continue;
            for (const auto& [px, py] : piece) {
                c.ink[static_cast<size_t>(py * c.w + px)] = 1;
                c.x0 = std::min(c.x0, px), c.x1 = std::max(c.x1, px);
                c.y0 = std::min(c.y0, py), c.y1 = std::max(c.y1, py);
            }
        }
    SDL_FreeSurface(rgba);
    return c;
}

// Every centre-line point of the shape, a pixel apart, with its stroke's half width.
struct Sample {
    Vec2 p;
    float half;
};
std::vector<Sample> centreLines(const ShapeDefinition& shape) {
    std::vector<Sample> out;
    for (const StrokeDefinition& s : shape.strokes) {
        const int n = std::max(1, static_cast<int>(std::ceil(s.Length())));
        for (int i = 0; i <= n; ++i) out.push_back({s.PointAt(static_cast<float>(i) / n), 0});
        for (size_t k = out.size() - static_cast<size_t>(n) - 1; k < out.size(); ++k)
            out[k].half = s.HalfWidth();
    }
    return out;
}

template <class Fn>
void disc(Vec2 c, float r, Fn fn) {
    const int x0 = static_cast<int>(std::floor(c.x - r)), x1 = static_cast<int>(std::ceil(c.x + r));
    const int y0 = static_cast<int>(std::floor(c.y - r)), y1 = static_cast<int>(std::ceil(c.y + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
            if (dx * dx + dy * dy <= r * r) fn(x, y);
        }
}

struct Agreement {
    double inkCovered = 0;  // of the glyph's ink, the part inside the bands
    double lineOnInk = 0;   // of the centre lines, the part within half a band of the ink
};

Agreement measure(const ShapeDefinition& shape, const Card& card) {
    const std::vector<Sample> lines = centreLines(shape);
    Mask bands;
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    for (const Sample& s : lines) {
        disc(s.p, s.half, [&](int x, int y) { bands.set(x, y); });
        bx0 = std::min(bx0, s.p.x - s.half), bx1 = std::max(bx1, s.p.x + s.half);
        by0 = std::min(by0, s.p.y - s.half), by1 = std::max(by1, s.p.y + s.half);
    }
    // The glyph's ink box onto the bands' box (one scale, centres together), then moved and
    // scaled a little to where the bands cover the most of it: where the card puts its glyph
    // is the card's own choice.
    const float gw = static_cast<float>(card.x1 - card.x0 + 1);
    const float gh = static_cast<float>(card.y1 - card.y0 + 1);
    const float fitted = std::sqrt((bx1 - bx0) * (by1 - by0) / (gw * gh));
    const Vec2 gc{(card.x0 + card.x1 + 1) / 2.f, (card.y0 + card.y1 + 1) / 2.f};
    const Vec2 boxCentre{(bx0 + bx1) / 2, (by0 + by1) / 2};
    std::vector<Vec2> inkPoints;
    for (int y = card.y0; y <= card.y1; ++y)
        for (int x = card.x0; x <= card.x1; ++x)
            if (card.ink[static_cast<size_t>(y * card.w + x)])
                inkPoints.push_back({x + 0.5f, y + 0.5f});
    auto coveredAt = [&](float scale, Vec2 centre) {
        long n = 0;
        for (const Vec2& q : inkPoints)
            n += bands.at(static_cast<int>(std::floor(centre.x + (q.x - gc.x) * scale)),
                          static_cast<int>(std::floor(centre.y - (q.y - gc.y) * scale)));
        return n;
    };
    float scale = fitted;
    Vec2 bc = boxCentre;
    long best = coveredAt(scale, bc);
    for (const float step : {12.f, 4.f, 1.f}) {
        const float s0 = scale;
        const Vec2 c0 = bc;
        for (int k = -2; k <= 2; ++k)
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j) {
                    const float sk = s0 * (1 + k * step / 240);
                    if (std::fabs(sk / fitted - 1) > 0.12f) continue;
                    const Vec2 c{c0.x + i * step, c0.y + j * step};
                    if ((c - boxCentre).length() > 40) continue;
                    const long n = coveredAt(sk, c);
                    if (n > best) best = n, scale = sk, bc = c;
                }
    }
    Mask ink;
    long inkPixels = 0, covered = 0;
    for (int y = 0; y < kBox; ++y)
        for (int x = 0; x < kBox; ++x) {
            // The card's pixel under this box pixel (the card counts y down).
            const int cx = static_cast<int>(std::floor(gc.x + (x + 0.5f - bc.x) / scale));
            const int cy = static_cast<int>(std::floor(gc.y - (y + 0.5f - bc.y) / scale));
            if (cx < 0 || cy < 0 || cx >= card.w || cy >= card.h) continue;
            if (!card.ink[static_cast<size_t>(cy * card.w + cx)]) continue;
            ink.set(x, y);
            ++inkPixels;
            if (bands.at(x, y)) ++covered;
        }
    long onInk = 0;
    for (const Sample& s : lines) {
        bool near = false;
        disc(s.p, s.half, [&](int x, int y) { near = near || ink.at(x, y); });
        if (near) ++onInk;
    }
    Agreement a;
    a.inkCovered = inkPixels ? static_cast<double>(covered) / static_cast<double>(inkPixels) : 0;
    a.lineOnInk =
        lines.empty() ? 0 : static_cast<double>(onInk) / static_cast<double>(lines.size());
    return a;
}

struct Kind {
    const char* prefix;
    const char* sprite;
    int first;  // the card number of the kind's first file
};

TEST(ShapesAndCards, EveryShapeTracesTheGlyphItsCardShows) {
    engine::Recorder recorder;
    engine::Log log(recorder);
    int checked = 0;
    std::printf("%-12s %-10s %8s %8s\n", "shape", "card", "ink", "lines");
    for (const Kind& kind : {Kind{"huruf_", "huruf_", 1}, Kind{"angka_", "angka_", 0}}) {
        const auto shapes =
            ShapeDefinition::LoadAll(std::string(LUMORA_ASSET_DIR) + "/shapes", kind.prefix, log);
        for (size_t i = 0; i < shapes.size(); ++i) {
            const std::string name = kind.sprite + std::to_string(kind.first + static_cast<int>(i));
            const Card card = loadCard(fs::path(LUMORA_ASSET_DIR) / "sprites" / (name + ".png"));
            ASSERT_GT(card.x1, card.x0) << "no glyph on " << name;
            const Agreement a = measure(shapes[i], card);
            std::printf("%-12s %-10s %7.1f%% %7.1f%%\n", shapes[i].title.c_str(), name.c_str(),
                        100 * a.inkCovered, 100 * a.lineOnInk);
            EXPECT_GE(a.inkCovered, kFloor) << shapes[i].title << ": the bands miss the card's ink";
            EXPECT_GE(a.lineOnInk, kFloor)
                << shapes[i].title << ": the strokes leave the card's ink";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 41);
}

}  // namespace

#endif
