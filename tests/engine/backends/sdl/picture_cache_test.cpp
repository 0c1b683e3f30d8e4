/*
 * Stores drawn pictures in a temporary folder through PictureCache and checks what comes back. An
 * entry is found by the drawing's hash together with its width and height, and a load that finds
 * no sound entry returns null, so the picture must be drawn again. The tests cover damaged
 * entries, the size limit of the folder, and the reading ahead of a screen's first frame. That
 * last part needs an order of calls: readFirstFrameAhead() with the screen's name, then the
 * frame's loads, then firstFrameDone(), which leaves the list for the next start.
 */
#include "engine/backends/sdl/picture_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scene_driver.h"

namespace {

namespace fs = std::filesystem;
using engine::PictureCache;

// Colour and alpha change with position, so shifted or swapped pixels show up in a comparison. The
// casts wrap large values: at x = 39, 39 * 7 = 273 is stored as 17. The caller frees the surface.
SDL_Surface* gradient(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5), 90,
                            static_cast<Uint8>(x + y));
    return s;
}

// Compares row by row because the pitch may include padding, which can differ between two equal
// pictures. The 4 is the bytes per pixel, so this suits 32-bit formats only.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// The one entry file in the folder.
fs::path onlyEntry(const fs::path& folder) {
    std::vector<fs::path> all;
    for (const auto& e : fs::directory_iterator(folder)) all.push_back(e.path());
    // An empty path stands for no file as well as for several, so callers must test for it.
    return all.size() == 1 ? all[0] : fs::path();
}

TEST(PictureCache, APictureKeptIsReadBackAsItWasAndOnlyForItsDrawingAndSize) {
    testing_support::TempDir dir;
    PictureCache cache(dir.path() / "pictures");
    SDL_Surface* pic = gradient(40, 30);
    const std::uint64_t drawing = PictureCache::hash("<svg/>");
    ASSERT_TRUE(cache.store(drawing, pic, {2, 3, 30, 20}));
    // Starts at zero so that the values checked below can only come from load().
    SDL_Rect opaque{};
    SDL_Surface* back = cache.load(drawing, 40, 30, opaque);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(samePixels(pic, back));
    EXPECT_EQ(opaque.x, 2);
    EXPECT_EQ(opaque.y, 3);
    EXPECT_EQ(opaque.w, 30);
    EXPECT_EQ(opaque.h, 20);
    SDL_FreeSurface(back);
    // One pixel wider is another picture, and below, a single added space in the drawing's text
    // gives another hash. Neither may return the stored entry.
    EXPECT_EQ(cache.load(drawing, 41, 30, opaque), nullptr);
    EXPECT_EQ(cache.load(PictureCache::hash("<svg />"), 40, 30, opaque), nullptr);
    SDL_FreeSurface(pic);
}

// Whatever is found in the folder is checked: an entry changed in any way is not used.
TEST(PictureCache, AnEntryThatWasTamperedWithIsNotUsed) {
    // The offsets rest on the entry's layout: a 48-byte header, the pixels, then an 8-byte
    // checksum. For 40x30 that is 48 + 4800 + 8 = 4856 bytes. The size case turns the width of 40
    // into 41, and the opaque case writes 100, which lies beyond either side. Several cases keep
    // the length unchanged, so checking the file's size alone would not catch them.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damage = {
        {"a pixel changed", [](std::string& b) { b[48 + 100] ^= 1; }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 9); }},
        {"longer", [](std::string& b) { b += "more"; }},
        {"its checksum changed", [](std::string& b) { b[b.size() - 1] ^= 0x40; }},
        {"another size in its header", [](std::string& b) { b[16] = 41; }},
        {"an opaque middle outside it", [](std::string& b) { b[40] = 100; }},
        {"not an entry at all", [](std::string& b) { b.assign(b.size(), 'x'); }},
    };
    for (const auto& [what, change] : damage) {
        testing_support::TempDir dir;
        PictureCache cache(dir.path());
        SDL_Surface* pic = gradient(40, 30);
        const std::uint64_t drawing = PictureCache::hash("drawing");
        ASSERT_TRUE(cache.store(drawing, pic, {0, 0, 40, 30}));
        const fs::path file = onlyEntry(dir.path());
        ASSERT_FALSE(file.empty());
        std::string bytes;
        {
            // The inner block closes the reader before the same file is written again.
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        change(bytes);
        // Binary mode keeps the bytes as they are, and the temporary stream is flushed and closed
        // before load() opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        SDL_Rect opaque{};
        EXPECT_EQ(cache.load(drawing, 40, 30, opaque), nullptr) << what;
        // Drawn anew and kept again, it is good once more.
        ASSERT_TRUE(cache.store(drawing, pic, {0, 0, 40, 30}));
        SDL_Surface* back = cache.load(drawing, 40, 30, opaque);
        EXPECT_NE(back, nullptr) << what;
        // SDL_FreeSurface accepts null, so a failed expectation above does not crash the test
        // here.
        SDL_FreeSurface(back);
        SDL_FreeSurface(pic);
    }
}

