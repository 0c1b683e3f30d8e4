#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/menus/scroll_snap_rect.h"
#include "tests/support/scene_driver.h"

namespace {

// One frame of the credits screen while its pager glides: each frame starts a new glide,
// alternately to the next and the previous page.
void BM_CreditsFrameWhilePaging(benchmark::State& state) {
    testing_support::SceneDriver d;
    d.boot("Credits");
    d.wait(2);
    auto* next = d.component<engine::ui::Button>("nextButton");
    auto* prev = d.component<engine::ui::Button>("prevButton");
    auto* pager = d.component<lumora::ScrollSnapRect>("ScrollView");
    if (!next || !prev || !pager) {
        state.SkipWithError("the credits screen has no pager");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : prev)->click();
        forward = !forward;
        d.frames(1);
        benchmark::DoNotOptimize(pager->currentPage());
    }
    if (!pager->gliding()) state.SkipWithError("the pager was not gliding");
}
BENCHMARK(BM_CreditsFrameWhilePaging);

// Building and starting the level selection: the scene's build, its first frame (the
// controller writes numbers and locks) and the persistent objects already there.
void BM_LevelSelectionStart(benchmark::State& state) {
    testing_support::SceneDriver d;
    d.boot("PilihLevel");
    d.frames(1);
    for (auto _ : state) {
        d.engine().loadScene("PilihLevel");
        d.frames(2);
    }
    if (d.sceneName() != "PilihLevel") state.SkipWithError("the level selection did not load");
}
BENCHMARK(BM_LevelSelectionStart);

}  // namespace
