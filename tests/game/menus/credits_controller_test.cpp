/*
 * Walks from the menu to the credits and back, once by the on-screen button and once by the back
 * key, checking which sounds stop or start and that the music survives both ways.
 */
#include "game/menus/credits_controller.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/game/menus/menus_support.h"

using menus_test::Driver;
using Strings = std::vector<std::string>;

TEST(Credits, StartingSilencesTheMenuAndBothWaysBackLeadToTheMenu) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Driver d;
        d.engine().service<engine::ClipLibrary>().define("menu", {}, 10.0);  // still sounding
        d.open("Menu");
        ASSERT_TRUE(d.tapObject("FirstFlag1Button"));
        d.settle();
        ASSERT_TRUE(d.tapObject("AgreeButton"));
        d.settle();
        // Drops what the flag and agreement taps recorded, so the stop list below can only come
        // from opening the credits.
        d.clearRecord();
        ASSERT_TRUE(d.tapObject("CreditsButton"));
        d.settle();
        ASSERT_EQ(d.sceneName(), "Credits");
        EXPECT_EQ(d.sounds("stop"), Strings{"menu"}) << "the greeting is cut off";
        d.clearRecord();
        if (byKey) {
            d.key(engine::Key::Back);
            d.frames(1);
            // The key leaves silently, while the button clicks.
            EXPECT_TRUE(d.sounds().empty());
        } else {
            ASSERT_TRUE(d.tapObject("BackButton"));
            EXPECT_EQ(d.sounds(), Strings{"button"});
        }
        d.settle();
        EXPECT_EQ(d.sceneName(), "Menu");
        EXPECT_TRUE(d.musicPlaying()) << "the music goes on";
    }
}
