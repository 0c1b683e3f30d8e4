// lumora_shapes: draws tracing shapes with their stroke order and directions, beside the Amiri
// glyph of the same letter or numeral, so that a person can judge them.
//
//   lumora_shapes sheet SHAPES_DIR PREFIX OUT.png AMIRI.ttf ANDIKA.ttf
//       every PREFIX*.json of the folder (huruf_ or angka_) in album order, one cell each: the
//       glyph on the left, the strokes on the right (the glyph faintly behind them, the trace
//       area in light blue, each stroke in its own colour with its number at its start and
//       arrows along it).
//   lumora_shapes one SHAPE.json OUT.png AMIRI.ttf ANDIKA.ttf
//       one shape at full size (600 x 600) over a 50 px grid, for drawing the data.
//   lumora_shapes glyph TITLE OUT.png AMIRI.ttf ANDIKA.ttf
//       the glyph alone over the grid, placed as the sheet places it.
//   lumora_shapes render SHAPES_DIR PREFIX OUT.png ASSET_DIR
//       the templates themselves as the game draws them (SDL's software renderer, no window),
//       with the first stroke traced, the second half traced and the third one's markers lit.
//   lumora_shapes sprites SHAPES_DIR OUT_DIR ANDIKA.ttf
//       the pictures the templates show: for every stroke its fill (white, tinted with the
//       pencil colour) and its track (white, the full band) as vector art, the order markers
//       1 to 9 and the direction arrow as bitmaps at twice their size.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/recorder.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/play/shape_template.h"

#ifdef LUMORA_SHAPES_RENDER
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/tracing/play/path.h"
#include "game/tracing/play/shape.h"
#endif

namespace {

using engine::Vec2;
using lumora::ShapeDefinition;
using lumora::StrokeDefinition;
using Fill = StrokeDefinition::FillMethod;

constexpr float kPi = 3.14159265358979f;
// Shapes are described in box units with y running up. A canvas pixel is reached through a View,
// whose scale says how many pixels one unit takes.
constexpr float kBox = ShapeDefinition::kBoxSize;
// The trace area's margin beyond each band, as the templates build it.
constexpr float kMargin = ShapeDefinition::kTraceMargin;

struct Rgba {
    float r, g, b, a;
};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kNavy{0x1f / 255.f, 0x2a / 255.f, 0x56 / 255.f, 1};
constexpr Rgba kTrack{0.86f, 0.88f, 0.92f, 1};
constexpr Rgba kArea{0.80f, 0.92f, 1.0f, 1};
constexpr Rgba kGlyphGhost{1.0f, 0.55f, 0.55f, 0.35f};
constexpr Rgba kGrid{0.75f, 0.75f, 0.8f, 1};
// drawShape takes these by stroke index modulo their number, so a seventh stroke would be coral
// again.
constexpr std::array<Rgba, 6> kStrokeColours = {{
    {0xff / 255.f, 0x6f / 255.f, 0x5e / 255.f, 1},  // coral
    {0x29 / 255.f, 0xa8 / 255.f, 0xf0 / 255.f, 1},  // sky blue
    {0x4c / 255.f, 0xc2 / 255.f, 0x4a / 255.f, 1},  // grass green
    {0x9b / 255.f, 0x6b / 255.f, 0xe0 / 255.f, 1},  // violet
    {0xf0 / 255.f, 0xa8 / 255.f, 0x00 / 255.f, 1},  // sunflower, darker for contrast
    {0x00 / 255.f, 0xb0 / 255.f, 0xa0 / 255.f, 1},  // teal
}};

// How each shape's title is written in Arabic script, and in which direction it runs.
struct GlyphText {
    const char* text;
    bool rtl;
};
// Built on the first call and looked up by the exact title of a shape, apostrophes included. LAM
// ALIF holds two code points that the font joins into one form; A'ASHARA holds two digits that
// must run left to right, or the number would read backwards.
const std::map<std::string, GlyphText>& glyphs() {
    static const std::map<std::string, GlyphText> table = {
        {"ALIF", {"\u0627", true}},
        {"BA'", {"\u0628", true}},
        {"TA", {"\u062A", true}},
        {"TSA", {"\u062B", true}},
        {"JIM", {"\u062C", true}},
        {"HA", {"\u062D", true}},
        {"KHA'", {"\u062E", true}},
        {"DAL", {"\u062F", true}},
        {"DZAL", {"\u0630", true}},
        {"RA'", {"\u0631", true}},
        {"ZAI", {"\u0632", true}},
        {"SIN", {"\u0633", true}},
        {"SYIN", {"\u0634", true}},
        {"SHAD", {"\u0635", true}},
        {"DHAD", {"\u0636", true}},
        {"THA'", {"\u0637", true}},
        {"ZHA", {"\u0638", true}},
        {"'AIN", {"\u0639", true}},
        {"GHAIN", {"\u063A", true}},
        {"FA'", {"\u0641", true}},
        {"QAF", {"\u0642", true}},
        {"KAF", {"\u0643", true}},
        {"LAM", {"\u0644", true}},
        {"MIM", {"\u0645", true}},
        {"NUN", {"\u0646", true}},
        {"WAWU", {"\u0648", true}},
        {"HA'", {"\u0647", true}},
        {"YA'", {"\u064A", true}},
        {"LAM ALIF", {"\u0644\u0627", true}},
        {"HAMZAH", {"\u0621", true}},
        {"SIFR", {"\u0660", false}},
        {"WAHID", {"\u0661", false}},
        {"ETHNAAN", {"\u0662", false}},
        {"THALAATHA", {"\u0663", false}},
        {"ARBA'A", {"\u0664", false}},
        {"KHAMSA", {"\u0665", false}},
        {"SITTA", {"\u0666", false}},
        {"SAB'AA", {"\u0667", false}},
        {"THAMANIYA", {"\u0668", false}},
        {"TIS'AA", {"\u0669", false}},
        {"A'ASHARA", {"\u0661\u0660", false}},
    };
    return table;
}

// Straight-alpha RGBA canvas.
struct Canvas {
    // Pixels are stored row by row, so (x, y) sits at y * w + x. A new canvas is opaque white;
    // clearCanvas makes the transparent kind.
    int w, h;
    std::vector<Rgba> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width * height), kWhite) {}

    // Lays colour `c` over a pixel with the usual "over" rule for straight alpha, `cover` being
    // the share of the pixel that the shape takes. Coordinates off the canvas are ignored, so
    // callers need not clip.
    void blend(int x, int y, Rgba c, float cover) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const float a = std::clamp(cover, 0.f, 1.f) * c.a;
        // Beyond saving work, this keeps `oa` above zero for the divisions below.
        if (a <= 0) return;
        Rgba& p = px[static_cast<size_t>(y * w + x)];
        const float oa = a + p.a * (1 - a);
        // The old colour counts by its own alpha. Over a transparent pixel `oa` equals `a` and the
        // result is exactly `c`, so the hidden white of a clear canvas does not bleed into soft
        // edges. Over opaque white with a = 0.5 the result is halfway between `c` and white.
        p.r = (c.r * a + p.r * p.a * (1 - a)) / oa;
        p.g = (c.g * a + p.g * p.a * (1 - a)) / oa;
        p.b = (c.b * a + p.b * p.a * (1 - a)) / oa;
        p.a = oa;
    }
};

