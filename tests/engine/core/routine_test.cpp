/*
 * Runs coroutine routines and named delayed calls on a host component and checks in which frame
 * each step happens. The coroutines append a marker to the steps vector as they pass their waits,
 * so that vector is the trace the tests compare. The fixture boots a scene whose builder creates
 * the host and leaves its pointer in the fixture; the tests then start routines and step frames of
 * 1/60 s.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/scene_driver.h"

using engine::Component;
using engine::Engine;
using engine::Routine;
using testing_support::SceneDriver;

namespace {

struct RoutineHost : Component {
    std::vector<std::string> steps;

    Routine inner() {
        steps.push_back("inner-begin");
        co_await engine::wait::realSeconds(1.0);
        steps.push_back("inner-end");
    }
    Routine outer() {
        steps.push_back("outer-begin");
        // Awaiting a routine runs it at once up to its first wait, and outer goes on only after
        // inner has finished.
        co_await inner();
        steps.push_back("after-inner");
        co_await engine::wait::realSeconds(0.7);
        steps.push_back("outer-end");
    }
    Routine gameClock() {
        co_await engine::wait::seconds(0.5);
        steps.push_back("game-0.5");
    }
    Routine frames() {
        co_await engine::wait::nextFrame();
        steps.push_back("frame-1");
        co_await engine::wait::nextFrame();
        steps.push_back("frame-2");
    }
};

struct RoutineTest : ::testing::Test {
    SceneDriver d{false};
    // Set by the scene builder while boot runs, so it is null before that, and it must not be used
    // after a test destroys the object.
    RoutineHost* host = nullptr;
    void SetUp() override {
        d.engine().scenes().define(
            "S", [this](Engine& e) { host = e.createObject("host")->addComponent<RoutineHost>(); });
        d.boot("S");
    }
};

}  // namespace

TEST_F(RoutineTest, NestedRoutinesWaitInRealTimeWhileGameTimeIsPaused) {
    d.engine().setTimeScale(0);
    host->startRoutine(host->outer());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    d.frames(59);
    EXPECT_EQ(host->steps.size(), 2u);
    d.frames(1);  // real time reaches 1.0 in the 60th frame
    EXPECT_EQ(host->steps.back(), "after-inner");
    d.frames(41);
    EXPECT_EQ(host->steps.back(), "after-inner");
    d.frames(1);  // 0.7 s later: 42 frames
    EXPECT_EQ(host->steps.back(), "outer-end");
    EXPECT_EQ(d.engine().routines().count(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScale) {
    host->startRoutine(host->gameClock());
    d.engine().setTimeScale(0.5f);
    d.frames(59);
    // At scale 0.5 the 59 frames make about 0.49 s of game time; the 60th brings it to 0.5.
    EXPECT_TRUE(host->steps.empty());
    d.frames(1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"game-0.5"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    host->startRoutine(host->frames());
    EXPECT_TRUE(host->steps.empty());
    d.frames(1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"frame-1"}));
    d.frames(1);
    EXPECT_EQ(host->steps.back(), "frame-2");
}

TEST_F(RoutineTest, RoutineEndsWithItsObjectAndWhenStopped) {
    auto id = host->startRoutine(host->outer());
    EXPECT_TRUE(d.engine().routines().running(id));
    // outer is suspended inside inner here, so the stop has to end both: 2 s later neither
    // inner-end nor after-inner has appeared.
    host->stopRoutine(id);
    d.frames(120);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));

    host->steps.clear();
    host->startRoutine(host->outer());
    host->startRoutine(host->gameClock());
    host->stopAllRoutines();
    d.frames(120);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));

    // Ending with the object: the routine frame is freed without resuming.
    std::vector<std::string>* steps = &host->steps;
    // The vector lives inside the host, so once the object is destroyed the test looks at the
    // routine count and no longer at the steps.
    steps->clear();
    host->startRoutine(host->outer());
    d.engine().destroy(d.find("host"));
    d.frames(120);
    EXPECT_EQ(d.engine().routines().count(), 0u);
}

TEST_F(RoutineTest, RepeatingCallShorterThanAFrameRunsEveryDueTime) {
    int ticks = 0;
    host->repeatEvery(
        "Tick", [&] { ++ticks; }, 0.0, 0.01);
    d.engine().step(0.5);  // one long frame
    EXPECT_EQ(ticks, 51);  // t = 0, 0.01, ..., 0.50
    // The due times 0.51 to 0.60 add ten ticks to the 51.
    d.frames(6);           // 0.1 s more
    EXPECT_EQ(ticks, 61);
    host->cancelCalls();
    d.frames(10);
    EXPECT_EQ(ticks, 61);
}

TEST_F(RoutineTest, DelayedCallRunsOnceAndCancelsByName) {
    int a = 0, b = 0;
    host->callAfter(
        "A", [&] { ++a; }, 0.5);
    host->callAfter(
        "B", [&] { ++b; }, 0.5);
    EXPECT_TRUE(host->hasPendingCall("A"));
    // Both calls are due at 0.5 s, the 30th frame; cancelling by name must leave A waiting.
    host->cancelCalls("B");
    d.frames(29);
    EXPECT_EQ(a, 0);
    d.frames(1);
    EXPECT_EQ(a, 1);
    d.frames(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(host->hasPendingCall());
}
