#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "layouts/layouts.h"

// The game's language menu at 1280 × 720 over the desktop backend (SDL's software renderer in
// the window-less video driver), as the real-time loop runs it:
//   BM_IdleFrame     one frame of the still menu with nothing due (what an event that changes
//                    nothing costs): no draw, no present;
//   BM_ChangedFrame  one frame in which something moved, the fade panel at half over the
//                    menu: the whole screen drawn and presented.

namespace {

std::unique_ptr<engine::Engine> menu(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto config = engine::SdlBackendConfig::offscreen(1280, 720);
    config.audio = false;
#ifdef LUMORA_ASSET_DIR
    config.assets.addRoot(LUMORA_ASSET_DIR);
#endif
    std::string error;
    auto backend = engine::SdlBackend::create(config, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    auto eng = std::make_unique<engine::Engine>(std::move(backend));
    eng->setScreenSize({1280, 720});
    eng->backend().attach(*eng);
    layouts::setupGame(*eng);
    eng->bootScene("Menu");
    // Everything that pops in comes to rest.
    for (int i = 0; i < 300; ++i) eng->step(1.0 / 60);
    return eng;
}

void BM_IdleFrame(benchmark::State& state) {
    auto eng = menu(state);
    if (!eng) return;
    const std::int64_t presents = eng->presents();
    double due = 0;
    for (auto _ : state) {
        eng->step(1.0 / 60);
        due = eng->nextDue();
        benchmark::DoNotOptimize(due);
    }
    state.counters["presents"] = static_cast<double>(eng->presents() - presents);
    state.counters["nextDue_s"] = due;
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ChangedFrame(benchmark::State& state) {
    auto eng = menu(state);
    if (!eng) return;
    engine::GameObject* panel = eng->find("SceneFader");
    panel = panel ? panel->findChild("fadePanel") : nullptr;
    auto* fade = panel ? panel->getComponent<engine::ui::Image>() : nullptr;
    if (!fade) {
        state.SkipWithError("no fade panel on the menu");
        return;
    }
    panel->setActive(true);
    engine::Color c = fade->color();
    const std::int64_t presents = eng->presents();
    int i = 0;
    for (auto _ : state) {
        // The fade at about half, a step further each frame.
        c.a = 0.5f + static_cast<float>(i++ % 2) * 0.01f;
        fade->setColor(c);
        eng->step(1.0 / 60);
    }
    state.counters["presents"] = static_cast<double>(eng->presents() - presents);
    state.counters["frames"] = static_cast<double>(i);
}
BENCHMARK(BM_ChangedFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
