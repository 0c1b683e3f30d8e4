/*
 * Tests the covered change of scene: LoadLevel raises a panel that turns opaque, the scene loads
 * behind it, and the panel clears once the new pictures are ready. Most cases run on marker scenes
 * holding the real persistent objects and count frames of 1/60 s. The rest follow what leads into
 * a change or comes after it: the back key read through Root, the counter that shows an
 * interstitial on a fifth return to the hub, and exit buttons on the real screens.
 */
#include "game/core/scene_fader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/ads_service.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "layouts/common/persistent.h"
#include "layouts/common/widgets.h"
#include "layouts/layouts.h"
#include "tests/support/scene_driver.h"

using engine::Engine;
using lumora::Root;
using lumora::SceneFader;
using testing_support::SceneDriver;

namespace {

// Screens made of the game's persistent objects and one marker object each.
struct FaderTest : ::testing::Test {
    SceneDriver d;
    void SetUp() override {
        // PilihPermainan and Menu are among the names because the back key loads them by name;
        // here they are marker scenes too.
        for (const char* name : {"A", "B", "C", "PilihPermainan", "Menu"})
            d.engine().scenes().define(name, [name](Engine& e) {
                layouts::addPersistentObjects(e);
                e.createObject(std::string("In") + name);
            });
        d.boot("A");
        d.frames(1);
    }
    engine::GameObject* panel() { return SceneFader::instance->fadePanel.get(); }
    // Frames until the scene changes, counting them.
    int framesUntilScene(const std::string& name) {
        // The cap of 600 frames, ten seconds, turns a load that never comes into a wrong count
        // instead of an endless loop.
        int n = 0;
        while (d.sceneName() != name && n < 600) {
            d.frames(1);
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(FaderTest, ChangeTakesOneSecondToLoadAndAFurtherPointSevenToUncoverEvenWhenPaused) {
    // At time scale 0 game time stands still, so getting the same frame counts in the second round
    // shows that the fade runs on real time.
    for (float scale : {1.0f, 0.0f}) {
        d.engine().setTimeScale(scale);
        const std::string target = scale == 1.0f ? "B" : "C";
        SceneFader::instance->LoadLevel(target);
        EXPECT_TRUE(panel()->activeSelf());
        EXPECT_EQ(framesUntilScene(target), 60) << scale;  // 60 frames of 1/60 s
        EXPECT_TRUE(panel()->activeSelf());
        // 0.7 s is 42 frames: after 41 the panel is still up, and one more takes it down.
        d.frames(41);
        EXPECT_TRUE(panel()->activeSelf());
        d.frames(1);
        EXPECT_FALSE(panel()->activeSelf()) << scale;
    }
    EXPECT_EQ(d.scenesLoaded(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(FaderTest, TheNewScreenStaysCoveredWhileItsPicturesAreMadeForASecondAtMost) {
    // Fetched once for both rounds, which works because the panel survives the scene changes.
    auto* img = panel()->getComponent<engine::ui::Image>();
    // Pictures take 20 frames after the load, then forever.
    for (int busyFrames : {20, 1000}) {
        const std::string target = busyFrames == 20 ? "B" : "C";
        int left = busyFrames;
        // Reports busy while the load is pending and then until left reaches 0. left is counted
        // down in the loop below alone, so the 20 frames begin after the scene has changed.
        d.backend().preparing = [&] { return d.engine().loadPending() || left > 0; };
        SceneFader::instance->LoadLevel(target);
        ASSERT_EQ(framesUntilScene(target), 60);
        // While they are made the panel stays fully opaque, however long the fade would be.
        int covered = 0;
        for (; covered < 300 && img->color().a >= 1.0f; ++covered) {
            d.frames(1);
            --left;
        }
        // Then the fade's own 0.12 s hold (7 frames) before it lightens.
        const int wait = std::min(busyFrames, 60);
        EXPECT_GE(covered, wait + 7) << target;
        EXPECT_LE(covered, wait + 9) << target;
        EXPECT_TRUE(panel()->activeSelf());
        // Then it uncovers as always, within 0.7 s of starting to.
        EXPECT_TRUE(d.waitUntil([&] { return !panel()->activeSelf(); }, 0.7)) << target;
        EXPECT_EQ(d.sceneName(), target);
    }
}

TEST_F(FaderTest, PanelReallyFadesAndBlocksTouchesWhileUp) {
    SceneFader::instance->LoadLevel("B");
    auto* img = panel()->getComponent<engine::ui::Image>();
    // Halfway through the second of darkening, so the panel is partly see-through yet already
    // takes touches.
    d.frames(30);
    const float mid = img->color().a;
    EXPECT_GT(mid, 0.1f);
    EXPECT_TRUE(img->raycastTarget());
    // Frame 70 is past the load at 60 and about where the hold of 0.12 s ends, so the panel is
    // still darker than at the middle.
    d.frames(40);
    EXPECT_GT(img->color().a, mid);
    d.frames(60);
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(FaderTest, ATapDuringTheChangeReachesNothingUnderThePanel) {
    int clicks = 0;
    engine::GameObject* canvas = layouts::widgets::canvas(d.engine(), "Canvas");
    layouts::widgets::button(d.engine(), canvas, "GameButton", "play", {0, 0}, {200, 200},
                             [&] { ++clicks; });
    d.frames(1);
    // Shows first that the button does react, so that the count staying at 1 later can be put down
    // to the panel.
    ASSERT_TRUE(d.tapObject("GameButton"));
    EXPECT_EQ(clicks, 1);
    SceneFader::instance->LoadLevel("A");
    // Five frames in, the old scene and its button are still there; the load comes at frame 60.
    d.frames(5);
    d.tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(FaderTest, TwoQuickRequestsLoadBothInOrderAndTheLaterRemains) {
    SceneFader::instance->LoadLevel("B");
    // The second request arrives while the first is still darkening. It neither replaces the first
    // nor gets lost: B loads, then C.
    d.frames(10);
    SceneFader::instance->LoadLevel("C");
    d.wait(3);
    EXPECT_EQ(d.scenesLoaded(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(d.sceneName(), "C");
    EXPECT_NE(d.find("InC"), nullptr);
    EXPECT_EQ(d.engine().findObjectsOfType<SceneFader>().size(), 1u);
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(FaderTest, BackKeyOfKindTwoGoesToTheHubWithMenuMusicAndResetCounters) {
    // Calls AndroidBackPress each frame, as a screen would, so the call itself must look for the
    // key. Kind 2 leads to the hub and kind 1 to the menu.
    struct BackReader : engine::Component {
        int kind = 2;
        void update() override { Root::instance->AndroidBackPress(kind); }
    };
    auto* reader = d.engine().createObject("reader")->addComponent<BackReader>();
    Root::instance->ChangeMusic(1);
    Root::instance->tingkat = 5;
    d.frames(30);
    EXPECT_EQ(Root::instance->tingkat, 5);  // no key, nothing
    d.clearRecord();
    d.key(engine::Key::Back);
    d.frames(1);
    // The counters and the music change in the frame of the key press, well before the new scene
    // loads.
    EXPECT_EQ(Root::instance->tingkat, 1);
    EXPECT_EQ(Root::instance->musicPlayer()->clip->name, "music0");
    for (const auto& s : d.sounds()) EXPECT_NE(s, "button");  // no click
    d.wait(1.8);  // until the fade has ended: during it the back key does nothing
    EXPECT_EQ(d.sceneName(), "PilihPermainan");

    // The first reader went away with the scene it was created in, so the new scene needs its own.
    reader = d.engine().createObject("reader")->addComponent<BackReader>();
    reader->kind = 1;
    d.key(engine::Key::Back);
    d.wait(1.1);
    EXPECT_EQ(d.sceneName(), "Menu");
}

namespace {

struct AdsTest : FaderTest {
    // One return to the hub: the counter goes up by one, then the show call decides whether the
    // fifth has been reached.
    void startAndReturn() {
        Root::instance->InterAdsCounterIncrease();
        Root::instance->InterAdsCounterShow();  // as the hub does when it starts
    }
    int shows() {
        int n = 0;
        for (const auto& e : d.engine().recorder().ofType("ad"))
            if (e.str("action") == "interstitial-show") ++n;
        return n;
    }
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    int logCount(const std::string& line) {
        int n = 0;
        for (const auto& l : d.logLines())
            if (l == line) ++n;
        return n;
    }
};

}  // namespace

TEST_F(AdsTest, FifthReturnShowsTheLoadedInterstitialAndACloseRequestsAnother) {
    d.wait(1);  // the first interstitial has loaded
    for (int i = 0; i < 4; ++i) startAndReturn();
    EXPECT_EQ(shows(), 0);
    startAndReturn();
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(logCount("SHOW AD XXX"), 1);
    EXPECT_EQ(Root::instance->counterInterValue(), 0);
    EXPECT_EQ(logCount("AD LOADED XXX"), 1);
    Root::instance->interstitialAd()->close();
    // No frame runs between the close and this check: the next advertisement is requested, and
    // here also loaded, within the close itself.
    EXPECT_EQ(logCount("AD LOADED XXX"), 2);
}

TEST_F(AdsTest, NothingLoadedAtTheFifthReturnShowsNothingAndStillResetsTheCounter) {
    // Set before the close, because the close sends the request that has to fail.
    d.engine().service<engine::ads::AdsService>().setFailLoads(true);
    Root::instance->interstitialAd()->close();  // fresh request, which fails
    d.wait(1);
    for (int i = 0; i < 5; ++i) startAndReturn();
    EXPECT_EQ(shows(), 0);
    EXPECT_EQ(Root::instance->counterInterValue(), 0);
    // Four more returns bring the counter to 4, which shows that it started again from 0 although
    // nothing was shown.
    for (int i = 0; i < 4; ++i) startAndReturn();
    EXPECT_EQ(Root::instance->counterInterValue(), 4);
    EXPECT_EQ(logCount("SHOW AD XXX"), 0);
}

// A child presses a screen's way out just as a finger lifts off its button: the key and the
// click arrive in one frame, and the next screen is built once.
TEST(FaderOnRealScreens, AKeyAndAnExitButtonInOneFrameBuildTheNextScreenOnce) {
    struct Case {
        const char* screen;
        const char* button;
        const char* next;
    };
    const Case cases[] = {
        {"GameTebakSuara1", "BackButton", "PilihPermainan"},
        {"GameJigsaw1", "BackButton", "PilihPermainan"},
        {"PilihPermainan", "HomeButton", "Menu"},
        {"PilihHuruf", "BackButton", "PilihPermainan"},
        {"MenulisHuruf", "BackButton", "PilihPermainan"},  // home, while the key means album
    };
    for (const Case& c : cases)
        for (const bool keyFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.screen) + (keyFirst ? ", key queued first" : ""));
            SceneDriver d;
            ASSERT_TRUE(layouts::openScene(d.engine(), c.screen));
            d.frames(2);
            d.clearRecord();
            // The finger goes down a frame earlier, so the release that makes the click and the
            // key fall into the same frame. keyFirst swaps the order in which the two are queued.
            d.press(d.centreOf(c.button));
            d.frames(1);
            if (keyFirst) d.key(engine::Key::Back);
            d.release();
            if (!keyFirst) d.key(engine::Key::Back);
            d.wait(2.5);
            EXPECT_EQ(d.sceneName(), c.next);
            // The scene name alone would not reveal a screen built twice, since both requests can
            // lead to the same place; the list of loads would.
            EXPECT_EQ(d.scenesLoaded(), std::vector<std::string>{c.next});
        }
}
