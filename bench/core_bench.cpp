/*
 * Times three engine paths: a steady frame, a scene reload and one preference write. The first two
 * define a scene "B", boot it before the timed loop and then step the engine directly; the third
 * works on a store in a temporary directory.
 */
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/prefs/preferences.h"
#include "tests/support/scene_driver.h"

namespace {

struct Counter : engine::Component {
    int n = 0;
    void update() override { ++n; }
};

void BM_FrameLoop500(benchmark::State& state) {
    testing_support::SceneDriver d(false);
    d.engine().scenes().define("B", [](engine::Engine& e) {
        for (int i = 0; i < 50; ++i) {
            engine::GameObject* parent = e.createObject("p" + std::to_string(i));
            for (int k = 0; k < 10; ++k) e.createObject("c", parent)->addComponent<Counter>();
        }
    });
    d.boot("B");
    // This frame runs untimed; the loop then updates 50 * 10 = 500 counters per step.
    d.frames(1);
    for (auto _ : state) d.engine().step(1.0 / 60);
}
BENCHMARK(BM_FrameLoop500);

void BM_SceneLoad300(benchmark::State& state) {
    testing_support::SceneDriver d(false);
    d.engine().scenes().define("B", [](engine::Engine& e) {
        for (int i = 0; i < 30; ++i) {
            engine::GameObject* parent = e.createObject("row" + std::to_string(i));
            for (int k = 0; k < 9; ++k) e.createObject("cell", parent)->addComponent<Counter>();
        }
        for (int i = 0; i < 30; ++i) e.createObject("extra");
    });
    // Booting first gives even the first iteration a populated scene to replace.
    d.boot("B");
    for (auto _ : state) {
        d.engine().loadScene("B");
        d.engine().step(1.0 / 60);  // the load happens at the frame's end
    }
}
BENCHMARK(BM_SceneLoad300);

void BM_PrefsSetInt(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::Recorder rec;
    engine::Log log(rec);
    auto prefs = engine::Preferences::open(dir.file("bench.sqlite3"), log);
    int i = 0;
    // The growing value makes each write differ from the last, while the fixed key keeps the store
    // from growing.
    for (auto _ : state) prefs->setInt("Shape-huruf3-Stars", ++i);
}
BENCHMARK(BM_PrefsSetInt);

}  // namespace