// A place on the canvas for the shape box: canvas pixel of box point (x, y).
struct View {
    // (ox, oy) is the canvas pixel of the top left corner of the drawn space, not of its origin.
    // With {50, 30, 1} and a height of 600, point (0, 0) lands on (50, 630) and (0, 600) on (50,
    // 30).
    float ox, oy, scale;
    float height = kBox;  // of the drawn space, whose y runs up
    Vec2 toCanvas(Vec2 p) const { return {ox + p.x * scale, oy + (height - p.y) * scale}; }
    // Exact inverse of toCanvas; fillRegion uses it to ask where each pixel lies in the shape. The
    // scale must not be zero.
    Vec2 toBox(float cx, float cy) const { return {(cx - ox) / scale, height - (cy - oy) / scale}; }
};

// Projects p on the line through a and b and clamps the foot to the segment. Past either end the
// distance is taken to that end point, which gives every thick line round caps. When a equals b it
// is the distance to a, with no division by zero.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float l2 = Vec2::dot(ab, ab);
    const float t = l2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / l2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).length();
}

// Distance from p to the centre line of a stroke (a dot's centre for a point stroke).
float centreLineDistance(const StrokeDefinition& s, Vec2 p) {
    switch (s.fill) {
        case Fill::Linear:
            return segmentDistance(p, s.from, s.to);
        case Fill::Radial: {
            const Vec2 d = p - s.centre;
            // atan2 gives -180 to 180 degrees, counter-clockwise from the positive x axis, the
            // same sense in which startAngle is read.
            float a = std::atan2(d.y, d.x) * 180 / kPi;
            // Angle travelled from the start in the writing direction, 0..360.
            float along = s.clockwise ? s.startAngle - a : a - s.startAngle;
            // Brings the travelled angle into 0 to 360, since fmod keeps the sign of its input.
            // Counter-clockwise from 90 with the point at -170: -170 - 90 = -260, which becomes
            // 100, and -170 is indeed 100 degrees on from 90.
            along = std::fmod(along, 360.f);
            if (along < 0) along += 360;
            if (along <= s.sweep) return std::fabs(d.length() - s.radius);
            // Outside the swept part the nearer end point decides, so an arc gets round caps like
            // a straight stroke.
            return std::min((p - s.Start()).length(), (p - s.End()).length());
        }
        // A dot has no line to follow and is measured from its centre after the switch.
        case Fill::Point:
            break;
    }
    return (p - s.at).length();
}

// Fills the set of box points within `half` of the shape's centre-line distance function.
template <class Dist>
void fillRegion(Canvas& c, const View& v, Vec2 lo, Vec2 hi, float half, Rgba colour, Dist dist) {
    // Box y runs up and canvas y down, so the top left canvas corner comes from lo.x with hi.y.
    // `lo` and `hi` must already include `half`, because pixels outside them are not visited.
    const Vec2 a = v.toCanvas({lo.x, hi.y}), b = v.toCanvas({hi.x, lo.y});
    // Two spare pixels on each side leave room for the softened edge and for the cut to whole
    // numbers; the clamp keeps the loops on the canvas.
    const int x0 = std::max(0, static_cast<int>(a.x) - 2),
              x1 = std::min(c.w - 1, static_cast<int>(b.x) + 2);
    const int y0 = std::max(0, static_cast<int>(a.y) - 2),
              y1 = std::min(c.h - 1, static_cast<int>(b.y) + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Measured at the centre of the pixel, hence the half.
            const Vec2 p = v.toBox(x + 0.5f, y + 0.5f);
            const float d = (dist(p) - half) * v.scale;  // in canvas pixels
            // Coverage falls from 1 to 0 over one pixel across the edge. With scale 2, half 10 and
            // a distance of 10.1, d is 0.2 and the pixel gets 0.3. blend clamps what lies outside
            // 0 to 1. This holds as long as `dist` returns a distance in box units.
            c.blend(x, y, colour, 0.5f - d);
        }
}

