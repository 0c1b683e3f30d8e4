// Every button of every screen, pressed and then interrupted at once by the back key and by
// every other button: the game always comes to rest on one screen with one music track, one
// Root and one fader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"
#include "tests/support/scene_driver.h"

using testing_support::SceneDriver;
using Strings = std::vector<std::string>;

namespace {

Strings activeButtons(SceneDriver& d) {
    Strings out;
    for (auto* b : d.engine().findObjectsOfType<engine::ui::Button>())
        if (b->isLive() && b->interactable()) out.push_back(b->gameObject().name());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int loopsPlaying(SceneDriver& d) {
    int n = 0;
    for (auto* s : d.engine().findObjectsOfType<engine::AudioSource>())
        if (s->isPlaying() && s->loop) ++n;
    return n;
}

void settle(SceneDriver& d) {
    d.wait(2.5);  // the screen's own start: prompts, fades in
}

}  // namespace

TEST(Sweep, EveryButtonInterruptedByTheBackKeyAndEveryOtherButtonComesToRest) {
    Strings scenes;
    {
        SceneDriver probe;
        scenes = probe.engine().scenes().names();
    }
    ASSERT_FALSE(scenes.empty());
    int combinations = 0;
    for (const std::string& scene : scenes) {
        Strings buttons;
        {
            SceneDriver d;
            ASSERT_TRUE(d.boot(scene));
            settle(d);
            if (d.sceneName() != scene) continue;  // a screen that moves on by itself
            buttons = activeButtons(d);
        }
        for (const std::string& first : buttons) {
            SCOPED_TRACE(scene + " / " + first);
            SceneDriver d;
            ASSERT_TRUE(d.boot(scene));
            settle(d);
            if (!d.tapObject(first)) continue;
            d.key(engine::Key::Back);
            d.frames(1);
            for (const std::string& other : buttons)
                if (other != first) d.tapObject(other);
            if (d.engine().quitRequested()) continue;
            d.wait(8);
            d.clearRecord();
            d.wait(3);
            EXPECT_TRUE(d.scenesLoaded().empty()) << "still moving: " << d.sceneName();
            EXPECT_EQ(d.engine().findObjectsOfType<lumora::Root>().size(), 1u);
            EXPECT_EQ(d.engine().findObjectsOfType<lumora::SceneFader>().size(), 1u);
            EXPECT_FALSE(lumora::SceneFader::instance->fadePanel->activeSelf());
            EXPECT_LE(loopsPlaying(d), 1);
            ++combinations;
        }
    }
    EXPECT_GT(combinations, 50);
}
