/*
 * Plays the two quiz and two jigsaw screens with Root or the SceneFader destroyed, and checks that
 * pressing a way out then warns instead of acting on half of what it needs. The fixture starts a
 * screen with its counters and random order set, destroy() takes one object away, and clearing the
 * driver's record makes the later counts belong to the press alone. The last test loads another
 * screen after the loss and expects the way out to work again.
 */
#include "game/activity/level_activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"
#include "tests/support/scene_driver.h"

using lumora::LevelActivity;
using lumora::Root;
using lumora::SceneFader;
using testing_support::SceneDriver;
using Strings = std::vector<std::string>;

namespace {

// One row per screen; randomKind is what start() hands to Root::RandomGenerator, and controller is
// the component name used to reach the LevelActivity.
struct Screen {
    const char* scene;
    const char* controller;
    int randomKind;
};
const Screen kScreens[] = {{"GameTebakSuara1", "TebakSuaraGameController", 2},
                           {"GameTebakSuara2", "TebakSuara2GameController", 3},
                           {"GameJigsaw1", "JigsawGameController", 2},
                           {"GameJigsaw2", "Jigsaw2GameController", 3}};

// The persistent object a case takes away.
enum class Gone { Root, Fader };
const char* nameOf(Gone g) {
    return g == Gone::Root ? "Root" : "SceneFader";
}

// Keeps the order and the duplicates of the matching lines, so the size of the result counts how
// often a warning was given.
Strings containing(const Strings& lines, const std::string& part) {
    Strings out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.find(part) != std::string::npos; });
    return out;
}

// A quiz or a jigsaw started the way the hub starts it.
struct LevelActivityTest : ::testing::Test {
    SceneDriver d;

    // Without generated sounds every clip the screens use still plays, for one second.
    void SetUp() override {
        auto& clips = d.engine().service<engine::ClipLibrary>();
        Strings names = {"music0",       "music1",        "button",       "salah",
                         "komplit",      "terpasang",     "manakah",      "manakah2",
                         "pujian1",      "pujian2",       "pujian3",      "pujian4",
                         "pujianE1",     "pujianE2",      "pujianE3",     "pujianE4",
                         "puzzle huruf", "puzzle huruf2", "puzzle angka", "puzzle angka2"};
        names.insert(names.end(), Root::letterNames().begin(), Root::letterNames().end());
        names.insert(names.end(), Root::numberNames().begin(), Root::numberNames().end());
        // The has() test leaves generated sounds as they are; a name without one gets an empty
        // clip lasting a second.
        for (const std::string& n : names)
            if (!clips.has(n)) clips.define(n, {}, 1.0);
    }

    // The ASSERTs in here and in destroy() return from the helper alone: a failed boot is
    // reported, but the calling test carries on.
    void start(const Screen& s) {
        ASSERT_TRUE(d.boot(s.scene));
        Root& root = *Root::instance.get();
        // These calls sit between boot and the first frame, so the screen starts with reset
        // counters, a drawn order and music1 already in place.
        root.NormalizeVar();
        root.RandomGenerator(s.randomKind);
        root.ChangeMusic(1);
        d.frames(1);
        d.wait(2.6);  // the quiz's spoken question is over
        ASSERT_TRUE(
            d.waitUntil([] { return !SceneFader::instance.get()->fadePanel->activeSelf(); }, 3));
    }
    void destroy(Gone g) {
        engine::GameObject* obj = g == Gone::Root ? &Root::instance.get()->gameObject()
                                                  : &SceneFader::instance.get()->gameObject();
        d.engine().destroy(obj);
        d.frames(1);
        // Once the frame has passed, the static pointer itself must test false for the object that
        // was taken away.
        ASSERT_FALSE(g == Gone::Root ? static_cast<bool>(Root::instance)
                                     : static_cast<bool>(SceneFader::instance));
    }
};

}  // namespace