TEST(PictureCache, TheFolderIsKeptUnderItsLimitTheOldestEntriesGoingFirst) {
    testing_support::TempDir dir;
    SDL_Surface* pic = gradient(64, 64);
    // Header, pixels at 4 bytes each, and checksum: 48 + 16384 + 8 = 16440 bytes.
    const std::uintmax_t entry = 48 + 64 * 64 * 4 + 8;
    {
        PictureCache earlier(dir.path());  // an earlier run, with room for all
        for (std::uint64_t d = 1; d <= 6; ++d) ASSERT_TRUE(earlier.store(d, pic, {}));
    }
    // Written a minute apart, the first oldest.
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 6u);
    std::sort(files.begin(), files.end());  // by name: the drawings 1 to 6
    // Files written in quick succession could share a time, so the ages are set by hand: drawing 1
    // becomes 60 minutes old and drawing 6 becomes 55.
    for (std::size_t i = 0; i < files.size(); ++i)
        fs::last_write_time(files[i], now - std::chrono::minutes(60 - static_cast<int>(i)));

    // The six entries take 98640 bytes and the limit is 49320. Storing a seventh must therefore
    // remove drawings 1 to 4, leaving 5, 6 and the new one.
    PictureCache cache(dir.path(), 3 * entry);
    ASSERT_TRUE(cache.store(7, pic, {}));
    std::uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) total += e.file_size();
    EXPECT_LE(total, 3 * entry);
    SDL_Rect opaque{};
    for (std::uint64_t d = 1; d <= 7; ++d) {
        SDL_Surface* back = cache.load(d, 64, 64, opaque);
        EXPECT_EQ(back != nullptr, d >= 5) << d;  // the newest two and the one just written
        SDL_FreeSurface(back);
    }
    SDL_FreeSurface(pic);
}

}  // namespace

// A start reads, while its window opens, the pictures the last start of the same screen and
// size asked for in its first frame; the frame gets them as they were kept.
TEST(PictureCache, TheFirstFrameOfAScreenSeenBeforeIsReadAheadAsItWasKept) {
    testing_support::TempDir dir;
    SDL_Surface* big = gradient(40, 30);
    SDL_Surface* small = gradient(20, 10);
    const std::uint64_t sky = PictureCache::hash("sky"), sun = PictureCache::hash("sun");
    ASSERT_TRUE(PictureCache(dir.path()).store(sky, big, {1, 2, 3, 4}));
    ASSERT_TRUE(PictureCache(dir.path()).store(sun, small, {0, 0, 20, 10}));
    // What a start takes from the cache, in order, read ahead or not.
    auto start = [&](const std::string& name, std::size_t& ahead) {
        // A fresh cache stands for each start, so whatever one start knows of an earlier one comes
        // from the folder.
        PictureCache cache(dir.path());
        cache.readFirstFrameAhead(name);
        SDL_Rect opaque{};
        SDL_Surface* a = cache.load(sky, 40, 30, opaque);
        EXPECT_TRUE(a && samePixels(a, big)) << name;
        EXPECT_EQ(opaque.x, 1);
        EXPECT_EQ(opaque.h, 4);
        SDL_Surface* b = cache.load(sun, 20, 10, opaque);
        EXPECT_TRUE(b && samePixels(b, small)) << name;
        EXPECT_EQ(cache.load(sun, 21, 10, opaque), nullptr) << "never kept at that size";
        cache.firstFrameDone();
        // Later frames are not listed.
        SDL_Surface* later = cache.load(sun, 20, 10, opaque);
        SDL_FreeSurface(later);
        // Counts the loads served from what was read ahead. The load at 21x10 found nothing and
        // the later one came after the first frame, so neither adds to the 2.
        ahead = cache.readAheadTaken();
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    };
    // A value no start should give, so a count left unset would be noticed.
    std::size_t ahead = 9;
    start("Menu-1280x720", ahead);
    EXPECT_EQ(ahead, 0u) << "a screen not seen before";
    // The first start left its list behind, so now both pictures are read ahead.
    start("Menu-1280x720", ahead);
    EXPECT_EQ(ahead, 2u);
    start("Logo-1280x720", ahead);
    EXPECT_EQ(ahead, 0u) << "another screen";
    start("Menu-1280x720", ahead);
    EXPECT_EQ(ahead, 2u) << "the list of one screen is kept beside the others";
    SDL_FreeSurface(big);
    SDL_FreeSurface(small);
}

