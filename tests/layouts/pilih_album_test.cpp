// The albums as the desktop backend draws them, read from the pixels of the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "layouts/layouts.h"
#include "tests/engine/backends/sdl/sdl_test_env.h"
#include "tests/support/scene_driver.h"

namespace {

struct Rgb {
    double r, g, b;
};

double luminance(Rgb c) {
    auto lin = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The album on the software renderer, its store fresh or filled by `progress`.
struct DrawnAlbum {
    testing_support::TempDir dir;
    engine::SdlBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> e;

    // With `coloured`, every stroke of the traced shapes has its colour stored, and shows it;
    // with `written`, every traced shape has been written from memory too, with one to three
    // stars by turns.
    DrawnAlbum(const std::string& scene, int w, int h, int tracedShapes, bool coloured = false,
               bool written = false) {
        engine::AssetPaths paths;
#ifdef LUMORA_ASSET_DIR
        paths.addRoot(LUMORA_ASSET_DIR);
#endif
        auto b = sdl_testing::softwareBackend(w, h, paths);
        if (!b) return;
        backend = b.get();
        e = std::make_unique<engine::Engine>(std::move(b));
        e->setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        e->backend().attach(*e);
        e->setPreferences(engine::Preferences::open(dir.file("p.sqlite3"), e->log()));
        const std::string kind = scene == "PilihAngka" ? "angka" : "huruf";
        for (int id = 0; id < tracedShapes; ++id) {
            e->prefs().setInt("Shape-" + kind + std::to_string(id) + "-Stars", 2);
            e->prefs().setInt("Shape-" + kind + std::to_string(id + 1) + "-isLocked", 0);
            if (written)
                e->prefs().setInt("Shape-" + kind + std::to_string(id) + "-WriteStars", id % 3 + 1);
            // The strokes are named by the numbers they join: a few of each kind are enough.
            for (int from = 1; coloured && from <= 8; ++from)
                for (int to = from; to <= from + 2; ++to)
                    e->prefs().setString("Shape-" + kind + std::to_string(id) + "-Path-" +
                                             std::to_string(from) + "-" + std::to_string(to),
                                         from % 2 ? "0.9,0.3,0.3,1" : "0.2,0.5,0.95,1");
        }
        layouts::setupGame(*e);
        e->bootScene(scene);
        lumora::Root::instance->jenisMenulis = kind;
        for (int f = 0; f < 30; ++f) e->step(1.0 / 60);
    }

    Rgb at(float x, float y) const {
        const auto& f = backend->lastFrame();
        const int px = std::clamp(static_cast<int>(x), 0, backend->lastFrameWidth() - 1);
        const int row = std::clamp(backend->lastFrameHeight() - 1 - static_cast<int>(y), 0,
                                   backend->lastFrameHeight() - 1);
        const std::size_t i = (static_cast<std::size_t>(row) * backend->lastFrameWidth() + px) * 3;
        return {static_cast<double>(f[i]), static_cast<double>(f[i + 1]),
                static_cast<double>(f[i + 2])};
    }
    engine::Rect cell(int id) const {
        return engine::ui::rectOf(e->find("Shape-" + std::to_string(id)))->worldRect();
    }
    engine::Rect thumbnail(int id) const {
        return part(id, "Content");
    }
    engine::Rect part(int id, const std::string& path) const {
        return engine::ui::rectOf(e->find("Shape-" + std::to_string(id))->findChild(path))
            ->worldRect();
    }
    void redraw() {
        e->markChanged();
        e->step(1.0 / 60);
    }
};

}  // namespace

// The next cell to trace stands out from the cells beside it: a coloured frame along its edge,
// at least 3:1 against the neighbour's face.
TEST(PilihAlbumDrawn, TheNextCellsFrameStandsOutAgainstItsNeighboursByThreeToOne) {
    struct Case {
        const char* scene;
        int traced;
        int w, h;
    };
    for (const Case c : {Case{"PilihHuruf", 0, 1280, 720}, Case{"PilihAngka", 3, 1280, 720},
                         Case{"PilihHuruf", 1, 768, 1024}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.w));
        DrawnAlbum a(c.scene, c.w, c.h, c.traced);
        ASSERT_NE(a.backend, nullptr) << "no software renderer";
        const engine::Rect next = a.cell(c.traced), neighbour = a.cell(c.traced + 1);
        ASSERT_GT(next.width, 0);
        // The neighbour's face, a little inside its left edge.
        const Rgb face =
            a.at(neighbour.x + neighbour.width * 0.12f, neighbour.y + neighbour.height * 0.5f);
        // The frame, along the next cell's edge just inside its own rim, on its sides and its
        // top (its stars stand on the bottom of it): the best of a few pixels across the band
        // it takes, as it breathes.
        auto best = [&](auto point) {
            double most = 0;
            for (float f = 0.055f; f <= 0.09f; f += 0.005f)
                most = std::max(most, contrast(point(f), face));
            return most;
        };
        const float w = next.width, h = next.height;
        EXPECT_GE(best([&](float f) { return a.at(next.x + w * f, next.y + h / 2); }), 3.0)
            << "left";
        EXPECT_GE(best([&](float f) { return a.at(next.x + w * (1 - f), next.y + h / 2); }), 3.0)
            << "right";
        EXPECT_GE(best([&](float f) { return a.at(next.x + w / 2, next.y + h - w * f); }), 3.0)
            << "top";
    }
}

