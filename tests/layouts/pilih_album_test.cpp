// The albums as the desktop backend draws them, read from the pixels of the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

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

    DrawnAlbum(const std::string& scene, int w, int h, int tracedShapes) {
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
