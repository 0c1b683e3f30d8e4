/*
 * Draws short strings to surfaces and judges them by their size and by where their opaque pixels
 * lie, so no reference pictures are needed. The tests share one fixture: each checks that the
 * library came up, changes the shared style where it needs another size or width, renders, and
 * frees the surfaces it was given.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/backends/sdl/sdl_library.h"
#include "engine/backends/sdl/sdl_text_cache.h"
#include "tests/engine/backends/sdl/sdl_test_env.h"

namespace {

using engine::SdlTextCache;

// The bounds start inside out, so the first pixel found sets all four, and maxX stays at -1 when
// there is none.
struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
};

Uint8 alphaAt(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may exceed four times the width, so rows are stepped by it.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 px;
    std::memcpy(&px, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
    return a;
}

// x1 and y1 are exclusive, and a negative one means the surface's edge. The bounds returned count
// from the whole surface, not from the part scanned.
Ink inkOf(SDL_Surface* s, int x0 = 0, int x1 = -1, int y0 = 0, int y1 = -1) {
    if (x1 < 0) x1 = s->w;
    if (y1 < 0) y1 = s->h;
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (alphaAt(s, x, y) > 128) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

struct TextTest : ::testing::Test {
    TextTest() { sdl_testing::useDummyDrivers(); }
    // Declared before texts, so it is built first and destroyed last.
    engine::SdlLibrary library;
    // Rendering to surfaces needs no renderer.
    SdlTextCache texts{nullptr, engine::AssetPaths{}};
    SdlTextCache::Style style;

    SDL_Surface* render(const std::string& s) { return texts.renderSurface(s, style); }
};

TEST_F(TextTest, ALineOfTextHasInk) {
    ASSERT_TRUE(library.ok()) << library.error();
    SDL_Surface* s = render("Lumora");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(inkOf(s).any());
    EXPECT_GT(s->w, s->h);
    SDL_FreeSurface(s);
    // Empty text gives null, so there is nothing to free.
    EXPECT_EQ(render(""), nullptr);
}

TEST_F(TextTest, ArabicLettersJoin) {
    ASSERT_TRUE(library.ok()) << library.error();
    style.pixelSize = 64;
    SDL_Surface* one = render("\xD8\xA8");                    // ب alone
    // If the lone letter is 40 wide, three must stay under 100, where three unjoined ones would
    // take about 120.
    SDL_Surface* three = render("\xD8\xA8\xD8\xA8\xD8\xA8");  // ببب, joined when shaped
    ASSERT_TRUE(one && three);
    // Initial and medial forms are much narrower than the isolated letter.
    EXPECT_LT(three->w, one->w * 5 / 2);
    SDL_FreeSurface(one);
    SDL_FreeSurface(three);
}

TEST_F(TextTest, ArabicTenReadsOneThenZeroFromTheLeft) {
    ASSERT_TRUE(library.ok()) << library.error();
    style.pixelSize = 96;
    SDL_Surface* ten = render("\xD9\xA1\xD9\xA0");  // ١٠
    ASSERT_NE(ten, nullptr);
    const Ink all = inkOf(ten);
    ASSERT_TRUE(all.any());
    // The one is a tall stroke, the zero a small dot near the baseline: the top half of the
    // ink holds only the one, and it must be on the left.
    const int midY = (all.minY + all.maxY) / 2;
    // With ink from row 20 to 80, midY is 50 and the scan stops before row 40; the margin of a
    // sixth keeps the zero's dot out.
    const Ink top = inkOf(ten, 0, -1, all.minY, midY - (all.maxY - all.minY) / 6);
    ASSERT_TRUE(top.any());
    EXPECT_LT(top.maxX, (all.minX + all.maxX) / 2);
    SDL_FreeSurface(ten);
}

TEST_F(TextTest, WrappingBreaksBetweenWordsWithinTheWidth) {
    ASSERT_TRUE(library.ok()) << library.error();
    SDL_Surface* line = render("satu dua tiga empat lima");
    style.wrapWidth = line->w / 2;
    SDL_Surface* block = render("satu dua tiga empat lima");
    ASSERT_TRUE(line && block);
    EXPECT_LE(block->w, line->w / 2);
    // Half the one-line width cannot hold the text in one row, so at least two are expected.
    EXPECT_GE(block->h, line->h * 2);
    SDL_FreeSurface(line);
    SDL_FreeSurface(block);
}

}  // namespace
