#include "engine/backends/sdl/sdl_sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <locale>
#include <regex>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/data_file.h"
#include "engine/core/recorder.h"
#include "engine/core/threads.h"

namespace engine {

namespace {

constexpr std::uint64_t kKeepFrames = 600;
// A size not drawn for two seconds and not on the screen (not drawn since a frame drawn
// whole).
constexpr std::uint64_t kUnseenFrames = 120;
constexpr std::size_t kMaxSizes = 8;  // per sprite
// A small picture that pulses or presses goes through a dozen sizes again and again: kept at
// all of them, it is not read and scaled again each time.
constexpr std::size_t kMaxSmallSizes = 32;
constexpr long kSmallArea = 160 * 160;
constexpr int kMaxSpriteSide = 4096;

Uint8 alphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 px;
    SDL_memcpy(&px, row + x * 4, 4);
    return static_cast<Uint8>((px & s->format->Amask) >> s->format->Ashift);
}

// Grows a rectangle of opaque pixels out from the middle row, one row at a time towards the
// side that keeps the larger area, and remembers the largest seen.
SDL_Rect opaqueCore(SDL_Surface* s) {
    SDL_Rect best{0, 0, 0, 0};
    if (!s || s->format->BytesPerPixel != 4 || s->format->Amask == 0 || s->w < 4 || s->h < 4)
        return best;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto span = [&](int y, int& x0, int& x1) {
        const int cx = s->w / 2;
        if (alphaAt(s, cx, y) != 255) return false;
        x0 = x1 = cx;
        while (x0 > 0 && alphaAt(s, x0 - 1, y) == 255) --x0;
        while (x1 + 1 < s->w && alphaAt(s, x1 + 1, y) == 255) ++x1;
        return true;
    };
    int x0, x1;
    const int cy = s->h / 2;
    if (span(cy, x0, x1)) {
        int top = cy, bottom = cy;
        best = {x0, cy, x1 - x0 + 1, 1};
        for (;;) {
            int ax0 = 0, ax1 = -1, bx0 = 0, bx1 = -1;
            const bool canUp = top > 0 && span(top - 1, ax0, ax1);
            const bool canDown = bottom + 1 < s->h && span(bottom + 1, bx0, bx1);
            if (!canUp && !canDown) break;
            const int upW = canUp ? std::min(x1, ax1) - std::max(x0, ax0) + 1 : -1;
            const int downW = canDown ? std::min(x1, bx1) - std::max(x0, bx0) + 1 : -1;
            if (upW <= 0 && downW <= 0) break;
            if (upW >= downW) {
                --top;
                x0 = std::max(x0, ax0);
                x1 = std::min(x1, ax1);
            } else {
                ++bottom;
                x0 = std::max(x0, bx0);
                x1 = std::min(x1, bx1);
            }
            const int w = x1 - x0 + 1, h = bottom - top + 1;
            if (w * h > best.w * best.h) best = {x0, top, w, h};
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return best;
}

}  // namespace

// The smallest rectangle holding every pixel that is not fully transparent; a negative width
// when the surface's alpha cannot be read.
SDL_Rect SdlSpriteCache::inkBox(SDL_Surface* s) {
    if (!s || s->format->BytesPerPixel != 4 || s->format->Amask == 0) return {0, 0, -1, -1};
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Uint32 mask = s->format->Amask;
    auto row = [&](int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch; };
    auto inked = [&](const Uint8* r, int x) {
        Uint32 px;
        SDL_memcpy(&px, r + x * 4, 4);
        return (px & mask) != 0;
    };
    int top = 0, bottom = s->h - 1, left = s->w, right = -1;
    auto rowInk = [&](int y) {
        const Uint8* r = row(y);
        for (int x = 0; x < s->w; ++x)
            if (inked(r, x)) return true;
        return false;
    };
    while (top < s->h && !rowInk(top)) ++top;
    while (bottom > top && !rowInk(bottom)) --bottom;
    for (int y = top; y <= bottom; ++y) {
        const Uint8* r = row(y);
        for (int x = 0; x < left; ++x)
            if (inked(r, x)) {
                left = x;
                break;
            }
        for (int x = s->w - 1; x > right; --x)
            if (inked(r, x)) {
                right = x;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (right < left) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// Where the one <svg> element of a drawing begins, split into tags as SDL_image's parser splits
// them (from '<' to the next '>'); npos when there is none or more than one. The rasteriser
// takes its size from every <svg> element it meets, and keeps (leaks) a drawing whose size comes
// out as nothing, so only a drawing whose one <svg> element is resized here is handed to it.
std::size_t svgRoot(const std::string& svg) {
    std::size_t found = std::string::npos;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        std::size_t name = at + 1;
        while (name < svg.size() && std::isspace(static_cast<unsigned char>(svg[name]))) ++name;
        if (svg.compare(name, 3, "svg") != 0) continue;
        const std::size_t after = name + 3;
        if (after < svg.size() && !std::isspace(static_cast<unsigned char>(svg[after])) &&
            svg[after] != '>' && svg[after] != '/')
            continue;
        if (found != std::string::npos || name != at + 1) return std::string::npos;
        found = at;
    }
    if (found == std::string::npos || svg.find('>', found) == std::string::npos)
        return std::string::npos;
    return found;
}

// The size an SVG file gives itself: its root element's width and height in pixels, else its
// view box. False when neither is a plain number.
bool svgSize(const std::string& svg, int& w, int& h) {
    const std::size_t open = svgRoot(svg);
    const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return false;
    const std::string tag = svg.substr(open, close - open);
    // Compiled once: compiling costs many times the search, and every drawing is sized.
    auto pattern = [](const char* name) {
        return std::regex(std::string(R"re(\s)re") + name + R"re(\s*=\s*["']([^"']*)["'])re");
    };
    static const std::regex kWidth = pattern("width"), kHeight = pattern("height"),
                            kViewBox = pattern("viewBox");
    auto attribute = [&](const std::regex& re) -> std::string {
        std::smatch m;
        return std::regex_search(tag, m, re) ? m[1].str() : std::string();
    };
    auto pixels = [](const std::string& v, int& out) {
        static const std::regex number(R"re(\s*([0-9]*\.?[0-9]+)\s*(px)?\s*)re");
        std::smatch m;
        if (!std::regex_match(v, m, number)) return false;
        std::istringstream in(m[1].str());
        in.imbue(std::locale::classic());
        double d = 0;
        if (!(in >> d) || !(d >= 1) || d > kMaxSpriteSide) return false;
        out = static_cast<int>(std::lround(d));
        return true;
    };
    if (pixels(attribute(kWidth), w) && pixels(attribute(kHeight), h)) return true;
    std::istringstream box(attribute(kViewBox));
    box.imbue(std::locale::classic());
    double x = 0, y = 0, bw = 0, bh = 0;
    if (!(box >> x >> y >> bw >> bh) || !(bw >= 1) || !(bh >= 1) || bw > kMaxSpriteSide ||
        bh > kMaxSpriteSide)
        return false;
    w = static_cast<int>(std::lround(bw));
    h = static_cast<int>(std::lround(bh));
    return true;
}

// A PNG's width and height from its first 24 bytes; false when they do not look like one.
bool pngSize(const std::string& bytes, int& w, int& h) {
    if (bytes.size() < 24) return false;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](int at) {
        return (static_cast<std::uint32_t>(head[at]) << 24) |
               (static_cast<std::uint32_t>(head[at + 1]) << 16) |
               (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
    };
    const std::uint32_t pw = be32(16), ph = be32(20);
    if (pw < 1 || ph < 1 || pw > 4 * kMaxSpriteSide || ph > 4 * kMaxSpriteSide) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

struct ViewBox {
    double x = 0, y = 0, w = 1, h = 1;
};

// The part of the drawing's own coordinates that its picture shows: the view box, or the
// size it gives itself.
ViewBox viewBoxOf(const std::string& svg, int naturalW, int naturalH) {
    ViewBox vb{0, 0, static_cast<double>(naturalW), static_cast<double>(naturalH)};
    const std::size_t open = svgRoot(svg);
    const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return vb;
    static const std::regex box(R"re(\sviewBox\s*=\s*["']([^"']*)["'])re");
    std::smatch m;
    const std::string tag = svg.substr(open, close - open);
    if (!std::regex_search(tag, m, box)) return vb;
    std::string numbers = m[1].str();
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    std::istringstream in(numbers);
    in.imbue(std::locale::classic());
    ViewBox read;
    if (in >> read.x >> read.y >> read.w >> read.h && read.w > 0 && read.h > 0) vb = read;
    return vb;
}

std::string number(double v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(10);
    out << v;
    return out.str();
}

// The SVG's root element made to show the view box over exactly w × h pixels, stretched: the
// rasteriser keeps the aspect otherwise.
std::string resizedSvg(const std::string& svg, int w, int h, const ViewBox& vb) {
    const std::size_t open = svgRoot(svg);
    if (open == std::string::npos) return svg;
    const std::size_t close = svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open + 4, close - open - 4);
    static const std::regex sizing(
        R"re(\s(width|height|preserveAspectRatio|viewBox)\s*=\s*("[^"]*"|'[^']*'))re");
    tag = std::regex_replace(tag, sizing, "");
    const std::string extra = " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                              "\" viewBox=\"" + number(vb.x) + " " + number(vb.y) + " " +
                              number(vb.w) + " " + number(vb.h) + "\" preserveAspectRatio=\"none\"";
    return svg.substr(0, open + 4) + extra + tag + svg.substr(close);
}

SDL_Surface* rasterise(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    return s;
}

// A large drawing is rasterised in bands of rows on several threads (each band is the same
// drawing with a view box of its rows), so a full-screen background is ready in a few
// milliseconds rather than tens. Each band is drawn a few rows taller at both ends, which are
// dropped: the rasteriser treats what crosses the edges of its picture a little differently.
SDL_Surface* rasteriseInBands(const std::string& svg, int w, int h, const ViewBox& vb) {
    constexpr int kLead = 16;
    const long pixels = static_cast<long>(w) * h;
    const int cores = static_cast<int>(workerThreads());
    const int bands = static_cast<int>(
        std::clamp<long>(std::min<long>(pixels / 65536, h / 32), 1, std::min(8, cores)));
    if (bands <= 1) return rasterise(resizedSvg(svg, w, h, vb), w, h);

    struct Band {
        int y0, y1, top, bottom;  // rows kept; rows drawn
        std::string text;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Band> parts(static_cast<std::size_t>(bands));
    for (int k = 0; k < bands; ++k) {
        Band& b = parts[static_cast<std::size_t>(k)];
        b.y0 = h * k / bands;
        b.y1 = h * (k + 1) / bands;
        b.top = std::max(0, b.y0 - kLead);
        b.bottom = std::min(h, b.y1 + kLead);
        const ViewBox part{vb.x, vb.y + vb.h * b.top / h, vb.w, vb.h * (b.bottom - b.top) / h};
        b.text = resizedSvg(svg, w, b.bottom - b.top, part);
    }
    auto work = [&parts, w](std::size_t k) {
        Band& b = parts[k];
        b.surface = rasterise(b.text, w, b.bottom - b.top);
    };
    std::vector<std::thread> pool;
    try {
        for (std::size_t k = 1; k < parts.size(); ++k)
            pool.emplace_back([&work, k] {
                work(k);
                SDL_TLSCleanup();
            });
    } catch (const std::system_error&) {
        // No more threads to be had: the rest is done here.
    }
    work(0);
    for (auto& t : pool) t.join();
    for (std::size_t k = pool.size() + 1; k < parts.size(); ++k) work(k);

    SDL_Surface* full = nullptr;
    if (parts[0].surface)
        full = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, parts[0].surface->format->format);
    for (const Band& b : parts) {
        if (!full) break;
        if (!b.surface || b.surface->w != w || b.surface->h != b.bottom - b.top) {
            SDL_FreeSurface(full);
            full = nullptr;
            break;
        }
        SDL_SetSurfaceBlendMode(b.surface, SDL_BLENDMODE_NONE);
        SDL_Rect from{0, b.y0 - b.top, w, b.y1 - b.y0};
        SDL_Rect to{0, b.y0, w, b.y1 - b.y0};
        SDL_BlitSurface(b.surface, &from, full, &to);
    }
    for (const Band& b : parts)
        if (b.surface) SDL_FreeSurface(b.surface);
    return full ? full : rasterise(resizedSvg(svg, w, h, vb), w, h);
}

// A picture scaled to w × h by halving first (each halving averages neighbours), so a large
// card shrunk to a small one does not shimmer.
SDL_Surface* shrink(SDL_Surface* src, int w, int h) {
    SDL_Surface* cur = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    while (cur && cur->w >= 2 * w && cur->h >= 2 * h) {
        SDL_Surface* half =
            SDL_CreateRGBSurfaceWithFormat(0, cur->w / 2, cur->h / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!half || SDL_SoftStretchLinear(cur, nullptr, half, nullptr) != 0) {
            if (half) SDL_FreeSurface(half);
            break;
        }
        SDL_FreeSurface(cur);
        cur = half;
    }
    if (!cur) return nullptr;
    if (cur->w == w && cur->h == h) return cur;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_SoftStretchLinear(cur, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(cur);
    return out;
}

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, AssetPaths paths)
    : renderer_(renderer), paths_(std::move(paths)) {}

SdlSpriteCache::~SdlSpriteCache() {
    for (auto& [name, e] : entries_)
        for (auto& [size, r] : e.rasters)
            if (r.tex.texture) SDL_DestroyTexture(r.tex.texture);
}

void SdlSpriteCache::warnOnce(Entry& e, const std::string& text, bool quiet) {
    if (e.missing) return;
    e.missing = true;
    if (log_ && !quiet) log_->warning(text);
}

SdlSpriteCache::Entry& SdlSpriteCache::entry(const std::string& name, bool quiet) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    Entry& e = entries_[name];
    const std::string what = "Sprite \"" + name + "\"";
    if (auto png = paths_.find({"sprites/" + name + ".png", "art/" + name + ".png"});
        !png.empty()) {
        e.file = png;
        // Its size from its header: the picture itself is read when it is first drawn.
        const DataFile::Result r = DataFile::read(png.string(), DataFile::kPictureLimit, 24);
        if (!r) {
            warnOnce(e, what + ": " + png.string() + " " + r.problem + "; it is drawn as nothing",
                     quiet);
            return e;
        }
        if (pngSize(r.bytes, e.naturalW, e.naturalH)) return e;
        SDL_Surface* s = IMG_Load(png.string().c_str());
        if (!s) {
            warnOnce(e,
                     what + " could not be read from " + png.string() + " (" + IMG_GetError() +
                         "); it is drawn as nothing",
                     quiet);
            return e;
        }
        e.naturalW = s->w;
        e.naturalH = s->h;
        keep(e, {s->w, s->h}, s);
        SDL_FreeSurface(s);
        return e;
    }
    if (auto svg = paths_.find({"art/" + name + ".svg", "sprites/" + name + ".svg"});
        !svg.empty()) {
        e.file = svg;
        e.vector = true;
        std::string text, problem;
        if (!readSvg(svg.string(), text, e.naturalW, e.naturalH, problem)) {
            e.svg = std::make_shared<const std::string>();
            warnOnce(e, what + ": " + svg.string() + " " + problem + "; it is drawn as nothing",
                     quiet);
            return e;
        }
        e.svg = std::make_shared<const std::string>(std::move(text));
        e.drawing = PictureCache::hash(*e.svg);
        return e;
    }
    warnOnce(e, what + " was not found in " + paths_.describe() + "; it is drawn as nothing",
             quiet);
    return e;
}

bool SdlSpriteCache::readSvg(const std::string& path, std::string& svg, int& w, int& h,
                             std::string& problem) {
    DataFile::Result r = DataFile::read(path, DataFile::kPictureLimit);
    if (!r) {
        problem = r.problem;
        return false;
    }
    if (!svgSize(r.bytes, w, h)) {
        problem =
            "is not an SVG drawing with one <svg> element and a size of its own (width and "
            "height in pixels, or a viewBox)";
        return false;
    }
    svg = std::move(r.bytes);
    return true;
}

SDL_Surface* SdlSpriteCache::loadSvg(const std::string& path, int w, int h, std::string& problem) {
    std::string svg;
    int naturalW = 0, naturalH = 0;
    if (!readSvg(path, svg, naturalW, naturalH, problem)) return nullptr;
    SDL_Surface* s = rasterise(resizedSvg(svg, w, h, viewBoxOf(svg, naturalW, naturalH)), w, h);
    if (!s) problem = std::string("cannot be drawn (") + IMG_GetError() + ")";
    return s;
}

SdlSpriteCache::Made::~Made() {
    if (surface) SDL_FreeSurface(surface);
}

void SdlSpriteCache::setPictureCache(std::shared_ptr<PictureCache> disk) {
    disk_ = std::move(disk);
}

void SdlSpriteCache::setThreads(unsigned n) {
    jobs_.clear();
    pool_ = n > 0 ? std::make_unique<WorkPool>(n, [] { SDL_TLSCleanup(); }) : nullptr;
}

void SdlSpriteCache::startJob(const std::string& name, Entry& e, Size size) {
    if (!pool_ || jobs_.count({name, size})) return;
    auto made = std::make_shared<Made>();
    std::function<void()> work;
    if (e.vector) {
        // A large drawing in bands on threads of its own: it is the one the frame waits for.
        work = [made, svg = e.svg, drawing = e.drawing, disk = disk_, size,
                vb = viewBoxOf(*e.svg, e.naturalW, e.naturalH)] {
            if (disk) made->surface = disk->load(drawing, size.first, size.second, made->opaque);
            if (made->surface) return;
            made->surface = rasteriseInBands(*svg, size.first, size.second, vb);
            made->opaque = opaqueCore(made->surface);
            if (disk && made->surface) disk->store(drawing, made->surface, made->opaque);
        };
    } else {
        work = [made, file = e.file, size] {
            if (!DataFile::check(file.string(), DataFile::kPictureLimit)) return;
            if (SDL_Surface* full = IMG_Load(file.string().c_str())) {
                made->surface = shrink(full, size.first, size.second);
                SDL_FreeSurface(full);
            }
            made->opaque = opaqueCore(made->surface);
        };
    }
    jobs_[{name, size}] = Job{made, pool_->submit([made, work = std::move(work)] {
                                  work();
                                  made->ink = inkBox(made->surface);
                              })};
}

SdlSpriteCache::Raster* SdlSpriteCache::adopt(const std::string& name, Entry& e, Size size,
                                              bool wait) {
    auto it = jobs_.find({name, size});
    if (it == jobs_.end()) return nullptr;
    Job& job = it->second;
    if (!wait && job.done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    job.done.wait();
    std::shared_ptr<Made> made = job.made;
    jobs_.erase(it);
    if (!made->surface) return nullptr;  // made in the usual way, which warns
    return keep(e, size, made->surface, &made->opaque, &made->ink);
}

SDL_Surface* SdlSpriteCache::loadAt(Entry& e, Size size, SDL_Rect& opaque, bool& knowOpaque) {
    knowOpaque = false;
    if (e.vector) {
        if (disk_)
            if (SDL_Surface* s = disk_->load(e.drawing, size.first, size.second, opaque)) {
                knowOpaque = true;
                return s;
            }
        SDL_Surface* s = rasteriseInBands(*e.svg, size.first, size.second,
                                          viewBoxOf(*e.svg, e.naturalW, e.naturalH));
        if (s && disk_) {
            // Written on a thread where there is one: the frame does not wait for the disk.
            opaque = opaqueCore(s);
            knowOpaque = true;
            SDL_Surface* copy = SDL_DuplicateSurface(s);
            auto write = [disk = disk_, drawing = e.drawing, copy, opaque] {
                if (copy) disk->store(drawing, copy, opaque);
                SDL_FreeSurface(copy);
            };
            if (pool_)
                pool_->submit(write);
            else
                write();
        }
        return s;
    }
    if (!DataFile::check(e.file.string(), DataFile::kPictureLimit)) return nullptr;
    SDL_Surface* full = IMG_Load(e.file.string().c_str());
    if (!full) return nullptr;
    SDL_Surface* s = shrink(full, size.first, size.second);
    SDL_FreeSurface(full);
    return s;
}

SdlSpriteCache::Raster* SdlSpriteCache::keep(Entry& e, Size size, SDL_Surface* surface,
                                             const SDL_Rect* opaque, const SDL_Rect* ink) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const bool small = static_cast<long>(size.first) * size.second <= kSmallArea &&
                       std::all_of(e.rasters.begin(), e.rasters.end(), [](const auto& r) {
                           return static_cast<long>(r.first.first) * r.first.second <= kSmallArea;
                       });
    if (e.rasters.size() >= (small ? kMaxSmallSizes : kMaxSizes)) {
        // The least recently drawn size goes; a picture keeps its own size, the source of the
        // others.
        const Size own{e.naturalW, e.naturalH};
        auto oldest = e.rasters.end();
        for (auto it = e.rasters.begin(); it != e.rasters.end(); ++it)
            if ((e.vector || it->first != own) &&
                (oldest == e.rasters.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest != e.rasters.end()) {
            SDL_DestroyTexture(oldest->second.tex.texture);
            e.rasters.erase(oldest);
        }
    }
    Raster& r = e.rasters[size];
    if (r.tex.texture) SDL_DestroyTexture(r.tex.texture);
    r.tex = {t, surface->w, surface->h, opaque ? *opaque : opaqueCore(surface),
             ink ? *ink : inkBox(surface)};
    r.lastUsed = frame_;
    return &r;
}

const SdlSpriteCache::Raster* SdlSpriteCache::nearest(const Entry& e, Size size) const {
    // The smallest one at least as large, else the largest.
    const Raster* best = nullptr;
    const long want = static_cast<long>(size.first) * size.second;
    for (const auto& [s, r] : e.rasters) {
        const long area = static_cast<long>(s.first) * s.second;
        if (!best) {
            best = &r;
            continue;
        }
        const long bestArea = static_cast<long>(best->tex.width) * best->tex.height;
        const bool bigEnough = area >= want, bestBigEnough = bestArea >= want;
        if ((bigEnough && (!bestBigEnough || area < bestArea)) ||
            (!bigEnough && !bestBigEnough && area > bestArea))
            best = &r;
    }
    return best;
}

SdlSpriteCache::Texture SdlSpriteCache::get(const std::string& name, Vec2 drawnPixels) {
    if (name.empty()) return {};
    Entry& e = entry(name);
    if (e.missing) return {};
    const float fw = std::fabs(drawnPixels.x), fh = std::fabs(drawnPixels.y);
    Size size{std::clamp(static_cast<int>(std::lround(fw)), 1, kMaxSpriteSide),
              std::clamp(static_cast<int>(std::lround(fh)), 1, kMaxSpriteSide)};
    if (!(fw >= 0.5f) || !(fh >= 0.5f)) return {};
    // A picture is never scaled up here: it is drawn larger from its own size.
    if (!e.vector && !e.made && (size.first > e.naturalW || size.second > e.naturalH))
        size = {e.naturalW, e.naturalH};

    Raster* r = nullptr;
    if (auto it = e.rasters.find(size); it != e.rasters.end()) r = &it->second;
    const bool canMake =
        !e.made && (e.vector || (size.first <= e.naturalW && size.second <= e.naturalH));
    if (!r && canMake && !jobs_.empty()) r = adopt(name, e, size, !ahead_ && e.rasters.empty());
    if (!r && canMake && pool_) {
        auto asked = e.asked.find(size);
        const bool steady = asked != e.asked.end() && asked->second + 1 >= frame_;
        // Ahead of its frame, or settled with a stand-in to show meanwhile: made on a thread.
        if (ahead_ || (steady && !e.rasters.empty())) {
            startJob(name, e, size);
            e.asked[size] = frame_;
            if (ahead_) return {};
            standIns_ = true;  // drawn again once it is made
            ++standInsDrawn_;
            r = const_cast<Raster*>(nearest(e, size));
            if (r) r->lastUsed = frame_;
            return r ? r->tex : Texture{};
        }
    }
    if (!r && canMake) {
        auto asked = e.asked.find(size);
        const bool steady = asked != e.asked.end() && asked->second + 1 >= frame_;
        if (steady || e.rasters.empty()) {
            SDL_Rect opaque{};
            bool knowOpaque = false;
            if (SDL_Surface* s = loadAt(e, size, opaque, knowOpaque)) {
                r = keep(e, size, s, knowOpaque ? &opaque : nullptr);
                SDL_FreeSurface(s);
            } else if (e.rasters.empty()) {
                warnOnce(e, "Sprite \"" + name + "\" could not be drawn from " + e.file.string() +
                                "; it is drawn as nothing");
                return {};
            }
        }
    }
    e.asked[size] = frame_;
    if (!r && canMake) {  // the right size is made once it is asked again
        standIns_ = true;
        ++standInsDrawn_;
    }
    if (!r) r = const_cast<Raster*>(nearest(e, size));
    if (!r) return {};
    r->lastUsed = frame_;
    return r->tex;
}

bool SdlSpriteCache::probe(const std::string& name, Vec2& size) {
    if (name.empty()) return false;
    Entry& e = entry(name, true);
    if (e.missing) return false;
    size = {static_cast<float>(e.naturalW), static_cast<float>(e.naturalH)};
    return true;
}

Vec2 SdlSpriteCache::naturalSize(const std::string& name) {
    Vec2 size;
    return probe(name, size) ? size : Vec2{};
}

void SdlSpriteCache::add(const std::string& name, SDL_Surface* surface) {
    if (!surface) return;
    Entry& e = entries_[name];
    for (auto& [size, r] : e.rasters)
        if (r.tex.texture) SDL_DestroyTexture(r.tex.texture);
    e = Entry{};
    e.made = true;
    e.naturalW = surface->w;
    e.naturalH = surface->h;
    keep(e, {surface->w, surface->h}, surface);
}

void SdlSpriteCache::releaseUnseen() {
    for (auto& [name, e] : entries_) {
        const Size own{e.naturalW, e.naturalH};
        for (auto it = e.rasters.begin(); it != e.rasters.end();) {
            if (it->second.lastUsed < wholeFrame_ && (e.vector || it->first != own)) {
                SDL_DestroyTexture(it->second.tex.texture);
                it = e.rasters.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SdlSpriteCache::endFrame() {
    // What the threads made is kept now, so that only work still running counts as making.
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        auto next = std::next(it);
        if (it->second.done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            const auto [name, size] = it->first;
            if (auto e = entries_.find(name); e != entries_.end())
                adopt(name, e->second, size, false);
            else
                jobs_.erase(it);
        }
        it = next;
    }
    ++frame_;
    standIns_ = false;
    if (frame_ % 60 != 0) return;
    for (auto& [name, e] : entries_) {
        std::erase_if(e.asked, [this](const auto& a) { return a.second + 2 < frame_; });
        const Size own{e.naturalW, e.naturalH};
        for (auto it = e.rasters.begin(); it != e.rasters.end();) {
            // A picture keeps its own size: the other sizes are made from it. A size off the
            // screen (a layout that settled, a pulse that ended) goes sooner.
            const std::uint64_t unused = frame_ - it->second.lastUsed;
            const bool unseen = it->second.lastUsed < wholeFrame_ && unused > kUnseenFrames;
            if ((unused > kKeepFrames || unseen) && (e.vector || it->first != own)) {
                SDL_DestroyTexture(it->second.tex.texture);
                it = e.rasters.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
