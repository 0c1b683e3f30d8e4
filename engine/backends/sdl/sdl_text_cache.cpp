/*
 * Turns UTF-8 text in a given style into textures, and keeps them so that a text drawn again is
 * not rendered again. On a miss, get has renderSurface break the text into lines and single-script
 * runs, measure them and draw them onto one surface, which becomes the texture. Fonts and their
 * files are looked up once and kept, failures included. Each entry carries the number of the frame
 * that last asked for it; the byte budget, endFrame and releaseUnseen go by that stamp to choose
 * what to free, so endFrame has to run once per frame for texts to age.
 */
#include "engine/backends/sdl/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/backends/sdl/text_runs.h"
#include "engine/core/data_file.h"
#include "engine/core/recorder.h"

namespace engine {

namespace {

constexpr std::uint64_t kKeepTextFrames = 300;
constexpr int kMaxTextSide = 8192;  // larger textures fail on many renderers

// A stretch of one script with the font that draws it; width is the measured advance, used again
// when drawing so that both passes agree.
struct RunLayout {
    TTF_Font* font;
    TextRuns::Script script;
    std::string text;
    int width = 0;
};

// Runs sharing one baseline. Ascent, descent and skip are the largest among the runs, with descent
// held as a positive number.
struct LineLayout {
    std::vector<RunLayout> runs;
    int width = 0, ascent = 0, descent = 0, skip = 0;
};

// Keeps empty pieces: n separators give n + 1 pieces, and an empty string gives one. So "a\n\nb"
// keeps its blank line, and two spaces inside a wrapped line survive the rejoining.
std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, AssetPaths paths)
    : renderer_(renderer), paths_(std::move(paths)) {
    // A fallback for fonts the assets lack: fileFor searches paths_ first.
    systemFonts_.addRoot("/usr/share/fonts/truetype/andika");
    systemFonts_.addRoot("/usr/share/fonts/opentype/fonts-hosny-amiri");
    systemFonts_.addRoot("/usr/share/fonts/truetype/fonts-hosny-amiri");
}

// The renderer and SDL_ttf must still be running here, since the textures belong to the one and
// the fonts must be closed before the other quits.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, e] : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// The key is recorded before the log is looked at, so a warning raised with no log set also counts
// as given.
void SdlTextCache::warnOnce(const std::string& key, const std::string& text) {
    if (!warned_.insert(key).second) return;
    if (log_) log_->warning(text);
}

// An empty result is remembered too, so a missing family does not search the folders again for
// each size.
std::string SdlTextCache::fileFor(const std::string& family) {
    auto it = files_.find(family);
    if (it != files_.end()) return it->second;
    const std::vector<std::string> names{family + ".ttf", family + "-Regular.ttf", family + ".otf"};
    std::vector<std::string> inAssets;
    for (const auto& n : names) inAssets.push_back("fonts/" + n);
    std::filesystem::path p = paths_.find(inAssets);
    if (p.empty()) p = systemFonts_.find(names);
    if (p.empty())
        warnOnce("font:" + family, "Font \"" + family + "\" was not found in " + paths_.describe() +
                                       " or the system's font folders; " +
                                       "its texts are drawn as nothing");
    return files_[family] = p.string();
}

TTF_Font* SdlTextCache::font(const std::string& family, int size) {
    // Clamped before the key is made, so that sizes 0 and 1 share one open font.
    size = std::clamp(size, 1, 1024);
    auto key = std::make_pair(family, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    const std::string file = fileFor(family);
    // With no file, fileFor has already warned under the same "font:" key, so nothing below adds a
    // second message for the family.
    const DataFile::Result checked =
        file.empty() ? DataFile::Result{} : DataFile::check(file, DataFile::kFontLimit);
    if (!checked) {
        warnOnce("font:" + family,
                 "Font \"" + file + "\" " + checked.problem + "; its texts are drawn as nothing");
    } else if (!file.empty()) {
        f = TTF_OpenFont(file.c_str(), size);
        if (!f)
            warnOnce("font:" + family, "Font \"" + file + "\" could not be opened (" +
                                           TTF_GetError() + "); its texts are drawn as nothing");
    }
    // Tried on the first font that opens, because the call needs one. The script it leaves set
    // does no harm: renderSurface sets the script before each use.
    if (f && !shapingChecked_) {
        shapingChecked_ = true;
        if (TTF_SetFontScriptName(f, "Arab") != 0)
            warnOnce("shaping",
                     "This SDL2_ttf cannot shape text: Arabic letters are drawn "
                     "unjoined");
    }
    // A null is kept as well, so a font that failed is not opened again on every text.
    return fonts_[key] = f;
}

// The caller frees the surface. Null means nothing to draw: empty text, no usable font, no width,
// or a side over kMaxTextSide. If just one of the two fonts is missing, its runs are left out and
// the rest is drawn.
SDL_Surface* SdlTextCache::renderSurface(const std::string& utf8, const Style& style) {
    if (utf8.empty()) return nullptr;
    const int size = std::clamp(style.pixelSize, 1, 1024);
    TTF_Font* latin = font(style.font, size);
    const bool bold = style.font.find("Bold") != std::string::npos;
    // When the style's own font is "Amiri", both pointers are the same cached font, so settings
    // made for one run would carry over to the next without prepare.
    TTF_Font* arabic = font(bold ? "Amiri-Bold" : "Amiri", size);

    // Each font is set to its run's script and direction just before use: Amiri serves both
    // the right-to-left letters and the left-to-right digits.
    auto prepare = [](TTF_Font* f, TextRuns::Script s) {
        if (s == TextRuns::Script::Latin) {
            TTF_SetFontScriptName(f, "Latn");
            TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
        } else {
            TTF_SetFontScriptName(f, "Arab");
            TTF_SetFontDirection(
                f, s == TextRuns::Script::Arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        }
    };
    bool missing = false;
    auto layout = [&](const std::string& line) {
        LineLayout l;
        for (auto& run : TextRuns::split(line)) {
            TTF_Font* f = run.script == TextRuns::Script::Latin ? latin : arabic;
            if (!f) {
                missing = true;
                continue;
            }
            prepare(f, run.script);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) continue;
            l.width += w;
            l.ascent = std::max(l.ascent, TTF_FontAscent(f));
            l.descent = std::max(l.descent, -TTF_FontDescent(f));
            l.skip = std::max(l.skip, TTF_FontLineSkip(f));
            l.runs.push_back({f, run.script, std::move(run.text), w});
        }
        // A line with no runs takes the Latin font's metrics, so a blank line still takes up
        // height.
        if (l.runs.empty() && latin) {
            l.ascent = TTF_FontAscent(latin);
            l.descent = -TTF_FontDescent(latin);
            l.skip = TTF_FontLineSkip(latin);
        }
        return l;
    };

    std::vector<LineLayout> lines;
    for (const std::string& para : splitOn(utf8, '\n')) {
        if (style.wrapWidth <= 0) {
            lines.push_back(layout(para));
            continue;
        }
        // Greedy word wrap in reading order; a word wider than the box gets a line of its own.
        std::string current;
        for (const std::string& word : splitOn(para, ' ')) {
            const std::string candidate = current.empty() ? word : current + " " + word;
            // The whole candidate is measured, spaces included. With a box of 100, words of 40 and
            // spaces of 10, two words make 90 and stay; a third would make 140 and starts the next
            // line. The test for an empty current keeps an overlong first word from pushing a
            // blank line ahead of it.
            if (current.empty() || layout(candidate).width <= style.wrapWidth) {
                current = candidate;
            } else {
                lines.push_back(layout(current));
                current = word;
            }
        }
        lines.push_back(layout(current));
    }
    if (missing && !latin && !arabic) return nullptr;

    const float spacing = style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
    int width = 0, height = 0;
    std::vector<int> heights;
    for (const auto& l : lines) {
        width = std::max(width, l.width);
        // Tight spacing cannot make lines overlap. With ascent 15, descent 5 and skip 22, a
        // spacing of 1.5 gives 33, while 0.5 gives 11 and the 20 of the glyphs wins.
        const int h = std::max(l.ascent + l.descent,
                               static_cast<int>(static_cast<float>(l.skip) * spacing + 0.5f));
        heights.push_back(h);
        height += h;
    }
    if (width <= 0 || height <= 0 || width > kMaxTextSide || height > kMaxTextSide) return nullptr;

    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    // Transparent in the text's colour: blending the glyphs onto it keeps every pixel that
    // colour, so the alpha alone carries the shapes.
    const SDL_Color ink{style.colour.r, style.colour.g, style.colour.b, 255};
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, ink.r, ink.g, ink.b, 0));
    int top = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineLayout& l = lines[i];
        // The block is as wide as its widest line, not as wrapWidth: in a block of 100, a line of
        // 60 starts at 20 when centred and at 40 when right-aligned.
        int x = style.align == Align::Left     ? 0
                : style.align == Align::Center ? (width - l.width) / 2
                                               : width - l.width;
        for (const RunLayout& r : l.runs) {
            // Needed again, since measuring left each font set for whichever run came last.
            prepare(r.font, r.script);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), ink)) {
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                // Lowers a run with a smaller ascent onto the shared baseline: with a line ascent
                // of 20 and a font ascent of 14, it starts 6 pixels down.
                SDL_Rect at{x, top + l.ascent - TTF_FontAscent(r.font), s->w, s->h};
                SDL_BlitSurface(s, nullptr, block, &at);
                SDL_FreeSurface(s);
            }
            x += r.width;
        }
        top += heights[i];
    }
    return block;
}