TEST_F(LevelActivityTest, EveryWayOutDoesNothingButWarnOnceWithoutRootOrTheFader) {
    struct Way {
        const char* button;  // null: the back key
        const char* step;
        bool fromEndBox;
    };
    const Way ways[] = {{"BackButton", "the back button", false},
                        {nullptr, "the back key", false},
                        {"EndBoxContinueButton", "the end box's continue button", true},
                        {"EndBoxMenuButton", "the end box's menu button", true}};
    for (const Screen& s : kScreens)
        for (const Gone gone : {Gone::Root, Gone::Fader})
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(s.scene) + " without " + nameOf(gone) + ", " + way.step);
                start(s);
                Root* root = Root::instance.get();
                // Values that differ from the 1 and 0 NormalizeVar writes, so an unwanted reset
                // would show in the checks below.
                root->tingkat = 4;
                root->kesalahan = 3;
                if (way.fromEndBox) {
                    // Opens the end box directly instead of playing the level through, so its
                    // buttons can be tapped.
                    d.component<LevelActivity>(s.controller)->ShowEndBox();
                    d.frames(1);
                }
                // Copied before destroy(), because with Gone::Root the raw pointer no longer
                // points at a live object afterwards. That is also why root is fetched again
                // further down, in the fader case.
                const std::vector<int> order = root->noAcakGambar;
                destroy(gone);
                d.clearRecord();
                if (way.button) {
                    ASSERT_TRUE(d.tapObject(way.button));
                } else {
                    d.key(engine::Key::Back);
                    d.frames(1);
                }
                // Two seconds outlast the fader's one second before a load, so a scene change that
                // did begin would be recorded by now.
                d.wait(2);

                const Strings missing = containing(d.warnings(), way.step);
                ASSERT_EQ(missing.size(), 1u) << "one warning for one press, not one a frame: "
                                              << ::testing::PrintToString(d.warnings());
                // rfind with position 0 can match at the very start alone, which makes this a test
                // that the warning begins with the missing object's name.
                EXPECT_EQ(missing[0].rfind(std::string(nameOf(gone)) + " is missing; ", 0), 0u)
                    << missing[0];
                EXPECT_EQ(d.sounds(), Strings{}) << "not even the click";
                EXPECT_EQ(d.scenesLoaded(), Strings{});
                EXPECT_NE(d.component<LevelActivity>(s.controller), nullptr);
                if (gone == Gone::Fader) {
                    // Nothing half done: the run is neither reset nor redrawn.
                    root = Root::instance.get();
                    ASSERT_NE(root, nullptr);
                    EXPECT_EQ(root->tingkat, 4);
                    EXPECT_EQ(root->kesalahan, 3);
                    EXPECT_EQ(root->noAcakGambar, order);
                    // The hub's music is music0, so music1 still being set shows the exit did not
                    // get as far as changing it.
                    EXPECT_EQ(root->musicPlayer()->clip->name, "music1");
                }
            }
}

TEST_F(LevelActivityTest, AScreenStartedWithoutRootWarnsOnceAndItsButtonsOnlyWarn) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.scene);
        ASSERT_TRUE(d.boot(s.scene));
        destroy(Gone::Root);  // before the screen's first frame
        // Three seconds cover many frames, so a count of one below also rules out a warning
        // repeated by each update.
        d.wait(3);
        EXPECT_EQ(containing(d.warnings(), "Root is missing; the start of " + std::string(s.scene))
                      .size(),
                  1u);
        d.clearRecord();
        for (const char* button : {"HelpButton", "BackButton"}) ASSERT_TRUE(d.tapObject(button));
        d.wait(2);
        // Two buttons were tapped, one warning for each.
        EXPECT_EQ(containing(d.warnings(), "Root is missing").size(), 2u);
        EXPECT_EQ(d.sounds(), Strings{});
        EXPECT_EQ(d.scenesLoaded(), Strings{});
    }
}

TEST_F(LevelActivityTest, WithThePersistentObjectsBackTheScreenPlaysAgain) {
    // A scene loaded after the loss brings new persistent objects, which take over.
    start(kScreens[0]);
    destroy(Gone::Root);
    destroy(Gone::Fader);
    // A different kind of screen is used here, and start() itself dereferences both static
    // pointers, so it depends on the new objects having registered.
    start(kScreens[2]);
    d.clearRecord();
    ASSERT_TRUE(d.tapObject("BackButton"));
    // Asked right after the tap, before the change of scene, so the tap itself must have found
    // both objects.
    EXPECT_EQ(d.warnings(), Strings{});
    d.wait(2);
    EXPECT_EQ(d.sceneName(), "PilihPermainan");
}
