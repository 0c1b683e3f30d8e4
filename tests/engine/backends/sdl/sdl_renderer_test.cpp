#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_LEAK_CHECK 1
#endif
#endif
#ifdef LUMORA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/ads/ads_service.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_sprite_cache.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_burst.h"
#include "engine/ui/ui.h"
#include "layouts/layouts.h"
#include "tests/engine/backends/sdl/sdl_test_env.h"
#include "tests/support/scene_driver.h"

// These checks run the real backend with SDL's window-less video driver, whose renderer is
// SDL's software one; the expected pixels are those of the software renderer.

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Writes a square PNG: a white ring (inner radius 0.3, outer 0.5 of the side) on transparency.
void writeRing(const std::string& file, int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = (x + 0.5f) / side - 0.5f, dy = (y + 0.5f) / side - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const bool on = d >= 0.3f && d <= 0.5f;
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, on ? 255 : 0);
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Writes a PNG whose middle is opaque red, with a half-transparent blue band around it and
// clear corners: the kinds of pixels a drawn picture is made of.
void writeCard(const std::string& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            const bool corner = (x < 8 || x >= w - 8) && (y < 8 || y >= h - 8);
            Uint32 c = SDL_MapRGBA(s->format, 255, 0, 0, 255);
            if (corner)
                c = SDL_MapRGBA(s->format, 0, 0, 0, 0);
            else if (edge < 10)
                c = SDL_MapRGBA(s->format, 0, 0, 255, 128);
            px[y * (s->pitch / 4) + x] = c;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

struct RenderTest : ::testing::Test {
    int kW = 640, kH = 360;

    void SetUp() override { start(640, 360); }

    void start(int w, int h) {
        kW = w;
        kH = h;
        std::filesystem::create_directories(dir.path() / "sprites");
        sdl_testing::useDummyDrivers();
        auto b = sdl_testing::softwareBackend(kW, kH, engine::AssetPaths({dir.path()}));
        ASSERT_TRUE(b) << SDL_GetError();
        backend = b.get();
        eng = std::make_unique<engine::Engine>(std::move(b));
        eng->setScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
        eng->backend().attach(*eng);
        ui::installUi(*eng);
        canvas = ui::createCanvas(*eng, "Canvas");
        ui::rectOf(canvas);
        // The canvas is made for 1280 × 720, so on this 640 × 360 window one unit is half a
        // pixel; everything below is placed in reference units.
        auto* bg = ui::createUiObject(*eng, "Background", canvas);
        ui::rectOf(bg)->setAnchors({0, 0}, {1, 1});
        ui::rectOf(bg)->setSizeDelta({0, 0});
        bg->addComponent<ui::Image>()->setColor({0, 0, 0, 1});
    }

    // An image centred at a reference-layout point.
    ui::Image* image(const std::string& name, Vec2 centre, Vec2 size, const std::string& sprite,
                     Color c) {
        GameObject* g = ui::createUiObject(*eng, name, canvas);
        auto* r = ui::rectOf(g);
        r->setAnchors({0, 0}, {0, 0});
        r->setAnchoredPosition(centre);
        r->setSizeDelta(size);
        auto* img = g->addComponent<ui::Image>();
        img->setSprite(sprite);
        img->setColor(c);
        return img;
    }

    void frame() { eng->step(1.0 / 60.0); }

    // The presented pixel at screen coordinates (origin bottom left, y up).
    Rgb at(int x, int y) const {
        const auto& f = backend->lastFrame();
        const int row = backend->lastFrameHeight() - 1 - y;
        const std::size_t i = (static_cast<std::size_t>(row) * backend->lastFrameWidth() + x) * 3;
        return {f[i], f[i + 1], f[i + 2]};
    }

    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& e : eng->recorder().ofType("log"))
            if (e.str("level") == "warning") out.push_back(e.str("text"));
        return out;
    }

    testing_support::TempDir dir;
    engine::SdlBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> eng;
    GameObject* canvas = nullptr;
};

TEST_F(RenderTest, RadialFillAtAQuarterCoversOneQuarterOfItsRing) {
    writeRing((dir.path() / "sprites" / "ring.png").string(), 200);
    // Centre (320, 180) in reference units is (160, 90) in pixels; 200 units are 100 pixels.
    auto* ring = image("Ring", {320, 180}, {200, 200}, "ring", {1, 0, 0, 1});
    ring->setType(ui::ImageType::Filled);
    ring->setFillMethod(ui::FillMethod::Radial360);
    ring->setFillOrigin(0);  // from the bottom
    ring->setFillClockwise(true);
    ring->setFillAmount(0.25f);
    frame();
    ASSERT_EQ(backend->lastFrameWidth(), kW);

    // Every pixel of the ring's band, by quarter: bottom-left (the first quarter clockwise
    // from the bottom), top-left, top-right, bottom-right.
    int red[4] = {}, all[4] = {};
    const float cx = 160, cy = 90;
    for (int y = 40; y < 140; ++y)
        for (int x = 110; x < 210; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 33 || d > 47) continue;                        // clear of the ring's soft edges
            if (std::fabs(dx) < 2 || std::fabs(dy) < 2) continue;  // and of the quarter borders
            const int q = dx < 0 ? (dy < 0 ? 0 : 1) : (dy > 0 ? 2 : 3);
            ++all[q];
            const Rgb p = at(x, y);
            if (p.r > 200 && p.g < 40 && p.b < 40) ++red[q];
        }
    EXPECT_EQ(red[0], all[0]) << "the first quarter clockwise from the bottom is filled";
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    EXPECT_EQ(red[3], 0);
    // The ring's hole stays clear: the sprite's own transparency counts.
    const Rgb hole = at(160 - 10, 90 - 10);
    EXPECT_LT(hole.r, 40);
}