// Finds the extent from 65 points along the stroke, which spares a separate case for where an arc
// turns. `grow` has to be at least the half width of the band to be drawn, or fillRegion would cut
// its sides off.
void strokeBounds(const StrokeDefinition& s, float grow, Vec2& lo, Vec2& hi) {
    // Starts inside out, so the first point sets both corners.
    lo = {1e9f, 1e9f};
    hi = {-1e9f, -1e9f};
    for (int i = 0; i <= 64; ++i) {
        const Vec2 p = s.PointAt(i / 64.f);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    lo = lo - Vec2{grow, grow};
    hi = hi + Vec2{grow, grow};
}

// The same `half` widens the bounds and limits the fill. Calling this with a larger value gives
// the same stroke with an even margin around it, which is how drawShape makes the trace area.
void fillStroke(Canvas& c, const View& v, const StrokeDefinition& s, float half, Rgba colour) {
    Vec2 lo, hi;
    strokeBounds(s, half, lo, hi);
    fillRegion(c, v, lo, hi, half, colour, [&](Vec2 p) { return centreLineDistance(s, p); });
}

// A disc is the region within `r` of a single point, so the radius takes the place of the half
// width.
void fillDisc(Canvas& c, const View& v, Vec2 at, float r, Rgba colour) {
    fillRegion(c, v, at - Vec2{r, r}, at + Vec2{r, r}, r, colour,
               [&](Vec2 p) { return (p - at).length(); });
}

void fillLine(Canvas& c, const View& v, Vec2 a, Vec2 b, float half, Rgba colour) {
    // A line has its extremes at its two ends, so no sampling is needed here.
    const Vec2 lo{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half};
    const Vec2 hi{std::max(a.x, b.x) + half, std::max(a.y, b.y) + half};
    fillRegion(c, v, lo, hi, half, colour, [&](Vec2 p) { return segmentDistance(p, a, b); });
}

// A chevron pointing along `dir` at `at`.
void chevron(Canvas& c, const View& v, Vec2 at, Vec2 dir, float size, Rgba colour) {
    // `dir` turned a quarter left. It must have length 1, or the arms would grow with it.
    const Vec2 n{-dir.y, dir.x};
    const Vec2 tip = at + dir * (size * 0.5f);
    // The arms start behind and beside `at` and meet at the tip ahead of it. For size 26 the tip
    // is 13 units ahead, the arms begin 13 behind and 15.6 to each side, and the lines are about
    // 6.8 thick.
    const Vec2 l = at - dir * (size * 0.5f) + n * (size * 0.6f);
    const Vec2 r = at - dir * (size * 0.5f) - n * (size * 0.6f);
    fillLine(c, v, l, tip, size * 0.13f, colour);
    fillLine(c, v, r, tip, size * 0.13f, colour);
}

// Uses the source as a stencil: its alpha becomes the coverage and its colours are ignored in
// favour of `tint`. The caller keeps ownership of `s`; just the converted copy is freed here.
void blitSurface(Canvas& c, SDL_Surface* s, int dx, int dy, Rgba tint) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may be larger than four bytes times the width.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        // In RGBA32 the bytes lie in the order r, g, b, a on every platform, so offset 3 is alpha.
        for (int x = 0; x < rgba->w; ++x) c.blend(dx + x, dy + y, tint, row[x * 4 + 3] / 255.f);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// (cx, cy) is the middle of the text surface, not its baseline. The text is rendered in white, but
// blitSurface takes just its alpha, so `colour` decides the result. If rendering fails, nothing is
// drawn.
void drawText(Canvas& c, TTF_Font* font, const std::string& text, int cx, int cy, Rgba colour) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    blitSurface(c, s, cx - s->w / 2, cy - s->h / 2, colour);
    SDL_FreeSurface(s);
}

// The glyph rendered big, cut to its ink.
struct Glyph {
    // Owned by this struct and freed with it, so a Glyph is handed on by reference or pointer: a
    // plain copy would free the same surface twice. Null means that there is no glyph, and
    // drawGlyph accepts that.
    SDL_Surface* surface = nullptr;  // RGBA, ink only
    ~Glyph() {
        if (surface) SDL_FreeSurface(surface);
    }
};

// Returns false, with `out` untouched, for a title missing from the table, a font that does not
// open, a failed rendering or a picture without ink. `out` should come in empty, since its surface
// is overwritten and not freed.
bool renderGlyph(const std::string& amiriPath, const std::string& title, Glyph& out) {
    auto it = glyphs().find(title);
    if (it == glyphs().end()) return false;
    TTF_Font* font = TTF_OpenFont(amiriPath.c_str(), 400);
    if (!font) return false;
    // Script and direction have to be set before rendering, because they steer how the letters are
    // ordered and joined.
    TTF_SetFontScriptName(font, "Arab");
    TTF_SetFontDirection(font, it->second.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, it->second.text, SDL_Color{0, 0, 0, 255});
    TTF_CloseFont(font);
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    // The bounds start inside out, so x1 stays below x0 if no pixel counts as ink.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    SDL_LockSurface(rgba);
    // Alpha of 8 or less is taken as empty, so that a barely visible fringe does not widen the
    // cut.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    SDL_UnlockSurface(rgba);
    if (x1 < x0) {
        SDL_FreeSurface(rgba);
        return false;
    }
    // The last row and column belong to the ink, hence the + 1: ink from x 40 to 139 is 100 wide.
    SDL_Rect cut{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    out.surface = SDL_CreateRGBSurfaceWithFormat(0, cut.w, cut.h, 32, SDL_PIXELFORMAT_RGBA32);
    // Without blending, the blit copies alpha and colour as they are instead of mixing them with
    // the empty target.
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rgba, &cut, out.surface, nullptr);
    SDL_FreeSurface(rgba);
    return true;
}

