// The picture cards exist under the sprite names the game uses, each shows the right glyph
// (counted by its separate pieces: a letter's dots, the joined lam-alif, ten as one-zero), and
// every piece of vector art reads with the game's own image loader.

#ifdef LUMORA_ASSETS_BUILT

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[static_cast<size_t>((y * w + x) * 4)]; }
};

Image load(const fs::path& p) {
    Image img;
    SDL_Surface* s = IMG_Load(p.c_str());
    if (!s) return img;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return img;
    img.w = c->w;
    img.h = c->h;
    img.rgba.resize(static_cast<size_t>(c->w * c->h * 4));
    for (int y = 0; y < c->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
        std::copy(row, row + c->w * 4, img.rgba.begin() + y * c->w * 4);
    }
    SDL_FreeSurface(c);
    return img;
}

fs::path sprite(const std::string& name) {
    return fs::path(LUMORA_ASSET_DIR) / "sprites" / (name + ".png");
}

struct Piece {
    int pixels = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int height() const { return y1 - y0 + 1; }
    int centreX() const { return (x0 + x1) / 2; }
};

// The glyph's separate pieces, left to right. Glyph pixels are the strong colours (the
// bright fill and its navy outline) inside the card, away from the card's own border; the
// white card and the pastel disc are not glyph.
std::vector<Piece> glyphPieces(const Image& img) {
    const int margin = 48;
    auto isGlyph = [&](int x, int y) {
        const uint8_t* p = img.at(x, y);
        return p[3] > 200 && std::min({p[0], p[1], p[2]}) < 150;
    };
    std::vector<int> label(static_cast<size_t>(img.w * img.h), 0);
    std::vector<Piece> pieces;
    std::vector<std::pair<int, int>> stack;
    for (int y = margin; y < img.h - margin; ++y) {
        for (int x = margin; x < img.w - margin; ++x) {
            if (label[static_cast<size_t>(y * img.w + x)] || !isGlyph(x, y)) continue;
            Piece piece;
            int id = static_cast<int>(pieces.size()) + 1;
            stack.push_back({x, y});
            label[static_cast<size_t>(y * img.w + x)] = id;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                ++piece.pixels;
                piece.x0 = std::min(piece.x0, cx);
                piece.x1 = std::max(piece.x1, cx);
                piece.y0 = std::min(piece.y0, cy);
                piece.y1 = std::max(piece.y1, cy);
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    int nx = cx + dx[k], ny = cy + dy[k];
                    if (nx < margin || ny < margin || nx >= img.w - margin || ny >= img.h - margin)
                        continue;
                    int& l = label[static_cast<size_t>(ny * img.w + nx)];
                    if (l || !isGlyph(nx, ny)) continue;
                    l = id;
                    stack.push_back({nx, ny});
                }
            }
            pieces.push_back(piece);
        }
    }
    // Specks of anti-aliasing are not pieces.
    std::erase_if(pieces, [](const Piece& p) { return p.pixels < 60; });
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.centreX() < b.centreX(); });
    return pieces;
}

std::vector<std::string> cardNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= 30; ++n) names.push_back("huruf_" + std::to_string(n));
    for (int n = 0; n <= 10; ++n) names.push_back("angka_" + std::to_string(n));
    return names;
}

}  // namespace

TEST(Cards, EveryLetterAndNumeralHasARoundedCardWithAGlyph) {
    for (const std::string& name : cardNames()) {
        SCOPED_TRACE(name);
        Image img = load(sprite(name));
        ASSERT_EQ(img.w, 512) << IMG_GetError();
        ASSERT_EQ(img.h, 512);
        // Rounded: the very corner is see-through, the middle of each edge is card.
        EXPECT_LT(img.at(2, 2)[3], 10);
        EXPECT_LT(img.at(509, 2)[3], 10);
        EXPECT_GT(img.at(256, 20)[3], 250);
        EXPECT_GT(img.at(20, 256)[3], 250);
        EXPECT_FALSE(glyphPieces(img).empty());
    }
}