TEST_F(RenderTest, ATintedSpriteShowsItsTint) {
    writeRing((dir.path() / "sprites" / "ring.png").string(), 64);
    image("Tinted", {320, 180}, {200, 200}, "ring", {0.2f, 0.8f, 0.4f, 1});
    frame();
    // A point on the white ring shows the tint colour.
    const Rgb p = at(160 - 40, 90);
    EXPECT_NEAR(p.r, 51, 6);
    EXPECT_NEAR(p.g, 204, 6);
    EXPECT_NEAR(p.b, 102, 6);
}

TEST_F(RenderTest, HalfTransparentColourBlendsOverWhatIsBehind) {
    image("White", {320, 180}, {200, 200}, "", {1, 1, 1, 1});
    image("Veil", {320, 180}, {200, 200}, "", {0, 0, 1, 0.5f});
    frame();
    const Rgb p = at(160, 90);
    EXPECT_NEAR(p.r, 128, 4);
    EXPECT_NEAR(p.b, 255, 2);
}

TEST_F(RenderTest, WhatAnOpaqueFullScreenPanelCoversIsNotDrawnAndOnlyChangedFramesPresent) {
    image("White", {320, 180}, {200, 200}, "", {1, 1, 1, 1});
    image("Red", {960, 540}, {200, 200}, "", {1, 0, 0, 1});
    ui::Image* panel = image("Panel", {640, 360}, {1280, 720}, "", {0, 0.5f, 0, 1});
    frame();
    // The background and both squares lie under the panel.
    EXPECT_EQ(backend->renderer().coveredLastFrame(), 3);
    EXPECT_EQ(at(160, 90), (Rgb{0, 128, 0}));
    EXPECT_EQ(eng->presents(), 1);
    frame();
    EXPECT_EQ(eng->presents(), 1);  // nothing changed

    // Half see-through, or short of an edge, it covers nothing: all is drawn under it.
    panel->setColor({0, 0.5f, 0, 0.5f});
    frame();
    EXPECT_EQ(eng->presents(), 2);
    EXPECT_EQ(backend->renderer().coveredLastFrame(), 0);
    EXPECT_NEAR(at(160, 90).r, 128, 4);
    panel->setColor({0, 0.5f, 0, 1});
    ui::rectOf(&panel->gameObject())->setSizeDelta({1280, 700});
    frame();
    EXPECT_EQ(backend->renderer().coveredLastFrame(), 0);
    EXPECT_EQ(at(160, 2), (Rgb{0, 0, 0}));  // the background shows below the panel
}

TEST_F(RenderTest, ATextRendersInk) {
    image("Paper", {640, 360}, {1280, 720}, "", {1, 1, 1, 1});
    GameObject* g = ui::createUiObject(*eng, "Label", canvas);
    ui::rectOf(g)->setAnchors({0, 0}, {0, 0});
    ui::rectOf(g)->setAnchoredPosition({640, 360});
    ui::rectOf(g)->setSizeDelta({800, 200});
    auto* t = g->addComponent<ui::Text>();
    t->setText("Lumora");
    t->setFontSize(96);
    t->setColor({0, 0, 0.5f, 1});
    frame();
    // The text's rectangle (in pixels 120..520 by 130..230) holds dark navy ink; the paper
    // outside it stays white.
    int ink = 0;
    for (int y = 130; y < 230; ++y)
        for (int x = 120; x < 520; ++x) {
            const Rgb p = at(x, y);
            if (p.r < 60 && p.g < 60 && p.b > 80) ++ink;
        }
    EXPECT_GT(ink, 500);
    const Rgb outside = at(20, 20);
    EXPECT_EQ(outside.r, 255);
}

