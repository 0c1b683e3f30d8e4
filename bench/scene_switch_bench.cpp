#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "layouts/layouts.h"

#include <unistd.h>

// BM_SceneSwitch: a tap on a button (or the back key) to the next screen at rest, over the
// desktop backend at 1280 × 720 (SDL's software renderer in the window-less video driver),
// frames of 1/60 s as the real-time loop runs them, each followed by the rest of its 1/60 s. Each
// run is a fresh game, so the next screen's pictures and texts are made for the first time, as on a
// child's first visit (the second argument 1: with the pictures an earlier run kept in the picture
// cache). The time reported is the worst frame (manual time); the counters: frames over 33 ms, the
// sum of all frames, the frames run.

namespace {

using Clock = std::chrono::steady_clock;

struct Game {
    std::unique_ptr<engine::Engine> eng;
    engine::Input& input() { return eng->service<engine::Input>(); }
    engine::GameObject* find(const std::string& n) { return eng->find(n); }
};

struct Step {
    enum Kind { Tap, Back } kind;
    std::string object;  // the button tapped
    std::string arrive;  // an active object of the next screen
};

struct Route {
    std::string name;
    std::string boot;
    bool agreed;               // a returning user: the consent was given before
    std::vector<Step> before;  // run first, not measured
    Step measured;
};

const std::vector<Route>& routes() {
    static const std::vector<Route> r = [] {
        const Step flagToMenu{Step::Tap, "FirstFlag1Button", "GameButton"};
        const Step play{Step::Tap, "GameButton", "Intro1Button"};
        std::vector<Route> v{
            {"Menu/flag->consent",
             "Menu",
             false,
             {},
             {Step::Tap, "FirstFlag1Button", "AgreeButton"}},
            {"Menu/agree->menu",
             "Menu",
             false,
             {{Step::Tap, "FirstFlag1Button", "AgreeButton"}},
             {Step::Tap, "AgreeButton", "GameButton"}},
            {"Menu/flag->menu", "Menu", true, {}, flagToMenu},
            {"Menu/play->hub", "Menu", true, {flagToMenu}, play},
            {"Hub/home->menu",
             "PilihPermainan",
             true,
             {},
             {Step::Tap, "HomeButton", "FirstFlag1Button"}},
        };
        // A quiz answered: praise or blink, then the next question through the fade.
        v.push_back({"Quiz1/answer->next question",
                     "PilihPermainan",
                     true,
                     {{Step::Tap, "Suara1Button", "klikObject0"}},
                     {Step::Tap, "klikObject0", "klikObject0"}});
        for (const char* button :
             {"Intro1Button", "Intro2Button", "Menulis1Button", "Menulis2Button", "Suara1Button",
              "Suara2Button", "Puzzle1Button", "Puzzle2Button"}) {
            const std::string stem = std::string(button).substr(0, std::string(button).size() - 6);
            v.push_back({"Hub/" + stem + "->activity",
                         "PilihPermainan",
                         true,
                         {},
                         {Step::Tap, button, ""}});
            v.push_back({"Hub/" + stem + "->activity/back->hub",
                         "PilihPermainan",
                         true,
                         {{Step::Tap, button, ""}},
                         {Step::Back, "", "Intro1Button"}});
        }
        return v;
    }();
    return r;
}

struct Measure {
    double worst = 0, total = 0;
    int frames = 0, over = 0;
    bool arrived = false;
};

// One frame of 1/60 s, timed; then the rest of the 1/60 s passes, as the real-time loop
// sleeps to the display's rate (the threads that make pictures run meanwhile).
double frame(Game& g) {
    const auto t0 = Clock::now();
    g.eng->step(1.0 / 60);
    const auto t1 = Clock::now();
    std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    return std::chrono::duration<double>(t1 - t0).count();
}

bool faderDone(Game& g) {
    engine::GameObject* fader = g.find("SceneFader");
    engine::GameObject* panel = fader ? fader->findChild("fadePanel") : nullptr;
    return !panel || !panel->activeSelf();
}

// Runs the step: the tap or key, then frames until the next screen is at rest (the fade
// over, nothing moving or a second passed, the arrival object there) or 8 s passed.
Measure run(Game& g, const Step& s) {
    Measure m;
    auto add = [&](double t) {
        if (std::getenv("LUMORA_SWITCH_TRACE") && t > 0.008) {
            auto& r = static_cast<engine::SdlBackend&>(g.eng->backend()).renderer();
            std::fprintf(stderr, "frame %d: %.1f ms in %s, %s, drawn %ld px%s\n", m.frames, t * 1e3,
                         g.eng->activeScene().name().c_str(), faderDone(g) ? "uncovered" : "fading",
                         r.drawnArea(), r.drewWhole() ? " (whole)" : "");
        }
        m.worst = std::max(m.worst, t);
        m.total += t;
        m.over += t > 0.033;
        ++m.frames;
    };
    if (s.kind == Step::Back) {
        g.input().queueKey(engine::Key::Back);
    } else {
        engine::GameObject* b = g.find(s.object);
        if (!b) return m;
        g.input().queuePress(b->transform().screenCenter());
        add(frame(g));
        g.input().queueRelease();
    }
    add(frame(g));
    const std::string scene = g.eng->activeScene().name();
    bool left = false;
    int uncovered = 0;  // frames since the fade ended
    for (int i = 0; i < 8 * 60; ++i) {
        add(frame(g));
        left = left || !faderDone(g);
        const bool there = s.arrive.empty() || g.find(s.arrive) != nullptr;
        uncovered = left && faderDone(g) ? uncovered + 1 : 0;
        // A screen that keeps a gentle motion of its own (the album's breathing frame) counts
        // as arrived a second after it was uncovered.
        if (uncovered > 0 && there && (!g.eng->moving() || uncovered >= 60)) {
            m.arrived = true;
            break;
        }
    }
    return m;
}

std::unique_ptr<engine::Engine> boot(const Route& r, const std::filesystem::path& pictures,
                                     std::string& error) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto config = engine::SdlBackendConfig::offscreen(1280, 720);
    config.audio = false;
    config.makePicturesAhead = true;  // as the game in its window
    config.pictureCache = pictures;
    config.assets = engine::AssetPaths::resolved();
    auto backend = engine::SdlBackend::create(config, error);
    if (!backend) return nullptr;
    auto eng = std::make_unique<engine::Engine>(std::move(backend));
    eng->setScreenSize({1280, 720});
    eng->backend().attach(*eng);
    layouts::setupGame(*eng);
    if (r.agreed) eng->prefs().setInt("GDPR", 123);
    eng->bootScene(r.boot);
    for (int i = 0; i < 180; ++i) eng->step(1.0 / 60);  // the screen comes to rest
    return eng;
}

