#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/polygon_collider_2d.h"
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
                g->transform().setLocalRotation(15.0f * k);
                switch (k % 3) {
                    case 0:
                        g->addComponent<engine::BoxCollider2D>()->size = {60, 30};
                        break;
                    case 1:
                        g->addComponent<engine::CircleCollider2D>()->radius = 25;
                        break;
                    default:
                        g->addComponent<engine::PolygonCollider2D>()->points = {
                            {-30, -20}, {30, -20}, {40, 0}, {30, 20}, {-30, 20}, {0, 0}};
                }
            }
        }
    });
    d.boot("B");
    d.frames(1);
    const engine::Vec2 p{420, 330};
    if (!engine::Physics2D::raycast(d.engine(), p)) state.SkipWithError("the point hits nothing");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics2D::raycast(d.engine(), p));
}
BENCHMARK(BM_PhysicsPoint200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