SdlTextCache::Texture SdlTextCache::get(const std::string& utf8, const Style& style) {
    if (utf8.empty()) return {};
    std::string key = style.font;
    key += '\x1f';
    // Whatever changes the pixels has to be in the key. Spacing counts in whole hundredths, so
    // 1.201 and 1.204 share a texture.
    key += std::to_string(style.pixelSize) + ',' + std::to_string(style.wrapWidth) + ',' +
           std::to_string(static_cast<int>(style.align)) + ',' +
           std::to_string(static_cast<int>(style.lineSpacing * 100)) + ',' +
           std::to_string((style.colour.r << 16) | (style.colour.g << 8) | style.colour.b);
    key += '\x1f';
    key += utf8;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        if (SDL_Surface* s = renderSurface(utf8, style)) {
            e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (e.tex.texture) {
                SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.tex.texture, SDL_ScaleModeLinear);
                e.tex.width = s->w;
                e.tex.height = s->h;
            }
            SDL_FreeSurface(s);
        }
        // Zero when rendering failed; the entry is stored all the same, so the failure is not
        // repeated on each draw.
        const std::size_t size = bytesOf(e.tex);
        // Within the budget: the least recently drawn texts not drawn this frame make room.
        while (bytes_ + size > kBudget) {
            auto oldest = entries_.end();
            for (auto o = entries_.begin(); o != entries_.end(); ++o)
                if (o->second.lastUsed != frame_ &&
                    (oldest == entries_.end() || o->second.lastUsed < oldest->second.lastUsed))
                    oldest = o;
            // Everything left was drawn this frame and its textures may still be in use, so the
            // budget is exceeded rather than freeing one.
            if (oldest == entries_.end()) break;
            drop(oldest);
        }
        bytes_ += size;
        it = entries_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.tex;
}

