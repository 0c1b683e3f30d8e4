// lumora_cards: draws Lumora's picture cards and rasterises its vector art.
//
//   lumora_cards cards AMIRI.ttf OUTDIR
//       writes huruf_1.png .. huruf_30.png (the letters in alphabet order, lam-alif as its
//       ligature, hamzah alone) and angka_0.png .. angka_10.png (Arabic-Indic digits) into
//       OUTDIR: a 512 x 512 rounded white card with a navy outline and a soft shadow, a pastel
//       disc, and the glyph in one bright colour with a thick navy outline.
//   lumora_cards svg IN.svg OUT.png WIDTH HEIGHT
//       rasterises one SVG file exactly as the game's image loader reads it (for looking at
//       the art and for checking that every file parses).
//
// Arabic is shaped by SDL_ttf's HarfBuzz path: script "Arab" with right-to-left direction for
// the letters, and the same script left to right for the digits so that ten reads one-zero.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 512;

struct Rgb {
    float r, g, b;
};

// The game's palette.
constexpr Rgb kNavy = {0x1f / 255.f, 0x2a / 255.f, 0x56 / 255.f};
constexpr std::array<Rgb, 5> kPalette = {{
    {0x29 / 255.f, 0xa8 / 255.f, 0xf0 / 255.f},  // sky blue
    {0x4c / 255.f, 0xc2 / 255.f, 0x4a / 255.f},  // grass green
    {0xff / 255.f, 0xc6 / 255.f, 0x1a / 255.f},  // sunflower yellow
    {0xff / 255.f, 0x6f / 255.f, 0x5e / 255.f},  // coral
    {0x9b / 255.f, 0x6b / 255.f, 0xe0 / 255.f},  // violet
}};

// Straight-alpha RGBA canvas in floats.
struct Canvas {
    int w, h;
    std::vector<float> px;  // r, g, b, a
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width * height * 4), 0.f) {}

    // Porter-Duff "over" of colour c with coverage a at (x, y).
    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.f) return;
        float* p = &px[static_cast<size_t>((y * w + x) * 4)];
        float da = p[3];
        float oa = a + da * (1.f - a);
        if (oa <= 0.f) return;
        p[0] = (c.r * a + p[0] * da * (1.f - a)) / oa;
        p[1] = (c.g * a + p[1] * da * (1.f - a)) / oa;
        p[2] = (c.b * a + p[2] * da * (1.f - a)) / oa;
        p[3] = oa;
    }
};

// Signed distance from (x, y) to a rounded rectangle (negative inside).
float roundedRectDistance(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.f, 1.f);
}

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

void drawCard(Canvas& c, Rgb colour) {
    const float x0 = 18, y0 = 14, x1 = kSize - 18, y1 = kSize - 26, radius = 72, border = 11;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            // Soft shadow, a little below the card.
            float ds = roundedRectDistance(fx, fy - 10, x0, y0, x1, y1, radius);
            c.blend(x, y, kNavy, 0.30f * (1.f - smoothstep(-6.f, 14.f, ds)));
            float d = roundedRectDistance(fx, fy, x0, y0, x1, y1, radius);
            c.blend(x, y, kNavy, coverage(d));
            c.blend(x, y, {1, 1, 1}, coverage(d + border));
            // A pastel disc of the card's colour behind the glyph.
            float dd = std::hypot(fx - kSize * 0.5f, fy - (y0 + y1) * 0.5f) - 196.f;
            Rgb pastel = {0.78f + 0.22f * colour.r, 0.78f + 0.22f * colour.g,
                          0.78f + 0.22f * colour.b};
            c.blend(x, y, pastel, coverage(dd) * coverage(d + border));
        }
    }
}

struct Glyph {
    const char* text;
    bool rtl;
    int dots = 0;  // two or three: drawn apart (spreadDots)
};

