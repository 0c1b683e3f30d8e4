// Opening the store at start-up: the integrity check, the schema check and the rolled-back test
// write, over a store as full as a child's after every shape is traced. Saving a finished shape:
// its writes and their one durable commit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/recorder.h"
#include "engine/prefs/preferences.h"
#include "tests/support/scene_driver.h"
#include "tests/support/test_disk.h"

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

// A finished shape on a store of 2,000 keys: its stars, the next shape's unlock and three stroke
// colours in one transaction, committed durably. With `idle`, the journal is folded in between
// two shapes, as the game does while the child looks at the win dialog or the album (not
// timed, not counted). Reports the median and the 90th percentile of one save, and the syncs
// (fdatasync) one save costs.
void shapeCompleteSave(benchmark::State& state, bool idle) {
    testing_support::TestDisk::install();
    testing_support::TempDir dir;
    engine::Recorder rec;
    engine::Log log(rec);
    engine::Preferences::OpenOptions o;
    o.vfs = testing_support::TestDisk::kName;
    auto p = engine::Preferences::open(dir.file("bench.sqlite3"), log, o);
    {
        engine::Preferences::Transaction t(*p);
        for (int i = 0; i < 2000; ++i) p->setString("Key-" + std::to_string(i), "0.5,0.25,1,1");
    }
    p->checkpoint();
    std::vector<double> seconds;
    long syncs = 0;
    int shape = 0;
    for (auto _ : state) {
        if (idle) {
            state.PauseTiming();
            p->checkpoint();
            state.ResumeTiming();
        }
        testing_support::TestDisk::arm();
        const auto start = std::chrono::steady_clock::now();
        {
            const std::string k = "Shape-huruf" + std::to_string(shape % 30);
            engine::Preferences::Transaction t(*p);
            p->setInt(k + "-Stars", 1 + shape % 3);
            p->setInt("Shape-huruf" + std::to_string(shape % 30 + 1) + "-isLocked", 0);
            for (int s = 1; s <= 3; ++s)
                p->setString(k + "-Path-" + std::to_string(s) + "-" + std::to_string(s + 1),
                             "0.5,0.25,1," + std::to_string(shape % 7));
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        syncs += testing_support::TestDisk::syncs();
        ++shape;
    }
    std::sort(seconds.begin(), seconds.end());
    if (!seconds.empty()) {
        state.counters["median_ms"] = seconds[seconds.size() / 2] * 1000;
        state.counters["p90_ms"] = seconds[seconds.size() * 9 / 10] * 1000;
        state.counters["syncs_per_save"] =
            static_cast<double>(syncs) / static_cast<double>(seconds.size());
    }
    state.counters["persistent"] = p->persistent();
    state.counters["warnings"] = static_cast<double>(rec.ofType("log").size());
}

void BM_ShapeCompleteSave(benchmark::State& state) {
    shapeCompleteSave(state, false);
}
BENCHMARK(BM_ShapeCompleteSave)->Unit(benchmark::kMillisecond);

void BM_ShapeCompleteSaveAfterIdle(benchmark::State& state) {
    shapeCompleteSave(state, true);
}
BENCHMARK(BM_ShapeCompleteSaveAfterIdle)->Unit(benchmark::kMillisecond);

}  // namespace
