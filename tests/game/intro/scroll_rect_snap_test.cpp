/*
 * Checks the snapping scroller on a hand-built strip: how it lays out its points, how a glide
 * moves and ends, and which point a drag or an arrow picks. The fixture subscribes to both
 * end-reached events and gathers them in one list; build then defines a scene with the wanted
 * screens, speed and cut-off and boots it. A case sets a position or a target, runs frames and
 * reads targetH, LerpH and the list. The glide figures rest on frames of 1/60 s: speed 6 covers a
 * tenth of the remaining way per frame, speed 60 all of it.
 */
#include "game/intro/scroll_rect_snap.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "tests/support/scene_driver.h"

using engine::Vec2;
using engine::ui::ScrollRect;
using lumora::ScrollRectSnap;
using testing_support::SceneDriver;

namespace {

using Event = std::tuple<std::string, int, int, std::string>;

// A 1000 × 100 view centred on the screen (x 140 to 1140) over a strip of 3000: 2000 hidden.
class SnapTest : public ::testing::Test {
  protected:
    SnapTest() : d(false) {}

    void SetUp() override {
        // The subscriptions belong to the class, not to one scroller, and the lambdas hold this,
        // so TearDown has to hand both ids back before the fixture goes.
        plain = ScrollRectSnap::subscribeOnEndReached(
            [this](int end, int index) { events.emplace_back("plain", end, index, ""); });
        tagged = ScrollRectSnap::subscribeOnEndReachedWithTag(
            [this](int end, int index, const std::string& tag) {
                events.emplace_back("tagged", end, index, tag);
            });
    }
    void TearDown() override {
        ScrollRectSnap::unsubscribeOnEndReached(plain);
        ScrollRectSnap::unsubscribeOnEndReachedWithTag(tagged);
    }

    // Can be called again within a test: it redefines "Strip", boots it and points view and snap
    // at the new objects, while events keeps growing. The values are captured by copy because the
    // lambda is handed to the scene table and does not depend on this call's locals.
    void build(int screens, float snapSpeed, float cutoff = 100) {
        d.engine().scenes().define("Strip", [=, this](engine::Engine& e) {
            engine::GameObject* canvas = engine::ui::createCanvas(e);
            engine::GameObject* viewObject = engine::ui::createUiObject(e, "View", canvas);
            engine::ui::rectOf(viewObject)->setSizeDelta({1000, 100});
            viewObject->addComponent<engine::ui::Image>()->setColor({1, 1, 1, 0});
            auto* content =
                engine::ui::rectOf(engine::ui::createUiObject(e, "Content", viewObject));
            // Anchored and pivoted at the left edge, so position 0 shows the strip's left end and
            // position 1 lies 2000 units further on.
            content->setAnchors({0, 0.5f}, {0, 0.5f});
            content->setPivot({0, 0.5f});
            content->setSizeDelta({3000, 100});
            view = viewObject->addComponent<ScrollRect>();
            view->setContent(content);
            view->setVertical(false);
            view->setInertia(false);  // the scroller switches it on
            snap = viewObject->addComponent<ScrollRectSnap>();
            // These are set after addComponent, so the scroller has to read them later than its
            // creation; the points are ready once the frame after the boot has run.
            snap->screens = screens;
            snap->snapSpeed = snapSpeed;
            snap->inertiaCutoffMagnitude = cutoff;
            snap->controllTag = "Strip";
        });
        d.boot("Strip");
        d.frames(1);
    }
    float pos() const { return view->horizontalNormalizedPosition(); }

