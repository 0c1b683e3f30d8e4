#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/scene_driver.h"

namespace {

using engine::Input;
using engine::Vec2;

// What Input reported, frame by frame.
struct Seen {
    int downs = 0, ups = 0;
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        d.engine().scenes().define("Empty", [](engine::Engine&) {});
        d.engine().scenes().define("Other", [](engine::Engine&) {});
        ASSERT_TRUE(d.boot("Empty"));
    }
    Input& in() { return d.input(); }
    void frames(int n, double dt = testing_support::SceneDriver::kFrame) {
        for (int i = 0; i < n; ++i) {
            d.frames(1, dt);
            seen.downs += in().pointerDown();
            seen.ups += in().pointerUp();
        }
    }
    void tap(Vec2 p) {
        d.press(p);
        frames(1);
        d.release();
        frames(1);
    }

    testing_support::SceneDriver d{false};
    Seen seen;
};

TEST_F(InputTest, AQuickSecondTapAfterWhatTheFirstHitWentIsDroppedPressToRelease) {
    tap({100, 100});
    in().closeDoubleTap();
    frames(9);  // 0.15 s
    d.press({130, 90});
    frames(1);
    EXPECT_FALSE(in().pointerHeld());
    EXPECT_EQ(in().pointerPosition(), (Vec2{100, 100})) << "nothing moved";
    d.move({140, 90});
    d.release();
    frames(1);
    EXPECT_EQ(seen.downs, 1);
    EXPECT_EQ(seen.ups, 1);
    // The tap after it is the child's next one.
    tap({130, 90});
    EXPECT_EQ(seen.downs, 2);
    EXPECT_EQ(seen.ups, 2);
}

TEST_F(InputTest, AQuickTapElsewhereIsATapOfItsOwn) {
    tap({100, 100});
    in().closeDoubleTap();
    d.press({100 + 0.2f * 720, 100});  // beyond the reach of a double tap
    frames(1);
    d.release();
    frames(1);
    EXPECT_EQ(seen.downs, 2);
    EXPECT_EQ(seen.ups, 2);
}

TEST_F(InputTest, OnlyATapThatJustEndedOrAFingerStillDownIsFollowed) {
    struct Case {
        const char* what;
        double gapBeforeClose;  // seconds from the first tap's release to the close
        double gapAfterClose;   // seconds from the close to the second press
        bool holdDuringClose;
        bool dropped;
    };
    for (const Case& c :
         {Case{"right after", 0, 0.1, false, true}, Case{"a slow second tap", 0, 0.5, false, false},
          Case{"closed by something else, long after a tap", 1.0, 0, false, false},
          Case{"closed while the finger is down", 1.0, 0.1, true, true}}) {
        SCOPED_TRACE(c.what);
        seen = {};
        frames(60);  // clear of any earlier tap
        d.press({50, 50});
        frames(1);
        if (!c.holdDuringClose) {
            d.release();
            frames(1);
        }
        d.wait(c.gapBeforeClose);
        in().closeDoubleTap();
        if (c.holdDuringClose) {
            d.release();
            frames(1);
        }
        d.wait(c.gapAfterClose);
        seen = {};
        tap({60, 60});
        EXPECT_EQ(seen.downs, c.dropped ? 0 : 1);
        EXPECT_EQ(seen.ups, c.dropped ? 0 : 1);
    }
}

TEST_F(InputTest, APressMadeWhileANewScreenLoadedIsDroppedHoweverLongTheLoadTook) {
    tap({100, 100});
    d.engine().loadScene("Other");
    d.frames(1);  // the load, at the frame's end
    ASSERT_EQ(d.sceneName(), "Other");
    d.press({110, 110});
    frames(1, 1.5);  // the load held up the window for 1.5 s
    EXPECT_EQ(seen.downs, 1);
    d.release();
    frames(1);
    tap({110, 110});
    EXPECT_EQ(seen.downs, 2) << "the next tap on the new screen counts";
}

TEST_F(InputTest, ANewScreenLoadedWithoutATapOrBootedTakesTheFirstPressAtOnce) {
    frames(60);
    d.engine().loadScene("Other");
    d.frames(1);
    tap({200, 200});
    // A test or the app choosing its first screen is no tap of the game's.
    ASSERT_TRUE(d.boot("Empty"));
    tap({200, 200});
    EXPECT_EQ(seen.downs, 2);
    EXPECT_EQ(seen.ups, 2);
}

}  // namespace