// Boots the route's first screen and runs its steps before the measured one; null when a
// step did not arrive (the state says why).
std::unique_ptr<engine::Engine> reach(benchmark::State& state, const Route& r,
                                      const std::filesystem::path& pictures) {
    std::string error;
    Game g{boot(r, pictures, error)};
    if (!g.eng) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (const Step& s : r.before)
        if (!run(g, s).arrived) {
            state.SkipWithError(("could not reach the screen before " + r.measured.object).c_str());
            return nullptr;
        }
    return std::move(g.eng);
}

// Second argument: 0, a first visit (nothing kept from an earlier run); 1, the pictures of an
// earlier run kept in the picture cache (what a child sees from the second launch on).
void BM_SceneSwitch(benchmark::State& state) {
    const Route& r = routes()[static_cast<std::size_t>(state.range(0))];
    const bool kept = state.range(1) != 0;
    state.SetLabel(r.name + (kept ? " (pictures kept)" : ""));
    std::filesystem::path pictures;
    if (kept) {
        pictures =
            std::filesystem::temp_directory_path() /
            ("lumora-switch-" + std::to_string(::getpid()) + "-" + std::to_string(state.range(0)));
        if (Game g{reach(state, r, pictures)}; g.eng) run(g, r.measured);
    }
    Measure all;
    int runs = 0;
    for (auto _ : state) {
        Game g{reach(state, r, pictures)};
        if (!g.eng) break;
        const Measure m = run(g, r.measured);
        if (!m.arrived) {
            state.SkipWithError("the next screen did not come to rest");
            break;
        }
        state.SetIterationTime(m.worst);
        all.worst = std::max(all.worst, m.worst);
        all.total += m.total;
        all.over += m.over;
        all.frames += m.frames;
        ++runs;
    }
    if (!pictures.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(pictures, ec);
    }
    if (runs == 0) return;
    state.counters["worst_ms"] = all.worst * 1e3;
    state.counters["over33"] = static_cast<double>(all.over) / runs;
    state.counters["sum_ms"] = all.total * 1e3 / runs;
    state.counters["frames"] = static_cast<double>(all.frames) / runs;
}
BENCHMARK(BM_SceneSwitch)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(routes().size()) - 1, 1),
                   {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