// Draws the glyph fitted into the middle 480 x 480 of the box.
void drawGlyph(Canvas& c, const View& v, const Glyph& g, Rgba tint) {
    if (!g.surface) return;
    // The longer side of the ink becomes 480 units and the other keeps its proportion: ink of 240
    // x 120 gets a fit of 2 and fills 480 x 240. Since the surface is cut to the ink, letters are
    // centred by what is visible and not by their baseline.
    const float fit = 480.f / static_cast<float>(std::max(g.surface->w, g.surface->h));
    // At least one pixel, so that a very thin glyph still has a surface to scale into.
    const int w = std::max(1, static_cast<int>(g.surface->w * fit * v.scale));
    const int h = std::max(1, static_cast<int>(g.surface->h * fit * v.scale));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Copied unblended again, so the scaled surface keeps the alpha that blitSurface reads.
    SDL_SetSurfaceBlendMode(g.surface, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(g.surface, nullptr, scaled, nullptr);
    const Vec2 centre = v.toCanvas({kBox / 2, kBox / 2});
    blitSurface(c, scaled, static_cast<int>(centre.x) - w / 2, static_cast<int>(centre.y) - h / 2,
                tint);
    SDL_FreeSurface(scaled);
}

// Thirteen lines each way, from 0 to 600 in steps of 50.
void drawGrid(Canvas& c, const View& v, TTF_Font* small) {
    for (int k = 0; k <= 12; ++k) {
        const float t = k * 50.f;
        // Divided by the scale so that the thickness is fixed in pixels: 1.8 for the lines at
        // whole hundreds, 0.9 for those between.
        const float half = (k % 2 == 0 ? 0.9f : 0.45f) / v.scale;
        fillLine(c, v, {t, 0}, {t, kBox}, half, kGrid);
        fillLine(c, v, {0, t}, {kBox, t}, half, kGrid);
        if (k % 2 == 0 && small) {
            // The x values stand below the bottom edge and the y values left of the left edge, so
            // the view needs free canvas on those two sides.
            const Vec2 bx = v.toCanvas({t, 0}), by = v.toCanvas({0, t});
            drawText(c, small, std::to_string(k * 50), static_cast<int>(bx.x),
                     static_cast<int>(bx.y) + 10, kNavy);
            drawText(c, small, std::to_string(k * 50), static_cast<int>(by.x) - 18,
                     static_cast<int>(by.y), kNavy);
        }
    }
}

// The strokes as the templates show them, with order numbers and direction arrows.
void drawShape(Canvas& c, const View& v, const ShapeDefinition& shape, TTF_Font* numbers,
               const Glyph* ghost) {
    // Each layer is finished for all strokes before the next begins; otherwise the wide area of a
    // later stroke would cover the band of an earlier one.
    for (const auto& s : shape.strokes) fillStroke(c, v, s, s.HalfWidth() + kMargin, kArea);
    if (ghost) drawGlyph(c, v, *ghost, kGlyphGhost);
    // The grey band is opaque and hides the ghost beneath it. What still shows of the glyph is
    // what the strokes do not cover, which makes a poor fit easy to see.
    for (const auto& s : shape.strokes) fillStroke(c, v, s, s.HalfWidth(), kTrack);
    for (std::size_t k = 0; k < shape.strokes.size(); ++k) {
        const auto& s = shape.strokes[k];
        Rgba col = kStrokeColours[k % kStrokeColours.size()];
        // Slightly see-through, so that where strokes cross the lower one remains visible.
        col.a = 0.85f;
        fillStroke(c, v, s, s.HalfWidth(), col);
    }
    // A second pass, so that arrows, end bars and numbers lie above all the bands.
    for (std::size_t k = 0; k < shape.strokes.size(); ++k) {
        const auto& s = shape.strokes[k];
        const float len = s.Length();
        // A stroke without length, such as a dot, has no direction and gets just its numbered
        // disc.
        if (len > 0) {
            // About one arrow per 70 units and at least one. A length of 200 gives two.
            const int arrows = std::max(1, static_cast<int>(len / 70.f));
            for (int i = 0; i < arrows; ++i) {
                // Keeps the arrows clear of both ends, evenly spaced. One arrow sits at 0.6 / 1.2
                // = 0.5; two sit at about 0.27 and 0.73.
                const float t = (i + 0.6f) / (arrows + 0.2f);
                chevron(c, v, s.PointAt(t), s.TangentAt(t), 26, kWhite);
            }
            // A bar across the end.
            const Vec2 e = s.End(), d = s.TangentAt(1), n{-d.y, d.x};
            // Reaches 80 percent of the half width to each side of the end point, square to the
            // direction of travel.
            fillLine(c, v, e - n * (s.HalfWidth() * 0.8f), e + n * (s.HalfWidth() * 0.8f), 3.5f,
                     kNavy);
        }
        const Vec2 at = s.Start();
        // The white disc over the navy one leaves a ring 4 units wide. It is drawn after the
        // arrows, so the number stays readable on a short stroke.
        fillDisc(c, v, at, 23, kNavy);
        fillDisc(c, v, at, 19, kWhite);
        const Vec2 p = v.toCanvas(at);
        drawText(c, numbers, std::to_string(k + 1), static_cast<int>(p.x), static_cast<int>(p.y),
                 kNavy);
    }
}

bool savePng(const Canvas& c, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < c.h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < c.w; ++x) {
            const Rgba& p = c.px[static_cast<size_t>(y * c.w + x)];
            // Over white, so the sheet is opaque.
            const float a = p.a;
            // The colours and alpha must lie within 0 to 1 for the rounded value to fit a byte;
            // blend keeps them there when its inputs do.
            row[x * 4 + 0] = static_cast<Uint8>(std::lround(255 * (p.r * a + (1 - a))));
            row[x * 4 + 1] = static_cast<Uint8>(std::lround(255 * (p.g * a + (1 - a))));
            row[x * 4 + 2] = static_cast<Uint8>(std::lround(255 * (p.b * a + (1 - a))));
            row[x * 4 + 3] = 255;
        }
    }
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A canvas of transparent pixels, for sprites.
Canvas clearCanvas(int w, int h) {
    // The colour left under zero alpha has no effect on later blends, since blend weighs it by
    // that alpha.
    Canvas c(w, h);
    for (auto& p : c.px) p = Rgba{1, 1, 1, 0};
    return c;
}

