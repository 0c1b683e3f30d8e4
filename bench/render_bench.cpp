#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "layouts/common/widgets.h"
#include "layouts/layouts.h"

// One frame of a menu-like screen of 60 widgets at 1280 × 720, drawn by SDL's software
// renderer in the window-less video driver: vector art, letter cards, texts and fills, the
// panel, cell and button art nine-sliced and the cells in a clipping view, as the game's screens.

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// Makes the widgets of one screen and counts them.
struct Screen {
    engine::Engine& e;
    GameObject* canvas = ui::createCanvas(e, "Canvas");
    int widgets = 0;

    GameObject* place(Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject* g =
            ui::createUiObject(e, "Widget" + std::to_string(++widgets), parent ? parent : canvas);
        auto* r = ui::rectOf(g);
        r->setAnchors({0, 0}, {0, 0});
        r->setAnchoredPosition(centre);
        r->setSizeDelta(size);
        return g;
    }
    ui::Image* image(Vec2 centre, Vec2 size, const std::string& sprite, Color c = Color::white(),
                     GameObject* parent = nullptr) {
        auto* img = place(centre, size, parent)->addComponent<ui::Image>();
        img->setSprite(sprite);
        img->setColor(c);
        layouts::widgets::dress(img);
        return img;
    }
    void label(Vec2 centre, Vec2 size, const std::string& s, int px, GameObject* parent = nullptr) {
        auto* t = place(centre, size, parent)->addComponent<ui::Text>();
        t->setText(s);
        t->setFontSize(px);
        t->setColor({0.12f, 0.16f, 0.34f, 1});
    }
};

// A letter menu: background, panel, title, twelve letter cells with cards and names, a row
// of icon buttons, stars, a progress bar, a dial, four labelled buttons, a banner strip.
int buildMenu(engine::Engine& e) {
    Screen s{e};
    s.image({640, 360}, {1280, 720}, "bg_hills");
    s.image({640, 390}, {1100, 480}, "panel");
    s.label({850, 670}, {400, 70}, "Pilih huruf", 56);
    const char* icons[] = {"home", "help", "music_on", "options", "back", "next"};
    for (int i = 0; i < 6; ++i)
        s.image({60.0f + static_cast<float>(i) * 110, 670}, {96, 96}, icons[i]);
    for (int i = 0; i < 3; ++i)
        s.image({1090.0f + static_cast<float>(i) * 70, 670}, {56, 56}, "star_on");
    // The cells in a view that clips them, as a scroll view does (counted as a widget).
    GameObject* view = s.place({640, 390}, {1060, 440});
    ui::rectOf(view)->setClipsChildren(true);
    const Vec2 origin{110, 170};  // the view's lower left corner
    for (int i = 0; i < 12; ++i) {
        const Vec2 c = Vec2{220.0f + static_cast<float>(i % 6) * 168,
                            500.0f - static_cast<float>(i / 6) * 190} -
                       origin;
        s.image(c, {150, 170}, "cell", Color::white(), view);
        s.image({c.x, c.y + 15}, {110, 110}, "huruf_" + std::to_string(i + 1), Color::white(),
                view);
        s.label({c.x, c.y - 60}, {150, 40}, "Huruf " + std::to_string(i + 1), 32, view);
    }
    auto* bar = s.image({640, 185}, {900, 24}, "", {0.3f, 0.76f, 0.29f, 1});
    bar->setType(ui::ImageType::Filled);
    bar->setFillMethod(ui::FillMethod::Horizontal);
    bar->setFillAmount(0.4f);
    s.label({1170, 185}, {140, 40}, "12 / 30", 32);
    for (int i = 0; i < 4; ++i) {
        const Vec2 c{190.0f + static_cast<float>(i) * 250, 90};
        s.image(c, {220, 96}, "button");
        s.label(c, {200, 60}, i % 2 ? "Main" : "Belajar", 36);
    }
    auto* dial = s.image({1200, 90}, {100, 100}, "dot_on");
    dial->setType(ui::ImageType::Filled);
    dial->setFillAmount(0.6f);
    s.image({640, 8}, {1280, 16}, "", {1, 1, 1, 0.8f});
    return s.widgets;
}