TEST(Cards, GlyphsHaveTheirOwnPiecesSoTheOrderIsTheAlphabetsOrder) {
    // Pieces of the drawn glyph: a letter's body and its dots. A card drawn for the wrong
    // letter, or lam and alif left unjoined, has a different count.
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"huruf_1", 1},   // alif
        {"huruf_2", 2},   // baa: body and one dot
        {"huruf_5", 2},   // jim: body and one dot
        {"huruf_6", 1},   // haa, no dot
        {"huruf_8", 1},   // dal
        {"huruf_9", 2},   // dzal
        {"huruf_23", 1},  // lam
        {"huruf_25", 2},  // nun
        {"huruf_29", 1},  // lam-alif: one joined ligature
        {"huruf_30", 1},  // hamzah alone
        {"angka_1", 1},  {"angka_10", 2},
    };
    for (const auto& [name, count] : expected) {
        Image img = load(sprite(name));
        ASSERT_EQ(img.w, 512) << name;
        EXPECT_EQ(glyphPieces(img).size(), count) << name;
    }
}

TEST(Cards, TwoAndThreeDotsAreApartWithTheCardShowingBetweenTheirOutlines) {
    // Amiri's touching dots once merged into one outlined blob.
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"huruf_3", 3},   // taa: body and two dots
        {"huruf_4", 4},   // tsa: body and three dots
        {"huruf_13", 4},  // syin
        {"huruf_21", 3},  // qaf
        {"huruf_28", 3},  // ya
    };
    for (const auto& [name, count] : expected) {
        Image img = load(sprite(name));
        ASSERT_EQ(img.w, 512) << name;
        EXPECT_EQ(glyphPieces(img).size(), count) << name;
    }
}

TEST(Cards, TenReadsOneThenZeroAndZeroIsTheSmallDot) {
    std::vector<Piece> ten = glyphPieces(load(sprite("angka_10")));
    ASSERT_EQ(ten.size(), 2u);
    // Left to right: the tall stroke of one, then the small dot of zero.
    EXPECT_GT(ten[0].height(), 2 * ten[1].height());
    std::vector<Piece> zero = glyphPieces(load(sprite("angka_0")));
    std::vector<Piece> one = glyphPieces(load(sprite("angka_1")));
    ASSERT_EQ(zero.size(), 1u);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_LT(2 * zero[0].height(), one[0].height());
}

TEST(Art, EverySpriteOfTheScreensReadsWithTheGamesImageLoader) {
    const std::vector<std::string> needed = {
        "play",    "options",  "credits",   "home",     "back",    "next",    "previous",
        "speaker", "music_on", "music_off", "flag_id",  "flag_en", "star_on", "star_off",
        "lock",    "cover",    "pencil",    "help",     "close",   "cursor",  "hand_hint",
        "panel",   "dialog",   "bg_sky",    "bg_hills", "button",  "yes",     "reset"};
    fs::path art = fs::path(LUMORA_ASSET_DIR) / "art";
    for (const std::string& name : needed) {
        EXPECT_TRUE(fs::exists(art / (name + ".svg"))) << name << ".svg is missing";
    }
    ASSERT_TRUE(fs::exists(art));
    int files = 0;
    for (const auto& e : fs::directory_iterator(art)) {
        if (e.path().extension() != ".svg") continue;
        ++files;
        SCOPED_TRACE(e.path().filename().string());
        SDL_RWops* rw = SDL_RWFromFile(e.path().c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 128, 128);
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr) << IMG_GetError();
        // Something is drawn: some pixels are opaque.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(c, nullptr);
        int opaque = 0;
        for (int y = 0; y < c->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
            for (int x = 0; x < c->w; ++x) opaque += row[x * 4 + 3] > 200;
        }
        SDL_FreeSurface(c);
        EXPECT_GT(opaque, 200);
    }
    EXPECT_GE(files, static_cast<int>(needed.size()));
}

#endif  // LUMORA_ASSETS_BUILT