TEST_F(RenderTest, AMissingSpriteDrawsNothingAndIsWarnedAboutOnce) {
    image("Ghost", {320, 180}, {200, 200}, "no_such_sprite", {1, 1, 1, 1});
    image("Ghost2", {960, 180}, {200, 200}, "no_such_sprite", {1, 1, 1, 1});
    frame();
    frame();
    EXPECT_LT(at(160, 90).r, 10) << "drawn as nothing";
    int mentions = 0;
    for (const auto& w : warnings())
        if (w.find("no_such_sprite") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
}

// The rasteriser keeps (leaks) a drawing whose size comes out as nothing: such a file is never
// handed to it. Under the sanitizers this runs with leak checking on.
TEST_F(RenderTest, AnUnreadableDrawingDrawsNothingLeaksNothingAndIsWarnedAboutOnce) {
    std::filesystem::create_directories(dir.path() / "art");
    const std::pair<const char*, const char*> drawings[] = {
        {"garbage", "\x89 not a drawing at all \xff\xfe"},
        {"empty", ""},
        {"sizeless", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='5' height='5'/></svg>"},
        {"commented", "<!-- <svg width='10' height='10'> --><svg><rect/></svg>"},
        {"nested", "<svg width='10' height='10'><svg width='-1' height='-1'/></svg>"},
        {"cut", "<svg width='10' hei"},
    };
    for (const auto& [name, text] : drawings)
        std::ofstream(dir.path() / "art" / (std::string(name) + ".svg"), std::ios::binary) << text;
    std::filesystem::create_directory(dir.path() / "art" / "folder.svg");
    ASSERT_EQ(::mkfifo((dir.path() / "art" / "pipe.svg").c_str(), 0600), 0);
    std::vector<std::string> names = {"folder", "pipe"};
    for (const auto& d : drawings) names.push_back(d.first);
    for (std::size_t i = 0; i < names.size(); ++i)
        image(names[i], {80.0f + 140.0f * static_cast<float>(i), 360}, {120, 120}, names[i],
              {1, 1, 1, 1});
    frame();
    frame();
    EXPECT_LT(at(20, 90).r, 10) << "drawn as nothing";
    for (const auto& name : names) {
        int mentions = 0;
        for (const auto& w : warnings())
            if (w.find("\"" + name + "\"") != std::string::npos) ++mentions;
        EXPECT_EQ(mentions, 1) << name;
    }
}

TEST_F(RenderTest, APictureDrawnAtItsOwnSizeIsCopiedPixelForPixel) {
    writeCard((dir.path() / "sprites" / "card.png").string(), 120, 90);
    // 240 × 180 reference units are the card's 120 × 90 pixels, its corner at (100, 50).
    image("Card", {2 * 160, 2 * 95}, {240, 180}, "card", {1, 1, 1, 1});
    frame();
    int wrong = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const int edge = std::min(std::min(x, 119 - x), std::min(y, 89 - y));
            const bool corner = (x < 8 || x >= 112) && (y < 8 || y >= 82);
            Rgb want{255, 0, 0};
            if (corner)
                want = {0, 0, 0};
            else if (edge < 10)
                want = {0, 0, 128};
            // Row y of the picture from the top is screen row 50 + 89 - y from the bottom.
            const Rgb got = at(100 + x, 50 + 89 - y);
            if (std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 ||
                std::abs(got.b - want.b) > 2)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(at(99, 100).r, 10) << "nothing spills left of the picture";
    EXPECT_LT(at(220, 100).r, 10) << "nor right of it";
}

// A stroke's picture is mostly clear margin: its ink is found when it is made, and a copy at
// its own size draws only that part, at the place the whole picture would put it.
TEST_F(RenderTest, AMostlyClearPictureIsCopiedFromItsInkAtTheSamePlace) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 160, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint32*>(s->pixels);
    // Clear, but for opaque green over x 30..59, y 100..129 (from the top left), with a
    // faint blue pixel beside it at (61, 99).
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            px[y * (s->pitch / 4) + x] =
                x >= 30 && x < 60 && y >= 100 && y < 130 ? SDL_MapRGBA(s->format, 0, 255, 0, 255)
                : x == 61 && y == 99                     ? SDL_MapRGBA(s->format, 0, 0, 255, 128)
                                                         : SDL_MapRGBA(s->format, 0, 0, 0, 0);
    EXPECT_EQ(IMG_SavePNG(s, (dir.path() / "sprites" / "stroke.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    // 400 × 320 reference units are its 200 × 160 pixels, its corner at (100, 50).
    image("Stroke", {2 * 200, 2 * 130}, {400, 320}, "stroke", {1, 1, 1, 1});
    frame();
    const engine::SdlTexture tex = backend->sprites().get("stroke", {200, 160});
    EXPECT_EQ(tex.ink.x, 30);
    EXPECT_EQ(tex.ink.y, 99);
    EXPECT_EQ(tex.ink.w, 32);
    EXPECT_EQ(tex.ink.h, 31);
    int wrong = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            Rgb want{0, 0, 0};
            if (x >= 30 && x < 60 && y >= 100 && y < 130) want = {0, 255, 0};
            if (x == 61 && y == 99) want = {0, 0, 128};
            const Rgb got = at(100 + x, 50 + 159 - y);
            if (std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 ||
                std::abs(got.b - want.b) > 2)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// Turned, such a picture is drawn as triangles over its ink only (the software renderer pays
// for every pixel a triangle covers), and its ink lands where the whole picture turned puts it.
TEST_F(RenderTest, ATurnedMostlyClearPictureIsDrawnFromItsInkWhereTheWholeOneWouldBe) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 160, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<Uint32*>(s->pixels);
    // Opaque green over x 130..169, y 20..59 (from the top left), far from the middle.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            px[y * (s->pitch / 4) + x] = x >= 130 && x < 170 && y >= 20 && y < 60
                                             ? SDL_MapRGBA(s->format, 0, 255, 0, 255)
                                             : SDL_MapRGBA(s->format, 0, 0, 0, 0);
    EXPECT_EQ(IMG_SavePNG(s, (dir.path() / "sprites" / "stroke.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    // Its 200 × 160 pixels centred at screen pixel (320, 180), turned 30° anticlockwise.
    ui::Image* img = image("Stroke", {640, 360}, {400, 320}, "stroke", {1, 1, 1, 1});
    img->gameObject().transform().setLocalRotation(30);
    frame();
    const float c = std::cos(30 * 3.14159265f / 180), sn = std::sin(30 * 3.14159265f / 180);
    int wrong = 0, green = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The picture's pixel under this screen pixel's centre, turned back.
            const float dx = x + 0.5f - 320, dy = y + 0.5f - 180;
            const float lx = c * dx + sn * dy, ly = -sn * dx + c * dy;
            const float pxl = lx + 100, pyl = 80 - ly;  // from the picture's top left
            const float inside =
                std::min(std::min(pxl - 130, 170 - pxl), std::min(pyl - 20, 60 - pyl));
            if (std::fabs(inside) < 1.5f) continue;  // the edge, where filtering blends
            const Rgb want = inside > 0 ? Rgb{0, 255, 0} : Rgb{0, 0, 0};
            const Rgb got = at(x, y);
            green += inside > 0;
            if (std::abs(got.r - want.r) > 8 || std::abs(got.g - want.g) > 8 ||
                std::abs(got.b - want.b) > 8)
                ++wrong;
        }
    EXPECT_GT(green, 1000);
    EXPECT_EQ(wrong, 0);
}

TEST(InkBox, IsTheSmallestRectangleOfPixelsThatAreNotClear) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> inked;  // pixels of alpha 1, of a clear 16 × 8
        SDL_Rect want;
    };
    const Case cases[] = {
        {"all clear", {}, {0, 0, 0, 0}},
        {"one pixel in the far corner", {{15, 7}}, {15, 7, 1, 1}},
        {"the near corner and the middle", {{0, 0}, {7, 4}}, {0, 0, 8, 5}},
        {"both ends of a row", {{0, 3}, {15, 3}}, {0, 3, 16, 1}},
        {"every corner", {{0, 0}, {15, 0}, {0, 7}, {15, 7}}, {0, 0, 16, 8}},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
        for (auto [x, y] : c.inked)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, 0, 0, 0, 1);
        const SDL_Rect got = engine::SdlSpriteCache::inkBox(s);
        EXPECT_TRUE(got.x == c.want.x && got.y == c.want.y && got.w == c.want.w &&
                    got.h == c.want.h)
            << c.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
        SDL_FreeSurface(s);
    }
    // Without alpha nothing is known to be clear.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    EXPECT_LT(engine::SdlSpriteCache::inkBox(rgb).w, 0);
    SDL_FreeSurface(rgb);
}

TEST_F(RenderTest, ALargeRadialFillOfALargePictureIsDrawn) {
    start(1920, 1080);
    writeCard((dir.path() / "sprites" / "wall.png").string(), 1920, 1080);
    // On 1920 × 1080 the canvas is 1.5 pixels a unit: 1280 × 720 units cover the window.
    auto* wall = image("Wall", {640, 360}, {1280, 720}, "wall", {1, 1, 1, 1});
    wall->setType(ui::ImageType::Filled);
    wall->setFillAmount(0.99f);
    frame();
    EXPECT_EQ(at(1300, 700).r, 255);
    EXPECT_EQ(at(600, 300).r, 255);
}

TEST_F(RenderTest, ConfettiAndTheAdvertisingCardAreDrawnInFront) {
    image("Paper", {640, 360}, {1280, 720}, "", {1, 1, 1, 1});
    GameObject* confetti = ui::createUiObject(*eng, "Confetti", canvas);
    confetti->setActive(false);  // the burst goes off when its object shows
    auto* burst = confetti->addComponent<engine::ParticleBurst>();
    burst->colors = {{0, 0.8f, 0, 1}};
    burst->gravity = 0;
    confetti->setActive(true);
    frame();
    frame();
    int green = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2) {
            const Rgb p = at(x, y);
            if (p.g > 150 && p.r < 60 && p.b < 60) ++green;
        }
    EXPECT_GT(green, 20) << "confetti pieces show over the paper";

    auto& ads = eng->service<engine::ads::AdsService>();
    ads.setLoadDelay(0);
    auto card = engine::ads::InterstitialAd::create(*eng, "test-card");
    card->loadAd();
    frame();
    ASSERT_TRUE(card->isLoaded());
    card->show();
    frame();
    // The card covers everything, the confetti too: no sprite is at hand here, so it is its
    // plum ground, with the coral close button at the top right.
    const Rgb middle = at(kW / 2, kH / 2);
    EXPECT_EQ(middle.r, 74);
    EXPECT_EQ(middle.g, 43);
    EXPECT_EQ(middle.b, 94);
    const auto close = card->closeButtonRect();
    const Rgb button = at(static_cast<int>(close.center().x), static_cast<int>(close.center().y));
    EXPECT_GT(button.r, 200);
    EXPECT_LT(button.b, 150);
}

TEST_F(RenderTest, TheScreenshotIsTheLastFrame) {
    image("Green", {640, 360}, {1280, 720}, "", {0, 1, 0, 1});
    frame();
    const std::string file = dir.file("shot.png");
    std::string error;
    ASSERT_TRUE(backend->saveScreenshot(file, error)) << error;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, kW);
    EXPECT_EQ(s->h, kH);
    Uint8 r, g, b;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    const auto* p = static_cast<const Uint8*>(rgb->pixels) + (kH / 2) * rgb->pitch + (kW / 2) * 3;
    r = p[0];
    g = p[1];
    b = p[2];
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
}

}  // namespace