// Unlike savePng this stores colour and alpha separately and unmixed, so soft edges stay soft over
// whatever the sprite is laid on.
bool savePngAlpha(const Canvas& c, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < c.h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < c.w; ++x) {
            const Rgba& p = c.px[static_cast<size_t>(y * c.w + x)];
            row[x * 4 + 0] = static_cast<Uint8>(std::lround(255 * p.r));
            row[x * 4 + 1] = static_cast<Uint8>(std::lround(255 * p.g));
            row[x * 4 + 2] = static_cast<Uint8>(std::lround(255 * p.b));
            row[x * 4 + 3] = static_cast<Uint8>(std::lround(255 * p.a));
        }
    }
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

constexpr float kSpriteScale = 2;  // pixels per unit of the drawn size, for the markers

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// One stroke as vector art in the frame of its fill image (y down, the rectangle `size`): a
// white band of width 2 x `half` with round ends, or a white dot. The game rasterises it at the
// size it is drawn, so a wide arc's mostly empty square costs no more than it shows.
std::string strokeSvg(const StrokeDefinition& s, Vec2 size, float half) {
    const Vec2 c{size.x / 2, size.y / 2};
    std::string body;
    const std::string stroke = "stroke=\"#ffffff\" stroke-width=\"" + num(2 * half) +
                               "\" stroke-linecap=\"round\" fill=\"none\"";
    switch (s.fill) {
        case Fill::Linear:
            // Runs straight down the middle, half the stroke's width in from top and bottom to
            // leave room for the round ends. With width 60, height 300 and `half` 26, the line
            // goes from 30 to 270 and its caps reach 4 and 296.
            body = "<line x1=\"" + num(c.x) + "\" y1=\"" + num(s.width / 2) + "\" x2=\"" +
                   num(c.x) + "\" y2=\"" + num(size.y - s.width / 2) + "\" " + stroke + "/>";
            break;
        case Fill::Radial: {
            // The angle by which the fill image is turned is taken off first, as this picture is
            // drawn in the unturned frame. trackSvg draws the same arc without that step.
            const float a0 = (s.startAngle - lumora::ShapeTemplate::FillRotation(s)) * kPi / 180;
            // A clockwise stroke runs towards smaller angles: from 90 with a sweep of 180 it ends
            // at -90. The sweep also sets the large-arc flag in the path, as two end points and a
            // radius alone fit both the short and the long way round.
            const float a1 = a0 + (s.clockwise ? -1.f : 1.f) * s.sweep * kPi / 180;
            auto at = [&](float a) {
                // The sine is subtracted because angles are measured with y up while the picture
                // has y down.
                return num(c.x + s.radius * std::cos(a)) + " " + num(c.y - s.radius * std::sin(a));
            };
            // On the screen, y down: a clockwise stroke is SVG's positive sweep.
            body = "<path d=\"M " + at(a0) + " A " + num(s.radius) + " " + num(s.radius) + " 0 " +
                   (s.sweep > 180 ? "1" : "0") + " " + (s.clockwise ? "1" : "0") + " " + at(a1) +
                   "\" " + stroke + "/>";
            break;
        }
        case Fill::Point:
            body = "<circle cx=\"" + num(c.x) + "\" cy=\"" + num(c.y) + "\" r=\"" + num(half) +
                   "\" fill=\"#ffffff\"/>";
            break;
    }
    // Width, height and viewBox agree, so one unit of the drawing is one unit of the stroke's own
    // size.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(size.x) + "\" height=\"" +
           num(size.y) + "\" viewBox=\"0 0 " + num(size.x) + " " + num(size.y) + "\">" + body +
           "</svg>\n";
}