struct InkBox {
    int x0, y0, x1, y1;  // inclusive-exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

InkBox inkBox(SDL_Surface* s) {
    InkBox b{s->w, s->h, 0, 0};
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint32_t*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) > 16) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
        }
    }
    return b;
}

TTF_Font* openArabic(const std::string& path, int ptsize, bool rtl) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), ptsize);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (TTF_SetFontScriptName(f, "Arab") != 0 ||
        TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) != 0) {
        std::cerr << "lumora_cards: this SDL_ttf cannot shape Arabic: " << TTF_GetError() << "\n";
        TTF_CloseFont(f);
        return nullptr;
    }
    return f;
}

// Renders text in white (alpha carries the shape), converted to ARGB8888.
SDL_Surface* renderMask(TTF_Font* f, const char* text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

void stamp(Canvas& c, SDL_Surface* mask, int ox, int oy, Rgb colour) {
    for (int y = 0; y < mask->h; ++y) {
        const auto* row = static_cast<const uint32_t*>(mask->pixels) + y * (mask->pitch / 4);
        for (int x = 0; x < mask->w; ++x) {
            c.blend(ox + x, oy + y, colour, static_cast<float>(row[x] >> 24) / 255.f);
        }
    }
}

// A glyph's coverage as a float mask, padded so that moved dots and their outline fit.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.f : a[static_cast<size_t>(y * w + x)];
    }
};

