// The tracing screen's time bar with its three stars: full until the first touch, then
// counting down band by band in the bands' colours, empty and still at the end.

#include "game/tracing/play/progress.h"

#include <gtest/gtest.h>

#include "game/tracing/play/colors.h"
#include "tests/game/tracing/play/tracing_screen_support.h"

using namespace tracing_screen;
using lumora::Colors;
using Stars = lumora::ShapesManager::Shape::StarsNumber;

// Before the first touch the clock stands at a full bar, three stars and every second left;
// from the first touch the number and the bar both count down what is left.
TEST(TracingTimeBar, TheClockStartsAtTheFirstTouchAndItsNumberFollowsTheBar) {
    TracingScreen t;
    t.open(kLetters, 0);  // ALIF, stars period 15 s: the bar lasts 45 s
    auto* bar = t.d.component<engine::ui::Image>("Bar");
    auto* progress = t.d.component<lumora::Progress>("Progress");
    t.d.wait(32);
    EXPECT_EQ(t.text("Time"), "45");
    EXPECT_EQ(bar->fillAmount(), 1);
    EXPECT_EQ(progress->starsNumber, Stars::THREE);
    EXPECT_EQ(bar->color(), Colors::greenColor);
    // A touch beside the shape is no start.
    t.press({5, 5});
    t.d.frames(2);
    t.lift();
    t.d.wait(2);
    EXPECT_EQ(t.text("Time"), "45");
    t.touchFirstStart(10.2);
    EXPECT_EQ(t.text("Time"), "35");
    EXPECT_NEAR(bar->fillAmount(), 35.0 / 45, 0.01);
    t.d.wait(10);
    EXPECT_EQ(t.text("Time"), "25");
    EXPECT_EQ(progress->starsNumber, Stars::TWO);
    // A reset waits again for the touch.
    t.gm()->ResetShape();
    t.d.wait(5);
    EXPECT_EQ(t.text("Time"), "45");
    EXPECT_EQ(bar->fillAmount(), 1);
    EXPECT_EQ(progress->starsNumber, Stars::THREE);
    // So does the next shape.
    t.touchFirstStart(1.2);
    EXPECT_EQ(t.text("Time"), "44");
    t.traceAll(t.current());
    t.gm()->NextShape();
    t.d.wait(3);
    EXPECT_EQ(t.text("shapeOrder"), "2/30");
    EXPECT_EQ(t.text("Time"), "45");
}

TEST(TracingTimeBar, TheTimeBarChangesColourBandByBandAndEmptiesAfterThreeBands) {
    TracingScreen t;
    t.open(kLetters, 0);
    t.touchFirstStart(0);
    auto* bar = t.d.component<engine::ui::Image>("Bar");
    auto* progress = t.d.component<lumora::Progress>("Progress");
    auto sprite = [&](int k) {
        return t.d.component<engine::ui::Image>("levelStars" + std::to_string(k))->sprite();
    };
    struct Step {
        double at;
        engine::Color colour;
        Stars stars;
        const char* second;
        const char* third;
    };
    const Step steps[] = {{5, Colors::greenColor, Stars::THREE, "star_on", "star_on"},
                          {14.8, Colors::greenColor, Stars::THREE, "star_on", "star_on"},
                          {15.3, Colors::yellowColor, Stars::TWO, "star_on", "star_off"},
                          {29.8, Colors::yellowColor, Stars::TWO, "star_on", "star_off"},
                          {30.3, Colors::redColor, Stars::ONE, "star_off", "star_off"},
                          {46, Colors::redColor, Stars::ONE, "star_off", "star_off"}};
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        t.d.wait(s.at - now);
        now = s.at;
        EXPECT_EQ(bar->color(), s.colour);
        EXPECT_EQ(progress->starsNumber, s.stars);
        EXPECT_EQ(sprite(0), "star_on") << "the first star stays";
        EXPECT_EQ(sprite(1), s.second);
        EXPECT_EQ(sprite(2), s.third);
        EXPECT_NEAR(bar->fillAmount(), std::max(0.0, 1 - s.at / 45), 0.01);
    }
    EXPECT_EQ(bar->fillAmount(), 0) << "empty after 45 s";
    t.d.wait(10);
    EXPECT_EQ(bar->fillAmount(), 0) << "and it stays empty";
    EXPECT_EQ(bar->color(), Colors::redColor);
    EXPECT_EQ(progress->starsNumber, Stars::ONE) << "the last star is never taken";
    EXPECT_EQ(sprite(0), "star_on");
}

// A traced shape stops the bar where it stands: its fill, colour and stars stay.
TEST(TracingTimeBar, StopsWhereItStandsWhenTheShapeIsTraced) {
    TracingScreen t;
    t.open(kLetters, 0);  // ALIF, stars period 15 s
    t.touchFirstStart(18);
    auto* bar = t.d.component<engine::ui::Image>("Bar");
    auto* progress = t.d.component<lumora::Progress>("Progress");
    t.traceAll(t.current());
    ASSERT_TRUE(t.shape()->completed);
    const float fill = bar->fillAmount();
    EXPECT_LT(fill, 1 - 18.0 / 45 + 0.01) << "18 s and the tracing's own time gone";
    EXPECT_GT(fill, 1 - 25.0 / 45);
    t.d.wait(20);
    EXPECT_EQ(bar->fillAmount(), fill);
    EXPECT_EQ(bar->color(), Colors::yellowColor);
    EXPECT_EQ(progress->starsNumber, Stars::TWO);
}