// A stroke's track as vector art, upright in its own rectangle (y down, `size` from
// ShapeTemplate::TrackSize): the band as it stands on the screen, so that it is never turned.
std::string trackSvg(const StrokeDefinition& s, Vec2 size, float half) {
    // A dot looks the same however it is turned, so both pictures can share one drawing.
    if (s.fill == Fill::Point) return strokeSvg(s, size, half);
    const Vec2 c{size.x / 2, size.y / 2};
    const std::string stroke = "stroke=\"#ffffff\" stroke-width=\"" + num(2 * half) +
                               "\" stroke-linecap=\"round\" fill=\"none\"";
    std::string body;
    if (s.fill == Fill::Linear) {
        // The middle of the stroke goes to the middle of the picture. From (100, 500) to (100,
        // 100) in a size of 60 x 460, the line runs from y 30 down to y 430.
        const Vec2 mid = (s.from + s.to) / 2;
        auto at = [&](Vec2 p, const char* x, const char* y) {
            return std::string(x) + "=\"" + num(c.x + p.x - mid.x) + "\" " + y + "=\"" +
                   num(c.y - (p.y - mid.y)) + "\" ";
        };
        body = "<line " + at(s.from, "x1", "y1") + at(s.to, "x2", "y2") + stroke + "/>";
    } else {
        // The angles are used as they stand, since this picture is not turned. The centre of the
        // circle, not of the visible arc, lies in the middle of `size`.
        const float a0 = s.startAngle * kPi / 180;
        const float a1 = a0 + (s.clockwise ? -1.f : 1.f) * s.sweep * kPi / 180;
        auto at = [&](float a) {
            return num(c.x + s.radius * std::cos(a)) + " " + num(c.y - s.radius * std::sin(a));
        };
        body = "<path d=\"M " + at(a0) + " A " + num(s.radius) + " " + num(s.radius) + " 0 " +
               (s.sweep > 180 ? "1" : "0") + " " + (s.clockwise ? "1" : "0") + " " + at(a1) +
               "\" " + stroke + "/>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(size.x) + "\" height=\"" +
           num(size.y) + "\" viewBox=\"0 0 " + num(size.x) + " " + num(size.y) + "\">" + body +
           "</svg>\n";
}

// Writes the stroke pictures first, then the markers and the arrow. It stops with 1 at the first
// file that fails, leaving those already written in place, and returns 0 when all are done.
int writeSprites(const std::string& shapesDir, const std::string& outDir, TTF_Font* digits,
                 engine::Log& log) {
    std::filesystem::create_directories(outDir);
    int written = 0;
    auto save = [&](const Canvas& c, const std::string& name) {
        if (!savePngAlpha(c, outDir + "/" + name + ".png")) {
            std::cerr << "cannot write " << name << ".png: " << IMG_GetError() << "\n";
            return false;
        }
        ++written;
        return true;
    };
    auto saveSvg = [&](const std::string& text, const std::string& name) {
        // Binary, so that line ends come out the same on every platform.
        std::ofstream out(outDir + "/" + name + ".svg", std::ios::binary);
        out << text;
        // A file that did not open is caught here too, because the stream is then already in a
        // failed state.
        if (!out) {
            std::cerr << "cannot write " << name << ".svg\n";
            return false;
        }
        // A picture of the same name drawn before as a bitmap would be found first.
        std::filesystem::remove(outDir + "/" + name + ".png");
        ++written;
        return true;
    };
    for (const char* prefix : {"huruf_", "angka_"})
        for (const auto& shape : ShapeDefinition::LoadAll(shapesDir, prefix, log))
            for (std::size_t k = 0; k < shape.strokes.size(); ++k) {
                const auto& s = shape.strokes[k];
                const Vec2 size = lumora::ShapeTemplate::StrokeSize(s);
                // The fill is narrower than the track by the rim on each side, so the track shows
                // as an edge around the traced colour.
                const float inside = s.HalfWidth() - lumora::ShapeTemplate::kRimWidth;
                // File names are asked of ShapeTemplate instead of being put together here, which
                // keeps one source for them.
                if (!saveSvg(strokeSvg(s, size, inside),
                             lumora::ShapeTemplate::FillSprite(shape, k)) ||
                    !saveSvg(trackSvg(s, lumora::ShapeTemplate::TrackSize(s), s.HalfWidth()),
                             lumora::ShapeTemplate::TrackSprite(shape, k)))
                    return 1;
            }
    // The order markers: a white disc with a navy ring and the number.
    const float m = lumora::ShapeTemplate::kMarkerSize;
    for (int n = 1; n <= static_cast<int>(ShapeDefinition::kMaxStrokes); ++n) {
        const int px = static_cast<int>(m * kSpriteScale);
        Canvas c = clearCanvas(px, px);
        // The height is the marker's own size, not the shape box, so that flipping y stays within
        // this small square.
        const View v{0, 0, kSpriteScale, m};
        // Half a unit, here one pixel, is left free at the border for the soft edge. The two radii
        // differ by 4 units, which is the width of the ring.
        fillDisc(c, v, {m / 2, m / 2}, m / 2 - 0.5f, kNavy);
        fillDisc(c, v, {m / 2, m / 2}, m / 2 - 4.5f, kWhite);
        // Placed one pixel below the middle.
        drawText(c, digits, std::to_string(n), px / 2, px / 2 + 1, kNavy);
        if (!save(c, lumora::ShapeTemplate::MarkerSprite(n))) return 1;
    }
    // The arrow: a navy chevron pointing down, with a white edge.
    {
        const float a = lumora::ShapeTemplate::kArrowSize;
        const int px = static_cast<int>(a * kSpriteScale);
        Canvas c = clearCanvas(px, px);
        const View v{0, 0, kSpriteScale, a};
        // Coordinates have y up, so the tip at 0.2 of the height is near the bottom of the picture
        // and both arms start above it.
        const Vec2 tip{a / 2, a * 0.2f}, l{a * 0.15f, a * 0.7f}, r{a * 0.85f, a * 0.7f};
        // White goes first and wider, and navy over it leaves an edge of 2 units. Each pass draws
        // both arms; finishing one arm at a time would lay the white of the second across the navy
        // of the first.
        for (auto [half, colour] : {std::pair{5.5f, kWhite}, std::pair{3.5f, kNavy}}) {
            fillLine(c, v, l, tip, half, colour);
            fillLine(c, v, r, tip, half, colour);
        }
        if (!save(c, lumora::ShapeTemplate::kArrowSprite)) return 1;
    }
    std::cout << written << " sprites written to " << outDir << "\n";
    return 0;
}

#ifdef LUMORA_SHAPES_RENDER
int renderTemplates(const std::string& shapesDir, const std::string& prefix, const std::string& out,
                    const std::string& assetDir) {
    // At a scale of 0.45 the box of 600 units takes 270 of the 300 pixels of a cell, which leaves
    // 15 on each side.
    constexpr int kCols = 6, kCell = 300;
    constexpr float kScale = 0.45f;
    // SDL reads the driver names when its subsystems start, so they must be set before the backend
    // is created. The 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Recorder scratch;
    // This log feeds a recorder without a listener, so messages from loading the shapes are not
    // printed in this mode.
    engine::Log quiet(scratch);
    const auto shapes = ShapeDefinition::LoadAll(shapesDir, prefix, quiet);
    // Rounds up to whole rows and keeps at least three: 28 shapes give (28 + 5) / 6 = 5.
    const int rows = std::max(3, static_cast<int>((shapes.size() + kCols - 1) / kCols));
    auto config = engine::SdlBackendConfig::offscreen(kCols * kCell, rows * kCell);
    config.keepLastFrame = true;
    config.audio = false;
    config.assets = engine::AssetPaths({assetDir});
    std::string error;
    auto backend = engine::SdlBackend::create(config, error);
    if (!backend) {
        std::cerr << "no renderer: " << error << "\n";
        return 1;
    }
    // Kept for the screenshot, because `backend` is empty after the move. The engine owns the
    // object, so this pointer is good for as long as `eng` lives.
    engine::SdlBackend* b = backend.get();
    engine::Engine eng(std::move(backend));
    eng.recorder().setListener([](const engine::RecordedEvent& e) {
        if (e.type == "log") std::cerr << e.str("level") << ": " << e.str("text") << "\n";
    });
    eng.setScreenSize(
        {static_cast<float>(config.window.width), static_cast<float>(config.window.height)});
    eng.backend().attach(eng);
    engine::ui::installUi(eng);
    engine::GameObject* canvas = engine::ui::createCanvas(eng);
    canvas->getComponent<engine::ui::Canvas>()->setScaleMode(
        engine::ui::ScaleMode::ConstantPixelSize);
    auto* paper = engine::ui::createUiObject(eng, "Paper", canvas);
    // Anchored to opposite corners with no extra size, the paper spans the whole canvas.
    engine::ui::rectOf(paper)->setAnchors({0, 0}, {1, 1});
    engine::ui::rectOf(paper)->setSizeDelta({0, 0});
    paper->addComponent<engine::ui::Image>()->setColor({1, 1, 1, 1});
    std::vector<engine::GameObject*> roots;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        auto* cell = engine::ui::createUiObject(eng, "Cell", canvas);
        auto* rt = engine::ui::rectOf(cell);
        // Measured from the top left corner of the canvas, with y negative going down. Shape 7 is
        // in column 1 of row 1, so its centre is at (450, -450).
        rt->setAnchors({0, 1}, {0, 1});
        rt->setAnchoredPosition({(static_cast<float>(i % kCols) + 0.5f) * kCell,
                                 -(static_cast<float>(i / kCols) + 0.5f) * kCell});
        rt->setSizeDelta({kCell, kCell});
        engine::GameObject* root = eng.instantiate(lumora::ShapeTemplate::Make(shapes[i]), cell);
        root->transform().setLocalScale({kScale, kScale, 1});
        roots.push_back(root);
    }
    // The new templates get one frame before their state is set by hand below.
    eng.step(1.0 / 60);
    const engine::Color kPencils[2] = {{1.0f, 0.44f, 0.37f, 1}, {0.16f, 0.66f, 0.94f, 1}};
    for (engine::GameObject* root : roots) {
        auto* shape = root->getComponent<lumora::Shape>();
        shape->cancelCalls();
        // Touches at most the first two strokes and copes with shapes that have fewer.
        for (std::size_t k = 0; k < shape->paths.size() && k < 2; ++k) {
            lumora::TracingPackage::Path* p = shape->paths[k].get();
            p->FillImage()->setColor(kPencils[k]);
            p->FillImage()->setFillAmount(k == 0 ? 1.0f : 0.5f);
            if (k == 0) {
                p->completed = true;
                p->SetNumbersVisibility(false);
            }
        }
        // The second stroke is half filled yet counts as completed, so that the current index
        // moves on to the third, whose markers are then shown.
        if (shape->paths.size() > 1) shape->paths[1]->completed = true;
        shape->ShowPathNumbers(shape->GetCurrentPathIndex());
    }
    eng.step(1.0 / 60);
    eng.step(1.0 / 60);
    if (!b->saveScreenshot(out, error)) {
        std::cerr << "cannot write " << out << ": " << error << "\n";
        return 1;
    }
    std::cout << shapes.size() << " templates drawn to " << out << "\n";
    return 0;
}
#endif

