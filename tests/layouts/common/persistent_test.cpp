#include "layouts/common/persistent.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/core/scene_fader.h"
#include "tests/support/scene_driver.h"

namespace {

using lumora::SceneFader;

// The fade's panel covers the new screen whole for its first frames (its pictures are made
// meanwhile), then uncovers it, and is clear before it goes off at 0.7 s.
TEST(Persistent, TheFadeKeepsTheNewScreenCoveredForItsFirstFramesThenUncoversIt) {
    testing_support::SceneDriver d;
    for (const char* name : {"A", "B"})
        d.engine().scenes().define(name,
                                   [](engine::Engine& e) { layouts::addPersistentObjects(e); });
    d.boot("A");
    d.frames(1);
    SceneFader::instance->LoadLevel("B");
    ASSERT_TRUE(d.waitUntil([&] { return d.sceneName() == "B"; }, 2));
    engine::GameObject* panel = SceneFader::instance->fadePanel.get();
    auto* img = panel->getComponent<engine::ui::Image>();
    int covered = 0;
    float last = 1;
    for (int i = 0; i < 41; ++i) {
        d.frames(1);
        const float a = img->color().a;
        EXPECT_LE(a, last) << i;  // never darker again
        last = a;
        if (a >= 1.0f && covered == i) ++covered;
    }
    EXPECT_GE(covered, 6);  // a tenth of a second and more of the new screen's first frames
    EXPECT_LE(covered, 8);  // and no more than 0.15 s
    EXPECT_FLOAT_EQ(last, 0.0f);
    EXPECT_TRUE(panel->activeSelf());
    d.frames(1);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