TEST_F(RenderTest, ASlicedPictureKeepsItsBorderAtEverySize) {
    writeCard((dir.path() / "sprites" / "card.png").string(), 120, 90);
    eng->service<ui::SpriteCatalog>().setBorder("card", {12, 12, 12, 12});
    // 120 × 90 pixels and 300 × 150 pixels (reference units are half pixels here).
    for (ui::Image* img : {image("Small", {2 * 160, 2 * 95}, {240, 180}, "card", {1, 1, 1, 1}),
                           image("Large", {2 * 450, 2 * 200}, {600, 300}, "card", {1, 1, 1, 1})})
        img->setType(ui::ImageType::Sliced);
    frame();
    // A border is kept in layout units, as the art's own pixels are: the picture's ten-pixel
    // band is ten units, five pixels on this half-size screen, at both sizes. Left edges at
    // x 100 and 300, mid-height rows 95 and 200.
    for (const auto& [x0, y] : {std::pair{100, 95}, std::pair{300, 200}}) {
        SCOPED_TRACE(x0);
        for (int x = x0 + 1; x < x0 + 4; ++x) EXPECT_GT(at(x, y).b, 90) << x;
        for (int x = x0 + 6; x < x0 + 20; ++x) EXPECT_GT(at(x, y).r, 240) << x;
    }
    // The large one's right band is where its rectangle ends (x 450 + 150 = 600).
    EXPECT_GT(at(598, 200).b, 90);
    EXPECT_GT(at(590, 200).r, 240);
}