// The thumbnails' strokes are turned pictures, mostly clear margin, and are drawn over their ink
// only: the album looks as it does with every turned picture drawn over its whole rectangle, but
// along the strokes' edges, where the two sample the pictures a little apart, and for the odd
// pixel on the lines where a whole picture, too large for one, is cut into smaller triangles.
TEST(PilihAlbumDrawn, TurnedStrokesDrawnOverTheirInkLookAsWhenDrawnWhole) {
    for (const char* scene : {"PilihAngka", "PilihHuruf"}) {
        SCOPED_TRACE(scene);
        DrawnAlbum a(scene, 1280, 720, 6, true);
        ASSERT_NE(a.backend, nullptr) << "no software renderer";
        const std::vector<std::uint8_t> inkOnly = a.backend->lastFrame();
        a.backend->renderer().setTurnedInkOnly(false);
        a.backend->renderer().invalidate();
        a.e->markChanged();
        a.e->step(1.0 / 60);
        const std::vector<std::uint8_t>& whole = a.backend->lastFrame();
        ASSERT_EQ(inkOnly.size(), whole.size());
        const int w = a.backend->lastFrameWidth(), h = a.backend->lastFrameHeight();
        auto px = [&](const std::vector<std::uint8_t>& f, int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 3;
            return std::array<int, 3>{f[i], f[i + 1], f[i + 2]};
        };
        auto apart = [](std::array<int, 3> p, std::array<int, 3> q) {
            int most = 0;
            for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(p[k] - q[k]));
            return most;
        };
        // Inside the thumbnails of the first cells, traced and not (the breathing frame of the
        // next cell lies outside them), away from any edge of the whole drawing.
        long flat = 0, strokes = 0, wrong = 0;
        for (int id = 0; id < 9; ++id) {
            const engine::Rect r = a.thumbnail(id);
            for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y)
                for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1;
                     ++x) {
                    const std::array<int, 3> p = px(whole, x, y);
                    bool even = true;
                    for (int dy = -1; dy <= 1 && even; ++dy)
                        for (int dx = -1; dx <= 1 && even; ++dx)
                            even = apart(px(whole, x + dx, y + dy), p) <= 8;
                    if (!even) continue;
                    ++flat;
                    strokes += p[0] + p[1] + p[2] < 3 * 235;
                    wrong += apart(px(inkOnly, x, y), p) > 8;
                }
        }
        EXPECT_GT(strokes, 2000) << "the strokes are drawn";
        EXPECT_LE(wrong, flat / 1000) << "of " << flat << " pixels";
    }
}