// A list is only a hint: the entries it names are checked as any others, a damaged list names
// nothing, and what is read ahead and not asked for is let go.
TEST(PictureCache, WhatIsReadAheadIsCheckedAndWhatIsNotAskedForIsLetGo) {
    testing_support::TempDir dir;
    SDL_Surface* pic = gradient(40, 30);
    const std::uint64_t sky = PictureCache::hash("sky"), sun = PictureCache::hash("sun");
    {
        PictureCache cache(dir.path());
        ASSERT_TRUE(cache.store(sky, pic, {0, 0, 40, 30}));
        ASSERT_TRUE(cache.store(sun, pic, {0, 0, 40, 30}));
        cache.readFirstFrameAhead("Menu");
        SDL_Rect opaque{};
        // Asking for both pictures is what puts them on the list that firstFrameDone() writes.
        for (std::uint64_t d : {sky, sun}) SDL_FreeSurface(cache.load(d, 40, 30, opaque));
        cache.firstFrameDone();
    }
    const fs::path list = dir.path() / "first-Menu.list";
    ASSERT_TRUE(fs::exists(list));
    // The sky's entry damaged since; the sun not asked for this time.
    char name[64];
    // Entry files are named by the hash as 16 hex digits with leading zeros, then the size. The
    // leading zeros also make names sort in the order of their hashes.
    std::snprintf(name, sizeof name, "%016llx-40x30.pic", static_cast<unsigned long long>(sky));
    {
        // Opening for both reading and writing keeps the old content, so a single byte is replaced
        // and the length stays the same.
        std::fstream f(dir.path() / name, std::ios::in | std::ios::out | std::ios::binary);
        // Skips the header and lands in the third pixel of the first row. On a little-endian
        // machine that byte is its red, 2 * 7 = 14, so writing 0x7f does change it.
        f.seekp(48 + 10);
        f.put('\x7f');
    }
    {
        PictureCache cache(dir.path());
        cache.readFirstFrameAhead("Menu");
        SDL_Rect opaque{};
        EXPECT_EQ(cache.load(sky, 40, 30, opaque), nullptr);
        cache.firstFrameDone();
        // The sky was refused and the sun was never asked for, so nothing read ahead was used.
        EXPECT_EQ(cache.readAheadTaken(), 0u);
    }
    std::ifstream in(list);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The sky is listed although its load failed, and the sun has dropped off because this start
    // did not ask for it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "what this start asked for";

    for (const char* damaged : {"not a list at all\n", "", "00ff 40\n", "zz 40 30\n"}) {
        // Written anew in each round, because firstFrameDone() of the round before has left a good
        // list. The picture must still load from its own entry, just not ahead of time.
        std::ofstream(list, std::ios::trunc) << damaged;
        PictureCache cache(dir.path());
        cache.readFirstFrameAhead("Menu");
        SDL_Rect opaque{};
        SDL_Surface* back = cache.load(sun, 40, 30, opaque);
        EXPECT_TRUE(back && samePixels(back, pic)) << damaged;
        SDL_FreeSurface(back);
        cache.firstFrameDone();
        EXPECT_EQ(cache.readAheadTaken(), 0u) << damaged;
    }
    SDL_FreeSurface(pic);
}
