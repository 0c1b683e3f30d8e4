// A start that reads its first frame's pictures ahead, while its window opens, shows the same
// first frame as one that draws them.

#include "engine/backends/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "layouts/layouts.h"
#include "tests/engine/backends/sdl/sdl_test_env.h"
#include "tests/support/scene_driver.h"

namespace {

struct FirstFrame {
    std::vector<std::uint8_t> pixels;
    std::size_t readAhead = 0;
};

// One start of the game on the menu, window-less, to its first presented frame.
FirstFrame start(const std::filesystem::path& cache) {
    sdl_testing::useDummyDrivers();
    auto c = engine::SdlBackendConfig::offscreen(1280, 720);
    c.keepLastFrame = true;
    c.audio = false;
    c.assets.addRoot(LUMORA_ASSET_DIR);
    c.pictureCache = cache;
    c.firstFrame = "Menu-1280x720";
    std::string error;
    auto b = engine::SdlBackend::create(c, error);
    EXPECT_TRUE(b) << error;
    if (!b) return {};
    engine::SdlBackend* backend = b.get();
    engine::Engine eng(std::move(b));
    eng.random().seed(3);
    eng.setScreenSize({1280, 720});
    eng.backend().attach(eng);
    layouts::setupGame(eng);
    layouts::openScene(eng, "Menu");
    eng.step(1.0 / 60);
    FirstFrame f;
    f.pixels = backend->lastFrame();
    if (const auto* pictures = backend->pictureCache()) f.readAhead = pictures->readAheadTaken();
    return f;
}

}  // namespace

TEST(SdlBackend, AFirstFrameReadAheadIsTheFirstFrameDrawn) {
    testing_support::TempDir dir;
    const FirstFrame drawn = start({});  // no pictures kept: every one rasterised
    const FirstFrame kept = start(dir.path());
    const FirstFrame ahead = start(dir.path());
    ASSERT_FALSE(drawn.pixels.empty());
    EXPECT_EQ(kept.readAhead, 0u) << "the first start has no list yet";
    EXPECT_GT(ahead.readAhead, 0u) << "the second reads what the first listed";
    EXPECT_TRUE(drawn.pixels == kept.pixels);
    EXPECT_TRUE(drawn.pixels == ahead.pixels);
}
