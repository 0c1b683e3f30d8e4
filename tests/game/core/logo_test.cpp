/*
 * Covers the logo's timed change of scene and the two awaitable helpers,
 * SceneLoader::LoadSceneAsync and MyCoroutine::WaitForRealSeconds. Tiny scenes are defined on the
 * driver's engine and then booted, so the builders run later than the code that registers them.
 * Runner wraps each helper in a routine whose flag turns true once the awaited part has ended, and
 * the tests compare that flag with the number of frames run.
 */
#include "game/core/logo.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/core/my_coroutine.h"
#include "game/core/scene_loader.h"
#include "tests/support/scene_driver.h"

using engine::Engine;
using lumora::Logo;
using testing_support::SceneDriver;

namespace {

void defineLogoScene(SceneDriver& d, std::string next, float sleep = 5.0f) {
    // Captured by value, since the builder runs at boot, when this function's parameters are gone.
    d.engine().scenes().define("TestLogo", [next, sleep](Engine& e) {
        auto* logo = e.createObject("Logo")->addComponent<Logo>();
        logo->nextSceneName = next;
        logo->sleepTime = sleep;
    });
    d.engine().scenes().define("Next", [](Engine& e) { e.createObject("NextScreen"); });
}

}  // namespace

TEST(Logo, LoadsTheNextSceneAfterItsSleepTimeInGameTime) {
    SceneDriver d(false);
    defineLogoScene(d, "Next");
    d.boot("TestLogo");
    // 4.9 and then 5.1 seconds bracket the default sleep of 5.
    d.wait(4.9);
    EXPECT_EQ(d.sceneName(), "TestLogo");
    d.wait(0.2);
    EXPECT_EQ(d.sceneName(), "Next");
}

TEST(Logo, EmptyNextNameStaysOnTheLogo) {
    SceneDriver d(false);
    defineLogoScene(d, "", 0.5f);
    d.boot("TestLogo");
    d.wait(2);
    EXPECT_EQ(d.sceneName(), "TestLogo");
    EXPECT_TRUE(d.warnings().empty());
}

namespace {

// The flag is set after the co_await, so it tells that the wait has ended, not merely begun.
struct Runner : engine::Component {
    bool done = false;
    engine::Routine run(std::string scene) {
        co_await lumora::SceneLoader::LoadSceneAsync(engine(), scene);
        done = true;
    }
    engine::Routine waitReal(float s) {
        co_await lumora::MyCoroutine::WaitForRealSeconds(engine(), s);
        done = true;
    }
};

}  // namespace

TEST(SceneLoader, EmptyNameLoadsNothingAndEndsAtOnce) {
    SceneDriver d(false);
    Runner* r = nullptr;
    d.engine().scenes().define("Here",
                               [&](Engine& e) { r = e.createObject("r")->addComponent<Runner>(); });
    d.boot("Here");
    r->startRoutine(r->run(""));
    // No frame has run yet: with nothing to wait for, the routine runs to its end inside
    // startRoutine.
    EXPECT_TRUE(r->done);
    d.frames(2);
    EXPECT_EQ(d.scenesLoaded(), std::vector<std::string>{"Here"});
}

TEST(SceneLoader, LoadsWithoutFadeAtTheFrameEnd) {
    SceneDriver d(false);
    Runner* r = nullptr;
    d.engine().scenes().define("Here", [&](Engine& e) {
        engine::GameObject* keep = e.createObject("keeper");
        r = keep->addComponent<Runner>();
        // Without this the runner would go away with the scene "Here", and r->done could not be
        // read after the load.
        e.keepAcrossScenes(keep);
    });
    d.engine().scenes().define("There", [](Engine& e) { e.createObject("there"); });
    d.boot("Here");
    r->startRoutine(r->run("There"));
    EXPECT_FALSE(r->done);
    d.frames(1);
    EXPECT_EQ(d.sceneName(), "There");
    EXPECT_TRUE(r->done);
}

TEST(MyCoroutine, WaitsRealSecondsWhilePausedAndZeroFinishesAtOnce) {
    SceneDriver d(false);
    Runner* r = nullptr;
    d.engine().scenes().define("Here",
                               [&](Engine& e) { r = e.createObject("r")->addComponent<Runner>(); });
    d.boot("Here");
    r->startRoutine(r->waitReal(0));
    EXPECT_TRUE(r->done);
    r->done = false;
    // Game time stands still from here, so the 60 frames of 1/60 s that make up the second must be
    // counted in real time; 59 are one short.
    d.engine().setTimeScale(0);
    r->startRoutine(r->waitReal(1.0f));
    d.frames(59);
    EXPECT_FALSE(r->done);
    d.frames(1);
    EXPECT_TRUE(r->done);
}