TEST_F(RenderTest, ACoveringPictureFillsItsRectangleCroppedNotStretched) {
    writeCard((dir.path() / "sprites" / "wide.png").string(), 200, 100);
    ui::Image* img = image("Wide", {2 * 320, 2 * 180}, {200, 200}, "wide", {1, 1, 1, 1});
    img->setPreserveAspect(true);
    img->setCover(true);
    frame();
    // A 100 × 100 pixel square from x 270 to 370: the picture's left and right bands are cut
    // away, its top and bottom bands stay at full height.
    EXPECT_GT(at(272, 180).r, 240);
    EXPECT_GT(at(367, 180).r, 240);
    EXPECT_GT(at(320, 132).b, 90);
    EXPECT_GT(at(320, 228).b, 90);
    EXPECT_LT(at(266, 180).r, 10) << "nothing outside the rectangle";
}

TEST_F(RenderTest, AdvertisementsCarryTheirLabelAndTheBannerLiesUnderTheFade) {
    auto& ads = eng->service<engine::ads::AdsService>();
    ads.setLoadDelay(0);
    auto banner = engine::ads::BannerView::create(*eng, "test-banner",
                                                  engine::ads::AdSize::adaptiveFullWidthBanner(),
                                                  engine::ads::AdPosition::Bottom);
    banner->loadAd();
    frame();
    banner->show();
    frame();
    const engine::Rect strip = banner->rect();
    ASSERT_GT(strip.height, 0);
    // The dark label pill at the strip's top left, on the strip's plum.
    const Rgb label = at(static_cast<int>(strip.x) + 6, static_cast<int>(strip.height) - 8);
    EXPECT_LT(label.r, 80);
    const Rgb paper = at(static_cast<int>(strip.width) - 3, static_cast<int>(strip.height) - 3);
    EXPECT_EQ(paper.r, 74);

    // A fading canvas over everything covers the banner too.
    GameObject* fade = ui::createCanvas(*eng, "Fade");
    fade->getComponent<ui::Canvas>()->setSortingOrder(engine::ads::AdsService::kOverBannerOrder);
    auto* panel = ui::createUiObject(*eng, "Panel", fade);
    ui::rectOf(panel)->setAnchors({0, 0}, {1, 1});
    ui::rectOf(panel)->setSizeDelta({0, 0});
    panel->addComponent<ui::Image>()->setColor({0, 0, 1, 1});
    frame();
    const Rgb covered = at(static_cast<int>(strip.width) - 3, static_cast<int>(strip.height) - 3);
    EXPECT_EQ(covered.b, 255);
    EXPECT_EQ(covered.r, 0);
}

