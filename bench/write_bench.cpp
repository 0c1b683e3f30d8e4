// Judging a stroke written from memory: the work done when the finger lifts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/recorder.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/write/stroke_judge.h"

namespace {

using engine::Vec2;

// The longest stroke of the game's letters: the bowl of ن, about a circle's half.
lumora::StrokeDefinition longestStroke() {
    engine::Recorder recorder;
    engine::Log log(recorder);
    lumora::StrokeDefinition best;
    for (const char* prefix : {"huruf_", "angka_"})
        for (const auto& shape : lumora::ShapeDefinition::LoadAll(
                 std::string(LUMORA_SOURCE_DIR) + "/assets/shapes", prefix, log))
            for (const auto& s : shape.strokes)
                if (s.Length() > best.Length()) best = s;
    return best;
}

// 200 points along it with a quarter band width's wobble, as a finger leaves them.
std::vector<Vec2> inkOf(const lumora::StrokeDefinition& s, int points) {
    std::vector<Vec2> ink;
    for (int i = 0; i < points; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(points - 1);
        const Vec2 d = s.TangentAt(t);
        ink.push_back(s.PointAt(t) +
                      Vec2{-d.y, d.x} * (0.25f * s.width * std::sin(t * 6.2831853f * 4)));
    }
    return ink;
}

void BM_JudgeStroke(benchmark::State& state) {
    const lumora::StrokeDefinition stroke = longestStroke();
    const lumora::StrokeJudge judge(stroke);
    const std::vector<Vec2> ink = inkOf(stroke, 200);
    for (auto _ : state) {
        auto verdict = judge.Judge(ink);
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["stroke_px"] = stroke.Length();
}
BENCHMARK(BM_JudgeStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
