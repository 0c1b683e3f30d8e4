#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/play/path.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/progress/shapes_manager.h"
#include "tests/support/scene_driver.h"

namespace {

using engine::Vec2;
using lumora::GameManager;
using lumora::ShapeDefinition;
using lumora::StrokeDefinition;

const std::string kShapeDir = std::string(LUMORA_SOURCE_DIR) + "/assets/shapes";

// The tracing screen of catalogue entry `id`, opened at 1280 x 720 with its own catalogue.
struct Screen {
    testing_support::SceneDriver d;
    ShapeDefinition def;
    engine::Ref<engine::GameObject> root;

    Screen(const char* scene, const char* prefix, int id) {
        lumora::ShapesManager::Shape::selectedShapeID = id;
        d.boot(scene);
        d.frames(2);
        engine::Recorder rec;
        engine::Log log(rec);
        def = ShapeDefinition::LoadAll(kShapeDir, prefix, log).at(static_cast<std::size_t>(id));
        root = &GameManager::instance->shape->gameObject();
    }
    Vec2 onScreen(Vec2 box) { return root->transform().transformPoint(box - Vec2{300, 300}); }
    // One frame, and the walk over the UI tree that a renderer makes to draw it.
    std::size_t frame() {
        d.frames(1);
        std::size_t graphics = 0;
        d.engine().service<engine::ui::Ui>().forEachGraphic(
            [&graphics](const engine::ui::Ui::DrawItem&) { ++graphics; });
        return graphics;
    }
};

// One frame of the tracing screen while the finger moves along a radial stroke (HAMZAH's
// arc): input, ray casts, the fill, every component's frame, the walk over the UI tree.
void BM_TracingMove(benchmark::State& state) {
    Screen s("MenulisHuruf", "huruf_", 29);
    const StrokeDefinition& arc = s.def.strokes.at(0);
    if (arc.fill != StrokeDefinition::FillMethod::Radial) {
        state.SkipWithError("HAMZAH's first stroke is no longer an arc");
        return;
    }
    // To and fro over the first half of the arc, 6 pixels a frame, so that it never completes.
    std::vector<Vec2> points;
    const int n = static_cast<int>(arc.Length() / 12);
    for (int i = 0; i <= n; ++i) points.push_back(s.onScreen(arc.PointAt(0.5f * i / n)));
    for (int i = n - 1; i > 0; --i) points.push_back(points[static_cast<std::size_t>(i)]);
    s.d.press(points.front());
    s.frame();
    auto* path = GameManager::instance->shape->paths.at(0).get();
    std::size_t k = 0, graphics = 0;
    float highest = 0;
    for (auto _ : state) {
        k = (k + 1) % points.size();
        s.d.move(points[k]);
        graphics = s.frame();
        highest = std::max(highest, GameManager::instance->currentFillAmount());
    }
    // Still tracing the arc, which the finger has filled.
    if (GameManager::instance->currentPath() != path || !(highest > 0))
        state.SkipWithError("the finger did not trace the arc");
    state.counters["graphics"] = static_cast<double>(graphics);
}
BENCHMARK(BM_TracingMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frame in which the last stroke of a shape completes: BA's dot is pressed after its three
// strokes; that frame stores the stars, unlocks the next letter and keeps the four strokes'
// colours, each written durably.
void BM_TracingShapeCompleteFrame(benchmark::State& state) {
    Screen s("MenulisHuruf", "huruf_", 1);
    const std::size_t last = s.def.strokes.size() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        GameManager::instance->ResetShape();
        s.d.wait(1.2);
        for (std::size_t k = 0; k < last; ++k) {
            const StrokeDefinition& st = s.def.strokes[k];
            const int n = static_cast<int>(st.Length() / 8);
            s.d.press(s.onScreen(st.Start()));
            s.d.frames(1);
            for (int i = 1; i <= n; ++i) {
                s.d.move(s.onScreen(st.PointAt(static_cast<float>(i) / n)));
                s.d.frames(1);
            }
            s.d.release();
            s.d.frames(1);
        }
        s.d.press(s.onScreen(s.def.strokes[last].at));
        state.ResumeTiming();
        s.frame();
        state.PauseTiming();
        if (!GameManager::instance->shape->completed) {
            state.SkipWithError("the dot did not complete BA'");
            break;
        }
        s.d.release();
        s.d.frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TracingShapeCompleteFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
