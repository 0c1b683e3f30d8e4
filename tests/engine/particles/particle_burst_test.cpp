/*
 * Checks a particle effect that emits a burst when its object becomes active and a steady shower
 * while it stays active. Each test creates the effect on an inactive object, changes its settings,
 * activates it and then reads the particle list after some simulated time. The settings must
 * therefore be in place before the activation.
 */
#include "engine/particles/particle_burst.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/support/scene_driver.h"

using engine::GameObject;
using engine::Particle;
using engine::ParticleBurst;
using testing_support::SceneDriver;

namespace {

// Inactive by default, because activation itself emits the burst and would otherwise use the
// default settings.
ParticleBurst* effect(SceneDriver& d, bool active = false) {
    GameObject* g = d.engine().createObject("winEffect");
    g->setActive(active);
    return g->addComponent<ParticleBurst>();
}

}  // namespace

TEST(ParticleBurst, BurstsWhenShownRisesFallsAndFadesThenClearsWhenHidden) {
    SceneDriver d(false);
    ParticleBurst* fx = effect(d);
    // With the shower off, the particles counted below come from the burst alone.
    fx->ratePerSecond = 0;
    EXPECT_TRUE(fx->particles().empty());  // hidden until shown

    fx->gameObject().setActive(true);
    // The burst is there as soon as setActive returns, with no frame in between.
    ASSERT_EQ(fx->particles().size(), 40u);
    for (const Particle& p : fx->particles()) {
        EXPECT_GT(p.velocity.y, 0);  // thrown upwards, within the spread
        EXPECT_GE(p.size, fx->sizeMin);
        EXPECT_LE(p.size, fx->sizeMax);
    }
    d.wait(0.2);
    const float risen = fx->particles()[0].position.y;
    EXPECT_GT(risen, 20);
    d.wait(0.8);
    EXPECT_LT(fx->particles()[0].position.y, risen);  // gravity brings it back down
    d.wait(0.4);                                      // in the last part of a life the pieces fade
    for (const Particle& p : fx->particles()) EXPECT_LT(p.color.a, 1);
    // The waits add up to 1.7 s since the burst: 0.2 + 0.8 + 0.4 + 0.3.
    d.wait(0.3);
    EXPECT_TRUE(fx->particles().empty());  // the burst alone has run out

    fx->gameObject().setActive(false);
    fx->gameObject().setActive(true);  // shown again: a fresh burst
    EXPECT_EQ(fx->particles().size(), 40u);
    fx->gameObject().setActive(false);
    EXPECT_TRUE(fx->particles().empty());
}

TEST(ParticleBurst, ShowersWhileActiveAndRepeatsExactlyUnderTheSameSeed) {
    auto run = [](std::vector<Particle>& out) {
        SceneDriver d(false);
        ParticleBurst* fx = effect(d);
        // With the burst off, one second at 30 a second gives exactly the 30 particles expected
        // below.
        fx->burstCount = 0;
        fx->ratePerSecond = 30;
        fx->gameObject().setActive(true);
        d.wait(1);
        out = fx->particles();
    };
    // Each run has its own driver and engine, so equal results cannot come from shared particles.
    std::vector<Particle> a, b;
    run(a);
    run(b);
    ASSERT_EQ(a.size(), 30u);  // 30 a second, none old enough to have gone
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].color, b[i].color);
    }
}

TEST(ParticleBurst, SettingsThatMakeNoSenseNeitherCrashNorGrowWithoutBound) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    SceneDriver d(false);
    ParticleBurst* fx = effect(d);
    fx->burstCount = 1'000'000;
    fx->ratePerSecond = 1e30f;
    // This limit has to hold against both the huge burst and the huge rate.
    fx->maxParticles = 50;
    fx->sizeMin = kNaN;
    fx->speedMax = kInf;
    fx->gravity = kNaN;
    fx->spreadDeg = kNaN;
    fx->emitArea = {kNaN, -10};
    fx->colors.clear();
    fx->gameObject().setActive(true);
    d.frames(10);
    EXPECT_EQ(fx->particles().size(), 50u);

    ParticleBurst* dead = effect(d);
    // A lifetime that is not a number must leave no particles, even at an infinite rate.
    dead->lifetime = kNaN;
    dead->ratePerSecond = kInf;
    dead->gameObject().setActive(true);
    d.frames(10);
    EXPECT_TRUE(dead->particles().empty());
}
