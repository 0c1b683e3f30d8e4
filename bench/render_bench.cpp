#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"

// One frame of a menu-like screen of 60 widgets at 1280 × 720, drawn by SDL's software
// renderer in the window-less video driver: vector art, letter cards, texts and fills.

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

GameObject* place(engine::Engine& e, const std::string& name, GameObject* parent, Vec2 centre,
                  Vec2 size) {
    GameObject* g = ui::createUiObject(e, name, parent);
    auto* r = ui::rectOf(g);
    r->setAnchors({0, 0}, {0, 0});
    r->setAnchoredPosition(centre);
    r->setSizeDelta(size);
    return g;
}

ui::Image* image(engine::Engine& e, GameObject* parent, Vec2 centre, Vec2 size,
                 const std::string& sprite, Color c = Color::white()) {
    auto* img = place(e, "Image", parent, centre, size)->addComponent<ui::Image>();
    img->setSprite(sprite);
    img->setColor(c);
    return img;
}

void label(engine::Engine& e, GameObject* parent, Vec2 centre, Vec2 size, const std::string& s,
           int px) {
    auto* t = place(e, "Text", parent, centre, size)->addComponent<ui::Text>();
    t->setText(s);
    t->setFontSize(px);
    t->setColor({0.12f, 0.16f, 0.34f, 1});
}

int buildMenu(engine::Engine& e) {
    GameObject* canvas = ui::createCanvas(e, "Canvas");
    image(e, canvas, {640, 360}, {1280, 720}, "bg_hills");        // 1
    image(e, canvas, {640, 380}, {1100, 520}, "panel");           // 2
    label(e, canvas, {640, 660}, {1000, 80}, "Pilih huruf", 56);  // 3
    for (int i = 0; i < 12; ++i) {                                // 39
        const Vec2 c{220.0f + static_cast<float>(i % 6) * 168,
                     470.0f - static_cast<float>(i / 6) * 190};
        image(e, canvas, c, {150, 170}, "cell");
        image(e, canvas, {c.x, c.y + 15}, {110, 110}, "huruf_" + std::to_string(i + 1));
        label(e, canvas, {c.x, c.y - 60}, {150, 40}, "Huruf " + std::to_string(i + 1), 32);
    }
    for (int i = 0; i < 4; ++i) {  // 47
        const Vec2 c{260.0f + static_cast<float>(i) * 250, 130};
        image(e, canvas, c, {220, 96}, "button");
        label(e, canvas, c, {200, 60}, i % 2 ? "Main" : "Belajar", 36);
    }
    const char* icons[] = {"home", "help", "music_on", "options", "back", "next"};
    for (int i = 0; i < 6; ++i)  // 53
        image(e, canvas, {60.0f + static_cast<float>(i) * 110, 660}, {96, 96}, icons[i]);
    for (int i = 0; i < 3; ++i)  // 56
        image(e, canvas, {1060.0f + static_cast<float>(i) * 70, 660}, {64, 64}, "star_on");
    auto* radial = image(e, canvas, {1180, 130}, {120, 120}, "", {1, 0.45f, 0.4f, 1});  // 57
    radial->setType(ui::ImageType::Filled);
    radial->setFillAmount(0.6f);
    auto* bar = image(e, canvas, {640, 40}, {900, 24}, "", {0.3f, 0.76f, 0.29f, 1});  // 58
    bar->setType(ui::ImageType::Filled);
    bar->setFillMethod(ui::FillMethod::Horizontal);
    bar->setFillAmount(0.4f);
    image(e, canvas, {640, 8}, {1280, 16}, "", {1, 1, 1, 0.8f});  // 59
    label(e, canvas, {1100, 40}, {300, 40}, "12 / 30", 32);       // 60
    return 60;
}

void BM_RenderMenuFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlBackendConfig config;
    config.window.width = 1280;
    config.window.height = 720;
    config.window.renderDriver = "software";
    config.interactive = false;
    config.audio = false;
#ifdef LUMORA_ASSET_DIR
    config.assets.addRoot(LUMORA_ASSET_DIR);
#endif
    std::string error;
    auto backend = engine::SdlBackend::create(config, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine eng(std::move(backend));
    eng.setScreenSize({1280, 720});
    eng.backend().attach(eng);
    ui::installUi(eng);
    eng.scenes().define("Menu", [](engine::Engine& e) { buildMenu(e); });
    eng.bootScene("Menu");
    // The first frames rasterise the art and the texts; what is measured is a steady frame.
    for (int i = 0; i < 3; ++i) eng.step(1.0 / 60);
    for (auto _ : state) eng.step(1.0 / 60);
    state.counters["widgets"] = 60;
}
BENCHMARK(BM_RenderMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
