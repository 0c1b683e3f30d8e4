#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/tracing/album/shapes_table.h"
#include "game/tracing/progress/data_manager.h"
#include "game/tracing/progress/shapes_manager.h"
#include "tests/support/scene_driver.h"

namespace {

using Stars = lumora::ShapesManager::Shape::StarsNumber;

// The letter album's 30 cells with their thumbnails, from a store where the first twelve
// shapes are traced in colour: the work of the one frame in which the album builds itself.
void BM_AlbumBuild30(benchmark::State& state) {
    testing_support::SceneDriver d;
    engine::Engine& e = d.engine();
    bool progress = false;
    for (auto _ : state) {
        state.PauseTiming();
        d.boot("PilihHuruf");
        if (!progress) {
            lumora::Root::instance->jenisMenulis = "huruf";
            for (int id = 0; id < 12; ++id) {
                lumora::DataManager::SaveShapeStars(e, id, static_cast<Stars>(1 + id % 3));
                lumora::DataManager::SaveShapeLockedStatus(e, id + 1, false);
                for (int from = 1; from <= 4; ++from)
                    lumora::DataManager::SaveShapePathColor(e, id, from, from + 1,
                                                            {1, 0.3f, 0.2f, 1});
            }
            progress = true;
        }
        d.frames(1);  // the album's start: its build now waits for the next frame
        auto* table = e.findObjectOfType<lumora::ShapesTable>();
        table->stopAllRoutines();
        state.ResumeTiming();
        table->BuildShapes();
        benchmark::DoNotOptimize(table->collectedStars);
    }
    state.counters["cells"] = static_cast<double>(lumora::ShapesManager::instance->shapes.size());
}
BENCHMARK(BM_AlbumBuild30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
