/*
 * Checks the frame shared by the level screens: captions, hidden boxes, the ways back and the end
 * box. Each test enters a level through enterLevel, which sets the shared Root state first and
 * empties the record last, and then compares Root, the sounds and the loaded scenes after a tap or
 * key. State is checked before settle() where it has to change at the press itself, and scenes
 * after it, once the fade is over.
 */
#include "game/menus/game_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "tests/game/menus/menus_support.h"

using menus_test::Driver;
using Strings = std::vector<std::string>;

namespace {

// A level screen entered as from the level selection: tingkat and music already set.
void enterLevel(Driver& d, int level, int mistakes = 0) {
    d.open("Menu");  // Root and the fader come first, as in the game
    d.root().tingkat = level;
    d.root().kesalahan = mistakes;
    d.root().ChangeMusic(1);
    d.boot("Game" + std::to_string(level));
    d.frames(1);
    d.settle();
    // Emptied last, since the tests compare whole lists: the Menu opened above would otherwise
    // show up in scenesLoaded().
    d.clearRecord();
}

std::string music(Driver& d) {
    // A player without a clip yields an empty name instead of a null dereference.
    const auto* clip = d.root().musicPlayer()->clip.get();
    return clip ? clip->name : "";
}

}  // namespace

TEST(LevelFrame, ShowsTheLevelAndTheMistakes) {
    struct Case {
        int level, mistakes;
        const char* lv;
        const char* score;
    };
    for (const Case& c :
         {Case{2, 0, "Level 2", "Kesalahan : 0"}, Case{3, 4, "Level 3", "Kesalahan : 4"}}) {
        SCOPED_TRACE(c.lv);
        Driver d;
        enterLevel(d, c.level, c.mistakes);
        EXPECT_EQ(d.text("lvShow"), c.lv);
        EXPECT_EQ(d.text("scoreShow"), c.score);
        auto* gc = d.component<lumora::GameController>("GameController");
        ASSERT_TRUE(gc->EndBox && gc->AnimBox);
        EXPECT_FALSE(gc->EndBox->activeSelf());
        EXPECT_FALSE(gc->AnimBox->activeSelf());
    }
}

TEST(LevelFrame, BackByButtonOrKeyResetsTheStateAndLeadsToTheMenu) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Driver d;
        enterLevel(d, 2, 1);
        if (byKey) {
            d.key(engine::Key::Back);
            d.frames(1);
        } else {
            ASSERT_TRUE(d.tapObject("BackButton"));
        }
        EXPECT_EQ(d.sounds(), Strings{"button"});
        EXPECT_EQ(d.root().tingkat, 1);
        EXPECT_EQ(d.root().kesalahan, 0);
        d.key(engine::Key::Back);  // a second press during the fade changes nothing
        d.settle();
        // Leaves time for a second load to show up. Had the extra key press started one, the list
        // below would hold Menu twice.
        d.wait(2);
        EXPECT_EQ(d.scenesLoaded(), Strings{"Menu"});
    }
}

TEST(LevelFrame, TheEndBoxContinuesWithTheFirstLevelOrGoesHomeToTheMenuMusic) {
    struct Case {
        int level;
        const char* button;
        const char* scene;
        const char* music;
        const char* lv;  // the next screen's level caption
    };
    // Continue leads to Game1 from levels 1, 2 and 3 alike, because tingkat goes back to 1 rather
    // than on to the next level. The Menu has no lvShow, so text() answers with its placeholder.
    const Case cases[] = {
        {3, "EndBoxContinueButton", "Game1", "music1", "Level 1"},
        {2, "EndBoxContinueButton", "Game1", "music1", "Level 1"},
        {1, "EndBoxContinueButton", "Game1", "music1", "Level 1"},
        {2, "EndBoxMenuButton", "Menu", "music0", "<no text lvShow>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from level " + std::to_string(c.level));
        Driver d;
        enterLevel(d, c.level, 2);
        d.component<lumora::GameController>("GameController")->EndBox->setActive(true);  // as a level's game would at its end
        d.wait(0.5);
        ASSERT_TRUE(d.tapObject(c.button));
        // Read before settle(), so the reset must happen at the tap and not when the next screen
        // starts.
        EXPECT_EQ(d.root().tingkat, 1);
        EXPECT_EQ(d.root().kesalahan, 0);
        d.settle();
        EXPECT_EQ(d.scenesLoaded(), Strings{c.scene});
        EXPECT_EQ(music(d), c.music);
        EXPECT_EQ(d.text("lvShow"), c.lv);
    }
}
