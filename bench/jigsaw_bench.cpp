#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/jigsaw/piece_dragger.h"
#include "tests/support/scene_driver.h"

namespace {

// The letter jigsaw with a piece held: each iteration is one whole headless frame in which the
// piece follows the pointer to a new point, plus the UI ray cast a release there would make.
void BM_JigsawDrag(benchmark::State& state) {
    testing_support::SceneDriver d;
    if (!d.boot("GameJigsaw1")) {
        state.SkipWithError("no GameJigsaw1 screen");
        return;
    }
    lumora::Root::instance->RandomGenerator(2);
    d.frames(2);
    auto* dragger = d.engine().findObjectOfType<lumora::PieceDragger>();
    if (!dragger || !d.pressObject("dragObject0")) {
        state.SkipWithError("no dragger or no piece");
        return;
    }
    d.frames(1);
    if (!dragger->dragging) {
        state.SkipWithError("the piece was not lifted");
        return;
    }
    const engine::Vec2 slot = d.centreOf("dropObject");
    int i = 0;
    for (auto _ : state) {
        const float dx = static_cast<float>(i++ % 40);
        d.move({slot.x + dx, slot.y - dx});
        d.frames(1);
        benchmark::DoNotOptimize(dragger->GetObjectUnderMouse2());
    }
    if (dragger->hitObjects.empty()) state.SkipWithError("the ray cast found nothing");
    state.counters["hits"] = static_cast<double>(dragger->hitObjects.size());
}
BENCHMARK(BM_JigsawDrag);

}  // namespace