    SceneDriver d;
    ScrollRect* view = nullptr;
    ScrollRectSnap* snap = nullptr;
    std::vector<Event> events;
    int plain = 0, tagged = 0;
};

TEST_F(SnapTest, InitBuildsPointsFromATwoDecimalStep) {
    struct Case {
        int screens;
        float step, last;
    };
    // The step is 1 / (screens - 1) held to two decimals, so the last point can fall short of 1:
    // 30 screens give 1/29 = 0.034, hence 0.03, and 29 × 0.03 = 0.87.
    for (const Case c : {Case{2, 1, 1}, Case{11, 0.1f, 1}, Case{12, 0.09f, 0.99f},
                         Case{30, 0.03f, 0.87f}, Case{34, 0.03f, 0.99f}}) {
        SCOPED_TRACE(c.screens);
        build(c.screens, 1);
        ASSERT_TRUE(snap->points);
        ASSERT_EQ(snap->points->size(), static_cast<std::size_t>(c.screens));
        EXPECT_FLOAT_EQ(snap->stepSize, c.step);
        // Compared exactly: a point is the step times its index, not a running sum that would
        // gather rounding errors.
        for (int i = 0; i < c.screens; ++i)
            EXPECT_EQ((*snap->points)[static_cast<std::size_t>(i)], snap->stepSize * i);
        EXPECT_NEAR(snap->points->back(), c.last, 1e-6);
        EXPECT_TRUE(view->inertia());
    }
    // One screen gives one point at the start instead of a division by zero; none gives none.
    build(1, 1);
    ASSERT_TRUE(snap->points);
    EXPECT_EQ(*snap->points, std::vector<float>{0});
    build(0, 1);
    EXPECT_FALSE(snap->points);
}

TEST_F(SnapTest, GlideCoversSnapSpeedTimesFrameTimeAndSettlesWithinHalfAHundredth) {
    build(11, 6);  // 6 × 1/60 = a tenth of the remaining distance per frame
    // 0.05 is a tenth of 0.5; the next frame adds a tenth of the 0.45 left, giving 0.095. The gap
    // shrinks to 0.9 of itself per frame, so it falls under 0.005 after 44 frames.
    snap->SnapToSelectedIndex(0.5f);
    d.frames(1);
    EXPECT_NEAR(pos(), 0.05f, 1e-4);
    d.frames(1);
    EXPECT_NEAR(pos(), 0.095f, 1e-4);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(d.waitUntil([&] { return !snap->LerpH; }, 5));
    EXPECT_NEAR(pos(), 0.5f, 0.005f);
    EXPECT_NE(pos(), 0.5f);  // never forced onto the target
    EXPECT_EQ(events, (std::vector<Event>{{"plain", 0, 5, ""}, {"tagged", 0, 5, "Strip"}}));
    EXPECT_TRUE(d.logged("0.5"));
}

TEST_F(SnapTest, EndsAreReportedFirstLastAndInner) {
    build(11, 60);  // on the target in one frame
    // The frame after each call ends that glide before the next target replaces it. The first
    // number reported is 1 at the last point, -1 at the first and 0 in between.
    snap->SnapToSelectedIndex(1);
    d.frames(1);
    EXPECT_FLOAT_EQ(pos(), 1);
    snap->SnapToSelectedIndex(0);
    d.frames(1);
    snap->SnapToSelectedIndex(0.3f);
    d.frames(1);
    EXPECT_EQ(events, (std::vector<Event>{{"plain", 1, 10, ""},
                                          {"tagged", 1, 10, "Strip"},
                                          {"plain", -1, 0, ""},
                                          {"tagged", -1, 0, "Strip"},
                                          {"plain", 0, 3, ""},
                                          {"tagged", 0, 3, "Strip"}}));
}

TEST_F(SnapTest, ZeroSpeedOrAnOffGridTargetNeverSettlesUntilADragStopsIt) {
    build(11, 0);
    snap->SnapToSelectedIndex(0.5f);
    d.frames(30);
    EXPECT_FLOAT_EQ(pos(), 0);
    EXPECT_TRUE(snap->LerpH);

    snap->snapSpeed = 60;
    // Reaching the target does not end this glide: 0.345 lies between the points 0.3 and 0.4, so
    // LerpH stays set without an event, and OnDrag clears it without raising one.
    snap->SnapToSelectedIndex(0.345f);
    d.frames(300);
    EXPECT_NEAR(pos(), 0.345f, 1e-5);
    EXPECT_TRUE(snap->LerpH);
    EXPECT_TRUE(events.empty());
    snap->OnDrag();
    EXPECT_FALSE(snap->LerpH);
    d.frames(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(SnapTest, DragEndingAtItsStartMovesOnePointOnlyWhenFasterThanTheCutoff) {
    struct Case {
        // Where the strip stands when the drag ends; the drag itself begins at 0.5, which is point
        // 5, in each case.
        float start;
        Vec2 velocity;
        float target;
    };
    // Points 0, 0.1, ... 1; cut-off 100 content units per second.
    for (const Case c : {
             Case{0.5f, {-300, 0}, 0.6f},    // leftward swipe: next point
             Case{0.5f, {300, 0}, 0.4f},     // rightward: previous
             Case{0.5f, {-60, 0}, 0.5f},     // too slow
             Case{0.5f, {0.5f, 200}, 0.5f},  // fast, but 0 <= vx <= 1 stays
             Case{1.0f, {-300, 0}, 1.0f},    // never beyond the last point
             Case{0.0f, {300, 0}, 0.0f},     // nor before the first
             Case{0.52f, {0, 0}, 0.5f},      // nearest the start
             Case{0.78f, {300, 0}, 0.8f},    // ended nearer another point: that one
         }) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.velocity.x);
        build(11, 60);
        view->setHorizontalNormalizedPosition(0.5f);
        snap->OnDrag();
        EXPECT_EQ(snap->dragStartNearest, 5);
        EXPECT_FALSE(snap->dragInit);
        // This jump replaces the finger's travel. If the nearest point is still 5, the velocity
        // may shift the target by one: -300 gives 0.6. At 0.78 the nearest is point 8, so the
        // speed does not count and the target is 0.8, not 0.7.
        view->setHorizontalNormalizedPosition(c.start);
        view->setVelocity(c.velocity);
        snap->DragEnd();
        EXPECT_TRUE(snap->LerpH);
        EXPECT_TRUE(snap->dragInit);
        EXPECT_FLOAT_EQ(snap->targetH, c.target);
    }
}

TEST_F(SnapTest, EqualDistancesGoToTheLowerPoint) {
    build(3, 60);  // 0, 0.5, 1
    view->setHorizontalNormalizedPosition(0.25f);
    snap->DragEnd();
    EXPECT_FLOAT_EQ(snap->targetH, 0);
}

TEST_F(SnapTest, PointerSwipeSnapsToTheNearestPointAndReportsIt) {
    build(11, 12);
    // Drag the content 420 px to the left: 0.21 of the way.
    d.press({1100, 360});
    // 21 moves of 20 px lead from 1100 to 680. With 2000 hidden, 420 px is 0.21, whose nearest
    // point is 0.2, index 2.
    for (int x = 1080; x >= 680; x -= 20) {
        d.move({static_cast<float>(x), 360});
        d.frames(1);
    }
    d.frames(20);  // held still: no speed left
    d.release();
    d.frames(1);
    EXPECT_FLOAT_EQ(snap->targetH, 0.2f);
    ASSERT_TRUE(d.waitUntil([&] { return !snap->LerpH; }, 5));
    EXPECT_NEAR(pos(), 0.2f, 0.005f);
    EXPECT_EQ(events.front(), (Event{"plain", 0, 2, ""}));
}

TEST_F(SnapTest, ArrowsStepFromTheNearestPointAndStopAtTheEnds) {
    build(11, 6);
    snap->RightArrowPressed();
    EXPECT_FLOAT_EQ(snap->targetH, 0.1f);
    // Pressed again before the strip came nearer to 0.1 than to 0: the same target.
    snap->RightArrowPressed();
    EXPECT_FLOAT_EQ(snap->targetH, 0.1f);
    ASSERT_TRUE(d.waitUntil([&] { return !snap->LerpH; }, 5));
    snap->RightArrowPressed();
    EXPECT_FLOAT_EQ(snap->targetH, 0.2f);
    // No frame has run since the last press, so the strip still rests near 0.1 and Left steps from
    // point 1 to point 0, not back from 0.2.
    snap->LeftArrowPressed();
    EXPECT_FLOAT_EQ(snap->targetH, 0.0f);
    ASSERT_TRUE(d.waitUntil([&] { return !snap->LerpH; }, 5));

    events.clear();
    snap->LeftArrowPressed();  // at the first point: the same point again
    // The target is held at the end point, yet a glide still starts and reports -1 again.
    EXPECT_FLOAT_EQ(snap->targetH, 0);
    d.frames(1);
    EXPECT_EQ(events, (std::vector<Event>{{"plain", -1, 0, ""}, {"tagged", -1, 0, "Strip"}}));

    snap->snapSpeed = 60;
    snap->SnapToSelectedIndex(1);
    d.frames(1);
    events.clear();
    snap->RightArrowPressed();  // at the last point
    EXPECT_FLOAT_EQ(snap->targetH, 1);
    d.frames(1);
    EXPECT_EQ(events, (std::vector<Event>{{"plain", 1, 10, ""}, {"tagged", 1, 10, "Strip"}}));
}

TEST_F(SnapTest, NoPointsWarnsInsteadOfReadingOutsideTheTable) {
    build(0, 60);
    snap->DragEnd();
    snap->RightArrowPressed();
    // Each of the two calls leaves one warning and starts no glide.
    EXPECT_FALSE(snap->LerpH);
    EXPECT_EQ(d.warnings().size(), 2u);
}

}  // namespace