namespace {

// Overlap by more than a pixel each way.
bool lapsOver(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect i = engine::intersect(a, b);
    return i.width > 1 && i.height > 1;
}

bool liesIn(const engine::Rect& in, const engine::Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
           in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
}

// A pixel of a traced stroke in the colours the store gives them, red or blue.
bool strokeInk(Rgb c) {
    return (c.r > 190 && c.g < 130 && c.b < 130) || (c.b > 190 && c.r < 110 && c.g < 170);
}

}  // namespace

// A shape written from memory shows its stars on a tag that hangs from its pencil badge: each
// star lies on the tag, the tag and the badge keep clear of the cell's own stars row, and
// nothing of the picture shows through the tag, though the picture lies under it.
TEST(PilihAlbumDrawn, TheWrittenStarsLieOnTheirOwnTagOverThePictureClearOfTheStarsRow) {
    struct Case {
        const char* scene;
        int w, h;
    };
    long hidden = 0;  // stroke pixels under the tags, over every case
    for (const Case c : {Case{"PilihHuruf", 1280, 720}, Case{"PilihAngka", 1024, 768},
                         Case{"PilihHuruf", 2340, 1080}, Case{"PilihAngka", 1280, 720}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        constexpr int kWritten = 8;
        DrawnAlbum a(c.scene, c.w, c.h, kWritten, true, true);
        ASSERT_NE(a.backend, nullptr) << "no software renderer";
        const float pixels = std::min(c.w / 1280.0f, c.h / 720.0f);  // per layout unit
        std::vector<engine::Rect> tags;
        for (int id = 0; id < kWritten; ++id) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(a.e->find("Shape-" + std::to_string(id))->findChild("WriteStars"));
            const engine::Rect tag = a.part(id, "WriteStars"), cell = a.cell(id);
            const engine::Rect badge = a.part(id, "WriteBadge/Badge");
            tags.push_back(tag);
            EXPECT_TRUE(liesIn(tag, cell)) << "the tag keeps inside its cell";
            EXPECT_TRUE(lapsOver(tag, a.thumbnail(id))) << "the tag lies over the picture";
            EXPECT_TRUE(lapsOver(tag, badge)) << "the badge covers the tag's top";
            for (const char* s : {"WriteStar1", "WriteStar2", "WriteStar3"}) {
                const engine::Rect star = a.part(id, std::string("WriteStars/") + s);
                EXPECT_TRUE(liesIn(star, tag)) << s << " on its tag";
                EXPECT_FALSE(lapsOver(star, badge)) << s << " under the badge, not on it";
                EXPECT_GE(star.width, 16 * pixels) << s << " big enough to read";
            }
            const engine::Rect row = a.part(id, "Stars");
            for (const engine::Rect& r :
                 {row, a.part(id, "Stars/FirstStar"), a.part(id, "Stars/SecondStar"),
                  a.part(id, "Stars/ThirdStar")}) {
                EXPECT_FALSE(lapsOver(tag, r)) << "the tag is clear of the stars row";
                EXPECT_FALSE(lapsOver(badge, r)) << "the badge is clear of the stars row";
            }
        }
        // Within the tags, between their round ends and inside their outline: stroke colours
        // as drawn with the tags, and as drawn once they are taken away.
        auto strokePixels = [&] {
            long n = 0;
            for (const engine::Rect& t : tags)
                for (float y = t.y + t.width / 2; y < t.y + t.height - t.width / 2; ++y)
                    for (float x = t.x + 3; x < t.x + t.width - 3; ++x) n += strokeInk(a.at(x, y));
            return n;
        };
        EXPECT_EQ(strokePixels(), 0) << "the tags hide the picture";
        for (int id = 0; id < kWritten; ++id)
            a.e->find("Shape-" + std::to_string(id))->findChild("WriteStars")->setActive(false);
        a.redraw();
        hidden += strokePixels();
    }
    EXPECT_GT(hidden, 100) << "there are strokes under the tags";
}
