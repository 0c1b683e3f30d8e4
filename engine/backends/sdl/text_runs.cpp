#include "engine/backends/sdl/text_runs.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

enum class Kind { Latin, Arabic, Digit, Neutral };

struct Glyph {
    Kind kind;
    std::size_t begin, end;  // byte range in the line
};

// Decodes one UTF-8 sequence; a malformed byte counts as one Latin character so that the
// font draws its replacement glyph.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](std::size_t k) { return static_cast<char32_t>(s[i + k] & 0x3F); };
    if (b < 0x80) {
        i += 1;
        return b;
    }
    if ((b & 0xE0) == 0xC0 && cont(1)) {
        const char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | bits(1);
        i += 2;
        return c;
    }
    if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        const char32_t c = (static_cast<char32_t>(b & 0x0F) << 12) | (bits(1) << 6) | bits(2);
        i += 3;
        return c;
    }
    if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        const char32_t c =
            (static_cast<char32_t>(b & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        i += 4;
        return c;
    }
    i += 1;
    return 0xFFFD;
}

Kind kindOf(char32_t c) {
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) || c == 0x066B || c == 0x066C)
        return Kind::Digit;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
        (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF))
        return Kind::Arabic;
    if (c < 0x80) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return alnum ? Kind::Latin : Kind::Neutral;
    }
    if ((c >= 0x2000 && c <= 0x206F) || c == 0x00A0 || (c >= 0x00A1 && c <= 0x00BF) ||
        c == 0x00D7 || c == 0x00F7)
        return Kind::Neutral;
    return Kind::Latin;
}

std::vector<Glyph> classify(std::string_view s) {
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t begin = i;
        const char32_t c = decode(s, i);
        out.push_back({kindOf(c), begin, i});
    }
    return out;
}

bool rtlOf(const std::vector<Glyph>& g) {
    for (const Glyph& x : g) {
        if (x.kind == Kind::Arabic) return true;
        if (x.kind == Kind::Latin) return false;
    }
    return false;
}

// Right-to-left as far as neutrals are concerned: Arabic letters and Arabic digits.
bool strongRtl(Kind k) {
    return k == Kind::Arabic || k == Kind::Digit;
}

}  // namespace

bool TextRuns::rightToLeft(std::string_view utf8) {
    return rtlOf(classify(utf8));
}

std::vector<TextRuns::Run> TextRuns::split(std::string_view utf8) {
    std::vector<Glyph> g = classify(utf8);
    const bool rtl = rtlOf(g);

    // Neutrals take the direction of the strong characters around them when both sides
    // agree, else the line's own direction.
    for (std::size_t i = 0; i < g.size();) {
        if (g[i].kind != Kind::Neutral) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < g.size() && g[j].kind == Kind::Neutral) ++j;
        const bool hasBefore = i > 0, hasAfter = j < g.size();
        const bool before = hasBefore ? strongRtl(g[i - 1].kind) : rtl;
        const bool after = hasAfter ? strongRtl(g[j].kind) : rtl;
        const Kind resolved = (before == after ? before : rtl) ? Kind::Arabic : Kind::Latin;
        for (std::size_t k = i; k < j; ++k) g[k].kind = resolved;
        i = j;
    }

    struct Level {
        Run run;
        int level;
    };
    std::vector<Level> runs;
    for (const Glyph& x : g) {
        const Script s = x.kind == Kind::Arabic  ? Script::Arabic
                         : x.kind == Kind::Digit ? Script::ArabicDigits
                                                 : Script::Latin;
        if (runs.empty() || runs.back().run.script != s) {
            // Embedding levels: a left-to-right line puts Latin at 0, Arabic at 1 and its
            // digits at 2; a right-to-left line puts Arabic at 1 and the rest at 2.
            int level = 0;
            if (!rtl)
                level = s == Script::Latin ? 0 : s == Script::Arabic ? 1 : 2;
            else
                level = s == Script::Arabic ? 1 : 2;
            runs.push_back({{s, {}}, level});
        }
        runs.back().run.text.append(utf8.substr(x.begin, x.end - x.begin));
    }

    // From the highest level down to 1, reverse every stretch of runs at that level or above.
    int top = 0;
    for (const auto& r : runs) top = std::max(top, r.level);
    for (int level = top; level >= 1; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    std::vector<Run> out;
    out.reserve(runs.size());
    for (auto& r : runs) out.push_back(std::move(r.run));
    return out;
}

}  // namespace engine