// Returns 2, so that a wrong call can be told from a failed one, which ends with 1.
int usage() {
    std::cerr << "usage: lumora_shapes sheet SHAPES_DIR PREFIX OUT.png AMIRI.ttf ANDIKA.ttf\n"
                 "       lumora_shapes one SHAPE.json OUT.png AMIRI.ttf ANDIKA.ttf\n"
                 "       lumora_shapes glyph TITLE OUT.png AMIRI.ttf ANDIKA.ttf\n"
                 "       lumora_shapes render SHAPES_DIR PREFIX OUT.png ASSET_DIR\n"
                 "       lumora_shapes sprites SHAPES_DIR OUT_DIR ANDIKA.ttf\n";
    return 2;
}

struct Fonts {
    // The fonts are closed when the struct goes out of scope, also on the early returns of run.
    // Handles that were not opened are null and skipped.
    TTF_Font* numbers = nullptr;
    TTF_Font* label = nullptr;
    TTF_Font* small = nullptr;
    ~Fonts() {
        for (TTF_Font* f : {numbers, label, small})
            if (f) TTF_CloseFont(f);
    }
};

// Returns the exit code of the program. Because it is separate from main, the fonts it holds are
// closed before main shuts SDL_ttf down.
int run(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
#ifdef LUMORA_SHAPES_RENDER
    if (mode == "render") {
        if (argc != 6) return usage();
        return renderTemplates(argv[2], argv[3], argv[4], argv[5]);
    }
#endif
    if (mode == "sprites") {
        if (argc != 5) return usage();
        // Opened at 60, as the markers are drawn at twice their size.
        TTF_Font* digits = TTF_OpenFont(argv[4], static_cast<int>(30 * kSpriteScale));
        if (!digits) {
            std::cerr << "cannot open " << argv[4] << ": " << TTF_GetError() << "\n";
            return 1;
        }
        engine::Recorder recorder;
        engine::Log log(recorder);
        int status = 0;
        // Any recorded entry, whatever its level, turns the exit status to 1 in this mode; the
        // drawing modes below do so for warnings alone. The files are still written.
        recorder.setListener([&status](const engine::RecordedEvent& e) {
            std::cerr << e.str("level") << ": " << e.str("text") << "\n";
            status = 1;
        });
        const int rc = writeSprites(argv[2], argv[3], digits, log);
        TTF_CloseFont(digits);
        return rc != 0 ? rc : status;
    }
    // The two fonts come last. `sheet` has three arguments before them and needs argc 7; `one` and
    // `glyph` have two and need argc 6. An unknown mode that happens to have six gets past this
    // and is turned away further down.
    const int fontArg = mode == "sheet" ? 5 : 4;
    if (argc != fontArg + 2) return usage();
    const std::string amiri = argv[fontArg], andika = argv[fontArg + 1];
    Fonts fonts;
    fonts.numbers = TTF_OpenFont(andika.c_str(), 26);
    fonts.label = TTF_OpenFont(andika.c_str(), 34);
    fonts.small = TTF_OpenFont(andika.c_str(), 16);
    if (!fonts.numbers || !fonts.label || !fonts.small) {
        std::cerr << "cannot open " << andika << ": " << TTF_GetError() << "\n";
        return 1;
    }
    engine::Recorder recorder;
    engine::Log log(recorder);
    int status = 0;
    recorder.setListener([&status](const engine::RecordedEvent& e) {
        std::cerr << e.str("level") << ": " << e.str("text") << "\n";
        if (e.str("level") == "warning") status = 1;
    });

    if (mode == "glyph" || mode == "one") {
        // Stays empty for `glyph`, and that decides below whether strokes or just the letter are
        // drawn.
        std::optional<ShapeDefinition> shape;
        std::string title = argv[2];
        if (mode == "one") {
            shape = ShapeDefinition::Load(argv[2], log);
            if (!shape) return 1;
            title = shape->title;
        }
        Glyph g;
        // Not fatal: the empty Glyph draws nothing, and the grid and strokes are still of use.
        if (!renderGlyph(amiri, title, g)) std::cerr << "no glyph for " << title << "\n";
        Canvas c(680, 680);
        // The box of 600 leaves 50 pixels on the left and at the bottom, where drawGrid puts its
        // numbers, and 30 on the other two sides.
        const View v{50, 30, 1};
        drawGrid(c, v, fonts.small);
        if (shape)
            drawShape(c, v, *shape, fonts.numbers, &g);
        else
            drawGlyph(c, v, g, Rgba{0, 0, 0, 0.6f});
        if (!savePng(c, argv[3])) return 1;
        return status;
    }
    if (mode != "sheet") return usage();

    const auto shapes = ShapeDefinition::LoadAll(argv[2], argv[3], log);
    const int cols = 5, cell = 260, pad = 16, label = 44;
    // Two boxes side by side with three gaps make a cell 568 wide; with the title strip above it
    // is 336 high. For 28 shapes the sheet has 6 rows and measures 2840 x 2016.
    const int cellW = 2 * cell + 3 * pad, cellH = cell + label + 2 * pad;
    const int rows = std::max(1, static_cast<int>((shapes.size() + cols - 1) / cols));
    Canvas c(cols * cellW, rows * cellH);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto& shape = shapes[i];
        const int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH;
        Glyph g;
        // The result is not checked, as a shape without a glyph simply leaves the left box blank.
        renderGlyph(amiri, shape.title, g);
        const float scale = cell / kBox;
        const View glyphView{static_cast<float>(cx + pad), static_cast<float>(cy + label), scale};
        const View shapeView{static_cast<float>(cx + 2 * pad + cell),
                             static_cast<float>(cy + label), scale};
        // Fills a plain square. The function gives the signed distance to its edge, so with `half`
        // 0 just the inside counts: (300, 300) gives -300 and (610, 300) gives 10.
        fillRegion(c, glyphView, {0, 0}, {kBox, kBox}, 0, Rgba{0.96f, 0.96f, 0.97f, 1}, [](Vec2 p) {
            return std::max(std::max(-p.x, p.x - kBox), std::max(-p.y, p.y - kBox));
        });
        drawGlyph(c, glyphView, g, kNavy);
        // The small font is used for the order numbers, since at this scale the white disc has a
        // radius of only about 8 pixels.
        drawShape(c, shapeView, shape, fonts.small, &g);
        drawText(c, fonts.label, std::to_string(i + 1) + "  " + shape.title, cx + cellW / 2,
                 cy + label / 2, kNavy);
    }
    if (!savePng(c, argv[4])) {
        std::cerr << "cannot write " << argv[4] << ": " << IMG_GetError() << "\n";
        return 1;
    }
    std::cout << shapes.size() << " shapes drawn to " << argv[4] << "\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (TTF_Init() != 0) {
        std::cerr << "SDL_ttf: " << TTF_GetError() << "\n";
        return 1;
    }
    // run has released its fonts by the time it returns, which must come before TTF_Quit.
    const int rc = run(argc, argv);
    TTF_Quit();
    return rc;
}