void BM_RenderMenuFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto config = engine::SdlBackendConfig::offscreen(1280, 720);
    config.audio = false;
    config.assets = engine::AssetPaths::resolved();
    std::string error;
    auto backend = engine::SdlBackend::create(config, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Every measured frame draws the whole screen, not only what changed.
    backend->renderer().setPartialRedraw(false);
    engine::Engine eng(std::move(backend));
    eng.setScreenSize({1280, 720});
    eng.backend().attach(eng);
    ui::installUi(eng);
    layouts::widgets::registerSpriteBorders(eng);
    int widgets = 0;
    eng.scenes().define("Menu", [&widgets](engine::Engine& e) { widgets = buildMenu(e); });
    eng.bootScene("Menu");
    // The first frames rasterise the art and the texts; what is measured is a steady frame.
    for (int i = 0; i < 3; ++i) eng.step(1.0 / 60);
    // Frames present only when something changed: each measured frame is marked changed, so
    // it draws the whole screen.
    const std::int64_t presents = eng.presents();
    for (auto _ : state) {
        eng.markChanged();
        eng.step(1.0 / 60);
    }
    state.counters["widgets"] = widgets;
    state.counters["presents"] = static_cast<double>(eng.presents() - presents);
}
BENCHMARK(BM_RenderMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The game at 1280 × 720 on SDL's software renderer in the window-less video driver, on a
// scene, with the renderer's rectangles on or off (every frame drawn whole, as before).
struct Game {
    engine::SdlBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> eng;
};

// gl: OpenGL through EGL without a display (Mesa's software rasteriser on these machines).
Game game(benchmark::State& state, const std::string& scene, bool partial, bool gl = false) {
    setenv("SDL_VIDEODRIVER", gl ? "offscreen" : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto config = engine::SdlBackendConfig::offscreen(1280, 720);
    if (gl) config.window.renderDriver = "opengl";
    config.audio = false;
    config.assets = engine::AssetPaths::resolved();
    std::string error;
    auto backend = engine::SdlBackend::create(config, error);
    Game g;
    if (!backend) {
        state.SkipWithError(error.c_str());
        return g;
    }
    if (gl && backend->window().rendererName() != "opengl") {
        state.SkipWithError("no OpenGL renderer here");
        return g;
    }
    backend->renderer().setPartialRedraw(partial);
    g.backend = backend.get();
    g.eng = std::make_unique<engine::Engine>(std::move(backend));
    g.eng->random().seed(1);
    g.eng->setScreenSize({1280, 720});
    g.eng->backend().attach(*g.eng);
    layouts::setupGame(*g.eng);
    g.eng->bootScene(scene);
    return g;
}

// Anonymous memory of this process in bytes (RssAnon), 0 where it cannot be read.
double anonymousBytes() {
    std::ifstream in("/proc/self/status");
    std::string key;
    double kib = 0;
    while (in >> key) {
        if (key == "RssAnon:") {
            in >> kib;
            return kib * 1024;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// The tracing screen while nobody touches it: only the hint hand, the pulsing markers and the
// time bar move. Argument 1 draws only what changed, 0 every frame whole (as before).
void BM_TracingAtRestFrame(benchmark::State& state) {
    Game g = game(state, "MenulisHuruf", state.range(0) != 0);
    if (!g.eng) return;
    // The hint has begun and everything that pops in came to rest.
    for (int i = 0; i < 90; ++i) g.eng->step(1.0 / 60);
    double area = 0, frames = 0;
    const std::int64_t presents = g.eng->presents();
    for (auto _ : state) {
        g.eng->step(1.0 / 60);
        area += static_cast<double>(g.backend->renderer().drawnArea());
        ++frames;
    }
    state.counters["drawn_px"] = frames > 0 ? area / frames : 0;
    state.counters["drawn_share"] = frames > 0 ? area / frames / (1280.0 * 720.0) : 0;
    state.counters["presents"] =
        frames > 0 ? static_cast<double>(g.eng->presents() - presents) / frames : 0;
}
BENCHMARK(BM_TracingAtRestFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The consent dialog's opening on the menu: a new user picks a language, the dialog scales in.
// One iteration is the whole opening (0.6 s of frames). Argument 1 composes a panel only once
// its size stays, 0 at every size it is drawn at (as before).
void BM_SlicedPanelScaleIn(benchmark::State& state) {
    double peakComposed = 0, anonGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game g = game(state, "Menu", true);
        if (!g.eng) return;
        g.backend->renderer().setComposeSteadySizesOnly(state.range(0) != 0);
        for (int i = 0; i < 240; ++i) g.eng->step(1.0 / 60);
        const double anonBefore = anonymousBytes();
        // The Indonesian flag's card (1280 x 720 screen pixels, y up).
        auto& input = g.eng->service<engine::Input>();
        input.queuePress({390, 255});
        g.eng->step(1.0 / 60);
        input.queueRelease();
        state.ResumeTiming();
        for (int i = 0; i < 36; ++i) {
            g.eng->step(1.0 / 60);
            peakComposed =
                std::max(peakComposed, static_cast<double>(g.backend->renderer().composedBytes()));
        }
        state.PauseTiming();
        anonGrowth = std::max(anonGrowth, anonymousBytes() - anonBefore);
        g.eng.reset();
        state.ResumeTiming();
    }
    state.counters["composed_MiB"] = peakComposed / (1 << 20);
    state.counters["anon_growth_MiB"] = anonGrowth / (1 << 20);
}
BENCHMARK(BM_SlicedPanelScaleIn)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Moving frames, drawn, with the software renderer (argument 0) or OpenGL (1), each one
// frame in which something moves: CPU time per frame is what the goals count.
//   BM_DrawnTracingStroke  the finger traces alif's stroke down and up again;
//   BM_DrawnJigsawDrag     a piece of the letter jigsaw follows the finger;
//   BM_DrawnFade           the menu's fade to black (a full-screen panel at changing alpha).

// A finger pressed at `from`, then at `along(i)` in the i-th measured frame; the share of the
// screen the last frame drew is counted.
template <typename Along>
void drag(benchmark::State& state, Game& g, engine::Vec2 from, Along along) {
    auto& input = g.eng->service<engine::Input>();
    input.queuePress(from);
    g.eng->step(1.0 / 60);
    int i = 0;
    for (auto _ : state) {
        input.queueMove(along(i++));
        g.eng->step(1.0 / 60);
    }
    state.counters["drawn_share"] =
        static_cast<double>(g.backend->renderer().drawnArea()) / (1280.0 * 720.0);
}

void BM_DrawnTracingStroke(benchmark::State& state) {
    Game g = game(state, "MenulisHuruf", true, state.range(0) != 0);
    if (!g.eng) return;
    for (int i = 0; i < 30; ++i) g.eng->step(1.0 / 60);
    engine::GameObject* start = g.eng->find("Start");
    if (!start) {
        state.SkipWithError("no stroke start");
        return;
    }
    const engine::Vec2 top = start->transform().screenCenter();
    // Down a third of the stroke and back, 5 pixels a frame: it never completes.
    drag(state, g, top, [top](int i) {
        const int k = i % 40;
        return engine::Vec2{top.x, top.y - static_cast<float>(k < 20 ? k : 40 - k) * 5};
    });
}
BENCHMARK(BM_DrawnTracingStroke)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_DrawnJigsawDrag(benchmark::State& state) {
    Game g = game(state, "GameJigsaw1", true, state.range(0) != 0);
    if (!g.eng) return;
    for (int i = 0; i < 120; ++i) g.eng->step(1.0 / 60);
    engine::GameObject* piece = g.eng->find("dragObject0");
    engine::GameObject* slot = g.eng->find("dropObject");
    if (!piece || !slot) {
        state.SkipWithError("no piece or no slot");
        return;
    }
    const engine::Vec2 to = slot->transform().screenCenter();
    drag(state, g, piece->transform().screenCenter(), [to](int i) {
        const float d = static_cast<float>(i % 40) * 4;
        return engine::Vec2{to.x + d, to.y - d};
    });
}
BENCHMARK(BM_DrawnJigsawDrag)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_DrawnFade(benchmark::State& state) {
    Game g = game(state, "Menu", true, state.range(0) != 0);
    if (!g.eng) return;
    for (int i = 0; i < 240; ++i) g.eng->step(1.0 / 60);
    engine::GameObject* panel = g.eng->find("SceneFader");
    panel = panel ? panel->findChild("fadePanel") : nullptr;
    auto* fade = panel ? panel->getComponent<ui::Image>() : nullptr;
    if (!fade) {
        state.SkipWithError("no fade panel on the menu");
        return;
    }
    panel->setActive(true);
    engine::Color c = fade->color();
    int i = 0;
    for (auto _ : state) {
        c.a = 0.1f + 0.8f * static_cast<float>(i++ % 60) / 60;
        fade->setColor(c);
        g.eng->step(1.0 / 60);
    }
}
BENCHMARK(BM_DrawnFade)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