// In the game's window, what an opaque full-screen panel covers (the next screen under a
// fade) has its pictures made while it is hidden, frames going on while there is work left;
// the first frame that uncovers it shows them.
TEST(RenderAhead, WhatACoverHidesIsMadeWhileHiddenAndShownInTheFirstFrameThatUncoversIt) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "art");
    std::ofstream(dir.path() / "art" / "dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
        << R"(<rect width="64" height="64" fill="#ff0000"/></svg>)";
    sdl_testing::useDummyDrivers();
    auto c = engine::SdlBackendConfig::offscreen(640, 360);
    c.keepLastFrame = true;
    c.makePicturesAhead = true;
    c.assets = engine::AssetPaths({dir.path()});
    std::string error;
    auto b = engine::SdlBackend::create(c, error);
    ASSERT_TRUE(b) << error;
    engine::SdlBackend* backend = b.get();
    engine::Engine eng(std::move(b));
    eng.setScreenSize({640, 360});
    eng.backend().attach(eng);
    ui::installUi(eng);
    GameObject* canvas = ui::createCanvas(eng, "Canvas");
    auto place = [&](const char* name, Vec2 size, const std::string& sprite, Color colour) {
        GameObject* g = ui::createUiObject(eng, name, canvas);
        ui::rectOf(g)->setSizeDelta(size);
        auto* img = g->addComponent<ui::Image>();
        img->setSprite(sprite);
        img->setColor(colour);
        return img;
    };
    place("Dot", {400, 400}, "dot", {1, 1, 1, 1});
    ui::Image* cover = place("Cover", {1280, 720}, "", {0, 0, 1, 1});

    eng.step(1.0 / 60);
    EXPECT_EQ(backend->renderer().coveredLastFrame(), 1);
    // A fade waits while the backend says so.
    EXPECT_TRUE(eng.backend().preparingHidden(eng));
    // Frames go on while the picture is being made, then the still screen presents nothing.
    int frames = 0;
    std::int64_t presents = eng.presents();
    while (frames < 600 &&
           (backend->sprites().makingAhead() || eng.presents() != presents || eng.moving())) {
        presents = eng.presents();
        eng.step(1.0 / 60);
        ++frames;
        if (backend->sprites().makingAhead()) SDL_Delay(1);
    }
    EXPECT_LT(frames, 600);
    EXPECT_FALSE(backend->sprites().makingAhead());
    EXPECT_EQ(eng.presents(), presents);
    EXPECT_FALSE(eng.backend().preparingHidden(eng));

    cover->setColor({0, 0, 1, 0.5f});
    eng.step(1.0 / 60);
    const auto& f = backend->lastFrame();
    const std::size_t mid = (static_cast<std::size_t>(180) * 640 + 320) * 3;
    EXPECT_NEAR(f[mid], 128, 4);  // the red dot under the half-clear blue
    EXPECT_NEAR(f[mid + 2], 128, 4);
    EXPECT_FALSE(backend->sprites().drewStandIns());
}

namespace {

std::vector<std::uint8_t> frameOf(const engine::SdlBackend& b) {
    return b.lastFrame();
}

// Pixels of two frames of the same size farther apart than `tolerance` in any channel.
long differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
               int tolerance = 0) {
    if (a.size() != b.size()) return -1;
    long n = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k)
            if (std::abs(int{a[i + k]} - int{b[i + k]}) > tolerance) {
                ++n;
                break;
            }
    return n;
}

}  // namespace

TEST_F(RenderTest, OnlyTheRectanglesOfWhatMovedAreDrawnAndTheyMatchAWholeRedraw) {
    writeCard((dir.path() / "sprites" / "card.png").string(), 60, 40);
    image("Still", {300, 300}, {120, 80}, "card", {1, 1, 1, 1});
    ui::Image* moving = image("Moving", {200, 200}, {120, 80}, "card", {1, 1, 1, 1});
    ui::Image* bar = image("Bar", {900, 100}, {400, 40}, "", {0, 0.8f, 0, 1});
    bar->setType(ui::ImageType::Filled);
    bar->setFillMethod(ui::FillMethod::Horizontal);
    frame();
    EXPECT_TRUE(backend->renderer().drewWhole());  // the first frame

    auto& r = backend->renderer();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Over the still card, then away from it; the bar empties.
        ui::rectOf(&moving->gameObject())->setAnchoredPosition({200.0f + 24 * k, 200.0f + 9 * k});
        bar->setFillAmount(1 - 0.05f * static_cast<float>(k));
        frame();
        ASSERT_FALSE(r.drewWhole());
        EXPECT_LT(r.drawnArea(), kW * kH / 4);
        const auto partial = frameOf(*backend);
        r.invalidate();
        eng->markChanged();
        frame();
        ASSERT_TRUE(r.drewWhole());
        EXPECT_EQ(differing(partial, frameOf(*backend)), 0);
    }
    // Gone: its old place (its middle at 220, 145 pixels) is drawn again, without it.
    EXPECT_EQ(at(220, 145), (Rgb{255, 0, 0}));
    moving->gameObject().setActive(false);
    frame();
    EXPECT_FALSE(r.drewWhole());
    EXPECT_EQ(at(220, 145), (Rgb{0, 0, 0}));
}