std::size_t SdlTextCache::bytesOf(const Texture& t) {
    return t.texture ? static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4
                     : 0;
}

// Returns the entry after the erased one, so that loops can go on from it. The subtraction is
// capped to keep the unsigned total from wrapping.
std::unordered_map<std::string, SdlTextCache::Entry>::iterator SdlTextCache::drop(
    std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
    bytes_ -= std::min(bytes_, bytesOf(it->second.tex));
    return entries_.erase(it);
}

void SdlTextCache::sceneChanged() {
    sceneFrame_ = frame_;
}

// Texts drawn in frame wholeFrame_ itself stay; just those with an older stamp go.
void SdlTextCache::releaseUnseen() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.lastUsed < wholeFrame_ ? drop(it) : std::next(it);
}

void SdlTextCache::endFrame() {
    ++frame_;
    // The last scene's texts that the new one has not drawn in its first half second go.
    const bool settled = sceneFrame_ > 0 && frame_ == sceneFrame_ + 30;
    // The sweep runs every 60 frames, so a text can outlive kKeepTextFrames a little: last drawn
    // at frame 10, it is 290 old at frame 300 and goes at 360. A scene change at frame 100 adds a
    // sweep at 130, which drops what was last drawn before 100.
    if (frame_ % 60 != 0 && !settled) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepTextFrames ||
            (settled && it->second.lastUsed < sceneFrame_))
            it = drop(it);
        else
            ++it;
    }
}

}  // namespace engine
