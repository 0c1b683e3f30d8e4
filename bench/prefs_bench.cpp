// Opening the store at start-up: the integrity check, the schema check and the rolled-back test
// write, over a store as full as a child's after every shape is traced.

#include <benchmark/benchmark.h>

#include "engine/core/recorder.h"
#include "engine/prefs/preferences.h"
#include "tests/support/scene_driver.h"

namespace {

void BM_PrefsOpenFullStore(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::Recorder rec;
    engine::Log log(rec);
    const std::string file = dir.file("bench.sqlite3");
    {
        auto p = engine::Preferences::open(file, log);
        // 41 shapes with stars, locks and about four strokes' colours each.
        for (const char* kind : {"huruf", "angka"})
            for (int i = 0; i < 41; ++i) {
                const std::string k = std::string("Shape-") + kind + std::to_string(i);
                p->setInt(k + "-Stars", 3);
                p->setInt(k + "-isLocked", 0);
                for (int s = 1; s <= 4; ++s)
                    p->setString(k + "-Path-" + std::to_string(s) + "-" + std::to_string(s + 1),
                                 "0.5,0.25,1,1");
            }
    }
    for (auto _ : state) {
        auto p = engine::Preferences::open(file, log);
        benchmark::DoNotOptimize(p->hasKey("Shape-huruf0-Stars"));
    }
    state.counters["warnings"] = static_cast<double>(rec.ofType("log").size());
}
BENCHMARK(BM_PrefsOpenFullStore)->Unit(benchmark::kMicrosecond);

// Reading every entry, as the `prefs` command and a fall-back to memory do.
void BM_PrefsAll(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::Recorder rec;
    engine::Log log(rec);
    auto p = engine::Preferences::open(dir.file("bench.sqlite3"), log);
    for (int i = 0; i < 500; ++i) p->setInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(p->all().size());
}
BENCHMARK(BM_PrefsAll)->Unit(benchmark::kMicrosecond);

}  // namespace