TEST(TracingScreenRender, TheHintDrawnByRectanglesIsTheHintDrawnWhole) {
    sdl_testing::useDummyDrivers();
    // Two runs of the same tracing screen, one redrawing only what changed, one whole.
    struct Run {
        engine::SdlBackend* backend = nullptr;
        std::unique_ptr<engine::Engine> eng;
    };
    auto start = [](bool partial) {
        Run run;
        auto c = engine::SdlBackendConfig::offscreen(1024, 768);
        c.keepLastFrame = true;
        c.audio = false;
        c.assets.addRoot(LUMORA_ASSET_DIR);
        std::string error;
        auto b = engine::SdlBackend::create(c, error);
        EXPECT_TRUE(b) << error;
        if (!b) return run;
        b->renderer().setPartialRedraw(partial);
        run.backend = b.get();
        run.eng = std::make_unique<engine::Engine>(std::move(b));
        run.eng->random().seed(7);
        run.eng->setScreenSize({1024, 768});
        run.eng->backend().attach(*run.eng);
        layouts::setupGame(*run.eng);
        run.eng->bootScene("MenulisHuruf");
        return run;
    };
    Run partial = start(true), whole = start(false);
    ASSERT_TRUE(partial.eng && whole.eng);
    long drawn = 0, frames = 0;
    for (int k = 1; k <= 240; ++k) {
        partial.eng->step(1.0 / 60);
        whole.eng->step(1.0 / 60);
        if (!partial.backend->renderer().drewWhole()) {
            drawn += partial.backend->renderer().drawnArea();
            ++frames;
        }
        if (k % 40 == 0) {
            SCOPED_TRACE(k);
            ASSERT_EQ(partial.eng->presents(), whole.eng->presents());
            EXPECT_EQ(differing(frameOf(*partial.backend), frameOf(*whole.backend)), 0);
        }
    }
    // The hand and the markers moved in small rectangles most of the time.
    ASSERT_GT(frames, 120);
    EXPECT_LT(drawn / frames, 1024L * 768 / 8);
}

TEST_F(RenderTest, AFillThatMovesLessThanAPixelPresentsNothing) {
    // 400 units are 200 pixels here: a step of 1/1000 is a fifth of a pixel.
    ui::Image* bar = image("Bar", {640, 100}, {400, 40}, "", {0, 0.8f, 0, 1});
    bar->setType(ui::ImageType::Filled);
    bar->setFillMethod(ui::FillMethod::Horizontal);
    frame();
    const auto before = eng->presents();
    for (int k = 1; k <= 100; ++k) {
        bar->setFillAmount(1 - 0.001f * static_cast<float>(k));
        frame();
    }
    // A tenth of the bar, twenty pixels: about twenty presents, not a hundred.
    const auto presents = eng->presents() - before;
    EXPECT_GE(presents, 18);
    EXPECT_LE(presents, 22);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);  // the value itself is kept exactly
}

TEST_F(RenderTest, AStillScreenLetsGoOfTheSizesItNoLongerShowsAndKeepsWhatItShows) {
    writeRing((dir.path() / "sprites" / "ring.png").string(), 400);
    // The same picture at two sizes: one stays, one scales in over most of the screen.
    image("Small", {200, 200}, {160, 160}, "ring", {1, 1, 1, 1});
    ui::Image* big = image("Big", {640, 360}, {700, 700}, "ring", {1, 1, 1, 1});
    auto* rect = ui::rectOf(&big->gameObject());
    // Five sizes and the small one's: within what a sprite keeps.
    for (int k = 0; k <= 4; ++k) {
        const float s = 0.6f + 0.1f * static_cast<float>(k);
        rect->setLocalScale({s, s, 1});
        frame();
        frame();  // each size asked twice: made
    }
    for (int k = 0; k < 10; ++k) frame();
    auto& sprites = backend->sprites();
    const std::size_t held = sprites.sizesHeld("ring");
    EXPECT_EQ(held, 6u);
    // The loop goes to sleep: one frame drawn whole, then at the next sleep the sizes it did
    // not draw go.
    const auto presents = eng->presents();
    eng->idle(1.0);
    frame();
    EXPECT_EQ(eng->presents(), presents + 1);
    EXPECT_TRUE(backend->renderer().drewWhole());
    const auto still = frameOf(*backend);
    EXPECT_EQ(sprites.sizesHeld("ring"), held);
    eng->idle(1.0);
    EXPECT_EQ(sprites.sizesHeld("ring"), 2u);
    // Nothing more is drawn for it, and drawn whole again it is the same picture, from the
    // sizes kept.
    frame();
    EXPECT_EQ(eng->presents(), presents + 1);
    backend->renderer().invalidate();
    eng->markChanged();
    frame();
    EXPECT_FALSE(sprites.drewStandIns());
    EXPECT_EQ(differing(still, frameOf(*backend)), 0);
}