// Amiri draws the two or three dots of a letter touching, and the outline of their union
// shows one blob. This labels the glyph's pieces (the largest is the body, the rest are
// dots), splits the dots into `dots` groups (k-means from the farthest points, so the result
// is the same on every run) and moves each group away from their common centre until the
// fills of any two are `gap` pixels apart.
Mask spreadDots(SDL_Surface* fill, int dots, int gap, int pad) {
    Mask m;
    m.w = fill->w + 2 * pad;
    m.h = fill->h + 2 * pad;
    m.a.assign(static_cast<size_t>(m.w * m.h), 0.f);
    const int w = fill->w, h = fill->h;
    std::vector<float> src(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint32_t*>(fill->pixels) + y * (fill->pitch / 4);
        for (int x = 0; x < w; ++x) src[static_cast<size_t>(y * w + x)] = (row[x] >> 24) / 255.f;
    }
    // Pieces: 8-connected runs of any coverage.
    std::vector<int> label(src.size(), -1);
    std::vector<int> sizes;
    for (int i = 0; i < w * h; ++i) {
        if (src[static_cast<size_t>(i)] <= 0.f || label[static_cast<size_t>(i)] >= 0) continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        std::vector<int> stack{i};
        label[static_cast<size_t>(i)] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++sizes[static_cast<size_t>(id)];
            const int px = p % w, py = p / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int qx = px + dx, qy = py + dy;
                    if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
                    const auto q = static_cast<size_t>(qy * w + qx);
                    if (src[q] > 0.f && label[q] < 0) {
                        label[q] = id;
                        stack.push_back(static_cast<int>(q));
                    }
                }
        }
    }
    const int body = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    struct Px {
        int x, y;
        float a;
        int group;
    };
    std::vector<Px> dotPx;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<size_t>(y * w + x);
            if (src[i] <= 0.f) continue;
            if (label[i] == body)
                m.a[static_cast<size_t>((y + pad) * m.w + x + pad)] = src[i];
            else
                dotPx.push_back({x, y, src[i], 0});
        }
    if (dotPx.empty()) return m;
    // Farthest-point start, then Lloyd steps.
    float cx = 0, cy = 0, total = 0;
    for (const Px& p : dotPx) {
        cx += p.x * p.a;
        cy += p.y * p.a;
        total += p.a;
    }
    cx /= total;
    cy /= total;
    std::vector<std::array<float, 2>> centres;
    while (static_cast<int>(centres.size()) < dots) {
        float best = -1;
        std::array<float, 2> pick{};
        for (const Px& p : dotPx) {
            float d = centres.empty() ? std::hypot(p.x - cx, p.y - cy) : 1e9f;
            for (const auto& c : centres) d = std::min(d, std::hypot(p.x - c[0], p.y - c[1]));
            if (d > best) {
                best = d;
                pick = {static_cast<float>(p.x), static_cast<float>(p.y)};
            }
        }
        centres.push_back(pick);
    }
    for (int step = 0; step < 30; ++step) {
        for (Px& p : dotPx) {
            float best = 1e9f;
            for (int k = 0; k < dots; ++k) {
                const float d = std::hypot(p.x - centres[static_cast<size_t>(k)][0],
                                           p.y - centres[static_cast<size_t>(k)][1]);
                if (d < best) {
                    best = d;
                    p.group = k;
                }
            }
        }
        std::vector<std::array<float, 3>> sum(static_cast<size_t>(dots), {0, 0, 0});
        for (const Px& p : dotPx) {
            auto& s = sum[static_cast<size_t>(p.group)];
            s[0] += p.x * p.a;
            s[1] += p.y * p.a;
            s[2] += p.a;
        }
        for (int k = 0; k < dots; ++k) {
            const auto& s = sum[static_cast<size_t>(k)];
            if (s[2] > 0) centres[static_cast<size_t>(k)] = {s[0] / s[2], s[1] / s[2]};
        }
    }
    // Spread until every pair of groups is `gap` apart (solid pixels, every second one).
    const auto offset = [&](int k, float spread) {
        const auto& c = centres[static_cast<size_t>(k)];
        return std::array<int, 2>{static_cast<int>(std::lround((c[0] - cx) * spread)),
                                  static_cast<int>(std::lround((c[1] - cy) * spread))};
    };
    float spread = 0;
    for (; spread < 3.f; spread += 0.05f) {
        float closest = 1e9f;
        for (size_t i = 0; i < dotPx.size(); i += 2) {
            const Px& p = dotPx[i];
            if (p.a < 0.5f) continue;
            const auto op = offset(p.group, spread);
            for (size_t j = 0; j < dotPx.size(); j += 2) {
                const Px& q = dotPx[j];
                if (q.group <= p.group || q.a < 0.5f) continue;
                const auto oq = offset(q.group, spread);
                closest =
                    std::min(closest, std::hypot(static_cast<float>(p.x + op[0] - q.x - oq[0]),
                                                 static_cast<float>(p.y + op[1] - q.y - oq[1])));
            }
        }
        if (closest >= gap) break;
    }
    for (const Px& p : dotPx) {
        const auto o = offset(p.group, spread);
        const int x = p.x + o[0] + pad, y = p.y + o[1] + pad;
        if (x < 0 || y < 0 || x >= m.w || y >= m.h) continue;
        float& dst = m.a[static_cast<size_t>(y * m.w + x)];
        dst = std::max(dst, p.a);
    }
    return m;
}

// The outline of every piece of `m` on its own: the mask grown by `r` pixels with a round pen.
Mask grow(const Mask& m, int r) {
    Mask e;
    e.w = m.w;
    e.h = m.h;
    e.a.assign(m.a.size(), 0.f);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float v = 0;
            for (int dy = -r - 1; dy <= r + 1 && v < 1.f; ++dy)
                for (int dx = -r - 1; dx <= r + 1; ++dx) {
                    const float a = m.at(x + dx, y + dy);
                    if (a <= v) continue;
                    const float pen = std::clamp(
                        r + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.f,
                        1.f);
                    v = std::max(v, std::min(a, pen));
                }
            e.a[static_cast<size_t>(y * m.w + x)] = v;
        }
    return e;
}

void stampMask(Canvas& c, const Mask& m, int ox, int oy, Rgb colour) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) c.blend(ox + x, oy + y, colour, m.at(x, y));
}

