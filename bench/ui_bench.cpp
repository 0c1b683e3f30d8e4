/*
 * Times pointer hit testing and grid layout on interface trees built in code instead of loaded
 * from a scene. Each benchmark sets up its own engine and canvas, and runs one frame before the
 * timed loop so that construction and first layout stay out of the measurement. The ray cast and
 * resize cases also check their geometry and report an error if it is not as expected, so a number
 * is not given for work that missed its target.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

namespace {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

// 500 images: a full-screen backdrop, 9 panels holding rows of cells, cast at one cell.
void BM_UiRaycast500(benchmark::State& state) {
    testing_support::SceneDriver d(false);
    engine::Engine& e = d.engine();
    ui::installUi(e);
    GameObject* canvas = ui::createCanvas(e, "Canvas");
    GameObject* back = ui::createUiObject(e, "Backdrop", canvas);
    ui::rectOf(back)->setAnchors({0, 0}, {1, 1});
    ui::rectOf(back)->setSizeDelta({0, 0});
    back->addComponent<ui::Image>();
    int widgets = 1;
    for (int p = 0; p < 9; ++p) {
        GameObject* panel = ui::createUiObject(e, "Panel" + std::to_string(p), canvas);
        auto* prt = ui::rectOf(panel);
        prt->setAnchors({0, 0}, {0, 0});
        prt->setPivot({0, 0});
        prt->setAnchoredPosition({20.0f + 140 * p, 40});
        prt->setSizeDelta({130, 640});
        panel->addComponent<ui::Image>();
        ++widgets;
        // The backdrop and eight full panels make 1 + 8 × 56 = 449 widgets; the ninth panel brings
        // 450, so the cap leaves it 50 cells instead of 55.
        for (int c = 0; c < 55 && widgets < 500; ++c, ++widgets) {
            GameObject* cell = ui::createUiObject(e, "Cell", panel);
            auto* rt = ui::rectOf(cell);
            rt->setAnchors({0, 0}, {0, 0});
            rt->setPivot({0, 0});
            // Two columns, filled row by row: cell 21 is column 1, row 10, so it starts at (67,
            // 235) within its panel.
            rt->setAnchoredPosition({5.0f + 62 * (c % 2), 5.0f + 23 * (c / 2)});
            rt->setSizeDelta({58, 20});
            cell->addComponent<ui::Image>();
        }
    }
    d.frames(1);
    auto& events = e.service<ui::EventSystem>();
    std::vector<ui::RaycastResult> hits;
    // Built from the same offsets as the layout above, 10 units into cell 21 of panel 4: (657,
    // 285). Changing a panel or cell offset means changing this too.
    const Vec2 p{20 + 140 * 4 + 5 + 62 + 10, 40 + 5 + 23 * 10 + 10};
    events.raycastAll(p, hits);
    if (hits.size() != 3) state.SkipWithError("expected a cell, its panel and the backdrop");
    for (auto _ : state) {
        events.raycastAll(p, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_UiRaycast500);

// 10 grids of 30 cells stretched across the canvas, their cells centred: a change of the
// screen's aspect moves every cell; syncScreen brings every layout up to date at once.
void BM_Layout300(benchmark::State& state) {
    testing_support::SceneDriver d(false);
    engine::Engine& e = d.engine();
    ui::installUi(e);
    GameObject* canvas = ui::createCanvas(e, "Canvas");
    std::vector<GameObject*> probes;
    for (int g = 0; g < 10; ++g) {
        GameObject* grid = ui::createUiObject(e, "Grid" + std::to_string(g), canvas);
        auto* rt = ui::rectOf(grid);
        // Each grid takes a tenth of the height, so grid 3 spans 0.3 to 0.4; the zero size delta
        // makes it fill that band exactly.
        rt->setAnchors({0, g / 10.0f}, {1, (g + 1) / 10.0f});
        rt->setSizeDelta({0, 0});
        auto* layout = grid->addComponent<ui::GridLayoutGroup>();
        layout->setCellSize({36, 30});
        layout->setSpacing({4, 2});
        layout->setConstraint(ui::GridConstraint::FixedColumnCount);
        layout->setConstraintCount(30);
        layout->setChildAlignment(ui::TextAnchor::MiddleCenter);
        for (int c = 0; c < 30; ++c) {
            GameObject* cell = ui::createUiObject(e, "Cell", grid);
            cell->addComponent<ui::Image>();
            if (c == 29) probes.push_back(cell);
        }
    }
    d.frames(1);
    auto& u = e.service<ui::Ui>();
    bool wide = false;
    float last = ui::rectOf(probes[0])->worldRect().x;
    for (auto _ : state) {
        // Flipped before use, so the first pass goes to 1600 and each later pass changes the width
        // again; a repeated size would give the layout nothing new to do.
        wide = !wide;
        e.setScreenSize(wide ? Vec2{1600, 720} : Vec2{1280, 720});
        u.syncScreen();
        const float x = ui::rectOf(probes[0])->anchoredPosition().x;
        benchmark::DoNotOptimize(x);
    }
    // Only an odd number of passes ends on the wide screen. After an even number the width is back
    // at 1280, where an unchanged position proves nothing.
    if (ui::rectOf(probes[0])->worldRect().x == last && state.iterations() % 2 == 1)
        state.SkipWithError("the cells did not move");
    state.counters["widgets"] = 300;
}
BENCHMARK(BM_Layout300);

// The same 300 widgets through whole frames (layout phase included), for comparison.
void BM_Layout300Frame(benchmark::State& state) {
    testing_support::SceneDriver d(false);
    engine::Engine& e = d.engine();
    ui::installUi(e);
    GameObject* canvas = ui::createCanvas(e, "Canvas");
    for (int g = 0; g < 10; ++g) {
        GameObject* grid = ui::createUiObject(e, "Grid", canvas);
        auto* rt = ui::rectOf(grid);
        rt->setAnchors({0, g / 10.0f}, {1, (g + 1) / 10.0f});
        rt->setSizeDelta({0, 0});
        auto* layout = grid->addComponent<ui::GridLayoutGroup>();
        layout->setCellSize({36, 30});
        layout->setConstraint(ui::GridConstraint::FixedColumnCount);
        layout->setConstraintCount(30);
        for (int c = 0; c < 30; ++c) ui::createUiObject(e, "Cell", grid)->addComponent<ui::Image>();
    }
    d.frames(1);
    // The screen size stays fixed here, so no pass forces the cells to move as in BM_Layout300.
    for (auto _ : state) e.step(1.0 / 60);
}
BENCHMARK(BM_Layout300Frame);

}  // namespace