TEST_F(RenderTest, APanelScalingInIsDrawnPieceByPieceAndComposedOnceItsSizeStays) {
    writeCard((dir.path() / "sprites" / "card.png").string(), 120, 90);
    eng->service<ui::SpriteCatalog>().setBorder("card", {12, 12, 12, 12});
    ui::Image* panel = image("Panel", {640, 360}, {900, 500}, "card", {1, 1, 1, 1});
    panel->setType(ui::ImageType::Sliced);
    auto& r = backend->renderer();
    auto* rect = ui::rectOf(&panel->gameObject());
    // A dialog's opening: from 0.8 to its size over twenty frames.
    for (int k = 0; k < 20; ++k) {
        const float s = 0.8f + 0.01f * static_cast<float>(k);
        rect->setLocalScale({s, s, 1});
        frame();
        EXPECT_EQ(r.composedCount(), 0u) << k;
    }
    rect->setLocalScale({1, 1, 1});
    frame();
    EXPECT_EQ(r.composedCount(), 0u);
    // The same size again (the picture at its size first, then the panel), drawn for that
    // without anything else changing: composed.
    const auto presents = eng->presents();
    frame();
    frame();
    EXPECT_EQ(r.composedCount(), 1u);
    EXPECT_EQ(eng->presents(), presents + 2);
    const auto opening = frameOf(*backend);
    r.invalidate();
    eng->markChanged();
    frame();
    EXPECT_LE(r.composedBytes(), engine::SdlRenderer::kComposedBudget);
    EXPECT_EQ(r.composedBytes(), std::size_t{450} * 250 * 4);
    // Drawn again whole from the composed panel: the same picture.
    EXPECT_EQ(differing(opening, frameOf(*backend)), 0);
    // Composing every size, as before, would hold one texture a frame.
    r.setComposeSteadySizesOnly(false);
    for (int k = 0; k < 10; ++k) {
        const float s = 0.8f + 0.02f * static_cast<float>(k);
        rect->setLocalScale({s, s, 1});
        frame();
    }
    EXPECT_GE(r.composedCount(), 10u);
    EXPECT_LE(r.composedBytes(), engine::SdlRenderer::kComposedBudget);
}

namespace {

#ifdef LUMORA_LEAK_CHECK
struct LeaksIgnored {
    LeaksIgnored() { __lsan_disable(); }
    ~LeaksIgnored() { __lsan_enable(); }
};
#else
struct LeaksIgnored {
    LeaksIgnored() {}  // nothing to ignore without a leak checker
};
#endif

}  // namespace

TEST(TracingScreenRender, OpenGlAndTheSoftwareRendererDrawTheSamePicture) {
    // OpenGL through EGL without a display (Mesa's software rasteriser here), then SDL's own
    // software renderer, on the same tracing screen after the same frames.
    auto shot = [](const std::string& driver, std::string& name) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto c = engine::SdlBackendConfig::offscreen(1280, 720);
        c.window.renderDriver = driver;
        c.keepLastFrame = true;
        c.audio = false;
        c.assets.addRoot(LUMORA_ASSET_DIR);
        std::string error;
        auto b = engine::SdlBackend::create(c, error);
        EXPECT_TRUE(b) << error;
        if (!b) return std::vector<std::uint8_t>{};
        name = b->window().rendererName();
        engine::SdlBackend* backend = b.get();
        engine::Engine eng(std::move(b));
        eng.random().seed(3);
        eng.setScreenSize({1280, 720});
        eng.backend().attach(eng);
        layouts::setupGame(eng);
        eng.bootScene("MenulisHuruf");
        for (int k = 0; k < 100; ++k) eng.step(1.0 / 60);
        return frameOf(*backend);
    };
    std::string gl, software;
    std::vector<std::uint8_t> a;
    {
        // Mesa's OpenGL keeps allocations past its unloading: not this program's leaks.
        LeaksIgnored ignored;
        a = shot("opengl", gl);
    }
    const auto b = shot("software", software);
    sdl_testing::useDummyDrivers();
    ASSERT_EQ(gl, "opengl");
    ASSERT_EQ(software, "software");
    ASSERT_EQ(a.size(), std::size_t{1280} * 720 * 3);
    // Edges are rounded a little differently: fewer than one pixel in two hundred differs by
    // more than 5 %, fewer than one in five hundred (edge pixels a half pixel apart) by half.
    EXPECT_LT(differing(a, b, 13), 1280L * 720 / 200);
    EXPECT_LT(differing(a, b, 128), 1280L * 720 / 500);
}