// Measures the ink of `g` at `ptsize`; returns an empty box on failure.
InkBox measure(const std::string& font, const Glyph& g, int ptsize) {
    TTF_Font* f = openArabic(font, ptsize, g.rtl);
    if (!f) return {0, 0, 0, 0};
    SDL_Surface* s = renderMask(f, g.text);
    TTF_CloseFont(f);
    if (!s) return {0, 0, 0, 0};
    InkBox b = inkBox(s);
    SDL_FreeSurface(s);
    return b;
}

bool savePng(const Canvas& c, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* bytes = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const float* p = &c.px[static_cast<size_t>((y * c.w + x) * 4)];
            uint8_t* q = bytes + y * s->pitch + x * 4;
            for (int k = 0; k < 4; ++k) {
                q[k] = static_cast<uint8_t>(std::lround(std::clamp(p[k], 0.f, 1.f) * 255.f));
            }
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Draws one card. `ptsize` is the font size; the glyph is centred on the disc by its ink.
bool makeCard(const std::string& font, const Glyph& g, int ptsize, Rgb colour,
              const std::string& path) {
    const int outline = std::clamp(ptsize / 40, 6, 9);
    TTF_Font* f = openArabic(font, ptsize, g.rtl);
    if (!f) return false;
    SDL_Surface* fill = renderMask(f, g.text);
    SDL_Surface* edge = nullptr;
    if (g.dots < 2) {
        TTF_SetFontOutline(f, outline);
        edge = renderMask(f, g.text);
    }
    TTF_CloseFont(f);
    bool ok = false;
    const int cx = kSize / 2, cy = (14 + kSize - 26) / 2;
    if (fill && g.dots >= 2) {
        // Apart by two outlines and one more, so a gap still shows on a small card.
        const int pad = 48;
        Mask m = spreadDots(fill, g.dots, 3 * outline, pad);
        Mask e = grow(m, outline);
        InkBox ink{m.w, m.h, 0, 0};
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                if (m.at(x, y) > 16.f / 255.f) {
                    ink.x0 = std::min(ink.x0, x);
                    ink.y0 = std::min(ink.y0, y);
                    ink.x1 = std::max(ink.x1, x + 1);
                    ink.y1 = std::max(ink.y1, y + 1);
                }
        if (!ink.empty()) {
            Canvas c(kSize, kSize);
            drawCard(c, colour);
            const int ox = cx - (ink.x0 + ink.x1) / 2, oy = cy - (ink.y0 + ink.y1) / 2;
            stampMask(c, e, ox, oy, kNavy);
            stampMask(c, m, ox, oy, colour);
            ok = savePng(c, path);
        }
    } else if (fill && edge) {
        InkBox ink = inkBox(fill);
        if (!ink.empty()) {
            Canvas c(kSize, kSize);
            drawCard(c, colour);
            int ox = cx - (ink.x0 + ink.x1) / 2, oy = cy - (ink.y0 + ink.y1) / 2;
            stamp(c, edge, ox - outline, oy - outline, kNavy);
            stamp(c, fill, ox, oy, colour);
            ok = savePng(c, path);
        } else {
            std::cerr << "lumora_cards: no ink for " << path << "\n";
        }
    }
    if (fill) SDL_FreeSurface(fill);
    if (edge) SDL_FreeSurface(edge);
    return ok;
}

// Largest font size (up to `maxPt`) at which every glyph's ink fits a box of w x h pixels.
int fitSize(const std::string& font, const std::vector<Glyph>& glyphs, int w, int h, int maxPt) {
    const int probe = 200;
    double scale = static_cast<double>(maxPt) / probe;
    for (const Glyph& g : glyphs) {
        InkBox b = measure(font, g, probe);
        if (b.empty()) return 0;
        scale = std::min(scale, std::min(static_cast<double>(w) / (b.x1 - b.x0),
                                         static_cast<double>(h) / (b.y1 - b.y0)));
    }
    return static_cast<int>(probe * scale);
}

int makeCards(const std::string& font, const std::string& dir) {
    // Alphabet order: alif .. ya', then lam-alif (one ligature) and the lone hamzah.
    const std::vector<Glyph> letters = {
        {"\u0627", true},       {"\u0628", true}, {"\u062a", true, 2}, {"\u062b", true, 3},
        {"\u062c", true},       {"\u062d", true}, {"\u062e", true},    {"\u062f", true},
        {"\u0630", true},       {"\u0631", true}, {"\u0632", true},    {"\u0633", true},
        {"\u0634", true, 3},    {"\u0635", true}, {"\u0636", true},    {"\u0637", true},
        {"\u0638", true},       {"\u0639", true}, {"\u063a", true},    {"\u0641", true},
        {"\u0642", true, 2},    {"\u0643", true}, {"\u0644", true},    {"\u0645", true},
        {"\u0646", true},       {"\u0648", true}, {"\u0647", true},    {"\u064a", true, 2},
        {"\u0644\u0627", true}, {"\u0621", true}};
    const std::vector<Glyph> digits = {{"\u0660", false}, {"\u0661", false},      {"\u0662", false},
                                       {"\u0663", false}, {"\u0664", false},      {"\u0665", false},
                                       {"\u0666", false}, {"\u0667", false},      {"\u0668", false},
                                       {"\u0669", false}, {"\u0661\u0660", false}};

    // Letters: each as large as its box allows, but never more than 1.35 times the size that
    // fits the widest and tallest of them, so that strokes keep a similar weight; a small
    // letter (hamzah, haa) still fills at least 60 % of its box.
    const int boxW = 330, boxH = 320;
    int common = fitSize(font, letters, boxW, boxH, 600);
    if (common <= 0) return 1;
    for (size_t i = 0; i < letters.size(); ++i) {
        int fill = fitSize(font, {letters[i]}, boxW, boxH, 2000);
        int own = std::min(fill, std::max(common * 27 / 20, fill * 3 / 5));
        std::string path = dir + "/huruf_" + std::to_string(i + 1) + ".png";
        if (own <= 0 || !makeCard(font, letters[i], own, kPalette[i % 5], path)) {
            std::cerr << "lumora_cards: cannot draw " << path << "\n";
            return 1;
        }
    }
    // Digits: one size for all, so that zero stays the small dot it is.
    int digitSize = fitSize(font, digits, 330, 320, 600);
    if (digitSize <= 0) return 1;
    for (size_t i = 0; i < digits.size(); ++i) {
        std::string path = dir + "/angka_" + std::to_string(i) + ".png";
        if (!makeCard(font, digits[i], digitSize, kPalette[(i + 2) % 5], path)) {
            std::cerr << "lumora_cards: cannot draw " << path << "\n";
            return 1;
        }
    }
    return 0;
}

int rasteriseSvg(const std::string& in, const std::string& out, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(in.c_str(), "rb");
    if (!rw) {
        std::cerr << "lumora_cards: cannot open " << in << "\n";
        return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) {
        std::cerr << "lumora_cards: cannot read " << in << ": " << IMG_GetError() << "\n";
        return 1;
    }
    int rc = IMG_SavePNG(s, out.c_str()) == 0 ? 0 : 1;
    SDL_FreeSurface(s);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (TTF_Init() != 0) {
        std::cerr << "lumora_cards: " << TTF_GetError() << "\n";
        return 1;
    }
    int rc = 2;
    if (args.size() == 3 && args[0] == "cards") {
        rc = makeCards(args[1], args[2]);
    } else if (args.size() == 5 && args[0] == "svg") {
        rc = rasteriseSvg(args[1], args[2], std::atoi(args[3].c_str()), std::atoi(args[4].c_str()));
    } else {
        std::cerr << "usage: lumora_cards cards AMIRI.ttf OUTDIR\n"
                     "       lumora_cards svg IN.svg OUT.png WIDTH HEIGHT\n";
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
