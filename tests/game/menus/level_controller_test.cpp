/*
 * Drives the level selection screen by taps and the back key, and checks button states, pictures,
 * sounds, loaded scenes and the level number kept in the root. Each test opens the screen on a
 * Driver of its own, lets the fade end with settle and clears the record before acting, so the
 * lists compared afterwards hold what the action caused. The root's tingkat carries the choice to
 * the next screen: it is 1 at the start and may change when an open level is tapped.
 */
#include "game/menus/level_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "tests/game/menus/menus_support.h"

using menus_test::Driver;
using Strings = std::vector<std::string>;

namespace {

// Levels count from 1 but the scene's objects from 0: level 4 is levelButtons3.
std::string button(int level) {
    return "levelButtons" + std::to_string(level - 1);
}

engine::ui::Text* label(Driver& d, int level) {
    return d.find(button(level))->getComponentInChildren<engine::ui::Text>();
}

}  // namespace

TEST(LevelSelection, TheFirstThreeLevelsAreOpenWithTheirNumbersAndTheRestLocked) {
    Driver d;
    d.open("PilihLevel");
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const bool open = n <= 3;
        EXPECT_EQ(d.component<engine::ui::Button>(button(n))->interactable(), open);
        EXPECT_EQ(d.sprite(button(n)), open ? "level_open" : "level_locked");
        EXPECT_EQ(label(d, n)->text(), std::to_string(n));
        // The number is hidden by its alpha alone, so the text of a locked level is still set and
        // compared above.
        EXPECT_EQ(label(d, n)->color().a, open ? 1.f : 0.f) << "a locked number is not seen";
    }
    EXPECT_TRUE(d.warnings().empty());

    // A locked level takes no tap.
    d.settle();
    d.clearRecord();
    ASSERT_TRUE(d.tapObject(button(4)));
    d.settle();
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_TRUE(d.scenesLoaded().empty());
    EXPECT_EQ(d.root().tingkat, 1);
}

TEST(LevelSelection, ALevelSetsItsNumberStartsTheActivityMusicAndOpensItsScreen) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Driver d;
        d.open("PilihLevel");
        d.settle();
        d.clearRecord();
        ASSERT_TRUE(d.tapObject(button(n)));
        // Read before settle: the level music has to start with the tap, while the new scene is
        // expected after the fade.
        EXPECT_EQ(d.sounds(), (Strings{"button", "music1"}));
        EXPECT_EQ(d.root().tingkat, n);
        d.settle();
        EXPECT_EQ(d.scenesLoaded(), Strings{"Game" + std::to_string(n)});
        EXPECT_EQ(d.text("lvShow"), "Level " + std::to_string(n));
        EXPECT_EQ(d.text("scoreShow"), "Kesalahan : 0");
        EXPECT_TRUE(d.musicPlaying());
    }
}

TEST(LevelSelection, BackByButtonOrKeyLeadsToTheMenuAndASecondTapDuringTheFadeIsIgnored) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Driver d;
        d.open("PilihLevel");
        d.settle();
        d.clearRecord();
        if (byKey) {
            d.key(engine::Key::Back);
            d.frames(1);
        } else {
            ASSERT_TRUE(d.tapObject("BackButton"));
        }
        EXPECT_EQ(d.sounds(), Strings{"button"});
        d.wait(0.3);
        // Comes 0.3 seconds into the fade; neither this tap nor the second back key may add a
        // scene or change tingkat.
        ASSERT_TRUE(d.tapObject(button(2)));  // under the fader
        d.key(engine::Key::Back);
        d.settle();
        d.wait(2);
        EXPECT_EQ(d.scenesLoaded(), Strings{"Menu"});
        EXPECT_EQ(d.root().tingkat, 1);
    }
}

TEST(LevelSelection, AButtonThatIsNoLevelButtonOrCarriesNoNumberIsIgnoredWithAWarning) {
    Driver d;
    d.open("PilihLevel");
    d.settle();
    auto* lc = d.component<lumora::LevelController>("LevelController");
    auto* back = d.component<engine::ui::Button>("BackButton");
    // Makes level 2 a real level button whose label is no number. The loop hands it to levelPress
    // directly, with the back button and a null pointer: three refusals, three warnings.
    label(d, 2)->setText("two");
    d.clearRecord();
    for (engine::ui::Button* b : {back, d.component<engine::ui::Button>(button(2)),
                                  static_cast<engine::ui::Button*>(nullptr)})
        lc->levelPress(b);
    d.settle();
    EXPECT_EQ(d.warnings().size(), 3u);
    EXPECT_TRUE(d.scenesLoaded().empty());
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_EQ(d.root().tingkat, 1);
}
