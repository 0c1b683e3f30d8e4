#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/service.h"

namespace {

struct Later : engine::Service {
    using Service::Service;
    int begins = 0;
    void beginFrame() override { ++begins; }
};

// Each of these creates the first instance of further services from inside a hook, which
// re-sorts the engine's list of services while the engine walks it.
template <int N>
struct Spawner : engine::Service {
    using Service::Service;
    int order() const override { return -N; }
    void beginFrame() override { engine_.service<Spawner<N + 1>>(); }
    void afterAdvance() override { engine_.service<Later>(); }
    void endFrame() override { engine_.service<Spawner<N + 2>>(); }
};
template <>
struct Spawner<12> : engine::Service {
    using Service::Service;
};
template <>
struct Spawner<13> : engine::Service {
    using Service::Service;
};

}  // namespace

TEST(Services, AHookMayCreateTheFirstInstanceOfAnotherService) {
    engine::Engine e;
    e.service<Spawner<0>>();
    for (int i = 0; i < 12; ++i) e.step(1.0 / 60);
    // Created in a frame's later hook, it runs from the next frame's beginFrame on.
    auto* later = e.findService<Later>();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->begins, 11);
    EXPECT_NE(e.findService<Spawner<11>>(), nullptr);
}
