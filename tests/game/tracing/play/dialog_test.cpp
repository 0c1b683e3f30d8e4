// The reset question on the real tracing screen: its answers lie over the shape, so the second
// tap of a double tap on them must not begin tracing once the dialog closes.

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/graphic.h"
#include "game/tracing/play/dialog.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;

TEST(ResetConfirmDialog, ADoubleTapOnAnAnswerDoesNotReachTheShapeUnderneath) {
    struct Case {
        const char* answer;
        Vec2 offset;  // from the answer's centre, over a part of the shape
        const char* below;
    };
    for (const Case& c :
         {Case{"YesButton", {80, 0}, "Collider"}, Case{"NoButton", {-80, 0}, "Collider"},
          Case{"NoButton", {0, 30}, "Start"}}) {
        SCOPED_TRACE(std::string(c.answer) + " over " + c.below);
        TracingScreen t;
        t.open(kLetters, 3);  // its strokes run under both answers
        t.trace(t.current().strokes[0]);
        ASSERT_TRUE(t.d.tapObject("ResetShapeButton"));
        t.d.frames(20);
        ASSERT_TRUE(t.d.component<lumora::Dialog>("ResetConfirmDialog")->visible);
        const Vec2 p = t.d.centreOf(c.answer) + c.offset;
        const auto world = engine::Camera::main(t.e()).screenToWorldPoint({p.x, p.y, 0});
        ASSERT_EQ(engine::Physics2D::raycast(t.e(), world.xy()).tag, c.below);

        t.d.tap(p);
        ASSERT_FALSE(t.d.component<lumora::Dialog>("ResetConfirmDialog")->visible);
        ASSERT_TRUE(t.gm()->isRunning);
        t.d.wait(0.15);
        t.d.press(p);
        t.d.frames(1);
        EXPECT_EQ(t.gm()->currentPath(), nullptr) << "no stroke begun";
        EXPECT_FALSE(t.d.component<engine::ui::Image>("hand")->enabled()) << "no finger cursor";
        t.d.release();
        t.d.frames(1);

        // A touch of its own traces again.
        t.d.wait(0.5);
        t.d.press(p);
        t.d.frames(1);
        EXPECT_TRUE(t.d.component<engine::ui::Image>("hand")->enabled());
        t.d.release();
        t.d.frames(1);
    }
}
