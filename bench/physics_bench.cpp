/*
 * Times a point query against 200 colliders in two arrangements: one object per collider under
 * rotated parents, and ten colliders sharing one UI object, told apart by offset. Both build their
 * scene in a callback, boot it and run a frame before querying. A query outside the timed loop
 * first confirms that the point hits something, then the same point is queried in each iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

namespace {

// A tracing screen's worth of colliders: 20 shapes, each with a rotated parent and ten
// colliders of the three kinds below it; the point lies on a few overlapping ones.
void BM_PhysicsPoint200(benchmark::State& state) {
    testing_support::SceneDriver d(false);
    d.engine().scenes().define("B", [](engine::Engine& e) {
        for (int s = 0; s < 20; ++s) {
            engine::GameObject* shape = e.createObject("shape" + std::to_string(s));
            shape->transform().setLocalPosition({40.0f * s, 300, 0});
            shape->transform().setLocalRotation(5.0f * s);
            for (int k = 0; k < 10; ++k) {
                engine::GameObject* g = e.createObject("c" + std::to_string(k), shape);
                g->transform().setLocalPosition({10.0f * k, 5.0f * k, 0});
                // Rotations nest: collider 3 of shape 10 has 15 * 3 = 45 of its own below a parent
                // turned by 5 * 10 = 50.
                g->transform().setLocalRotation(15.0f * k);
                // For k from 0 to 9 this gives four boxes, three circles and three polygons per
                // shape.
                switch (k % 3) {
                    case 0:
                        g->addComponent<engine::BoxCollider2D>()->size = {60, 30};
                        break;
                    case 1:
                        g->addComponent<engine::CircleCollider2D>()->radius = 25;
                        break;
                    default:
                        // The last point, at the centre, cuts a notch into the left side, so this
                        // outline is concave.
                        g->addComponent<engine::PolygonCollider2D>()->points = {
                            {-30, -20}, {30, -20}, {40, 0}, {30, 20}, {-30, 20}, {0, 0}};
                }
            }
        }
    });
    d.boot("B");
    d.frames(1);
    // Shape 10 stands at (400, 300), which puts this point 20 right of it and 30 above.
    const engine::Vec2 p{420, 330};
    // Skipping with an error before the loop keeps it from iterating, so a miss is never reported
    // as a timing.
    if (!engine::Physics2D::raycast(d.engine(), p)) state.SkipWithError("the point hits nothing");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics2D::raycast(d.engine(), p));
}
BENCHMARK(BM_PhysicsPoint200)->Repetitions(5)->ReportAggregatesOnly(true);

// As the tracing screen builds its shapes: UI objects under a canvas, each shape's trace area
// one object carrying ten colliders with offsets.
void BM_PhysicsPoint200Ui(benchmark::State& state) {
    testing_support::SceneDriver d(false);
    d.engine().scenes().define("B", [](engine::Engine& e) {
        engine::GameObject* canvas = engine::ui::createCanvas(e);
        for (int s = 0; s < 20; ++s) {
            engine::GameObject* shape = engine::ui::createUiObject(e, "shape", canvas);
            auto* rt = engine::ui::rectOf(shape);
            // Shapes run from -400 to 360 in steps of 40, a tenth of their width, so neighbours
            // overlap heavily.
            rt->setAnchoredPosition({40.0f * s - 400, 0});
            rt->setSizeDelta({400, 400});
            engine::GameObject* area = engine::ui::createUiObject(e, "Collider", shape);
            for (int k = 0; k < 10; ++k) {
                // All ten colliders share the transform of one object, so only this offset spreads
                // them out.
                const engine::Vec2 at{10.0f * k, 5.0f * k};
                if (k % 2 == 0) {
                    auto* c = area->addComponent<engine::CircleCollider2D>();
                    c->radius = 25;
                    c->offset = at;
                } else {
                    auto* p = area->addComponent<engine::PolygonCollider2D>();
                    p->points = {{-30, -20}, {30, -20}, {30, 20}, {-30, 20}};
                    p->offset = at;
                }
            }
        }
    });
    d.boot("B");
    d.frames(1);
    // Shape 10 has anchored x 40 * 10 - 400 = 0, and its circle k = 2 has offset (20, 10), the
    // same amounts added here.
    const engine::Vec2 p{640 + 20, 360 + 10};
    if (!engine::Physics2D::raycast(d.engine(), p)) state.SkipWithError("the point hits nothing");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics2D::raycast(d.engine(), p));
}
BENCHMARK(BM_PhysicsPoint200Ui)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
